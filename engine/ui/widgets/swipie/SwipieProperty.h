#pragma once

#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "ui/components/Component.h"

namespace Vantle
{
namespace SwipieProperty
{

// Reads and writes of another component's properties by name, as the swipe family reaches the
// properties of pages, contents, bars and dots. A missing entry, or one of another type, reads as
// the fallback and ignores writes.

template <typename T>
UIPropertyMapEntry<T>* Entry(Component* component, char const* name)
{
    if (component == nullptr)
        return nullptr;
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return nullptr;
    return static_cast<UIPropertyMapEntry<T>*>(entry);
}

template <typename T>
T Get(Component const* component, char const* name, T const& fallback)
{
    UIPropertyMapEntry<T>* entry = Entry<T>(const_cast<Component*>(component), name);
    return entry != nullptr ? entry->GetCachedValue() : fallback;
}

template <typename T>
void Set(Component* component, char const* name, T const& value)
{
    if (UIPropertyMapEntry<T>* entry = Entry<T>(component, name))
        entry->SetValue(value);
}

} // namespace SwipieProperty
} // namespace Vantle
