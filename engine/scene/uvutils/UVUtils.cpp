/*
 * Measures UI components after their absolute transform and divides points by sizes to get texture
 * coordinates. Width and height are read as float properties, laid along x or y as a vector, and
 * measured by that vector's length once transformed. No state is kept between calls.
 */
#include "scene/uvutils/UVUtils.h"

#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "ui/visual/ComponentVisual.h"
#include "uimath/UIComponentTransform.h"

#include <cmath>

namespace Vantle
{

static float ReadFloatProperty(ComponentVisual const& component, char const* name)
{
    UIPropertyMapEntryGeneric const* entry = component.GetPropertyMap().GetProperty(AsciiString(name));
    // The type tag is checked before the downcast below. A missing property, or one of another
    // type, counts as 0, which makes the measured length 0 too.
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_float)
        return 0.0f;
    return static_cast<UIPropertyMapEntry<float> const*>(entry)->GetCachedValue();
}

// The length of the transformed vector from the origin to (x, y).
static float TransformedLength(ComponentVisual const& component, float x, float y)
{
    UIComponentTransform const transform = component.GetAbsoluteTransform();
    _Vector3<float> const origin = UIComponentTransform::Transform(transform, _Vector3<float>(0.0f, 0.0f, 0.0f));
    _Vector3<float> const end = UIComponentTransform::Transform(transform, _Vector3<float>(x, y, 0.0f));
    // Subtracting the transformed origin cancels the translation: a width of 100 under a scale of
    // 2 measures 200 wherever the component sits.
    float const dx = end.x - origin.x;
    float const dy = end.y - origin.y;
    float const dz = end.z - origin.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

_Vector2<float> UVUtils::GetVector2ToUVSpace(_Vector2<float> const& point, _Vector2<float> const& size)
{
    return _Vector2<float>(size.x == 0.0f ? 0.0f : point.x / size.x, size.y == 0.0f ? 0.0f : point.y / size.y);
}

float UVUtils::GetScaledWidth(ComponentVisual const& component)
{
    return TransformedLength(component, ReadFloatProperty(component, "width"), 0.0f);
}

float UVUtils::GetScaledHeight(ComponentVisual const& component)
{
    return TransformedLength(component, 0.0f, ReadFloatProperty(component, "height"));
}

} // namespace Vantle
