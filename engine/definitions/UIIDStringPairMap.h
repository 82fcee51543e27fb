#pragma once

#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Vantle
{
namespace QuoinUI
{

/// A flat map of interned names to values in insertion order, for small maps where a scan beats a
/// tree. Match decides when a stored key is the key looked for: `static bool Matches(Key const&
/// stored, Key const& key)`.
template <typename Value, typename Table, typename Match>
class UIIDStringPairMap
{
public:
    typedef Internal::IDString<Table> Key;
    typedef std::vector<std::pair<Key, Value>> Pairs;
    typedef typename Pairs::iterator iterator;
    typedef typename Pairs::const_iterator const_iterator;

    iterator Begin() { return m_pairs.begin(); }
    iterator End() { return m_pairs.end(); }
    const_iterator Begin() const { return m_pairs.begin(); }
    const_iterator End() const { return m_pairs.end(); }
    /// For range-for loops.
    iterator begin() { return m_pairs.begin(); }
    iterator end() { return m_pairs.end(); }
    const_iterator begin() const { return m_pairs.begin(); }
    const_iterator end() const { return m_pairs.end(); }

    iterator Find(Key const& key)
    {
        for (iterator it = m_pairs.begin(); it != m_pairs.end(); ++it)
        {
            if (Match::Matches(it->first, key))
            {
                return it;
            }
        }
        return m_pairs.end();
    }
    const_iterator Find(Key const& key) const
    {
        for (const_iterator it = m_pairs.begin(); it != m_pairs.end(); ++it)
        {
            if (Match::Matches(it->first, key))
            {
                return it;
            }
        }
        return m_pairs.end();
    }

    /// The value of the key, appended with a default value when missing.
    Value& operator[](Key const& key)
    {
        iterator found = Find(key);
        if (found != m_pairs.end())
        {
            return found->second;
        }
        m_pairs.emplace_back(key, Value());
        return m_pairs.back().second;
    }

    unsigned int GetCount() const { return static_cast<unsigned int>(m_pairs.size()); }
    void Erase(iterator it) { m_pairs.erase(it); }
    void Clear() { m_pairs.clear(); }
    /// Room for that many entries without growing.
    void Reserve(unsigned int count) { m_pairs.reserve(count); }
    /// The bytes of entry storage held.
    std::size_t GetCapacityBytes() const { return m_pairs.capacity() * sizeof(std::pair<Key, Value>); }

private:
    Pairs m_pairs;
};

} // namespace QuoinUI
} // namespace Vantle
