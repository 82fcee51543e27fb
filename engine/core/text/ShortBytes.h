#pragma once

#include "core/base/Types.h"

#include <cstring>

namespace Vantle
{

/// Runs longer than this go to the library's compare.
const u32 kShortBytesLongest = 16;

/// Whether the first and the last word of two runs of `length` bytes (at least one word) are
/// equal; the two words overlap when the run is shorter than two.
template <typename Word>
inline bool HeadAndTailEqual(u8 const* a, u8 const* b, u32 length)
{
    Word headA = 0, headB = 0, tailA = 0, tailB = 0;
    std::memcpy(&headA, a, sizeof(Word));
    std::memcpy(&headB, b, sizeof(Word));
    std::memcpy(&tailA, a + length - sizeof(Word), sizeof(Word));
    std::memcpy(&tailB, b + length - sizeof(Word), sizeof(Word));
    return ((headA ^ headB) | (tailA ^ tailB)) == 0;
}

/// True when the `length` bytes at `left` and at `right` are equal. Short runs (the ids of a
/// property file) are compared as two words that may overlap, instead of byte by byte or
/// through a library call that costs more than their bytes; no byte outside either run is read.
inline bool ShortBytesEqual(void const* left, void const* right, u32 length)
{
    u8 const* const a = static_cast<u8 const*>(left);
    u8 const* const b = static_cast<u8 const*>(right);
    if (length > kShortBytesLongest)
    {
        return std::memcmp(a, b, length) == 0;
    }
    if (length >= sizeof(u64))
    {
        return HeadAndTailEqual<u64>(a, b, length);
    }
    if (length >= sizeof(u32))
    {
        return HeadAndTailEqual<u32>(a, b, length);
    }
    for (u32 k = 0; k < length; ++k)
    {
        if (a[k] != b[k])
        {
            return false;
        }
    }
    return true;
}

} // namespace Vantle
