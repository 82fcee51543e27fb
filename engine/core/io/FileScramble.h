#pragma once

#include "core/base/Types.h"

namespace Vantle
{

// The reversible byte scrambling of saved files: the byte at file offset p is
// combined by exclusive-or with entry p mod 255 of a fixed table, so the same
// call scrambles and unscrambles. Used only while File::s_useXMLEncryption is on.
namespace FileScramble
{
// Combines count bytes that sit at fileOffset in their file.
void Apply(u8* bytes, u32 count, u32 fileOffset);
}  // namespace FileScramble

}  // namespace Vantle
