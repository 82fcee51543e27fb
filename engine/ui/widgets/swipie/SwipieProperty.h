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

/// The parent's child of the id and type, made when missing, as a fixed part: neither renamable
/// nor deletable, and enabled. Null when a child of that id has another type.
inline Component* GetOrCreateFixedChild(Component* parent, char const* id, UIComponentTypeInfo& type)
{
    GameCore::GameCoreEntity* child = parent->GetOrCreateChild(GameCore::GameCoreEntity::IDString(id), type);
    if (child == nullptr)
        return nullptr;
    Component* component = static_cast<Component*>(child);
    component->SetCanRename(false);
    component->SetCanDelete(false);
    component->SetEnabled(true);
    return component;
}

} // namespace SwipieProperty
} // namespace Vantle
