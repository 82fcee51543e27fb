#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// The 96-bit identity of one image in the glyph atlas; all zero means "no image".
struct GlyphAtlasKey
{
    u64 m_low = 0;
    u32 m_high = 0;

    bool IsZero() const { return m_low == 0 && m_high == 0; }
    bool operator==(GlyphAtlasKey const& other) const { return m_low == other.m_low && m_high == other.m_high; }
};

/// Packs fields into a GlyphAtlasKey bit by bit, least significant bit first. Bits beyond the
/// 96 the key holds are dropped.
class GlyphAtlasKeyBuilder
{
public:
    static constexpr u32 kKeyBits = 96;

    /// Appends the first bitCount bits of data: bit i is bit (i mod 8) of byte (i / 8).
    void Write(void const* data, u32 bitCount);
    GlyphAtlasKey GetKey() const;
    u32 GetBitCount() const { return m_bitCount; }

private:
    u32 m_bitCount = 0;
    u8 m_bytes[kKeyBits / 8] = {};
};

} // namespace Vantle
