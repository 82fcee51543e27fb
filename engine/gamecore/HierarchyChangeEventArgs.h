#pragma once

#include "gamecore/HierarchyChangeReason.h"

namespace Vantle
{
namespace GameCore
{

class GameCoreEntity;

/// One hierarchy change as a hook sees it.
struct HierarchyChangeEventArgs
{
    HierarchyChangeEventArgs(GameCoreEntity* other, HierarchyChangeReason::Type reason)
        : m_other(other), m_reason(reason)
    {
    }

    /// The child for the parent's hooks, the parent for the child's.
    GameCoreEntity* m_other;
    HierarchyChangeReason::Type m_reason;
};

} // namespace GameCore
} // namespace Vantle
