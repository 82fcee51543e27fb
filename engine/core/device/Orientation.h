#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// Interface orientation in the engine's numbering.
enum Orientation : i32
{
    ORIENTATION_PORTRAIT = 0,
    ORIENTATION_PORTRAIT_UPSIDE_DOWN = 1,
    ORIENTATION_LANDSCAPE_LEFT = 2,
    ORIENTATION_LANDSCAPE_RIGHT = 3,
};

} // namespace Vantle
