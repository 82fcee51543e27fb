#pragma once

#include "core/base/Types.h"
#include "core/math/Vector3.h"

namespace Vantle
{

/// The base of the 3-D collision shapes: the line segment, and the box and sphere it tests.
class ABCollision3D
{
public:
    enum Type : i32
    {
        COLLISION3D_AABB = 0,
        COLLISION3D_SPHERE = 1,
        COLLISION3D_LINE = 2,
    };

    /// Debug colours, packed ARGB: alpha 100 over teal, and over red once hit.
    static u32 normalColour;
    static u32 collideColour;

    explicit ABCollision3D(_Vector3<float> const& position) : m_position(position), m_hit(false) {}
    virtual ~ABCollision3D() = default;

    virtual i32 GetType() const = 0;
    /// True on contact; a null contact vector is never written.
    virtual bool Collide(ABCollision3D& other, _Vector3<float>* contact) = 0;
    virtual bool Collide(_Vector3<float> const& point, _Vector3<float>* contact) = 0;
    virtual void DrawDebug() = 0;
    virtual void TurnOnDebugDraw() {}
    virtual void TurnOffDebugDraw() {}

    /// The start of a line, the centre of a box or sphere.
    _Vector3<float> const& GetPosition() const { return m_position; }
    void SetPosition(_Vector3<float> const& position) { m_position = position; }
    /// Set by a test that finds contact; the shapes never clear it.
    bool IsHit() const { return m_hit; }
    void SetHit(bool hit) { m_hit = hit; }

protected:
    _Vector3<float> m_position;
    bool m_hit;
};

} // namespace Vantle
