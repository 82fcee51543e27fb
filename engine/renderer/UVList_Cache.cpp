/*
 * Finds or creates the cached data of a key; a returned reference stays valid until the cache is
 * cleared.
 */
#include "renderer/UVList_Cache.h"

namespace Vantle
{

UVList_Cache* UVList_Cache::GetInstance()
{
    static UVList_Cache instance;
    return &instance;
}

UVList_CacheData& UVList_Cache::GetData(u32 key)
{
    std::unique_ptr<UVList_CacheData>& entry = m_entries[key];
    if (!entry)
        entry = std::make_unique<UVList_CacheData>();
    return *entry;
}

} // namespace Vantle
