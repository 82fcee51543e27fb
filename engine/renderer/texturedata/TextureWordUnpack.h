#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// A conversion from 16-bit pixels to 4-byte pixels in which every target byte is one field of
/// the source word, cut to its top eight bits or widened to eight with ones below (zero stays
/// zero), or a constant byte: the packed 16-bit formats (565, 4444, 5551) unpacked to whole
/// bytes. It works in 16-bit lanes, twice as many pixels per vector operation as a loop over
/// 32-bit pixels (x86-64 only; elsewhere it is not available); the caller's own loop converts
/// the pixels it leaves.
class TextureWordUnpack
{
public:
    static const unsigned kTargetBytes = 4;

    /// Where one target byte comes from: `bits` bits of the word from bit `shiftIn` on, with
    /// bits + widen == 8 (widen == 0 and bits == 8 for a cut). `bits` 0: the byte is constant.
    struct Field
    {
        unsigned m_shiftIn = 0;
        unsigned m_bits = 0;
        unsigned m_widen = 0;
    };

    TextureWordUnpack() = default;
    /// `fields[j]` fills target byte j; `constant` holds the bytes of the fields without bits
    /// (little-endian). A field that does not make eight bits inside the word, or a constant
    /// that overlaps a field's byte, gives an unpack that is not available.
    TextureWordUnpack(Field const (&fields)[kTargetBytes], u32 constant);

    bool IsAvailable() const { return m_available; }

    /// Converts the leading pixels that whole steps cover and returns how many; it reads and
    /// writes nothing outside the `pixelCount` pixels of either buffer, which must not overlap.
    unsigned Run(u8 const* source, unsigned pixelCount, u8* target) const;

    /// Per target byte, in 16-bit lanes: ((word << left) >> right) & mask, then fill ORed in
    /// where that is not zero. Public for the step loop only.
    struct Lane
    {
        u16 m_left = 0;
        u16 m_right = 0;
        u16 m_mask = 0;
        u16 m_fill = 0;
    };

private:
    Lane m_lanes[kTargetBytes];
    u32 m_constant = 0;
    bool m_available = false;
};

} // namespace Vantle
