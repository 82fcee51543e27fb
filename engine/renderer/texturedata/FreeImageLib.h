#pragma once

#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{
namespace TextureFileFormat
{

/// Picture files read through FreeImage: PNG, JPEG, Targa and GIF. The block
/// owns the decoded bitmap; its rows are top row first and packed.
struct FreeImageLib
{
    /// Largest decoded picture accepted, so that a small file declaring a huge
    /// picture is refused before its pixels are allocated.
    static const u64 kMaxDecodedBytes = u64(1) << 30;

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
