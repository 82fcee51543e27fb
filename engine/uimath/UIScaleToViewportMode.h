#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace UIScaleToViewportMode
{

/// How a screen scales to the viewport.
enum UIScaleToViewportMode : i32
{
    UISCALETOVIEWPORTMODE_INVALID = -1,
    UISCALETOVIEWPORTMODE_NONE = 0,
    UISCALETOVIEWPORTMODE_KEEPASPECT = 1,
    UISCALETOVIEWPORTMODE_SCALEX = 2,
    UISCALETOVIEWPORTMODE_SCALEY = 3,
    UISCALETOVIEWPORTMODE_SCALE = 4,
};

/// The value whose name ("None", "KeepAspect", "ScaleX", "ScaleY", "Scale") equals the text
/// ignoring case; -1 for any other text, "Invalid" included.
UIScaleToViewportMode Deserialize(char const* text);

} // namespace UIScaleToViewportMode
} // namespace Vantle
