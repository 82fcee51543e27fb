/*
 * Appends bit fields back to back into a 12-byte key buffer; bits beyond the 96th are dropped.
 */
#include "renderer/atlas/TextureAtlasRecHashBuilder.h"

namespace Vantle
{

void TextureAtlasRecHashBuilder::Write(void const* data, u32 bitCount)
{
    u8 const* input = static_cast<u8 const*>(data);
    u32 const room = kKeyBits - m_bitCount;
    u32 const count = bitCount < room ? bitCount : room;
    for (u32 i = 0; i < count; ++i)
    {
        u32 const bit = (input[i / 8] >> (i % 8)) & 1u;
        u32 const position = m_bitCount + i;
        // OR is enough because unused bits are still zero: 4 bits of 0x5, then 4 of 0x3, give
        // 0x35.
        m_bytes[position / 8] |= static_cast<u8>(bit << (position % 8));
    }
    m_bitCount += count;
}

} // namespace Vantle
