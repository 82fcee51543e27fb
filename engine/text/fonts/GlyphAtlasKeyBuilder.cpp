/*
 * Collects fields as a little-endian bit string in a byte array and folds the twelve bytes into a
 * 64-bit and a 32-bit half.
 */
#include "text/fonts/GlyphAtlasKeyBuilder.h"

#include <algorithm>

namespace Vantle
{

void GlyphAtlasKeyBuilder::Write(void const* data, u32 bitCount)
{
    u8 const* const input = static_cast<u8 const*>(data);
    // With 90 bits already written, a 32-bit field keeps only its lowest 6 bits.
    u32 const count = std::min(bitCount, kKeyBits - m_bitCount);
    for (u32 i = 0; i < count; ++i)
    {
        if ((input[i / 8] >> (i % 8)) & 1u)
        {
            u32 const position = m_bitCount + i;
            m_bytes[position / 8] |= u8(1u << (position % 8));
        }
    }
    m_bitCount += count;
}

GlyphAtlasKey GlyphAtlasKeyBuilder::GetKey() const
{
    GlyphAtlasKey key;
    for (u32 i = 0; i < 8; ++i)
    {
        key.m_low |= u64(m_bytes[i]) << (8 * i);
    }
    for (u32 i = 0; i < 4; ++i)
    {
        key.m_high |= u32(m_bytes[8 + i]) << (8 * i);
    }
    return key;
}

} // namespace Vantle
