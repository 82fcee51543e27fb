# What decides a tool's output: its own sources, the files shared by the tools and the engine
# folders that hold the format it writes (the arguments, relative to the project). Asset steps
# depend on these files and only wait for the tool's program to be built, so that a relink of the
# program after an unrelated engine change regenerates nothing; a change to the tool or to its
# format does. vantle_tool_format_inputs(TOOL VAR) gives the list. Declared here, before the
# game's bundle steps that use them (the tools' own folder is added after the game).
function(vantle_tool_format tool)
  set(patterns ${PROJECT_SOURCE_DIR}/tools/${tool}/*.cpp ${PROJECT_SOURCE_DIR}/tools/${tool}/*.h
    ${PROJECT_SOURCE_DIR}/tools/common/*.cpp ${PROJECT_SOURCE_DIR}/tools/common/*.h)
  foreach(folder IN LISTS ARGN)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB inputs CONFIGURE_DEPENDS ${patterns})
  set_property(GLOBAL PROPERTY VANTLE_TOOL_FORMAT_${tool} ${inputs})
endfunction()

function(vantle_tool_format_inputs tool var)
  get_property(inputs GLOBAL PROPERTY VANTLE_TOOL_FORMAT_${tool})
  if(NOT inputs)
    message(FATAL_ERROR "no format inputs declared for ${tool}")
  endif()
  set(${var} ${inputs} PARENT_SCOPE)
endfunction()

vantle_tool_format(texturetool engine/renderer/texturedata)
vantle_tool_format(lightmaptool engine/renderer/texturedata)
vantle_tool_format(atlastool engine/renderer/atlas engine/renderer/texturedata)
vantle_tool_format(modeltool engine/scene engine/scene/skinned)
vantle_tool_format(particletool platform/linux/particles engine/renderer/texturedata)
vantle_tool_format(screentool engine/ui/screenfiles engine/ui/definitions engine/definitions/properties
  engine/definitions/datasources engine/core/streams)
vantle_tool_format(tonetool)
vantle_tool_format(fonttool)
vantle_tool_format(stringtabletool engine/text)
vantle_tool_format(localetool)
