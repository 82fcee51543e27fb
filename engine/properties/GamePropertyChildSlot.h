#pragma once

#include "core/base/ReferenceCounter.h"
#include "properties/GameProperty.h"

/// The shared slot that holds one child. Handles into the slot survive growth and reordering of
/// the child list and follow the child when it is replaced by a property of another type.
class GamePropertyChildSlot : public virtual Vantle::ReferenceCounter
{
public:
    explicit GamePropertyChildSlot(GameProperty* property) : m_property(property) {}

    _GamePropertyPtr<GameProperty> m_property;
};
