/*
 * Decodes the fixed file header and the string references of string-table files from raw bytes,
 * checking each offset against the blob before making a pointer of it. Resolved texts are not
 * copied, so they last only as long as the blob they point into.
 */
#include "text/StringTableData.h"

#include <cstring>

namespace Vantle
{
namespace StringTableData
{
namespace
{
const u32 kVersionOffset = 0;
const u32 kIdOffset = 4;
const u32 kPayloadSizeOffset = 68;
const u32 kReferenceCharacters = 4;
const u32 kReferenceBytes = 8;
} // namespace

u32 ReadU32(u8 const* data, u32 offset)
{
    // Each byte is widened to u32 first, because a promoted int shifted by 24 could overflow its
    // sign bit. Bytes 48 00 00 00 (hex) give 72.
    return u32(data[offset]) | (u32(data[offset + 1]) << 8) | (u32(data[offset + 2]) << 16) |
           (u32(data[offset + 3]) << 24);
}

bool FileHeader::Read(u8 const* data, u32 size)
{
    if (size < kSize)
    {
        return false;
    }
    m_version = ReadU32(data, kVersionOffset);
    std::memcpy(m_tableId, data + kIdOffset, kIdSize);
    m_payloadSize = ReadU32(data, kPayloadSizeOffset);
    return true;
}

bool FileHeader::Check(u8* tableId) const
{
    if (m_version > kNewestVersion)
    {
        return false;
    }
    if (std::memcmp(tableId, m_tableId, kIdSize) == 0)
    {
        return true;
    }
    // A tableId with any non-zero byte already belongs to a table, so a differing file is refused.
    // An all-zero one is filled in below, and later files checked with it must then match.
    for (u32 i = 0; i < kIdSize; ++i)
    {
        if (tableId[i] != 0)
        {
            return false;
        }
    }
    std::memcpy(tableId, m_tableId, kIdSize);
    return true;
}

char const* ResolveText(char const* blob, u32 blobSize, u32 offset)
{
    if (offset >= blobSize || std::memchr(blob + offset, 0, blobSize - offset) == nullptr)
    {
        return nullptr;
    }
    return blob + offset;
}

bool ResolveEntry(u8 const* record, char const* blob, u32 blobSize, StringEntry& entry)
{
    u32 const offset = ReadU32(record, 0);
    u32 const length = ReadU32(record, kReferenceBytes);
    // The text and its NUL must both be inside the blob, and the NUL must be where the length says.
    if (offset >= blobSize || length >= blobSize - offset || blob[offset + length] != 0)
    {
        return false;
    }
    entry.m_text = blob + offset;
    entry.m_characterCount = ReadU32(record, kReferenceCharacters);
    entry.m_byteLength = length;
    return true;
}
} // namespace StringTableData
} // namespace Vantle
