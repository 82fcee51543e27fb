#pragma once

#include "definitions/IDString.h"
#include "definitions/PropertyNameTable.h"

#include <vector>

namespace Vantle
{

class UIPropertyMapEntryGeneric;

/// One slot of a property map: the name, the entry (null until created) and whether the map owns it.
struct UIPropertyMapSlot
{
    QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> m_name;
    /// Owned by the map when `m_owned`, else by the component that lent it.
    UIPropertyMapEntryGeneric* m_entry = nullptr;
    bool m_owned = true;
};

/// The property names of a class in creation order, taken from its first instance, so later
/// instances find each property at the slot after the previous one.
typedef std::vector<UIPropertyMapSlot> UIPropertyMapPrototype;

} // namespace Vantle
