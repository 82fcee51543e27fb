#pragma once

#include "core/base/Types.h"

#include <cstddef>

namespace Vantle
{

/// The 96-bit key of an atlas image; the all-zero key means "no image".
struct TextureAtlasRecHashType
{
    u64 high = 0;
    u32 low = 0;

    TextureAtlasRecHashType() = default;
    TextureAtlasRecHashType(u64 highPart, u32 lowPart) : high(highPart), low(lowPart) {}

    /// The key of a name: its FileStringHash in the low 32 bits of the u64 part.
    static TextureAtlasRecHashType FromName(char const* name);
    /// Bytes 0-7 the u64 part, bytes 8-11 the u32 part, little-endian.
    static TextureAtlasRecHashType FromBytes(u8 const (&bytes)[12]);
    void ToBytes(u8 (&bytes)[12]) const;

    bool IsZero() const { return high == 0 && low == 0; }
    bool operator==(TextureAtlasRecHashType const& other) const { return high == other.high && low == other.low; }
    bool operator!=(TextureAtlasRecHashType const& other) const { return !(*this == other); }
};

/// Hash for the page index.
struct TextureAtlasRecHashTypeHasher
{
    std::size_t operator()(TextureAtlasRecHashType const& key) const
    {
        return static_cast<std::size_t>(key.high ^ (key.high >> 29) ^ (static_cast<u64>(key.low) * 0x9E3779B97F4A7C15ull));
    }
};

} // namespace Vantle
