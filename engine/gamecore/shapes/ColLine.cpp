/*
 * Tests a segment against other shapes and draws it for debugging. The other shape's kind picks
 * the test: two segments are solved here, while spheres and boxes go to their own classes' static
 * tests. A hit from these sets the flags of both shapes, and the segment's own flag picks its
 * colour in DrawDebug.
 */
#include "gamecore/shapes/ColLine.h"

#include "gamecore/shapes/ColAABB.h"
#include "gamecore/shapes/ColSphere.h"
#include "gamecore/shapes/ICollisionDebugDraw.h"

namespace Vantle
{

/// Below this the segments count as parallel.
static const float kParallelLimit = 1e-6f;
/// Closest points nearer than this (squared) touch.
static const float kTouchDistanceSquared = 1e-5f;
static const float kDebugLineWidth = 3.0f;

ColLine::ColLine(_Vector3<float> const& start, _Vector3<float> const& end) : ABCollision3D(start), m_end(end)
{
}

bool ColLine::Collide(ABCollision3D& other, _Vector3<float>* contact)
{
    bool touching = false;
    switch (other.GetType())
    {
    case COLLISION3D_LINE:
        touching = ColLineLine(*this, static_cast<ColLine&>(other), contact);
        break;
    case COLLISION3D_SPHERE:
        touching = ColSphere::ColSphereLine(static_cast<ColSphere&>(other), *this, contact);
        break;
    case COLLISION3D_AABB:
        touching = ColAABB::ColAABBLine(static_cast<ColAABB&>(other), *this, contact);
        if (contact != nullptr)
            *contact = -*contact;
        break;
    default:
        // The other shape decides for the pair, and its answer is returned without setting a hit
        // flag here.
        return other.Collide(*this, contact);
    }
    if (!touching)
        return false;
    m_hit = true;
    other.SetHit(true);
    return true;
}

bool ColLine::Collide(_Vector3<float> const&, _Vector3<float>*)
{
    return false;
}

bool ColLine::ColLineLine(ColLine const& p, ColLine const& q, _Vector3<float>* contact)
{
    _Vector3<float> u = p.m_end - p.m_position;
    _Vector3<float> v = q.m_end - q.m_position;
    _Vector3<float> w = p.m_position - q.m_position;
    float a = u.Dot(u);
    float b = u.Dot(v);
    float c = v.Dot(v);
    float d = u.Dot(w);
    float e = v.Dot(w);
    float denominator = a * c - b * b;
    float s = 0.0f;
    float t = 0.0f;
    // A zero-length segment makes the denominator 0 and lands here, so the other branch has a
    // non-zero divisor. s stays 0, which measures from p's start.
    if (denominator < kParallelLimit)
    {
        // A zero-length q leaves nothing to divide by: its only point is t = 0.
        if (b > c)
            t = d / b;
        else if (c > 0.0f)
            t = e / c;
    }
    else
    {
        // With p from (0,0,0) to (4,0,0) and q from (1,-1,0) to (1,1,0), a=16, b=0, c=4, d=-4,
        // e=2: s = 16/64 = 0.25, t = 32/64 = 0.5, the gap is zero and the contact is (1,0,0).
        s = (b * e - c * d) / denominator;
        t = (a * e - b * d) / denominator;
    }
    _Vector3<float> gap = w + u * s - v * t;
    // The negated comparison makes a NaN distance count as a miss.
    if (!(gap.Dot(gap) < kTouchDistanceSquared) || s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f)
        return false;
    if (contact != nullptr)
        *contact = s < 0.5f ? u * s : (-u) * (1.0f - s);
    return true;
}

void ColLine::DrawDebug()
{
    ICollisionDebugDraw* draw = ICollisionDebugDraw::GetInstance();
    if (draw == nullptr)
        return;
    draw->DrawLine(m_position, m_end, kDebugLineWidth, _Vector3<float>(0.0f, 0.0f, 1.0f),
                   m_hit ? collideColour : normalColour);
}

} // namespace Vantle
