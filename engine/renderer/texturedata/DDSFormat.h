#pragma once

#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{
namespace TextureFileFormat
{

/// DirectDraw Surface files: DXT1/3/5 or uncompressed pixels described by
/// channel masks; cube maps give their first face. The block copies the pixels.
struct DDSFormat
{
    static const unsigned kHeaderSize = 128;
    /// "DDS " read little-endian.
    static const u32 kMagic = 0x20534444u;

    /// Null for a short file, a wrong magic, an unsupported FourCC or raw pixels
    /// of zero bits. A file cut short inside the pixels still loads, with fewer
    /// layers or levels; so does one whose level would hold less than a byte per
    /// pixel or block (its chain ends before that level).
    static TextureSource::Data* Read(void const* bytes, unsigned size);
};

} // namespace TextureFileFormat
} // namespace Vantle
