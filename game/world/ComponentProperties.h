#pragma once

#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "ui/components/Component.h"

/// Reading and writing a component's named properties by type.
namespace ComponentProperties
{
/// Writes the property, creating it when the component has none; a property of another type is
/// left alone.
template <typename T>
void Set(Vantle::Component* component, char const* name, T const& value)
{
    Vantle::UIPropertyMapEntry<T>* entry = nullptr;
    component->GetPropertyMap().SetOrCreateProperty(Vantle::UIPropertyMapEntryGeneric::Name(name), value, entry);
}

/// The property's value; `fallback` when the component has none of that type.
template <typename T>
T Get(Vantle::Component* component, char const* name, T const& fallback)
{
    Vantle::UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(Vantle::AsciiString(name));
    if (entry == nullptr || entry->GetType() != Vantle::UIPropertyType::GetPropertyTypeId<T>())
    {
        return fallback;
    }
    return static_cast<Vantle::UIPropertyMapEntry<T>*>(entry)->GetCachedValue();
}
} // namespace ComponentProperties
