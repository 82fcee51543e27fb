# Each area of the engine is one OBJECT library: static registration objects
# in its sources must survive linking, which an archive would not guarantee.
#
# vantle_area(NAME FOLDER [DEPS ...] [LIBS ...])
#   Compiles every .cpp directly inside FOLDER (not its sub-folders).
function(vantle_area name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  # Remember every area this one stands on: object libraries hand their objects only to
  # targets that link them directly, so programs link the whole closure (vantle_link_areas).
  set(closure ${name})
  foreach(dep IN LISTS ARG_DEPS)
    get_property(dep_closure GLOBAL PROPERTY VANTLE_CLOSURE_${dep})
    list(APPEND closure ${dep_closure})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY VANTLE_CLOSURE_${name} ${closure})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    # A header-only area so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/engine ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_LIBS})
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_LIBS})
endfunction()

# vantle_link_areas(TARGET SCOPE ITEMS...)
#   Links each item; an engine area brings every area below it too.
function(vantle_link_areas target scope)
  set(items)
  foreach(item IN LISTS ARGN)
    get_property(item_closure GLOBAL PROPERTY VANTLE_CLOSURE_${item})
    if(item_closure)
      list(APPEND items ${item_closure})
    else()
      list(APPEND items ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES items)
  target_link_libraries(${target} ${scope} ${items})
endfunction()

# vantle_tests(NAME FOLDER LIBS...)
#   One test binary per area from every .cpp in FOLDER.
function(vantle_tests name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  vantle_link_areas(${name} PRIVATE ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
