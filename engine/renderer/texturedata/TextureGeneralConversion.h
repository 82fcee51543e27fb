#pragma once

#include "renderer/texturedata/TextureConversionRecipe.h"

namespace Vantle
{

/// The general pixel conversion: any raw layout of up to four channels (each at most 32 bits)
/// to any other, one channel at a time through the recipe. Slow but exact; the dedicated
/// kernels (TextureChannelKernel) must give the same bytes.
class TextureGeneralConversion
{
public:
    TextureGeneralConversion(TextureInfo::PixelFormat const& from, TextureInfo::PixelFormat const& to);

    /// Converts `pixelCount` pixels of `source` (at least that many whole pixels long) into
    /// `target` (`targetSize` bytes, room for them at least); every other target byte becomes 0.
    void Run(u8 const* source, unsigned sourceSize, unsigned pixelCount, u8* target, unsigned targetSize) const;

    /// Pixels of a format are stored in its endian groups; `order[k]` is the stored place of the
    /// big-endian byte k of a pixel. False when the groups span pixels, so that no per-pixel
    /// order exists.
    static bool GetPixelByteOrder(TextureInfo::PixelFormat const& format, unsigned (&order)[16]);

private:
    void ConvertPixel(u8 const* in, u8* out) const;
    void ComputeTargets(u64 const (&values)[4], u64 (&results)[4]) const;
    u64 Luminance(u64 const (&values)[4]) const;

    TextureInfo::PixelFormat m_fromFormat;
    TextureInfo::PixelFormat m_toFormat;
    TextureConversionRecipe m_recipe;
    unsigned m_sourceBits;
    unsigned m_targetBits;
    bool m_sourceOrdered;
    bool m_targetOrdered;
    unsigned m_sourceOrder[16];
    unsigned m_targetOrder[16];
};

} // namespace Vantle
