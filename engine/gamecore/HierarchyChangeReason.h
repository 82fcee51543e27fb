#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace GameCore
{
namespace HierarchyChangeReason
{

/// Why a child was attached or detached; passed through to the hierarchy hooks. Only NONE and
/// ATTACH_KEEP_ID change what the hierarchy operations do.
enum Type : u32
{
    HIERARCHYCHANGEREASON_NONE = 0,
    HIERARCHYCHANGEREASON_GET_OR_CREATE_CHILD = 2,
    HIERARCHYCHANGEREASON_UNLOAD_ORPHAN = 3,
    HIERARCHYCHANGEREASON_LOADER = 5,
    HIERARCHYCHANGEREASON_BUNDLE_MANAGER = 6,
    HIERARCHYCHANGEREASON_CLONE_CHILDREN = 7,
    HIERARCHYCHANGEREASON_DESTROY = 8,
    HIERARCHYCHANGEREASON_GRAVEYARD = 12,
    /// Attach of a child without a parent, keeping its id as it is.
    HIERARCHYCHANGEREASON_ATTACH_KEEP_ID = 13,
    HIERARCHYCHANGEREASON_PREFAB_MERGE = 14,
};

} // namespace HierarchyChangeReason
} // namespace GameCore
} // namespace Vantle
