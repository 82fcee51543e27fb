#pragma once

#include "properties/GamePropertyContainer.h"

/// The template as the entity type's own property class when it is one (the class of that type
/// name, or one inheriting from it), else null: what an entity keeps beside its plain template.
template <typename T>
_GamePropertyPtr<T> TypedTemplate(_GamePropertyPtr<GamePropertyContainer> const& property, char const* typeName)
{
    if (property && property->DoesInherit(typeName))
    {
        return _GamePropertyPtr<T>(static_cast<T*>(property.Get()));
    }
    return _GamePropertyPtr<T>();
}
