#pragma once

#include "core/base/SmartPtr.h"
#include "gamecore/shapes/ABCollision2D.h"
#include "gamecore/shapes/ICollisionDebugModel.h"

namespace Vantle
{

/// A circle: the collision shape game entities carry. Touching circles do not collide.
class ColCircle : public ABCollision2D
{
public:
    /// Centre (0, 0), radius 1.
    ColCircle();
    ColCircle(_Vector2<float> const& centre, float radius);
    ~ColCircle() override;

    i32 GetType() const override { return COLLISION2D_CIRCLE; }
    /// Another kind of shape answers with its own test, given this circle.
    bool Collide(ABCollision2D& other, _Vector2<float>& contact) override;
    bool Collide(ABCollision2D& other) override;
    /// Circles do not answer point tests: always false.
    bool Collide(_Vector2<float> const& point, _Vector2<float>& contact) override;
    void DrawDebug() override;
    void TurnOnDebugDraw(GameScene_Hazeland* scene) override;
    void TurnOffDebugDraw(GameScene_Hazeland* scene) override;

    /// True when the circles overlap; the contact vector points from a towards b with the length
    /// of the overlap ((0, 0) for equal centres or no contact).
    static bool ColCircleCircle(ColCircle const& a, ColCircle const& b, _Vector2<float>& contact);

    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    bool IsDebugDrawOn() const { return m_debugDraw; }

private:
    float m_radius;
    SmartPtr<ICollisionDebugModel> m_debugModel;
    bool m_debugDraw;
};

} // namespace Vantle
