# Libraries from Debian packages (scripts/install-deps installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

if(VANTLE_TESTS)
  find_package(GTest REQUIRED)
endif()

# zlib: the engine's compressed streams.
find_package(ZLIB REQUIRED)

# TinyXML 1.x ships no CMake package. Debian's header defines TIXML_USE_STL
# itself, so every user sees the same class layout as the library.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
if(NOT TARGET TinyXML::TinyXML)
  add_library(TinyXML::TinyXML UNKNOWN IMPORTED)
  set_target_properties(TinyXML::TinyXML PROPERTIES
    IMPORTED_LOCATION ${TINYXML_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${TINYXML_INCLUDE_DIR}
    INTERFACE_COMPILE_DEFINITIONS TIXML_USE_STL)
endif()

# Tremor, the integer Ogg Vorbis decoder. Debian ships only a static library and no CMake or
# pkg-config package; its headers include libogg's.
find_path(TREMOR_INCLUDE_DIR tremor/ivorbisfile.h REQUIRED)
find_library(TREMOR_LIBRARY NAMES libvorbisidec.a vorbisidec REQUIRED)
find_library(OGG_LIBRARY ogg REQUIRED)
if(NOT TARGET Tremor::Tremor)
  add_library(Tremor::Tremor UNKNOWN IMPORTED)
  set_target_properties(Tremor::Tremor PROPERTIES
    IMPORTED_LOCATION ${TREMOR_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${TREMOR_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES ${OGG_LIBRARY})
endif()

# Glyph loading, sizing, kerning and rasterising for the font caches.
find_package(Freetype REQUIRED)

# Audio output: OpenAL Soft.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# Unicode case mapping and Arabic shaping.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)

# Zip archives of packed assets.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# SHA digests come from libcrypto.
find_package(OpenSSL REQUIRED)

# JSON values for settings, profiling records, the JSON form of properties
# and debug descriptions of texture formats.
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)

# Window, input, controllers and message boxes of the platform shell
# (Debian's sdl2-config.cmake provides SDL2::SDL2).
find_package(SDL2 REQUIRED)

# HTTP requests.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

# Benchmarks (built, not run by the test suite).
find_package(benchmark REQUIRED)

# OpenGL ES 2.0 and EGL from Mesa (through libglvnd): the renderer draws with GLES2, and the
# GL tests make a headless EGL context.
find_package(OpenGL REQUIRED COMPONENTS EGL)
# CMake's own OpenGL::GLES2 target arrives only in 3.27; before that, make the same target.
if(NOT TARGET OpenGL::GLES2)
  find_path(VANTLE_GLES2_INCLUDE_DIR GLES2/gl2.h REQUIRED)
  find_library(VANTLE_GLES2_LIBRARY GLESv2 REQUIRED)
  add_library(OpenGL::GLES2 UNKNOWN IMPORTED)
  set_target_properties(OpenGL::GLES2 PROPERTIES
    IMPORTED_LOCATION ${VANTLE_GLES2_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${VANTLE_GLES2_INCLUDE_DIR})
endif()

# Picture files (PNG, JPEG, Targa, GIF) read and PNG written through FreeImage,
# which ships no CMake or pkg-config package.
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
if(NOT TARGET FreeImage::FreeImage)
  add_library(FreeImage::FreeImage UNKNOWN IMPORTED)
  set_target_properties(FreeImage::FreeImage PROPERTIES
    IMPORTED_LOCATION ${FREEIMAGE_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FREEIMAGE_INCLUDE_DIR})
endif()

# Anti-Grain Geometry rasterises vector images. Debian ships its headers and a static library
# without a CMake package; the headers warn under C++20, so they come in as system headers
# (the include folder of an imported target is one).
find_path(AGG_INCLUDE_DIR agg_basics.h PATH_SUFFIXES agg2 REQUIRED)
find_library(AGG_LIBRARY NAMES agg_pic agg REQUIRED)
if(NOT TARGET AGG::AGG)
  add_library(AGG::AGG UNKNOWN IMPORTED)
  set_target_properties(AGG::AGG PROPERTIES
    IMPORTED_LOCATION ${AGG_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${AGG_INCLUDE_DIR})
endif()

# The X connection of the window, watched so a lost display ends the game with a message.
find_package(X11 REQUIRED)
