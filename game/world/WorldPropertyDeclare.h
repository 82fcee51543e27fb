#pragma once

#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"

#include <vector>

/// The child at `index` of `container` as class T; null out of range or of another type.
template <typename T>
T* ChildAtOfClass(GamePropertyContainer* container, int index)
{
    if (container == nullptr || index < 0 || index >= container->GetSize())
    {
        return nullptr;
    }
    return static_cast<T*>(GameProperty::TryCastTo(container->GetChild(index).Get(), &T::TypeInfo));
}

/// Gets or creates the child `key` of `owner` as an object of class T (a code-declared property
/// class), in code order; a child of another type is replaced. Null when it cannot be made.
template <typename T>
_GamePropertyPtr<T> DeclareChildOfClass(GamePropertyContainer* owner, char const* key)
{
    if (owner == nullptr)
    {
        return _GamePropertyPtr<T>();
    }
    GameProperty* found = nullptr;
    if (GamePropCheckChildAndReorder(owner, Vantle::AsciiString(key), found, &T::TypeInfo))
    {
        return _GamePropertyPtr<T>(static_cast<T*>(GameProperty::TryCastTo(found, &T::TypeInfo)));
    }
    T* created = new T();
    created->SetID(Vantle::AsciiString(key));
    _GamePropertyPtr<GameProperty> added = GamePropAddChild(owner, created);
    return _GamePropertyPtr<T>(static_cast<T*>(GameProperty::TryCastTo(added.Get(), &T::TypeInfo)));
}

/// Gets or creates the container child `key` whose editor-made children are of `childType`.
inline _GamePropertyPtr<GamePropertyContainer> DeclareTypedContainer(GamePropertyContainer* owner, char const* key,
                                                                     char const* childType)
{
    if (owner == nullptr)
    {
        return _GamePropertyPtr<GamePropertyContainer>();
    }
    _GamePropertyPtr<GamePropertyContainer> container = owner->AddContainer(Vantle::AsciiString(key));
    if (container)
    {
        container->SetCreateChildrenOfType(Vantle::AsciiString(childType));
    }
    return container;
}

/// The children of a container of string entries, in order, as their values.
inline std::vector<Vantle::AsciiString> StringEntries(GamePropertyContainer* container)
{
    std::vector<Vantle::AsciiString> values;
    for (int index = 0; container != nullptr && index < container->GetSize(); ++index)
    {
        _GamePropertyPtr<GameProperty> const& child = container->GetChild(index);
        if (child)
        {
            values.push_back(child->GetValueAsString());
        }
    }
    return values;
}

/// The child of `container` with id `id` as class T; null when there is none or it is of
/// another type.
template <typename T>
T* FindChildOfClass(GamePropertyContainer* container, Vantle::AsciiString const& id)
{
    if (container == nullptr || id.IsEmpty())
    {
        return nullptr;
    }
    return ChildAtOfClass<T>(container, container->FindChildIterator(id));
}

