#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace Endian
{

/// Byte-order word carried by a data stream. The field is a plain word: any
/// value other than ENDIANNESS_LITTLE makes every multi-byte value swap.
enum Endianness : u32
{
    /// Values lie least significant byte first, as on the processor.
    ENDIANNESS_LITTLE = 0x04030201u,
    /// Values lie most significant byte first and are swapped on every access.
    ENDIANNESS_BIG = 0x01020304u,
};

/// True when values in a stream of this byte order must be byte-swapped.
inline bool NeedsSwap(Endianness endianness)
{
    return endianness != ENDIANNESS_LITTLE;
}

/// Reverses the order of `count` bytes in place.
inline void SwapBytes(void* bytes, u32 count)
{
    u8* first = static_cast<u8*>(bytes);
    u8* last = first + count;
    while (first < last)
    {
        --last;
        u8 held = *first;
        *first = *last;
        *last = held;
        ++first;
    }
}

} // namespace Endian
} // namespace Vantle
