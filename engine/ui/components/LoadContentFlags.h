#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace QuoinUI
{
namespace LoadContentFlags
{

/// What a final load does with a component and its subtree.
enum LoadContentFlags : u32
{
    /// Compute the absolute transform of components that have a parent or are screens.
    LOADCONTENT_CALCULATE_TRANSFORMS = 0x1,
    /// Do not skip invisible components.
    LOADCONTENT_INCLUDE_INVISIBLE = 0x2,
    /// Do not skip disabled components.
    LOADCONTENT_INCLUDE_DISABLED = 0x4,
    /// Asks for a diagnostic trace of the path; nothing is written in this build.
    LOADCONTENT_TRACE = 0x8,
    /// Continue into the children.
    LOADCONTENT_RECURSIVE = 0x100,
    LOADCONTENT_ALL = 0xFFFFFFFFu,
};

} // namespace LoadContentFlags
} // namespace QuoinUI
} // namespace Vantle
