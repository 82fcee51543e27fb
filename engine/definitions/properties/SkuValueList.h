#pragma once

#include <utility>
#include <vector>

namespace Vantle
{

class SkuDefinition;

namespace QuoinUI
{

/// Values per SKU in the order the SKUs were first given one; at most one per SKU, SKUs compared
/// by identity.
template <typename T>
class SkuValueList
{
public:
    typedef std::vector<std::pair<SkuDefinition*, T>> Pairs;
    typedef typename Pairs::const_iterator const_iterator;

    const_iterator Begin() const { return m_pairs.begin(); }
    const_iterator End() const { return m_pairs.end(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_pairs.size()); }
    bool IsEmpty() const { return m_pairs.empty(); }

    /// The value of exactly this SKU, or null.
    T const* Find(SkuDefinition const* sku) const
    {
        for (std::pair<SkuDefinition*, T> const& pair : m_pairs)
        {
            if (pair.first == sku)
            {
                return &pair.second;
            }
        }
        return nullptr;
    }

    /// The value of exactly this SKU, appended (default-constructed) when missing.
    T& FindOrAppend(SkuDefinition* sku)
    {
        for (std::pair<SkuDefinition*, T>& pair : m_pairs)
        {
            if (pair.first == sku)
            {
                return pair.second;
            }
        }
        m_pairs.emplace_back(sku, T());
        return m_pairs.back().second;
    }

    bool Remove(SkuDefinition const* sku)
    {
        for (typename Pairs::iterator it = m_pairs.begin(); it != m_pairs.end(); ++it)
        {
            if (it->first == sku)
            {
                m_pairs.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() { m_pairs.clear(); }

private:
    Pairs m_pairs;
};

} // namespace QuoinUI
} // namespace Vantle
