#pragma once

#include "core/base/WrappingElement.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "game/entities/SpriteEffect.h"
#include "properties/GameProperty.h"

#include <list>
#include <memory>
#include <vector>

class AnimatedSprite;
class Entity;
class GamePropertyContainer;
class GunProperties;
class IEntity;
class IEntityBuilder;
class Projectile;
class Gun;

/// A muzzle flash slot of a gun: it follows the gun's position and turret angle.
class GunSpriteEffect : public SpriteEffect
{
public:
    explicit GunSpriteEffect(Gun* gun) : m_gun(gun) {}

    _Vector2<float> const& GetPos() override;
    float GetAngle() override;
    bool HasOwner() override { return m_gun != nullptr; }

private:
    /// Not owned: the gun owns its slots.
    Gun* m_gun;
};

/// The weapon that robot segments, enemies and drones carry. Not an entity: its owner drives it
/// every frame. It aims a turret by its weapon type's targeting mode, counts down a cooldown,
/// fires salvos of projectiles or launches drones, holds a beam, draws a turret sprite with
/// recoil and muzzle flashes, and feeds the loops shared by all guns of one weapon type.
class Gun
{
public:
    typedef WrappingElement<float, 360> Angle;

    /// How a gun's drones are doing, as their owner sees it.
    enum DroneStatus : int
    {
        DRONE_IDLE = 0,
        DRONE_BUSY = 1,
        /// Dying, dead or set to destroy: the gun lets go of it.
        DRONE_FINISHED = 2,
    };

    /// What a gun needs of drones and robot segments, which sit above it; the robot and the
    /// drones lend these when they start. Without them a gun keeps no drones busy, serves no
    /// neighbouring segments and sees no shields.
    struct DroneLink
    {
        DroneStatus (*m_status)(IEntity* drone);
        /// Gives a new drone its target point (null for none) and target entity.
        void (*m_aim)(IEntity* drone, _Vector2<float> const* point, IEntity* target);
        /// The segment whose neighbours a segment-serving gun of this owner serves, or null.
        IEntity* (*m_servedSegment)(IEntity* owner);
        /// The segment so many places towards the tail (negative: the head), or null.
        IEntity* (*m_neighbourAtDistance)(IEntity* segment, int distance);
        /// The radius of the segment's shield; 0 when it has none.
        float (*m_shieldRadius)(IEntity* segment);
    };

    /// The name of the turret's firing animation.
    static char const* const kFireAnimation;
    static char const* const kIdleAnimation;

    Gun();
    virtual ~Gun();
    Gun(Gun const&) = delete;
    Gun& operator=(Gun const&) = delete;

    void Init(Entity* owner, int drawLayer);
    void SetProps(_GamePropertyPtr<GunProperties> properties);
    void InitTurret(bool controlsDirection, _Vector2<float> const& mountPoint, bool automatic, float scale,
                    unsigned int drawLayer);
    /// One step of aiming and firing; true when a salvo started.
    virtual bool Update(float dt, _Vector2<float> const& ownerPosition, Angle const& ownerHeading,
                        Angle const& restAngle, _Vector2<float> const* targetPoint, bool firingAllowed);
    /// Keeps the target or replaces it: forced when given, else the enemy builder's next enemy
    /// in range (unless this gun never acquires).
    void AcquireTarget(float dt, Entity* forced, Entity*& second);
    /// Drops what is set to destroy and places the turret sprite with its recoil.
    void PostUpdate(float dt);
    bool ReadyToFire() const;
    void Fire();
    void CreateProjectile();
    void SetTurretAnim(Vantle::AsciiString const& name, bool force);
    void SetTurretAngle(Angle angle) { m_turretAngle = angle; }
    void SetTurretFlash(float value);
    void SetSpriteEffectsScale(float scale);
    void SetTargetOnLastProjectile(_Vector2<float> const& point);
    void DroneReturn();
    void UpdateDrones(float dt);
    bool DrawNow();
    void Destroy();

    void SetTarget(Entity* target) { m_target = target; }
    void SetPreviousTarget(Entity* target) { m_previousTarget = target; }
    Entity* GetTarget() const { return m_target; }
    void SetRangeScale(float scale) { m_rangeScale = scale; }
    void SetOwnerScale(float scale) { m_ownerScale = scale; }
    float GetOwnerScale() const { return m_ownerScale; }
    /// The scale of the turret sprite and of the muzzle effects as the gun draws them.
    float GetEffectScale() const { return m_effectScale; }
    /// Lets the next shot go as soon as a target is in the window.
    void ResetCooldown() { m_cooldown = 0.0f; }
    void SetExplosionBonus(_Vector2<float> const& bonus) { m_explosionBonus = bonus; }
    _Vector2<float> const& GetPosition() const { return m_position; }
    Angle GetTurretAngle() const { return m_turretAngle; }
    _Vector2<float> const& GetTargetPoint() const { return m_targetPoint; }
    GunProperties* GetProperties() const { return m_properties.Get(); }
    float GetCooldown() const { return m_cooldown; }
    int GetSalvoShotsLeft() const { return m_salvoShotsLeft; }
    bool IsHealing() const { return m_healing; }
    bool ControlsDirection() const { return m_controlsDirection; }
    bool IsAutomatic() const { return m_automatic; }
    Projectile* GetBeam() const { return m_beam; }
    Projectile* GetLastProjectile() const { return m_lastProjectile; }
    AnimatedSprite* GetTurretSprite() const { return m_turretSprite; }
    std::list<IEntity*> const& GetDrones() const { return m_drones; }
    int GetMuzzleSlotCount() const { return static_cast<int>(m_muzzleEffects.size()); }
    GunSpriteEffect* GetMuzzleSlot(int index) const { return m_muzzleEffects[static_cast<size_t>(index)].get(); }

    static void SetBuilders(IEntityBuilder* projectileBuilder, IEntityBuilder* spriteBuilder);
    static void SetDroneLink(DroneLink const& link);
    /// The links in use; a layer that lends some of them keeps the others.
    static DroneLink GetDroneLink();
    /// Lists the weapon types of the game's "Guns" with a loop, start or stop cue.
    static void SetupGunsWithLoopingSounds();
    /// Clears every listed type's fired mark; before the frame's update.
    static void AllGunsPreUpdate();
    /// Starts the loop of the types that began firing and stops that of those that stopped.
    static void AllGunsPostUpdate();
    static void ManuallyStopSoundLooping();
    static std::vector<GunProperties*> const& GetLoopingSoundGuns() { return s_loopingSoundGuns; }

private:
    /// Marks the weapon type as firing this frame.
    void MarkFired();
    void DropBeam();
    /// Pulls a point on a shielded segment back towards the gun by the shield's radius.
    void PullBackFromShield();
    void ResetMuzzleSlots();

    _Vector2<float> m_position;
    float m_rangeScale;
    Angle m_turretAngle;
    Angle m_targetAngle;
    _Vector2<float> m_targetPoint;
    int m_salvoShotsLeft;
    int m_drawLayer;
    bool m_healing;
    /// Not owning: the carrier owns this gun.
    Entity* m_owner;
    _GamePropertyPtr<GunProperties> m_properties;
    float m_cooldown;
    float m_salvoTimer;
    _Vector2<float> m_explosionBonus;
    float m_kick;
    float m_ownerScale;
    /// Not owning: the sprite builder holds it; set to destroy by `Destroy`.
    AnimatedSprite* m_turretSprite;
    std::vector<std::unique_ptr<GunSpriteEffect>> m_muzzleEffects;
    _Vector2<float> m_mountPoint;
    float m_effectScale;
    bool m_controlsDirection;
    bool m_automatic;
    /// Not owning: pooled by the projectile builder; dropped once set to destroy.
    Projectile* m_beam;
    Projectile* m_lastProjectile;
    /// Not owning: pooled by the drone builder, in launch order.
    std::list<IEntity*> m_drones;
    /// Not owning: dropped once set to destroy or no longer attackable.
    Entity* m_target;
    Entity* m_previousTarget;
    float m_trackingTime;
    bool m_noAcquisition;
    /// Keeps the projectile template referenced.
    _GamePropertyPtr<GamePropertyContainer> m_projectileTemplate;

    static IEntityBuilder* s_projectileBuilder;
    static IEntityBuilder* s_spriteBuilder;
    static std::vector<GunProperties*> s_loopingSoundGuns;
};
