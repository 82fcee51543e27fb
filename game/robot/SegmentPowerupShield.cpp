/*
 * Keeps a shield going from one number, its strength. TakeDamage lowers it, at most by a capped
 * amount in each damage window, and a hit that would take it below zero breaks the shield.
 * PreUpdate counts a broken shield back, sets the owner's collision circle from the strength,
 * regrows it and hands the ring its place and size. Update ages the damage window and fades the
 * ring. The circle belongs to the owner, so the radius found at construction is kept as the base
 * and put back on a break.
 */
#include "SegmentPowerupShield.h"

#include "game/entities/AngleIndex.h"
#include "game/entities/Entity.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "gamecore/shapes/ColCircle.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace SegmentPowerupShieldLocal
{
constexpr int kBuffRapidFire = 1;
constexpr int kEmitting = Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING;
/// No new particles; the live ones finish and then the emitter stops. An interrupted emitter
/// would hold its live particles still where they are while the owner moves on.
constexpr int kNotEmitting = Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPING;
/// A broken shield with no reactivation time stays down for good: its timer never counts.
constexpr float kNeverReturns = 1000.0f;
// While the shield grows, the ring aims 40 percent past its true size. For a radius of 50 it
// swells toward 70, and once it is within kGrownWithin of that it settles back to 50.
constexpr float kGrowOvershoot = 1.4f;
constexpr float kRingEase = 0.3f;
constexpr float kGrownWithin = 5.0f;

SegmentPowerupProperties::ShieldProps& RingBlock(SegmentPowerupProperties::ShieldProps& fallback)
{
    // Without a properties instance the ring falls back to the shield's own block, so the
    // reference it keeps is bound either way.
    SegmentPowerupProperties* props = SegmentPowerupProperties::GetInstance();
    return props != nullptr ? props->m_shieldPowerup : fallback;
}
} // namespace SegmentPowerupShieldLocal
} // namespace

SegmentPowerupShield::SegmentPowerupShield(Entity* owner, SegmentPowerupProperties::ShieldProps& block)
    : SegmentPowerupBase(owner), m_strength(block.m_shieldStrength), m_baseRadius(0.0f), m_reactivationTimer(0.0f),
      m_currentRadius(0.0f), m_growing(true), m_radiusBonus(block.m_shieldRadius),
      m_maximumStrength(block.m_shieldStrength), m_windowTime(0.0f), m_windowDamage(0.0f), m_properties(block),
      m_ring(SegmentPowerupShieldLocal::RingBlock(block))
{
    // Read before the shield has widened the circle. Read later, the bonus would become part of
    // the base and stay after a break.
    m_baseRadius = m_currentRadius = GetOwnerRadius();
    SnakeWorld::GetInstance().PlayCue(m_properties.m_soundSpawn._GetPtr());
    m_emitter = CreateEmitter(Vantle::AsciiString("powerupShield"), DRAWLAYER_EFFECTS);
}

SegmentPowerupShield::~SegmentPowerupShield()
{
    ReleaseEmitter(m_emitter);
}

float SegmentPowerupShield::GetOwnerRadius() const
{
    // The type is checked before the cast. An owner without a circle gives radius 0, and
    // SetOwnerRadius leaves its shape alone.
    Vantle::ABCollision2D* shape = m_owner != nullptr ? m_owner->GetCollisionShape() : nullptr;
    return shape != nullptr && shape->GetType() == Vantle::ABCollision2D::COLLISION2D_CIRCLE
               ? static_cast<Vantle::ColCircle*>(shape)->GetRadius()
               : 0.0f;
}

void SegmentPowerupShield::SetOwnerRadius(float radius)
{
    Vantle::ABCollision2D* shape = m_owner != nullptr ? m_owner->GetCollisionShape() : nullptr;
    if (shape != nullptr && shape->GetType() == Vantle::ABCollision2D::COLLISION2D_CIRCLE)
    {
        static_cast<Vantle::ColCircle*>(shape)->SetRadius(radius);
    }
}

float SegmentPowerupShield::TakeDamage(float amount, IEntity* source)
{
    using namespace SegmentPowerupShieldLocal;
    // A broken shield, a zero hit and a heal pass through.
    if (m_strength <= 0.0f || amount <= 0.0f)
    {
        return amount;
    }
    if (source != nullptr && m_owner != nullptr)
    {
        // The angle points from the owner to the source, so the flash appears on the side the hit
        // came from.
        m_ring.AddHit(WrappingElement<float, 360>(AngleIndex::Heading(source->GetPos() - m_owner->GetPos())));
    }
    float cap = m_properties.m_shieldMaxDamagePerTime;
    SegmentBuff const buff = GetOwnerBuff();
    float const divisor = buff.m_amount * m_properties.m_shieldRapidFireMaxDamageEffect;
    if (buff.m_kind == kBuffRapidFire && divisor > 0.0f)
    {
        // Rapid fire lowers the cap: a cap of 30 with a buff amount of 2 and an effect of 1.5
        // becomes 30 / 3 = 10. The test on the divisor rules out a division by zero.
        cap /= divisor;
    }
    float const before = m_windowDamage;
    // With a cap of 30 and 20 already taken in this window, a hit of 15 costs 10 strength. The
    // window then stands at 35, and later hits in it cost nothing although they are still
    // absorbed.
    if (before + amount < cap)
    {
        m_strength -= amount;
    }
    else if (before < cap)
    {
        m_strength -= cap - before;
    }
    m_windowDamage = before + amount;
    if (m_strength < 0.0f)
    {
        m_strength = 0.0f;
        ShieldOverload(false);
    }
    return 0.0f;
}

void SegmentPowerupShield::Update(float dt)
{
    m_windowTime += dt;
    if (m_windowTime > m_properties.m_shieldMaxDamageTime)
    {
        // Subtracting the window length keeps the overshoot, so windows do not drift longer with
        // the frame time: 1.02 s against a window of 1 s leaves 0.02 s.
        m_windowTime -= m_properties.m_shieldMaxDamageTime;
        m_windowDamage = 0.0f;
    }
    m_ring.Update(dt);
    if (m_owner != nullptr)
    {
        PlaceEmitter(m_emitter, m_owner->GetPos());
    }
}

void SegmentPowerupShield::PreUpdate(float dt)
{
    using namespace SegmentPowerupShieldLocal;
    float const reactivateTime = m_properties.m_shieldReactivateTime;
    if (m_reactivationTimer > 0.0f && reactivateTime > 0.0f)
    {
        // A broken shield on a loose segment waits until the segment is attached again.
        if (m_owningSegment == nullptr || m_owningSegment->IsAttached())
        {
            m_reactivationTimer -= dt;
        }
        if (m_reactivationTimer < 0.0f)
        {
            m_reactivationTimer = 0.0f;
            // The shield comes back with its reactivation strength, and m_growing makes the ring
            // swell past its size again as it did at the start.
            m_strength = m_properties.m_shieldReactivateStrength;
            m_growing = true;
            if (m_owningSegment != nullptr)
            {
                m_owningSegment->ClearShockEffect();
            }
            SnakeWorld::GetInstance().PlayCue(m_properties.m_soundOn._GetPtr());
            SetEmitterState(m_emitter, kEmitting);
        }
    }
    if (m_reactivationTimer > 0.0f || m_owner == nullptr)
    {
        return;
    }
    float const fraction = m_maximumStrength > 0.0f ? std::max(m_strength / m_maximumStrength, 0.0f) : 0.0f;
    // The radius follows the strength left: a base of 40 with a bonus of 20 at half strength gives
    // 50.
    m_currentRadius = m_baseRadius + m_radiusBonus * fraction;
    SetOwnerRadius(m_currentRadius);
    SegmentBuff const buff = GetOwnerBuff();
    float const rate = buff.m_kind == kBuffRapidFire ? buff.m_amount : 1.0f;
    // Regrowth comes after the radius is set, so the circle shows it one frame later.
    m_strength = std::min(m_maximumStrength, m_strength + rate * m_properties.m_shieldRegrowth * dt);
    m_ring.SetPos(m_owner->GetPos());
    float const target = m_growing ? m_currentRadius * kGrowOvershoot : m_currentRadius;
    float const last = m_ring.GetLastRadius();
    // The ring eases a fixed share of the way per sixtieth of a second, by elapsed time.
    float const ease = 1.0f - std::pow(1.0f - kRingEase, dt * 60.0f);
    // At a frame of 1/60 s the share is 0.3, at 1/30 s it is 1 - 0.7 * 0.7 = 0.51, so the ring
    // moves alike at both rates.
    m_ring.SetRadius(last + (target - last) * ease);
    if (std::fabs(target - m_ring.GetLastRadius()) < kGrownWithin)
    {
        m_growing = false;
    }
}

void SegmentPowerupShield::Draw()
{
    if (m_reactivationTimer <= 0.0f)
    {
        m_ring.Draw();
    }
}

void SegmentPowerupShield::ShieldOverload(bool silent)
{
    using namespace SegmentPowerupShieldLocal;
    m_currentRadius = m_baseRadius;
    // PreUpdate does not touch the circle while the timer runs, so the base radius has to be put
    // back here.
    SetOwnerRadius(m_baseRadius);
    if (m_properties.m_shieldReactivateTime > 0.0f)
    {
        m_reactivationTimer = m_properties.m_shieldReactivateTime;
        if (m_owningSegment != nullptr)
        {
            m_owningSegment->ShowShockEffect();
        }
    }
    else
    {
        m_reactivationTimer = kNeverReturns;
    }
    SetEmitterState(m_emitter, kNotEmitting);
    if (!silent)
    {
        SnakeWorld::GetInstance().PlayCue(m_properties.m_soundOff._GetPtr());
    }
}

// Ends through ShieldOverload so the owner gets its own radius back. A shield that simply went
// away would leave the circle widened.
bool SegmentPowerupShield::Deactivate()
{
    SetOwnerRadius(m_baseRadius);
    m_strength = 0.0f;
    ShieldOverload(false);
    return true;
}
