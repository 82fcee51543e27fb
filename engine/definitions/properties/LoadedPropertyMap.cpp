/*
 * Keeps loaded properties in a vector of name and raw pointer pairs, searched linearly so that
 * insertion order survives. The map owns each pointer: replacing, erasing, copying over and
 * destroying the map all delete the properties involved. Copies are made with `Clone`, so two maps
 * never share a property through copying.
 */
#include "definitions/properties/LoadedPropertyMap.h"

namespace Vantle
{
namespace QuoinUI
{

LoadedPropertyMap::LoadedPropertyMap(LoadedPropertyMap const& other)
{
    CopyFrom(other);
}

LoadedPropertyMap& LoadedPropertyMap::operator=(LoadedPropertyMap const& other)
{
    CopyFrom(other);
    return *this;
}

LoadedPropertyMap::~LoadedPropertyMap()
{
    DeleteAll();
}

LoadedPropertyMap::iterator LoadedPropertyMap::Find(AsciiString const& name)
{
    // The id is built once, before the loop, and compared with each stored name.
    const Name id(name);
    for (iterator it = m_pairs.begin(); it != m_pairs.end(); ++it)
    {
        if (it->first.Equals(id))
        {
            return it;
        }
    }
    return m_pairs.end();
}

LoadedPropertyMap::const_iterator LoadedPropertyMap::Find(AsciiString const& name) const
{
    const Name id(name);
    for (const_iterator it = m_pairs.begin(); it != m_pairs.end(); ++it)
    {
        if (it->first.Equals(id))
        {
            return it;
        }
    }
    return m_pairs.end();
}

LoadedPropertyGeneric* LoadedPropertyMap::GetProperty(AsciiString const& name)
{
    iterator found = Find(name);
    return found != m_pairs.end() ? found->second : nullptr;
}

LoadedPropertyGeneric const* LoadedPropertyMap::GetProperty(AsciiString const& name) const
{
    const_iterator found = Find(name);
    return found != m_pairs.end() ? found->second : nullptr;
}

void LoadedPropertyMap::SetProperty(LoadedPropertyGeneric* property)
{
    if (property == nullptr)
    {
        return;
    }
    for (std::pair<Name, LoadedPropertyGeneric*>& pair : m_pairs)
    {
        if (pair.first.Equals(property->GetName()))
        {
            // Setting the very pointer already stored must do nothing; deleting it first would
            // leave the map holding a dead object.
            if (pair.second != property)
            {
                delete pair.second;
                // The replacement takes over the old entry's position, so the order of the map
                // does not change.
                pair.second = property;
            }
            return;
        }
    }
    m_pairs.emplace_back(property->GetName(), property);
}

void LoadedPropertyMap::SetProperty(LoadedPropertyGeneric const& property)
{
    // The clone is handed to the owning overload, which also deletes any property it replaces.
    SetProperty(property.Clone());
}

void LoadedPropertyMap::EraseProperty(AsciiString const& name)
{
    iterator found = Find(name);
    if (found == m_pairs.end())
    {
        return;
    }
    // Erasing the pair drops only the raw pointer, so the property itself is deleted first.
    // Iterators from the erased position onwards become invalid.
    delete found->second;
    m_pairs.erase(found);
}

void LoadedPropertyMap::CopyFrom(LoadedPropertyMap const& other)
{
    // Without this check, copying a map onto itself would delete the source's properties before
    // they could be cloned.
    if (&other == this)
    {
        return;
    }
    DeleteAll();
    for (std::pair<Name, LoadedPropertyGeneric*> const& pair : other.m_pairs)
    {
        m_pairs.emplace_back(pair.first, pair.second->Clone());
    }
}

void LoadedPropertyMap::DeleteAll()
{
    for (std::pair<Name, LoadedPropertyGeneric*>& pair : m_pairs)
    {
        delete pair.second;
    }
    m_pairs.clear();
}

} // namespace QuoinUI
} // namespace Vantle
