#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{
class IFileSystem;

namespace Locale
{
// The most likely language, script and region for a partial tag, read whole from
// "likelySubtags.dat" and searched in place. One instance per process.
class LikelyLocaleSubtags
{
public:
    struct Entry
    {
        char const* m_key = nullptr;
        char const* m_language = nullptr;
        char const* m_script = nullptr;
        char const* m_region = nullptr;
    };

    static LikelyLocaleSubtags& GetInstance();

    bool Load(char const* path, u32 fileSystemId);
    bool Load(char const* path, IFileSystem* fileSystem);
    // Loads from the locale data source; true when loaded (now or before).
    bool LoadDefault();
    // Takes a copy of the block; a rejected block leaves the table unloaded.
    bool LoadBlob(u8 const* block, u32 size);
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    // The entry whose key equals key (ASCII case ignored), or null.
    Entry const* DoLookup(char const* key) const;
    // Fills each absent subtag (null, empty, "Zzzz" or "ZZ") from the first key found.
    void GuessLikelyValues(char const** language, char const** script, char const** region) const;

private:
    LikelyLocaleSubtags() = default;

    std::vector<u8> m_block;
    std::vector<Entry> m_entries;
    bool m_loaded = false;
};
} // namespace Locale
} // namespace Vantle
