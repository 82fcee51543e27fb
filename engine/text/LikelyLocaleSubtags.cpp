/*
 * Completes partial language tags from a binary table kept in memory as one block. The loaders
 * fetch the bytes and hand them to LoadBlob, which checks the header and builds entries whose
 * pointers lead into the table's own copy of the block. GuessLikelyValues builds keys from the
 * subtags it is given and searches for them with DoLookup, so the pointers it hands out last only
 * until the table is unloaded or loaded again.
 */
#include "text/LikelyLocaleSubtags.h"

#include "core/io/IFileSystem.h"
#include "text/IFileSystemReference.h"
#include "text/LocaleDataSource.h"
#include "text/LocaleText.h"

#include <cstdio>
#include <cstring>

namespace Vantle
{
namespace Locale
{
namespace
{
const u8 kMark[3] = {'L', 'S', 't'};
const u8 kVersion = 1;
const u32 kCountOffset = 4;
const u32 kEntriesOffset = 6;
const u32 kEntrySize = 4;
const size_t kKeyCapacity = 64;
const char kEmpty[] = "";

u16 ReadU16(u8 const* data)
{
    // Low byte first, whatever the host's byte order: the bytes 0x2C 0x01 give 300.
    return u16(data[0] | (data[1] << 8));
}

bool IsAbsent(char const* subtag, char const* unknown)
{
    return subtag == nullptr || subtag[0] == 0 || EqualNoCase(subtag, unknown);
}
} // namespace

LikelyLocaleSubtags& LikelyLocaleSubtags::GetInstance()
{
    static LikelyLocaleSubtags s_instance;
    return s_instance;
}

bool LikelyLocaleSubtags::Load(char const* path, u32 fileSystemId)
{
    IFileSystemReference reference;
    reference.m_fileSystemId = fileSystemId;
    std::vector<u8> bytes;
    return reference.ReadWholeFile(path, bytes) && LoadBlob(bytes.data(), u32(bytes.size()));
}

bool LikelyLocaleSubtags::Load(char const* path, IFileSystem* fileSystem)
{
    IFileSystemReference reference;
    reference.m_fileSystem = fileSystem;
    std::vector<u8> bytes;
    return reference.ReadWholeFile(path, bytes) && LoadBlob(bytes.data(), u32(bytes.size()));
}

bool LikelyLocaleSubtags::LoadDefault()
{
    if (m_loaded)
    {
        return true;
    }
    std::vector<u8> bytes;
    return LocaleDataSource::ReadFile(LocaleDataSource::kLikelySubtagsFile, bytes) &&
           LoadBlob(bytes.data(), u32(bytes.size()));
}

void LikelyLocaleSubtags::Unload()
{
    m_block.clear();
    m_entries.clear();
    m_loaded = false;
}

bool LikelyLocaleSubtags::LoadBlob(u8 const* block, u32 size)
{
    Unload();
    if (block == nullptr || size < kEntriesOffset || std::memcmp(block, kMark, sizeof(kMark)) != 0 ||
        block[sizeof(kMark)] != kVersion)
    {
        return false;
    }
    u32 const count = ReadU16(block + kCountOffset);
    // With 2 entries the strings start at 6 + 4 × 2 = 14. The largest count, 65535, gives 262146,
    // so the sum cannot wrap.
    u32 const areaOffset = kEntriesOffset + kEntrySize * count;
    if (areaOffset > size)
    {
        return false;
    }
    // A NUL after the string area ends every string in it, whatever the file holds.
    m_block.assign(block, block + size);
    // Added before the area pointer is taken, since push_back may move the buffer that the entries
    // point into.
    m_block.push_back(0);
    char const* area = reinterpret_cast<char const*>(m_block.data() + areaOffset);
    u32 const areaSize = size - areaOffset;
    auto text = [&](u32 offset) { return offset < areaSize ? area + offset : kEmpty; };
    // Language, script and region lie one after another: with "en", "Latn", "US" starting at
    // offset 10, the script is at 13 and the region at 18. Once one is missing, those after it are
    // empty too. The pointer test keeps kEmpty, which lies outside the area, out of the
    // subtraction.
    auto next = [&](char const* current) {
        return current == kEmpty ? kEmpty : text(u32(current - area + std::strlen(current) + 1));
    };
    m_entries.resize(count);
    for (u32 i = 0; i < count; ++i)
    {
        u8 const* record = m_block.data() + kEntriesOffset + kEntrySize * i;
        Entry& entry = m_entries[i];
        entry.m_key = text(ReadU16(record));
        entry.m_language = text(ReadU16(record + 2));
        entry.m_script = next(entry.m_language);
        entry.m_region = next(entry.m_script);
    }
    m_loaded = true;
    return true;
}

LikelyLocaleSubtags::Entry const* LikelyLocaleSubtags::DoLookup(char const* key) const
{
    size_t low = 0;
    size_t high = m_entries.size();
    // Narrows to the first entry not below the key, which works only if the file lists its keys in
    // CompareNoCase order; loading does not check that.
    while (low < high)
    {
        size_t const middle = low + (high - low) / 2;
        if (CompareNoCase(m_entries[middle].m_key, key) < 0)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    if (low < m_entries.size() && EqualNoCase(m_entries[low].m_key, key))
    {
        return &m_entries[low];
    }
    return nullptr;
}

// Tries language_region, language_script, language and und_script in that order and stops at the
// first hit. A region alone finds nothing, and subtags already present are kept even where the
// entry differs.
void LikelyLocaleSubtags::GuessLikelyValues(char const** language, char const** script, char const** region) const
{
    if (!m_loaded)
    {
        return;
    }
    bool const hasLanguage = !IsAbsent(*language, "");
    bool const hasScript = !IsAbsent(*script, "Zzzz");
    bool const hasRegion = !IsAbsent(*region, "ZZ");
    char key[kKeyCapacity];
    Entry const* found = nullptr;
    if (hasRegion)
    {
        if (hasLanguage && hasScript)
        {
            return;
        }
        if (hasLanguage)
        {
            std::snprintf(key, sizeof(key), "%s_%s", *language, *region);
            found = DoLookup(key);
        }
    }
    if (found == nullptr && hasLanguage)
    {
        if (hasScript)
        {
            std::snprintf(key, sizeof(key), "%s_%s", *language, *script);
            found = DoLookup(key);
        }
        if (found == nullptr)
        {
            found = DoLookup(*language);
        }
    }
    if (found == nullptr && hasScript)
    {
        std::snprintf(key, sizeof(key), "und_%s", *script);
        found = DoLookup(key);
    }
    if (found == nullptr)
    {
        return;
    }
    if (!hasLanguage)
    {
        *language = found->m_language;
    }
    if (!hasScript)
    {
        *script = found->m_script;
    }
    if (!hasRegion)
    {
        *region = found->m_region;
    }
}
} // namespace Locale
} // namespace Vantle
