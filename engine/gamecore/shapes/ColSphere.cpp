/*
 * Tests a sphere against a line and leaves other pairings unanswered. Collide hands the pair to
 * the line, which calls back into ColSphereLine and sets the hit flags.
 */
#include "gamecore/shapes/ColSphere.h"

#include "core/math/Math.h"
#include "gamecore/shapes/ColLine.h"

#include <cmath>

namespace Vantle
{

ColSphere::ColSphere(_Vector3<float> const& centre, float radius) : ABCollision3D(centre), m_radius(radius)
{
}

bool ColSphere::Collide(ABCollision3D& other, _Vector3<float>* contact)
{
    return other.GetType() == COLLISION3D_LINE && other.Collide(*this, contact);
}

bool ColSphere::Collide(_Vector3<float> const&, _Vector3<float>*)
{
    return false;
}

bool ColSphere::ColSphereLine(ColSphere const& sphere, ColLine const& line, _Vector3<float>* contact)
{
    _Vector3<float> closest(0.0f, 0.0f, 0.0f);
    Math::ClosestPointOnLine(line.GetStart(), line.GetEnd(), sphere.m_position, closest);
    _Vector3<float> d = closest - sphere.m_position;
    float distanceSquared = d.Dot(d);
    // Squared lengths spare the root on a miss. With radius 2 and the closest point 0.5 away, 0.25
    // < 4 touches and the contact is 1.5 long.
    bool touching = distanceSquared < sphere.m_radius * sphere.m_radius;
    if (touching && contact != nullptr)
    {
        float length = std::sqrt(distanceSquared);
        d.Normalise();
        *contact = d * std::fabs(sphere.m_radius - length);
    }
    return touching;
}

} // namespace Vantle
