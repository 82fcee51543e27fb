#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{

/// Appends the little-endian values that texture file headers are made of.
namespace TextureFileBytes
{

inline void PutU8(std::vector<u8>& bytes, unsigned value)
{
    bytes.push_back(u8(value));
}

inline void PutU16(std::vector<u8>& bytes, unsigned value)
{
    PutU8(bytes, value & 0xFF);
    PutU8(bytes, (value >> 8) & 0xFF);
}

inline void PutU32(std::vector<u8>& bytes, u32 value)
{
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}

} // namespace TextureFileBytes

} // namespace Vantle
