#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace UIUpdateMask
{

/// Which UI layers update and draw.
enum Type : u32
{
    /// The game's own frame.
    UIUPDATEMASK_GAME = 1,
    /// The overlay over the frozen game.
    UIUPDATEMASK_OVERLAY = 2,
};

} // namespace UIUpdateMask
} // namespace Vantle
