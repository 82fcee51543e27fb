#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace UIScreenTransition
{

/// How a screen transitions in or out.
enum UIScreenTransition : i32
{
    UISCREENTRANSITION_INVALID = -1,
    UISCREENTRANSITION_NONE = 0,
    UISCREENTRANSITION_ZOOM = 1,
    UISCREENTRANSITION_SWEEPLEFT = 2,
};

/// The value whose name ("None", "Zoom", "SweepLeft") equals the text ignoring case; -1 for
/// any other text, "Invalid" included.
UIScreenTransition Deserialize(char const* text);

} // namespace UIScreenTransition
} // namespace Vantle
