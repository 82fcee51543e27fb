/*
 * Offsets one component of a property and writes the result as its animated value. The vector and
 * rotation overloads share Displace, which picks the component through the Component overload for
 * the value's type. Colour takes the same route through a four-component vector and is then packed
 * back into bytes. No state is kept between calls.
 */
#include "ui/modifiers/UpdatePropertyHelper.h"

#include <algorithm>

namespace Vantle
{
namespace QuoinUI
{
namespace UpdatePropertyHelper
{

static float const kChannelMax = 255.0f;

namespace UpdatePropertyLocal
{

/// The component of a value by axis; null beyond the value's components.
float* Component(_Vector2<float>& value, i32 axis)
{
    // Z and W give null here, which the callers treat as a request to change nothing.
    return axis == UIModifierAxis::AXIS_X ? &value.x : axis == UIModifierAxis::AXIS_Y ? &value.y : nullptr;
}

float* Component(_Vector3<float>& value, i32 axis)
{
    return axis == UIModifierAxis::AXIS_Z ? &value.z : axis == UIModifierAxis::AXIS_Y ? &value.y
                                                     : axis == UIModifierAxis::AXIS_X ? &value.x
                                                                                      : nullptr;
}

float* Component(_Vector4<float>& value, i32 axis)
{
    if (axis == UIModifierAxis::AXIS_W)
        return &value.w;
    if (axis == UIModifierAxis::AXIS_Z)
        return &value.z;
    return axis == UIModifierAxis::AXIS_Y ? &value.y : axis == UIModifierAxis::AXIS_X ? &value.x : nullptr;
}

float* Component(ComponentRotation& value, i32 axis)
{
    return axis == UIModifierAxis::AXIS_Z ? &value.z : axis == UIModifierAxis::AXIS_Y ? &value.y
                                                     : axis == UIModifierAxis::AXIS_X ? &value.x
                                                                                      : nullptr;
}

template <typename T>
void Displace(UIPropertyMapEntry<T>& entry, float displacement, i32 axis)
{
    // Both are local copies, so nothing reaches the entry before SetAnimatedValue, and an axis the
    // type lacks does not even enable the animated value. With own (10, 20), shown (10, 35) and a
    // displacement of 5 on x, the result is (15, 35).
    T own = entry.GetValue();
    T shown = entry.GetCachedValue();
    float* target = Component(shown, axis);
    if (target == nullptr)
        return;
    *target = *Component(own, axis) + displacement;
    entry.EnableAnimatedValue();
    entry.SetAnimatedValue(shown);
}

/// Truncated toward zero into 0 to 255; clamping first keeps the conversion defined.
u32 Channel(float value)
{
    // The negated test sends NaN to 0 as well. 127.9 gives 127 and 300 gives 255.
    if (!(value > 0.0f))
        return 0;
    return static_cast<u32>(std::min(value, kChannelMax));
}

} // namespace UpdatePropertyLocal

// The axis is ignored, since there is a single component. The sum starts from the own value, so an
// earlier animated value is replaced.
void UpdateProperty(UIPropertyMapEntry<float>& entry, float displacement, i32)
{
    entry.EnableAnimatedValue();
    entry.SetAnimatedValue(entry.GetValue() + displacement);
}

void UpdateProperty(UIPropertyMapEntry<_Vector2<float>>& entry, float displacement, i32 axis)
{
    UpdatePropertyLocal::Displace(entry, displacement, axis);
}

void UpdateProperty(UIPropertyMapEntry<_Vector3<float>>& entry, float displacement, i32 axis)
{
    UpdatePropertyLocal::Displace(entry, displacement, axis);
}

void UpdateProperty(UIPropertyMapEntry<_Vector4<float>>& entry, float displacement, i32 axis)
{
    UpdatePropertyLocal::Displace(entry, displacement, axis);
}

void UpdateProperty(UIPropertyMapEntry<ComponentRotation>& entry, float displacement, i32 axis)
{
    UpdatePropertyLocal::Displace(entry, displacement, axis);
}

void UpdateProperty(UIPropertyMapEntry<Colour>& entry, float displacement, i32 axis)
{
    _Vector4<float> own = entry.GetValue().AsVector4();
    _Vector4<float> shown = entry.GetCachedValue().AsVector4();
    float* target = UpdatePropertyLocal::Component(shown, axis);
    if (target == nullptr)
        return;
    *target = *UpdatePropertyLocal::Component(own, axis) + displacement;
    // Alpha comes from w and goes into the top byte, followed by x, y and z: (255, 128, 0, 255)
    // packs to 0xFFFF8000. Every channel is truncated and clamped, not just the displaced one.
    u32 const argb = (UpdatePropertyLocal::Channel(shown.w) << 24) | (UpdatePropertyLocal::Channel(shown.x) << 16) |
                     (UpdatePropertyLocal::Channel(shown.y) << 8) | UpdatePropertyLocal::Channel(shown.z);
    entry.EnableAnimatedValue();
    entry.SetAnimatedValue(Colour(argb));
}

} // namespace UpdatePropertyHelper
} // namespace QuoinUI
} // namespace Vantle
