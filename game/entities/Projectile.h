#pragma once

#include "core/base/WrappingElement.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/TypedEntityBuilder.h"
#include "gamecore/shapes/ColCircle.h"

class AnimatedSprite;
class GunProperties;
class ProjectileProperties;
class Trail;

/// What a gun fires: bullets, rockets, homing missiles, arcing shells, lightning bolts, laser
/// beams and instant hits, all told apart by their template. It moves by its travel mode, hits
/// the side it targets in the collision passes, damages, heals, stuns and pushes, shows its hit
/// effect and ends by range, lifetime, hit count, reaching its target or leaving the map.
class Projectile : public Entity
{
public:
    class Builder;

    /// Serial numbers, counting up from 0.
    static int s_projectileId;

    Projectile();
    ~Projectile() override;

    void Update(float dt) override;
    void PostUpdate(float dt) override;
    void Draw() override {}
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    void Init(EntitySpawnInfo* info) override;
    void Destroy() override;
    void CollisionResponse(IEntity* other, _Vector2<float> const* separation) override;
    /// Moves the collision circle to the position, shows the hit effect and ends.
    void Kill() override;
    void SetPos(_Vector2<float> const& position) override;

    void UpdateMovement(float dt);
    void DoHitEffect();
    /// Aims at the point; a lightning bolt is laid to it at once.
    void SetTarget(_Vector2<float> const& point);
    /// The two ends of a beam; a laser lays its beam between them.
    void SetBeamTarget(_Vector2<float> const& start, _Vector2<float> const& end);
    void SetUpBeam(_Vector2<float> const& start);
    void SetUpLightning();
    /// Mirrors the heading off a surface whose normal points at `normal`; the range starts again.
    void BounceOff(WrappingElement<float, 360> const& normal);
    /// Changes the side the projectile hits; with `now` false the change waits for `PostUpdate`,
    /// so a projectile never changes lists inside the collision pass that reports it.
    void SetCollisionTarget(u32 mask, bool now);
    void RemoveFromCurrentColList();

    /// Set by the gun right after creation.
    void SetWeapon(GunProperties* weapon) { m_weapon = weapon; }
    void SetRangeScale(float scale) { m_rangeScale = scale; }
    void SetPhase(float phase) { m_phase = phase; }
    void SetBeam(bool beam) { m_beam = beam; }

    ProjectileProperties* GetProjectileProperties() const { return m_properties; }
    GunProperties* GetWeapon() const { return m_weapon; }
    AnimatedSprite* GetSprite() const { return m_sprite; }
    Trail* GetTrail() const { return m_trail; }
    float GetLifeLeft() const { return m_lifeLeft; }
    float GetDistance() const { return m_distance; }
    float GetDamagePool() const { return m_damagePool; }
    float GetSineDisplacement() const { return m_sineDisplacement; }
    bool HasHit() const { return m_hasHit; }
    bool IsBeam() const { return m_beam; }
    int GetSerialNumber() const { return m_serialNumber; }
    _Vector2<float> const& GetTargetPoint() const { return m_targetPoint; }
    /// Where the projectile shows: its position moved sideways by the sine wave.
    _Vector2<float> GetDisplayPoint() const;

private:
    /// The straight step: the velocity gains the acceleration along the heading.
    void Accelerate(float dt);
    Builder* GetProjectileBuilder() const;

    /// Not owning: the entity base holds the template.
    ProjectileProperties* m_properties;
    /// Not owning: a child of the game's "Guns".
    GunProperties* m_weapon;
    /// Not owning: the sprite's builder holds it.
    AnimatedSprite* m_sprite;
    /// Not owning: the trail's builder holds it; it fades out by itself once let go.
    Trail* m_trail;
    float m_sineDisplacement;
    float m_distance;
    float m_lifeLeft;
    float m_hitTimer;
    float m_phase;
    u32 m_pendingTarget;
    float m_speed;
    int m_serialNumber;
    float m_spinAngle;
    float m_spinRate;
    _Vector2<float> m_targetPoint;
    _Vector2<float> m_startPoint;
    float m_damagePool;
    float m_previousPool;
    _Vector2<float> m_explosionBonus;
    float m_rangeScale;
    bool m_hasHit;
    bool m_hitThisStep;
    bool m_beam;
    Vantle::ColCircle m_circle;
};

/// The projectiles' pool (256 made at once, no growth, no recycling) and their four collision
/// lists, one per target mask.
class Projectile::Builder : public TypedEntityBuilder<Projectile>
{
public:
    static constexpr int kPoolSize = 256;
    static constexpr int kListCount = 4;

    Builder();

    /// The list of a target mask (`CF_ENEMY`, `CF_PLAYER`, each with or without `CF_BUILDING`),
    /// or null for any other mask.
    EntityColList* GetListFor(u32 mask);
    /// The animation every projectile sprite plays.
    Vantle::AsciiString const& GetIdleName() const { return m_idleName; }

private:
    EntityColList m_lists[kListCount];
    Vantle::AsciiString m_idleName;
};
