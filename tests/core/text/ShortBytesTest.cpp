#include "core/text/ShortBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace ShortBytesTestLocal
{
/// Past the longest run compared in words, so that the library's path is crossed too.
const u32 kLongestTested = Vantle::kShortBytesLongest + 8;

/// A run of exactly `length` bytes on the heap: a read past either end is a fault the address
/// sanitizer build reports.
std::unique_ptr<u8[]> MakeRun(u32 length)
{
    std::unique_ptr<u8[]> run(new u8[length == 0 ? 1 : length]);
    for (u32 k = 0; k < length; ++k)
    {
        run[k] = static_cast<u8>('a' + k % 26);
    }
    return run;
}
} // namespace ShortBytesTestLocal

TEST(ShortBytesTest, EqualRunsOfEveryLengthCompareEqual)
{
    using namespace ShortBytesTestLocal;
    for (u32 length = 0; length <= kLongestTested; ++length)
    {
        std::unique_ptr<u8[]> const left = MakeRun(length);
        std::unique_ptr<u8[]> const right = MakeRun(length);
        EXPECT_TRUE(Vantle::ShortBytesEqual(left.get(), right.get(), length)) << "length " << length;
    }
}

TEST(ShortBytesTest, OneDifferentByteAnywhereMakesRunsDiffer)
{
    using namespace ShortBytesTestLocal;
    for (u32 length = 1; length <= kLongestTested; ++length)
    {
        for (u32 position = 0; position < length; ++position)
        {
            for (u8 flip : {u8(0x01), u8(0x80)})
            {
                std::unique_ptr<u8[]> const left = MakeRun(length);
                std::unique_ptr<u8[]> const right = MakeRun(length);
                right[position] = static_cast<u8>(right[position] ^ flip);
                EXPECT_FALSE(Vantle::ShortBytesEqual(left.get(), right.get(), length))
                    << "length " << length << " position " << position;
            }
        }
    }
}
