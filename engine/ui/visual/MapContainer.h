#pragma once

#include <map>
#include <memory>

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// An ordered map that costs one pointer while empty: the map is made on the first insertion
/// and freed by the erase that empties it. Reads of an empty container run against one shared
/// empty map, so having no map and having an empty one behave alike.
template <typename TKey, typename TValue>
class MapContainer
{
public:
    typedef std::map<TKey, TValue> Map;

    MapContainer() {}
    MapContainer(MapContainer const& other) : m_map(other.m_map ? new Map(*other.m_map) : nullptr) {}
    MapContainer& operator=(MapContainer const& other)
    {
        if (this != &other)
            m_map.reset(other.m_map ? new Map(*other.m_map) : nullptr);
        return *this;
    }

    bool IsEmpty() const { return !m_map || m_map->empty(); }
    bool HasMap() const { return m_map != nullptr; }
    /// The map, or the shared empty one; iteration runs in ascending key order.
    Map const& Get() const { return m_map ? *m_map : s_placeholderMap; }
    /// The value of the key, or null.
    TValue* Find(TKey const& key)
    {
        if (!m_map)
            return nullptr;
        typename Map::iterator found = m_map->find(key);
        return found != m_map->end() ? &found->second : nullptr;
    }
    /// Adds or replaces the value of the key.
    void Insert(TKey const& key, TValue const& value)
    {
        if (!m_map)
            m_map.reset(new Map());
        (*m_map)[key] = value;
    }
    /// True when the key was there; the map is freed when it becomes empty.
    bool Erase(TKey const& key)
    {
        if (!m_map || m_map->erase(key) == 0)
            return false;
        if (m_map->empty())
            m_map.reset();
        return true;
    }
    void Clear() { m_map.reset(); }

private:
    static const Map s_placeholderMap;
    std::unique_ptr<Map> m_map;
};

template <typename TKey, typename TValue>
const typename MapContainer<TKey, TValue>::Map MapContainer<TKey, TValue>::s_placeholderMap;

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
