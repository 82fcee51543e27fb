#pragma once

#include "core/math/Colour.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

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

    /// World box of the local box under the matrix (points as row vectors), by intervals: each
    /// world axis starts at the translation and adds the smaller and larger product per local
    /// axis. Then centre and size.
    void Transform(_Matrix44<float> const& world);
    /// The world boxes overlap strictly on all three axes: touching faces do not count.
    bool Intesects(SceneAABB const& other) const;
    /// Product of the three overlap lengths, each truncated toward zero. Not clamped at zero,
    /// so disjoint boxes give zero or negative values; saturates at the 32-bit range.
    i32 IntersectVolume(SceneAABB const& other) const;
    /// Whether this box's centre lies nearer along the view direction than other's; equal
    /// depths order by the ids.
    bool IsNearestToView(SceneAABB const& other, _Vector3<float> const& eye, _Vector3<float> const& viewDirection,
                         u32 idA, u32 idB) const;
    /// False as soon as the box lies behind one of the six planes. The full extent is used
    /// against the absolute normals, so a box up to one extent outside a plane is still kept.
    bool IsVisibleToFrustumFast(_Vector4<float> const* planes, _Vector3<float> const* absNormals) const;
    /// Draws the world box's twelve edges as lines in the debug colour, through the current
    /// view and projection with an identity world matrix. Render thread only.
    void DebugDraw() const;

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
