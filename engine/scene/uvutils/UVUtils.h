#pragma once

#include "core/math/Vector2.h"

namespace Vantle
{

class ComponentVisual;

/// Turns points and the on-screen size of UI components into texture-coordinate space, for the
/// texture widgets that tile or crop a texture.
class UVUtils
{
public:
    /// Each component of the point divided by the same component of the size; a size component
    /// of exactly 0 gives 0.
    static _Vector2<float> GetVector2ToUVSpace(_Vector2<float> const& point, _Vector2<float> const& size);
    /// The length of the component's width vector after its absolute transform.
    static float GetScaledWidth(ComponentVisual const& component);
    /// The length of the component's height vector after its absolute transform.
    static float GetScaledHeight(ComponentVisual const& component);
};

} // namespace Vantle
