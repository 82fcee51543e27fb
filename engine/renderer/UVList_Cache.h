#pragma once

#include "core/base/Types.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Vantle
{

/// One cached list of texture coordinates: small arrays of 12-byte elements under a hash key.
class UVList_CacheData
{
public:
    /// Three floats: an element of a cached coordinate list.
    struct Element
    {
        float values[3];
    };
    static_assert(sizeof(Element) == 12, "cached elements are 12 bytes");

    /// The list under a hash, created empty on first use.
    std::vector<Element>& GetList(u32 hash) { return m_lists[hash]; }
    size_t GetListCount() const { return m_lists.size(); }

private:
    std::unordered_map<u32, std::vector<Element>> m_lists;
};

/// The process-wide cache of texture-coordinate lists; the texture manager empties it when it is
/// destroyed, so no list outlives the textures it was made for.
class UVList_Cache
{
public:
    UVList_Cache() = default;
    UVList_Cache(UVList_Cache const&) = delete;
    UVList_Cache& operator=(UVList_Cache const&) = delete;
    ~UVList_Cache() { ClearCachedData(); }

    static UVList_Cache* GetInstance();

    /// The data under a key, created empty on first use.
    UVList_CacheData& GetData(u32 key);
    size_t GetEntryCount() const { return m_entries.size(); }
    /// Deletes every entry's data and empties the map.
    void ClearCachedData() { m_entries.clear(); }

private:
    std::map<u32, std::unique_ptr<UVList_CacheData>> m_entries;
};

} // namespace Vantle
