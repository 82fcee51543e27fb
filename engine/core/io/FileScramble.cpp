#include "core/io/FileScramble.h"

namespace
{
namespace FileScrambleLocal
{
const u32 kTableSize = 255;

// Any fixed bytes serve; this spreads them over the whole byte range.
u8 TableEntry(u32 index)
{
    return static_cast<u8>((index * 167u + 91u) & 0xFFu);
}
}  // namespace FileScrambleLocal
}  // namespace

namespace Vantle
{
namespace FileScramble
{

void Apply(u8* bytes, u32 count, u32 fileOffset)
{
    for (u32 i = 0; i < count; ++i)
        bytes[i] ^= FileScrambleLocal::TableEntry((fileOffset + i) % FileScrambleLocal::kTableSize);
}

}  // namespace FileScramble
}  // namespace Vantle
