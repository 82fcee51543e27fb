#pragma once

#include "core/base/SmartPtr.h"
#include "properties/values/MemoryValue.h"

class GameProperty;

/// Carries a property's content across a change of its type: the property is written into an
/// in-memory value tree with the members "type", "id", "removable", "value" and "children",
/// which the new property reads back through its value-tree reader.
class PropertyValueTree
{
public:
    /// The property and, for containers, every child saved in its container, in child order.
    static Vantle::SmartPtr<Vantle::MemoryValue> Write(GameProperty* property);
    /// Marks every node below `root` as declared by code, so that `Write` carries all of them.
    static void MarkDescendantsAddedByCode(GameProperty* root);
};
