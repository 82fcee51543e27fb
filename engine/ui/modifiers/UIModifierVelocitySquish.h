#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "ui/modifiers/UIModifier.h"

namespace Vantle
{
namespace QuoinUI
{

/// Squash and stretch from motion: estimates the target's velocity and acceleration from its
/// position frame by frame, thins the target across fast motion and squashes or stretches it
/// along strong acceleration, easing its scale factor back to 1 when it rests.
class UIModifierVelocitySquish : public UIModifier
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    static constexpr u32 kHistoryLength = 5;

    UIModifierVelocitySquish();

    void Update(float dt) override;
    void Apply(Component* target) override;
    void OnTriggered() override;

    _Vector3<float> const& GetSmoothedFactor() const { return m_factor; }

private:
    PropertyMember<bool> m_squishX;
    PropertyMember<bool> m_squishY;
    PropertyMember<bool> m_velocitySquish;
    PropertyMember<bool> m_accelerationSquish;
    PropertyMember<float> m_minScale;
    PropertyMember<float> m_maxScale;
    /// Not owned: the target and entries of its property map, looked up again for a new target.
    Component* m_cachedTarget;
    UIPropertyMapEntry<_Vector3<float>>* m_position;
    UIPropertyMapEntry<ComponentRotation>* m_rotation;
    UIPropertyMapEntry<_Vector3<float>>* m_scale;
    float m_timeDelta;
    /// Set once the target has moved since it was resolved.
    bool m_moving;
    _Vector3<float> m_lastPosition;
    /// Velocities, oldest first.
    _Vector2<float> m_history[kHistoryLength];
    _Vector3<float> m_factor;
};

class UIModifierVelocitySquish::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("UIModifierVelocitySquish") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &UIModifierVelocitySquish::GetTypeInfoStatic(); }
};

} // namespace QuoinUI
} // namespace Vantle
