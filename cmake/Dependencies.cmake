# Libraries from Debian packages (scripts/install-deps installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

if(VANTLE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Unicode case mapping and Arabic shaping.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)

# Zip archives of packed assets.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# SHA digests come from libcrypto.
find_package(OpenSSL REQUIRED)

# Debug descriptions of texture formats.
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
