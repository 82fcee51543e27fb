# Writes the ctest file of a GoogleTest program: one ctest test per test suite, run as one process
# of that program with --gtest_filter=SUITE.*, named after the suite. Starting a test program (its
# hundred shared libraries, a GL context for many) costs more than most of its tests, so a
# process per suite rather than per test makes the suite's run several times cheaper; each suite
# still starts in a fresh process. Suites whose tests need a process each (they leave state behind
# that the next test of the suite would see) are named in OWN_PROCESS: each of their tests is a
# ctest test of its own, named SUITE.TEST. Run after every link of the program (cmake -P):
#   -DTEST_EXECUTABLE=<program> -DTEST_WORKING_DIR=<folder> -DCTEST_FILE=<file to write>
#   -DTEST_TIMEOUT=<seconds a test> -DOWN_PROCESS=<suite,suite...> [-DTEST_ENVIRONMENT=<VAR=VALUE>]
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" OWN_PROCESS "${OWN_PROCESS}")

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# A name in ctest's file, quoted so that no character of it is read as syntax.
function(quoted name var)
  set(${var} "[==[${name}]==]" PARENT_SCOPE)
endfunction()

# The listing: "Suite." (or "Suite/0.  # TypeParam = ...") then its tests, indented, each maybe
# followed by "  # GetParam() = ...". Lines are split on newlines only: a printed parameter may
# hold a semicolon.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([^ ]+)")
    if(suite STREQUAL "")
      continue()
    endif()
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ ]+)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
  else()
    set(suite "")
  endif()
endforeach()

# Every test's properties besides its timeout.
set(properties "WORKING_DIRECTORY \"${TEST_WORKING_DIR}\"")
if(NOT TEST_ENVIRONMENT STREQUAL "")
  string(APPEND properties " ENVIRONMENT \"${TEST_ENVIRONMENT}\"")
endif()

set(script "")
foreach(suite IN LISTS suites)
  set(tests ${tests_${suite}})
  list(LENGTH tests count)
  if(suite IN_LIST OWN_PROCESS)
    foreach(test IN LISTS tests)
      quoted("${suite}.${test}" name)
      quoted("--gtest_filter=${suite}.${test}" filter)
      string(APPEND script "add_test(${name} \"${TEST_EXECUTABLE}\" ${filter})\n"
        "set_tests_properties(${name} PROPERTIES ${properties} TIMEOUT ${TEST_TIMEOUT})\n")
    endforeach()
  else()
    math(EXPR timeout "${TEST_TIMEOUT} * ${count}")
    quoted("${suite}" name)
    quoted("--gtest_filter=${suite}.*" filter)
    string(APPEND script "add_test(${name} \"${TEST_EXECUTABLE}\" ${filter})\n"
      "set_tests_properties(${name} PROPERTIES ${properties} TIMEOUT ${timeout})\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
