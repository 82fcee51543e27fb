#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace GameCore
{
namespace EntityIconsVisibilityMode
{

/// Which entities show an editor icon in a game viewport.
enum Type : u32
{
    Hidden = 0,
    /// Every entity; what a viewport without icon drawing reports.
    All = 3,
};

} // namespace EntityIconsVisibilityMode
} // namespace GameCore
} // namespace Vantle
