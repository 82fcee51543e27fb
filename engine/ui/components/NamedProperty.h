#pragma once

#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "ui/components/Component.h"

namespace Vantle
{

/// The component's property of that name when it has the type T, else null. Widgets reach the
/// properties of their parts and of base classes this way; a part of another kind is no match.
template <typename T>
UIPropertyMapEntry<T>* FindNamedProperty(Component const* component, char const* name)
{
    if (component == nullptr)
        return nullptr;
    UIPropertyMapEntryGeneric* entry = const_cast<Component*>(component)->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return nullptr;
    return static_cast<UIPropertyMapEntry<T>*>(entry);
}

/// The value of the named property of type T, or the fallback when there is none.
template <typename T>
T GetNamedProperty(Component const* component, char const* name, T const& fallback = T())
{
    UIPropertyMapEntry<T>* entry = FindNamedProperty<T>(component, name);
    return entry != nullptr ? entry->GetCachedValue() : fallback;
}

/// Writes the named property of type T; nothing when there is none.
template <typename T>
void SetNamedProperty(Component* component, char const* name, T const& value)
{
    if (UIPropertyMapEntry<T>* entry = FindNamedProperty<T>(component, name))
        entry->SetValue(value);
}

} // namespace Vantle
