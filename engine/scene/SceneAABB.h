#pragma once

#include "core/math/Colour.h"
#include "core/math/Vector3.h"

namespace Vantle
{
namespace Renderer
{

/// An axis-aligned box around a model's points: the box in model space, grown point by point,
/// and the box in world space.
class SceneAABB
{
public:
    /// World fields zero, the local box reset, debug colour opaque black.
    SceneAABB();

    /// Resets the local box to +1e9 / -1e9 per axis, so the first point sets it.
    void BeginAddingLocalPoints();
    /// Grows the local box per axis to hold the point.
    void AddLocalPoint(_Vector3<float> const& point);

    _Vector3<float> m_localMin;
    _Vector3<float> m_localMax;
    _Vector3<float> m_worldMin;
    _Vector3<float> m_worldMax;
    /// (worldMin + worldMax) x 0.5.
    _Vector3<float> m_centre;
    /// worldMax - worldMin: the full extent.
    _Vector3<float> m_size;
    /// Debug drawing colour.
    Colour m_colour;
    /// Set when the local box changed since the world box was last computed.
    bool m_localPointsChanged;
};

} // namespace Renderer
} // namespace Vantle
