#pragma once

#include "core/text/AsciiString.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/components/Component.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// The cached value of a typed property of the component; the fallback when it has none of that
/// type.
template <typename T>
T PropertyValue(Component const* component, char const* name, T const& fallback)
{
    UIPropertyMapEntryGeneric const* entry = component->GetPropertyMap().GetProperty(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return fallback;
    return static_cast<UIPropertyMapEntry<T> const*>(entry)->GetCachedValue();
}

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
