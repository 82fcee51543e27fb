#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "definitions/ComponentRotation.h"
#include "definitions/properties/UIPropertyMapEntry.h"

namespace Vantle
{
namespace QuoinUI
{

namespace UIModifierAxis
{
/// One component of a property value: x or red, y or green, z or blue, w or alpha.
enum Type : i32
{
    AXIS_X = 0,
    AXIS_Y = 1,
    AXIS_Z = 2,
    AXIS_W = 3,
};
} // namespace UIModifierAxis

/// Moves one component of a property by a displacement from its own value, as this frame's
/// animated value; the other components keep what other modifiers showed this frame. A
/// displacement therefore never accumulates from frame to frame.
namespace UpdatePropertyHelper
{

void UpdateProperty(UIPropertyMapEntry<float>& entry, float displacement, i32 axis);
void UpdateProperty(UIPropertyMapEntry<_Vector2<float>>& entry, float displacement, i32 axis);
void UpdateProperty(UIPropertyMapEntry<_Vector3<float>>& entry, float displacement, i32 axis);
void UpdateProperty(UIPropertyMapEntry<_Vector4<float>>& entry, float displacement, i32 axis);
/// Channels 0 to 255, truncated toward zero and clamped.
void UpdateProperty(UIPropertyMapEntry<Colour>& entry, float displacement, i32 axis);
void UpdateProperty(UIPropertyMapEntry<ComponentRotation>& entry, float displacement, i32 axis);

} // namespace UpdatePropertyHelper
} // namespace QuoinUI
} // namespace Vantle
