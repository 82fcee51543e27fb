#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace QuoinUI
{
namespace SearchType
{

/// How one segment of an entity path is looked up from the entity before it.
enum SearchType : u32
{
    /// The nearest entity at or above the parent with that id ("^").
    SEARCHTYPE_ANCESTOR = 1,
    /// The first descendant with that id at any depth ("@").
    SEARCHTYPE_DESCENDANT = 2,
    /// The child with that id (".").
    SEARCHTYPE_CHILD = 3,
};

} // namespace SearchType
} // namespace QuoinUI
} // namespace Vantle
