#pragma once

#include "core/base/Types.h"

namespace Vantle
{

// Open modes are bit sets. Any of the writing bits makes an open a write; the
// engine uses 0 to read and 3, 5 or 7 to create or replace a file.
namespace FileOpenMode
{
typedef u32 Type;

enum Bits : u32
{
    FILEOPENMODE_READ = 0,
    // Writes; alone it continues a temporary file left by an earlier write.
    FILEOPENMODE_WRITE = 1,
    // Writes into a new, empty file (wins over FILEOPENMODE_KEEPCONTENTS).
    FILEOPENMODE_TRUNCATE = 2,
    // Writes starting from a copy of the existing file's contents.
    FILEOPENMODE_KEEPCONTENTS = 8,
    FILEOPENMODE_WRITINGBITS = FILEOPENMODE_WRITE | FILEOPENMODE_TRUNCATE | FILEOPENMODE_KEEPCONTENTS,
    // The usual mode for saving: create or replace.
    FILEOPENMODE_CREATE = 7,
};

// True when the mode writes.
inline bool IsWriting(Type mode)
{
    return (mode & FILEOPENMODE_WRITINGBITS) != 0;
}
}  // namespace FileOpenMode

// Origin of a seek.
enum FileSeekMode
{
    FILESEEKMODE_BEGIN = 0,
    FILESEEKMODE_CURRENT = 1,
    FILESEEKMODE_END = 2,
};

}  // namespace Vantle
