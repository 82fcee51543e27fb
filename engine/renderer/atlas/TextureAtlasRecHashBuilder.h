#pragma once

#include "core/base/Types.h"
#include "renderer/atlas/TextureAtlasRecHashType.h"

namespace Vantle
{

/// Packs up to 96 bits from several values into one atlas image key.
class TextureAtlasRecHashBuilder
{
public:
    static const u32 kKeyBits = 96;

    /// Appends the first min(bitCount, bits left) bits of `data`, least significant bit of each byte first.
    void Write(void const* data, u32 bitCount);
    TextureAtlasRecHashType GetKey() const { return TextureAtlasRecHashType::FromBytes(m_bytes); }
    /// Bits appended so far (at most 96).
    u32 GetBitCount() const { return m_bitCount; }

private:
    u32 m_bitCount = 0;
    u8 m_bytes[12] = {};
};

} // namespace Vantle
