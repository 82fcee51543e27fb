#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace StringTableData
{
// The 72 bytes that open a string-table header file and each of its language files.
struct FileHeader
{
    static const u32 kSize = 72;
    static const u32 kIdSize = 64;
    static const u32 kNewestVersion = 3;

    u32 m_version = 0;
    // Shared by the header file and every language file of one table.
    u8 m_tableId[kIdSize] = {};
    // Bytes after the header; only versions 0 and 1 rely on it.
    u32 m_payloadSize = 0;

    // Reads the header from the start of data; false when size is below kSize.
    bool Read(u8 const* data, u32 size);
    // Accepts versions up to kNewestVersion whose id equals tableId; an all-zero
    // tableId adopts this file's id.
    bool Check(u8* tableId) const;
};

// One text: a pointer to NUL-terminated UTF-8 with its code-point count and byte length.
struct StringEntry
{
    char const* m_text = nullptr;
    u32 m_characterCount = 0;
    u32 m_byteLength = 0;
};

// Little-endian u32 at data[offset]; the caller has checked the bounds.
u32 ReadU32(u8 const* data, u32 offset);

// A string reference of a file (offset, character count, byte length) made into an entry
// over blob; false unless the text and its terminating NUL lie inside the blob.
bool ResolveEntry(u8 const* record, char const* blob, u32 blobSize, StringEntry& entry);

// A NUL-terminated string at offset inside the blob, or null when it is not.
char const* ResolveText(char const* blob, u32 blobSize, u32 offset);
} // namespace StringTableData
} // namespace Vantle
