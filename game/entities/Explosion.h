#pragma once

#include "core/base/Delegate.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/TypedEntityBuilder.h"
#include "gamecore/shapes/ColCircle.h"

class AnimatedSprite;
class ExplosionProperties;

/// A short-lived pooled blast that damages, stuns and pushes what overlaps it and shows a sprite,
/// a particle effect and a cue. A normal explosion hurts what it overlaps in one collision pass;
/// a shockwave is a ring that grows over its life and hits everything inside it on every pass.
/// Whom it may hurt follows its owner, the entity that caused it.
class Explosion : public Entity
{
public:
    class Builder;

    /// What the robot does with one of its segments that a robot-owned shockwave reaches (the
    /// head, tail and premium rules are the robot's); the robot lends it when it starts.
    typedef Vantle::Delegate<void(IEntity* segment, Explosion* shockwave)> SegmentSweep;

    Explosion();
    ~Explosion() override;

    void Update(float dt) override;
    void Draw() override;
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    void Init(EntitySpawnInfo* info) override;
    void Destroy() override;
    void CollisionResponse(IEntity* other, _Vector2<float> const* separation) override;
    /// A running shockwave is never taken over by a pool that has run dry.
    bool CanBeRecycled() override;

    /// Chooses the collision target and list from the owner; run by the first update, after
    /// the creator has written the tag.
    void SetupCollision();
    void UpdateNormal(float dt);
    void UpdateShockwave(float dt);

    /// The cause of the explosion (a string that lives for the whole run), or null. Compared only
    /// by identity with `EXPLOSION_MECH_LANDING` and copied onto the explosions this one spawns.
    void SetTag(Vantle::AsciiString const* tag) { m_tag = tag; }
    Vantle::AsciiString const* GetTag() const { return m_tag; }
    IEntity* GetOwner() const { return m_owner; }
    float GetAge() const { return m_age; }
    float GetDamageDealt() const { return m_damageDealt; }
    float GetShockwaveRadius() const { return m_shockwaveRadius; }
    ExplosionProperties* GetExplosionProperties() const { return m_properties; }
    AnimatedSprite* GetSprite() const { return m_sprite; }

    static void SetSegmentSweep(SegmentSweep const& sweep);
    /// The robot has lent its segment sweep.
    static bool HasSegmentSweep();

    /// The template of the hit explosions and the cue of a nuke's sweep.
    static char const* const kShockwaveHit;
    /// The template whose shockwave sweeps enemies directly.
    static char const* const kNukeShockwave;

private:
    /// The index of the builder list for the current collision target, or -1.
    int GetListIndex() const;
    void LeaveCollisionList();
    /// Another explosion of the template at the point, with this one's owner and tag.
    void SpawnChild(Vantle::AsciiString const& templateName, _Vector2<float> const& position, float angle);
    void SweepEnemies(float radius, int ticks);
    void SweepSegments(float radius);

    /// Not owning: the template is held by the entity base.
    ExplosionProperties* m_properties;
    float m_age;
    /// Not owning: the sprite's builder holds it; set to destroy with the explosion.
    AnimatedSprite* m_sprite;
    float m_damageDealt;
    bool m_collisionReady;
    /// Not owning: may be null.
    IEntity* m_owner;
    /// Not owning: lives for the whole run.
    Vantle::AsciiString const* m_tag;
    float m_shockwaveRadius;
    float m_damageBonus;
    float m_sizeBonus;
    /// Secondary explosions owed at 60 per second: the fraction carried between updates, so the
    /// count per second does not depend on the frame rate.
    float m_popsOwed;
    /// Nuke sweep ticks owed at 60 per second, carried the same way.
    float m_sweepTicksOwed;
    Vantle::ColCircle m_circle;
};

/// The explosions' pool (256, no growth; a dry pool recycles normal explosions) and their three
/// collision lists: against enemies, against the robot, against buildings alone.
class Explosion::Builder : public TypedEntityBuilder<Explosion>
{
public:
    static constexpr int kPoolSize = 256;
    static constexpr int kListCount = 3;
    static constexpr int kListEnemy = 0;
    static constexpr int kListPlayer = 1;
    static constexpr int kListBuilding = 2;

    Builder();

    bool HasUniformCollisionLists() override { return true; }
    bool UsesCollisionProjection() override { return false; }
    bool CanRecycle() override { return true; }

    EntityColList& GetList(int index) { return m_lists[index]; }

private:
    EntityColList m_lists[kListCount];
};
