#pragma once

#include "renderer/texturedata/TextureSource.h"

#include <string>

namespace Vantle
{
namespace TextureFileFormat
{

/// Picture files read through FreeImage: PNG, JPEG, Targa and GIF. The block
/// owns the decoded bitmap; its rows are top row first and packed.
struct FreeImageLib
{
    /// Pictures are limited to what a GL texture of the game can be, so that a
    /// small file declaring a huge picture is refused before its pixels are
    /// allocated. Where a GL context exists its maximum texture size should be
    /// set as the side; these are the limits without one.
    static constexpr unsigned kDefaultMaxSide = 8192;
    static constexpr u64 kDefaultMaxDecodedBytes = u64(256) << 20;

    /// Largest width or height, and largest decoded size in bytes (pictures
    /// of fewer than 32 bits a pixel count as widened to 32), that are read.
    static void SetLimits(unsigned maxSide, u64 maxDecodedBytes);
    static unsigned GetMaxSide();
    static u64 GetMaxDecodedBytes();

    /// Why the last read on this thread refused a picture for its size (its
    /// declared width and height and the limits), or empty when it did not.
    static std::string const& GetLastRefusal();

    /// Same as ReadFormat.
    static TextureSource::Data* Read(void const* bytes, unsigned size);
    /// Null for an unknown, unsupported or unreadable file, a bitmap without
    /// pixels, or an unsupported colour or image type.
    static TextureSource::Data* ReadFormat(void const* bytes, unsigned size);

    /// Initialises FreeImage once per process (de-initialised at exit); every
    /// user of FreeImage calls this first.
    static void Initialise();
};

} // namespace TextureFileFormat
} // namespace Vantle
