#pragma once

#include "definitions/properties/LoadedPropertyGeneric.h"

#include <utility>
#include <vector>

namespace Vantle
{
namespace QuoinUI
{

/// The loaded property values a definition node carries for one component, in insertion order;
/// owns its loaded properties.
class LoadedPropertyMap
{
public:
    typedef LoadedPropertyGeneric::Name Name;
    typedef std::vector<std::pair<Name, LoadedPropertyGeneric*>> Pairs;
    typedef Pairs::iterator iterator;
    typedef Pairs::const_iterator const_iterator;

    LoadedPropertyMap() {}
    LoadedPropertyMap(LoadedPropertyMap const& other);
    LoadedPropertyMap& operator=(LoadedPropertyMap const& other);
    ~LoadedPropertyMap();

    iterator Begin() { return m_pairs.begin(); }
    iterator End() { return m_pairs.end(); }
    const_iterator Begin() const { return m_pairs.begin(); }
    const_iterator End() const { return m_pairs.end(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_pairs.size()); }

    /// By name, ignoring ASCII case.
    iterator Find(AsciiString const& name);
    const_iterator Find(AsciiString const& name) const;
    LoadedPropertyGeneric* GetProperty(AsciiString const& name);
    LoadedPropertyGeneric const* GetProperty(AsciiString const& name) const;
    /// Takes ownership, replacing (and deleting) a property of the same name.
    void SetProperty(LoadedPropertyGeneric* property);
    /// Stores a clone.
    void SetProperty(LoadedPropertyGeneric const& property);
    void EraseProperty(AsciiString const& name);
    void CopyFrom(LoadedPropertyMap const& other);

private:
    void DeleteAll();

    Pairs m_pairs;
};

} // namespace QuoinUI
} // namespace Vantle
