/*
 * Orders an archive's entries by name hash and then looks names up in that order; the search
 * relies on the sort having run first.
 */
#include "core/io/FileArchiveEntry.h"

#include <utility>

namespace Vantle
{

void FileArc_Sort(FILE_ARCHIVE_ENTRY* entries, unsigned int first, unsigned int last)
{
    if (!entries || last <= first)
        return;
    bool swapped = true;
    while (swapped)
    {
        swapped = false;
        for (unsigned int i = first; i < last; ++i)
        {
            // Strictly greater: equal hashes stay put, since swapping them would set swapped on
            // every pass and never end.
            if (entries[i].hash > entries[i + 1].hash)
            {
                std::swap(entries[i], entries[i + 1]);
                swapped = true;
            }
        }
    }
}

FILE_ARCHIVE_ENTRY* FileArc_FindEntry(FILE_ARCHIVE_ENTRY* entries, unsigned int count, unsigned int hash)
{
    if (!entries)
        return nullptr;
    unsigned int low = 0;
    unsigned int high = count;
    while (low < high)
    {
        // With hashes 10, 20, 30, 40, 50, a search for 40 tries indices 2, 4, 3.
        unsigned int const middle = low + (high - low) / 2;
        if (entries[middle].hash == hash)
            return &entries[middle];
        if (entries[middle].hash < hash)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

}  // namespace Vantle
