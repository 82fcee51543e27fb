#pragma once

#include "core/base/Types.h"

namespace Vantle
{

// One file of an archive, found by the FileStringHash of its name.
struct FILE_ARCHIVE_ENTRY
{
    u32 hash;
    // Uncompressed size in bytes, as the archive declares it: 64 bits, so a
    // declared 4 GiB or more is never mistaken for a small size.
    u64 size;
    // Index of the entry in the archive.
    u32 index;
};

// Sorts entries first..last (both inclusive) by hash, ascending. Runs once per
// archive at start-up.
void FileArc_Sort(FILE_ARCHIVE_ENTRY* entries, unsigned int first, unsigned int last);

// Binary search of a sorted table; of equal hashes any one is found; null when
// absent.
FILE_ARCHIVE_ENTRY* FileArc_FindEntry(FILE_ARCHIVE_ENTRY* entries, unsigned int count, unsigned int hash);

}  // namespace Vantle
