#pragma once

#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyEnum.h"

#include <initializer_list>
#include <utility>

/// Declares a child of a code-declared property class in code order with its default, copies
/// its value into `member` and binds the member, then hooks `handler` (when given) on its
/// value-changed event. Null when the child cannot be made.
template <typename TOwner, typename T, typename TDefault>
GamePropertyBaseType<T>* DeclareLinkedProperty(TOwner* owner, T& member, char const* key, TDefault const& defaultValue,
                                               void (TOwner::*handler)(GameProperty*) = nullptr)
{
    GamePropertyBaseType<T>* property = nullptr;
    GamePropertyContainer::MakeOrUpdateProperty<T>(owner, property, Vantle::AsciiString(key), defaultValue);
    if (property == nullptr)
    {
        return nullptr;
    }
    member = property->m_value;
    property->AddLink(&member);
    if (handler != nullptr)
    {
        property->GetOnValueChangedEvent().Add(GameProperty::ValueChangedEvent::DelegateType(owner, handler));
    }
    return property;
}

/// An enumeration's table from its rows, in the order given.
inline EnumDefinition MakeEnumDefinition(std::initializer_list<std::pair<int, char const*>> rows)
{
    EnumDefinition definition;
    for (auto const& row : rows)
    {
        definition.AddValue(row.first, Vantle::AsciiString(row.second));
    }
    return definition;
}
