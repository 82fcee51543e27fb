#pragma once

#include "gamecore/shapes/ABCollision3D.h"

namespace Vantle
{

class ColLine;

/// An axis-aligned box: its position is the centre. A box with all half extents zero counts as
/// no box.
class ColAABB : public ABCollision3D
{
public:
    ColAABB(_Vector3<float> const& centre, _Vector3<float> const& halfExtents);

    i32 GetType() const override { return COLLISION3D_AABB; }
    /// Only lines test against boxes; they answer for both.
    bool Collide(ABCollision3D& other, _Vector3<float>* contact) override;
    bool Collide(_Vector3<float> const& point, _Vector3<float>* contact) override;
    void DrawDebug() override {}

    /// Rejects only on separating axes, so it never misses a contact and may report one for a
    /// segment passing beside a corner. The contact vector (when given) is seen from the box.
    static bool ColAABBLine(ColAABB const& box, ColLine const& line, _Vector3<float>* contact);

    _Vector3<float> const& GetHalfExtents() const { return m_halfExtents; }

private:
    _Vector3<float> m_halfExtents;
};

} // namespace Vantle
