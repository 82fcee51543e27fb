#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"

namespace Vantle
{

class GameScene_Hazeland;

/// The base of the 2-D collision shapes that game entities own and test against each other.
class ABCollision2D
{
public:
    enum Type : i32
    {
        COLLISION2D_CIRCLE = 0,
    };

    ABCollision2D() : m_hit(false) {}
    virtual ~ABCollision2D() = default;

    virtual i32 GetType() const = 0;
    /// True on contact; fills the contact vector as the shapes' own test defines it.
    virtual bool Collide(ABCollision2D& other, _Vector2<float>& contact) = 0;
    virtual bool Collide(ABCollision2D& other) = 0;
    /// A point test with a contact vector.
    virtual bool Collide(_Vector2<float> const& point, _Vector2<float>& contact) = 0;
    virtual void DrawDebug() = 0;
    virtual void TurnOnDebugDraw(GameScene_Hazeland* scene) = 0;
    virtual void TurnOffDebugDraw(GameScene_Hazeland* scene) = 0;
    virtual _Vector2<float> GetPosition() const { return m_position; }
    virtual void SetPosition(_Vector2<float> const& position) { m_position = position; }

    /// Set by a test that finds contact; the shapes never clear it.
    bool IsHit() const { return m_hit; }
    void SetHit(bool hit) { m_hit = hit; }

protected:
    bool m_hit;
    /// The shape's centre.
    _Vector2<float> m_position;
};

} // namespace Vantle
