# Each area of the engine is one folder and one OBJECT library: static registration objects in
# its sources must survive linking, which an archive would not guarantee.
#
# Every area declares the areas it includes from. The declarations are written to
# ${CMAKE_BINARY_DIR}/areas.cmake, and a test (CheckAreaIncludes.cmake) holds every #include of
# every area against them, so a lower area can never include a higher one.

# vantle_declare_area(NAME FOLDER [DEPS ...])
#   Records an area's folder and the areas it may include from, for the include check.
function(vantle_declare_area name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VANTLE_AREAS ${name})
  set_property(GLOBAL PROPERTY VANTLE_AREA_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY VANTLE_AREA_DEPS_${name} ${ARG_DEPS})
endfunction()

# vantle_area(NAME FOLDER [DEPS ...] [LIBS ...])
#   Compiles every .cpp directly inside FOLDER (not its sub-folders, which are areas of their own).
function(vantle_area name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  vantle_declare_area(${name} ${folder} DEPS ${ARG_DEPS})
  # Remember every area this one stands on: object libraries hand their objects only to
  # targets that link them directly, so programs link the whole closure (vantle_link_areas).
  set(closure ${name})
  foreach(dep IN LISTS ARG_DEPS)
    get_property(dep_closure GLOBAL PROPERTY VANTLE_CLOSURE_${dep})
    if(NOT dep_closure)
      message(FATAL_ERROR "Area ${name} stands on ${dep}, which is not declared before it")
    endif()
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

# vantle_test_program(NAME SOURCES...)
#   A test or benchmark program. With VANTLE_TESTS_CHECK_ONLY its sources are only checked: each is
#   compiled with -fsyntax-only (every error and warning, no code) into an OBJECT library that
#   nothing links, so a build that never runs the programs pays for neither code nor links.
function(vantle_test_program name)
  if(NOT VANTLE_TESTS_CHECK_ONLY)
    add_executable(${name} ${ARGN})
    return()
  endif()
  add_library(${name} OBJECT ${ARGN})
  set_target_properties(${name} PROPERTIES
    C_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/check-only-compile
    CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/check-only-compile)
endfunction()

# vantle_tests(NAME FOLDERS folder... LIBS item... [OWN_PROCESS suite...] [ENVIRONMENT VAR=VALUE])
#   One test binary per area from every .cpp directly inside the given folders. ctest runs each of
#   its GoogleTest suites in a process of its own, and each test of the OWN_PROCESS suites
#   (AddTestSuites.cmake), with the ENVIRONMENT variable set when one is given.
function(vantle_tests name)
  cmake_parse_arguments(ARG "" "ENVIRONMENT" "FOLDERS;LIBS;OWN_PROCESS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  vantle_test_program(${name} ${sources})
  vantle_link_areas(${name} PRIVATE ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The tests' own code (the code under test keeps the build's flags) is most of a clean build
  # when optimised with full debug information: see VANTLE_TEST_FLAGS.
  separate_arguments(test_flags UNIX_COMMAND "${VANTLE_TEST_FLAGS}")
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:${test_flags}>)
  if(VANTLE_TESTS_CHECK_ONLY)
    return()
  endif()
  # The program lists its tests after every link; ctest reads the list through an include file
  # that stands in a failing test while the program has not been built.
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  list(JOIN ARG_OWN_PROCESS "," own_process)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${name}> -DTEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -DCTEST_FILE=${ctest_file} -DTEST_TIMEOUT=300 -DOWN_PROCESS=${own_process}
            "-DTEST_ENVIRONMENT=${ARG_ENVIRONMENT}"
            -P ${PROJECT_SOURCE_DIR}/cmake/AddTestSuites.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT "if(EXISTS \"${ctest_file}\")
  include(\"${ctest_file}\")
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# vantle_write_area_list(FILE)
#   Writes every declared area, its folder and its declared dependencies for the include check.
function(vantle_write_area_list file)
  get_property(areas GLOBAL PROPERTY VANTLE_AREAS)
  set(text "set(VANTLE_AREAS \"${areas}\")\n")
  foreach(area IN LISTS areas)
    get_property(folder GLOBAL PROPERTY VANTLE_AREA_FOLDER_${area})
    get_property(deps GLOBAL PROPERTY VANTLE_AREA_DEPS_${area})
    # Only areas count as dependencies: imported libraries are not folders of ours.
    set(area_deps)
    foreach(dep IN LISTS deps)
      if(dep IN_LIST areas)
        list(APPEND area_deps ${dep})
      endif()
    endforeach()
    string(APPEND text "set(VANTLE_AREA_FOLDER_${area} \"${folder}\")\n")
    string(APPEND text "set(VANTLE_AREA_DEPS_${area} \"${area_deps}\")\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()
