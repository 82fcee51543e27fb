#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"
#include "game/robot/SnakeSegmentProperties.h"

class Entity;
class IEntity;
class SnakeSegment;

namespace Vantle
{
class IVantleParticleEmitter;
} // namespace Vantle

/// A neighbour's boost a segment carries for one frame: kind 1 rapid fire (the amount scales
/// time), 3 invulnerable, 4 damage over time. Kind 0 is none.
struct SegmentBuff
{
    int m_kind = 0;
    float m_amount = 0.0f;
};

/// What an immediate bonus pays.
enum SegmentBonus : int
{
    SEGMENTBONUS_MONEY = 1,
    SEGMENTBONUS_PREMIUM = 2,
};

/// The powerup a segment (or a drone) carries: a small object its owner calls at fixed points of
/// its own frame. The base does nothing; each kind overrides the steps it needs. Every number
/// comes from the one powerup property block at the moment it is needed.
class SegmentPowerupBase
{
public:
    typedef Vantle::SmartPtr<Vantle::IVantleParticleEmitter> EmitterPtr;

    /// The owner carries the powerup and outlives it.
    explicit SegmentPowerupBase(Entity* owner);
    virtual ~SegmentPowerupBase();

    SegmentPowerupBase(SegmentPowerupBase const&) = delete;
    SegmentPowerupBase& operator=(SegmentPowerupBase const&) = delete;

    /// The powerup of that kind for the owner, owned by the caller; null for kinds without one
    /// or before the powerup properties are loaded. The level matters only for healing drones.
    static SegmentPowerupBase* CreatePowerup(Entity* owner, SegmentPowerup::SegmentPowerup kind,
                                             SegmentUpgradeLevel::SegmentUpgradeLevel level);

    virtual void Draw() {}
    /// Offered every hit before the owner takes it; 0 absorbs it.
    virtual float TakeDamage(float amount, IEntity*) { return amount; }
    virtual void PreUpdate(float) {}
    virtual void Update(float) {}
    virtual void PostUpdate(float) {}
    /// The player may press the segment to use the powerup.
    virtual bool IsPressable() { return false; }
    /// Uses the powerup; true when it took effect.
    virtual bool Activate() { return false; }
    /// Switches the powerup off before it is deleted.
    virtual bool Deactivate() { return false; }
    /// The carrying segment may be shown receiving a neighbour's buff.
    virtual bool IsBuffable() { return false; }
    /// Used up by activation (a bonus).
    virtual bool IsTransient() { return false; }
    /// In the middle of its effect: the owner must not die yet.
    virtual bool IsBusy() { return false; }
    virtual SegmentPowerup::SegmentPowerup GetPowerupType() { return SegmentPowerup::SEGMENTPOWERUP_NONE; }

    Entity* GetOwner() const { return m_owner; }
    /// Null when the owner is not a segment (a drone).
    SnakeSegment* GetOwningSegment() const { return m_owningSegment; }

    /// An emitter of the game's particle system; null without one.
    static EmitterPtr CreateEmitter(Vantle::AsciiString const& name, unsigned int layer);
    /// Stops the emitter and drops the reference.
    static void ReleaseEmitter(EmitterPtr& emitter);
    static void SetEmitterState(EmitterPtr const& emitter, int state);
    static void PlaceEmitter(EmitterPtr const& emitter, _Vector2<float> const& position);
    /// Turns the emitter about the z axis.
    static void TurnEmitter(EmitterPtr const& emitter, float degrees);

protected:
    /// The buff the owning segment carries this frame; none for a drone.
    SegmentBuff GetOwnerBuff() const;

    /// Not owned.
    Entity* m_owner;
    /// Not owned: the owner itself when it is a segment.
    SnakeSegment* m_owningSegment;
};
