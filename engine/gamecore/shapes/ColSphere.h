#pragma once

#include "gamecore/shapes/ABCollision3D.h"

namespace Vantle
{

class ColLine;

/// A sphere: its position is the centre.
class ColSphere : public ABCollision3D
{
public:
    ColSphere(_Vector3<float> const& centre, float radius);

    i32 GetType() const override { return COLLISION3D_SPHERE; }
    /// Only lines test against spheres; they answer for both.
    bool Collide(ABCollision3D& other, _Vector3<float>* contact) override;
    bool Collide(_Vector3<float> const& point, _Vector3<float>* contact) override;
    void DrawDebug() override {}

    /// True when the line's closest point lies strictly inside the sphere; the contact vector
    /// runs from the centre towards the line with the length of the overlap.
    static bool ColSphereLine(ColSphere const& sphere, ColLine const& line, _Vector3<float>* contact);

    float GetRadius() const { return m_radius; }

private:
    float m_radius;
};

} // namespace Vantle
