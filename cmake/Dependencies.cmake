# Libraries from Debian packages (scripts/install-deps installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

if(VANTLE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# SHA digests come from libcrypto.
find_package(OpenSSL REQUIRED)

# Native message boxes of the platform shell (Debian's sdl2-config.cmake
# provides SDL2::SDL2).
find_package(SDL2 REQUIRED)
