/*
 * Tests a box against a line segment and works out a contact vector for the box. ColAABBLine
 * rejects first on the three coordinate axes, then on one more axis taken from the segment's
 * direction. If no axis separates the two, it builds the vector from the overlaps already
 * measured.
 */
#include "gamecore/shapes/ColAABB.h"

#include "gamecore/shapes/ColLine.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

static const int kBoxCorners = 8;

ColAABB::ColAABB(_Vector3<float> const& centre, _Vector3<float> const& halfExtents)
    : ABCollision3D(centre), m_halfExtents(halfExtents)
{
}

bool ColAABB::Collide(ABCollision3D& other, _Vector3<float>* contact)
{
    // Any other shape, another box included, gives false and leaves the contact vector unwritten.
    return other.GetType() == COLLISION3D_LINE && other.Collide(*this, contact);
}

bool ColAABB::Collide(_Vector3<float> const&, _Vector3<float>*)
{
    return false;
}

static float Separation(float centre, float middle, float halfExtent, float delta)
{
    // Positive is a gap, negative an overlap, and zero a touch, which counts as contact. A box
    // centred on 0 with half extent 1 and a segment from 0.5 to 2.5 give 1.5 - (1 + 1) = -0.5.
    return std::fabs(centre - middle) - (halfExtent + std::fabs(delta) / 2.0f);
}

bool ColAABB::ColAABBLine(ColAABB const& box, ColLine const& line, _Vector3<float>* contact)
{
    _Vector3<float> const& c = box.m_position;
    _Vector3<float> const& h = box.m_halfExtents;
    if (h.x == 0.0f && h.y == 0.0f && h.z == 0.0f)
        return false;
    _Vector3<float> const& start = line.GetStart();
    _Vector3<float> const& end = line.GetEnd();
    _Vector3<float> middle = (start + end) / 2.0f;
    _Vector3<float> delta = end - start;

    // The segment's bounding box against the box, axis by axis.
    float sepX = Separation(c.x, middle.x, h.x, delta.x);
    float sepY = Separation(c.y, middle.y, h.y, delta.y);
    float sepZ = Separation(c.z, middle.z, h.z, delta.z);
    if (sepX > 0.0f || sepY > 0.0f || sepZ > 0.0f)
        return false;

    _Vector3<float> n(delta.x, delta.y, -delta.z);
    if (n.Dot(c) - n.Dot(start) > 0.0f)
        n = _Vector3<float>(-delta.x, delta.y, delta.z);
    n.Normalise();

    float farthest = -HUGE_VALF;
    for (int corner = 0; corner < kBoxCorners; ++corner)
    {
        // The three low bits of the corner number choose the signs of x, y and z: corner 5 is +x,
        // -y, +z.
        _Vector3<float> point(c.x + ((corner & 1) ? h.x : -h.x), c.y + ((corner & 2) ? h.y : -h.y),
                              c.z + ((corner & 4) ? h.z : -h.z));
        farthest = std::max(farthest, n.Dot(point));
    }
    // Positive only when both ends lie beyond the box's farthest corner along n, which proves a
    // gap. Past the check below it is zero or negative.
    float depth = std::min(n.Dot(start), n.Dot(end)) - farthest;
    if (depth > 0.0f)
        return false;

    if (contact != nullptr)
    {
        *contact = _Vector3<float>(0.0f, 0.0f, 0.0f);
        // Neither separation is positive here, so these are overlap depths. With the overlap of
        // 0.5 from a segment on the box's right, and x the shallower axis, the contact is x =
        // -0.5, which leads the box away from the segment.
        float ax = std::fabs(sepX);
        float ay = std::fabs(sepY);
        // The z axis takes part in the rejection above but never gives the contact.
        if (ax < ay && std::fabs(depth) >= ax)
            contact->x = (c.x - middle.x) < 0.0f ? -ax : ax;
        else if (ax >= ay && std::fabs(depth) >= ay)
            contact->y = (c.y - middle.y) < 0.0f ? -ay : ay;
        else
            *contact = n * depth;
    }
    return true;
}

} // namespace Vantle
