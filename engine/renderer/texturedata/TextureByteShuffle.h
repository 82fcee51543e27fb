#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// A pixel conversion in which every target byte is a byte of the source pixel or a constant
/// (zero included), run sixteen bytes at a time with the processor's byte shuffle instruction.
/// The baseline x86-64 instruction set has no byte shuffle, so whether it runs is decided once,
/// by what the processor offers; where it cannot, the caller's own loop converts every pixel.
class TextureByteShuffle
{
public:
    static const unsigned kMaxPixelBytes = 4;
    /// In `sources`: the target byte takes its constant.
    static const int kConstantByte = -1;

    TextureByteShuffle() = default;
    /// `sources[j]` is the source byte that target byte j copies, or kConstantByte to set it to
    /// `constants[j]`; both arrays hold `targetBytes` entries. Pixel sizes over kMaxPixelBytes,
    /// or a source byte outside the source pixel, give a shuffle that is not available.
    TextureByteShuffle(unsigned sourceBytes, unsigned targetBytes, int const* sources, u8 const* constants);

    /// True when this processor runs the shuffle.
    bool IsAvailable() const { return m_stepPixels != 0; }

    /// Converts the leading pixels that whole sixteen-byte steps cover and returns how many; it
    /// reads and writes no byte outside the `pixelCount` pixels of either buffer, which must not
    /// overlap, except that a conversion between pixels of 1, 2 or 4 bytes on both sides may run
    /// in place (`target` equal to `source`: each step then writes exactly the bytes it read).
    /// The caller converts the pixels after those (all of them when not available).
    unsigned Run(u8 const* source, unsigned pixelCount, u8* target) const;

private:
    unsigned m_sourceBytes = 0;
    unsigned m_targetBytes = 0;
    /// Pixels per step; 0 when not available.
    unsigned m_stepPixels = 0;
    /// Per byte of a step's result: the byte of the step's source it copies, or 0x80 for none.
    u8 m_select[16] = {};
    /// Per byte of a step's result: the constant ORed in (zero where a source byte is copied).
    u8 m_constant[16] = {};
};

} // namespace Vantle
