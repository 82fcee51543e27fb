# Libraries from Debian packages (scripts/install-deps installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

if(VANTLE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
