# Settings of CI's gcc build (scripts/test), read with cmake -C at its first configure. Warnings in
# our code are errors, as in the clang build. Debug information is line tables only: CI debugs no
# program, and full debug information costs about a fifth of the engine's compile time.
set(CMAKE_COMPILE_WARNING_AS_ERROR ON CACHE BOOL "Warnings are errors")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "C flags of the CI build")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "C++ flags of the CI build")
# The test programs' own code unoptimised and without debug information: it is half of a clean
# build and compiles about 30% quicker so; the code under test keeps the flags above, and a failing
# check still names its file and line.
set(VANTLE_TEST_FLAGS "-O0 -g0" CACHE STRING "Extra compile flags of the test programs' own sources")
