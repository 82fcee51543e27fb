#pragma once

#include "game/robot/SegmentPowerupBase.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/ShieldDraw.h"

/// A shield around its owner: absorbs every hit while it has strength, loses at most a fixed
/// amount per damage window, grows the owner's collision circle with its strength and regrows.
/// Out of strength it breaks and returns after a delay with part of it.
class SegmentPowerupShield : public SegmentPowerupBase
{
public:
    /// The shield's numbers come from `block`; its ring always from "shieldPowerup".
    SegmentPowerupShield(Entity* owner, SegmentPowerupProperties::ShieldProps& block);
    ~SegmentPowerupShield() override;

    /// Draws the ring while the shield is up.
    void Draw() override;
    /// 0 when the hit is absorbed, else the amount.
    float TakeDamage(float amount, IEntity* source) override;
    /// Counts a broken shield back, sizes the collision circle, regrows and eases the ring.
    void PreUpdate(float dt) override;
    /// Advances the damage window, the ring's fading and the emitter.
    void Update(float dt) override;
    /// Breaks the shield before it is deleted; always true.
    bool Deactivate() override;
    bool IsBuffable() override { return true; }
    SegmentPowerup::SegmentPowerup GetPowerupType() override { return SegmentPowerup::SEGMENTPOWERUP_SHIELD; }

    /// Breaks the shield: base radius, no particles, and a return after the reactivation time
    /// (never when that time is 0). `silent` skips the cue.
    void ShieldOverload(bool silent);

    float GetStrength() const { return m_strength; }
    void SetStrength(float strength) { m_strength = strength; }
    float GetCurrentRadius() const { return m_currentRadius; }
    float GetReactivationTimer() const { return m_reactivationTimer; }
    bool IsUp() const { return m_reactivationTimer <= 0.0f; }
    ShieldDraw const& GetRing() const { return m_ring; }

private:
    float GetOwnerRadius() const;
    void SetOwnerRadius(float radius);

    float m_strength;
    float m_baseRadius;
    float m_reactivationTimer;
    float m_currentRadius;
    bool m_growing;
    float m_radiusBonus;
    float m_maximumStrength;
    float m_windowTime;
    float m_windowDamage;
    SegmentPowerupProperties::ShieldProps& m_properties;
    EmitterPtr m_emitter;
    ShieldDraw m_ring;
};
