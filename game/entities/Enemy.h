#pragma once

#include "core/base/SourceLocation.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/TypedEntityBuilder.h"
#include "gamecore/shapes/ColCircle.h"

#include <memory>
#include <vector>

class AnimatedSprite;
class Booster;
class EnemyGroup;
class Gun;
class GunProperties;
class WayPointInstance;
struct Impulse;
class EnemyProperties;
class IEntityList;

/// A hostile unit of a city: ground vehicles, helicopters, homing nukes, bombers, bomb trucks,
/// boss mechs, turrets, melee crawlers, dropships and the weapons screen's demonstration unit.
/// Its template's behaviour decides how it moves and attacks; everything else (its sprites and
/// turrets, the state machine and its timers, damage, stun, pushes, contact with the robot and
/// buildings, death) is shared. Every timed behaviour advances by elapsed time, so a run at 30
/// frames per second plays out as one at 60. Main thread only.
class Enemy : public Entity
{
public:
    class Builder;

    /// The enemy states.
    enum State : int
    {
        STATE_MOVING = 0,
        STATE_IDLE = 1,
        STATE_HIDDEN = 2,
        STATE_MELEEING = 3,
        STATE_JUMPING = 4,
        STATE_DYING = 5,
        STATE_DEAD = 6,
        STATE_BOSS_WAIT = 7,
    };

    /// The number of enemies alive.
    static int s_enemyCount;
    /// The id the next enemy gets.
    static int s_currentEnemyId;

    Enemy();
    ~Enemy() override;

    /// The direction shadows fall, away from the light in the upper left.
    static _Vector2<float> GetShadowDirection();

    void Update(float dt) override;
    /// A leader tidies its group's targets; then every turret follows.
    void PostUpdate(float dt) override;
    /// The body, then every turret.
    void Draw() override;
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    /// Starts moving at the spawn position with the template's health, sprites and turrets; no
    /// group yet. Without sprites the enemy sets itself to destroy.
    void Init(EntitySpawnInfo* info) override;
    void Destroy() override;
    /// True unless dying or dead.
    bool IsAttackable() override;
    void CollisionResponse(IEntity* other, _Vector2<float> const* separation) override;
    void DrawInMiniTarget(Vantle::ComponentVisual* visual) override;
    /// Leaves the boss wait, and so does every other enemy waiting.
    void ReturnToNormalAfterPanWait() override;
    void Kill() override;
    /// Health lost: 30 % while hidden, nothing while dying or dead.
    float TakeDamage(float damage, IEntity* source) override;
    void Stun(float seconds) override;
    bool IsStunned() override { return m_stunTime > 0.0f; }
    void ApplyImpulse(Impulse const& impulse) override;
    void SetPos(_Vector2<float> const& position) override;

    /// Heads for the point from the spawn and starts moving.
    void SetSpawnTargetPos(_Vector2<float> const& point);
    /// The behaviour's set-up after spawning, once the group is set.
    void InitBehaviour();
    /// The robot touched the enemy at `robotPoint`: it is pushed out by `separation` and damaged
    /// at most once per 0.2 s of game time.
    void TakeSnakeCollision(_Vector2<float> const& robotPoint, _Vector2<float> const* separation, float damage);
    /// A ground leader heads for the nearest of a new map section's waypoints.
    void UpdateWaypointLinkage(std::vector<WayPointInstance*> const& waypoints);
    /// The group's map section; -1 without a group.
    int GetSectionId() const;
    WayPointInstance* GetWaypoint() const;
    /// Turns every turret to the angle.
    void SetWeaponsAngle(float degrees);
    /// The credits screen brings a unit back to life, grouped and idle.
    void CreditsResurrect();
    /// The credits screen ends a unit; a silent end changes nothing but the state.
    void CreditsToDying(bool silent);

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    EnemyProperties* GetEnemyProperties() const { return m_properties; }
    /// Joins the group (null leaves none) and keeps this enemy's place relative to its leader.
    void SetGroup(EnemyGroup* group);
    EnemyGroup* GetGroup() const { return m_group; }
    _Vector2<float> const& GetFormationOffset() const { return m_formationOffset; }
    /// Puts the enemy on the builder's contact list (it reacts to the robot and buildings) or,
    /// with false, on its quiet list (it reacts to nothing).
    void JoinCollisionList(bool contact);
    void LeaveCollisionList();
    bool IsInCollisionList() const { return m_inCollisionList; }
    void SetSpawnPhaseKey(u32 key) { m_spawnPhaseKey = key; }
    u32 GetSpawnPhaseKey() const { return m_spawnPhaseKey; }
    int GetId() const { return m_id; }
    float GetAge() const { return m_age; }
    float GetStateTime() const { return m_stateTime; }
    float GetStunTime() const { return m_stunTime; }
    float GetPushTime() const { return m_pushTime; }
    float GetFlashTime() const { return m_flashTime; }
    float GetWeaponsAngle() const { return m_weaponsAngle; }
    _Vector2<float> const& GetMoveTarget() const { return m_moveTarget; }
    _Vector2<float> const& GetShadowOffset() const { return m_shadowOffset; }
    AnimatedSprite* GetBodySprite() const { return m_bodySprite; }
    AnimatedSprite* GetShadowSprite() const { return m_shadowSprite; }
    AnimatedSprite* GetShockSprite() const { return m_shockSprite; }
    Booster* GetBooster() const { return m_booster.get(); }
    int GetGunCount() const { return static_cast<int>(m_guns.size()); }
    Gun* GetGun(int index) const { return m_guns[static_cast<size_t>(index)].get(); }

    // Entry routines of the states.
    void ToMoving();
    void ToIdle();
    void ToHidden();
    void ToMeleeing(Entity* target);
    void ToJump(_Vector2<float> const& point);
    void JumpToSafety();

private:
    // The frame.
    bool UpdateWeapons(float dt);
    void CheckToAddRemoveCollision();
    void UpdateFlash(float dt);
    void UpdateStunned(float dt);
    void UpdateDying(float dt);
    void UpdateBossWait(float dt);
    void ToDying();
    void ToDead();
    void LeaveGroup();
    bool IsOnScreenCue(Vantle::AsciiString const& cue);
    /// Body and shadow play the animation; a miss is reported at the caller's line.
    void PlayBoth(char const* animation, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
    /// An explosion of the template at the point, tagged; null when none is made.
    IEntity* MakeExplosion(Vantle::AsciiString const& name, _Vector2<float> const& at, Vantle::AsciiString const* tag,
                           _Vector2<float> const& secondary = _Vector2<float>(), float angle = 0.0f,
                           IEntity* owner = nullptr);
    AnimatedSprite* MakeSprite(Vantle::AsciiString const& name);
    /// Pushes keep ground units and bomb trucks in contact with buildings and the robot.
    bool WantsContact() const;

    // The behaviours.
    void UpdateMoving(float dt);
    void UpdateMovingGround(float dt);
    void UpdateMovingHelicopter(float dt);
    void UpdateMovingNuke(float dt);
    void UpdateMovingBomber(float dt);
    void UpdateMovingBombTruck(float dt);
    void UpdateMovingBossMech(float dt);
    void UpdateMovingCrawler(float dt);
    void UpdateIdle(float dt);
    void UpdateHidden(float dt);
    void UpdateMeleeing(float dt);
    void UpdateJumping(float dt);
    void LeaderUpdateAttackTarget();
    void LeaderUpdateMoveTargetGround();
    void LeaderUpdateMoveTargetAir();
    void DropShipJumpToNewLocation();
    void GetMoveToForce(_Vector2<float>& out, Entity* target) const;
    void GetTargetHoverAccel(_Vector2<float>& inOut, Entity* target) const;
    void TurnTowards(float heading, float rate, float dt);
    bool IsBehaviour(int behaviour) const;
    float GameTime() const;

    /// Not owning: the entity base holds the template.
    EnemyProperties* m_properties;
    _Vector2<float> m_pushAcceleration;
    float m_pushTime;
    /// Not owning: pooled by the sprite builder; set to destroy by `Destroy`.
    AnimatedSprite* m_bodySprite;
    AnimatedSprite* m_shadowSprite;
    float m_timeStamp;
    _Vector2<float> m_startPoint;
    _Vector2<float> m_moveTarget;
    _Vector2<float> m_shadowOffset;
    float m_jumpStandOff;
    _GamePropertyPtr<GunProperties> m_meleeWeapon;
    /// Not owning: pooled by the sprite builder.
    AnimatedSprite* m_shockSprite;
    float m_phase;
    int m_state;
    u32 m_spawnPhaseKey;
    int m_id;
    float m_age;
    float m_stunTime;
    float m_stunReceived;
    std::vector<std::unique_ptr<Gun>> m_guns;
    float m_weaponsAngle;
    float m_flashTime;
    float m_lastRobotHit;
    /// Not owning: the member that leaves last deletes the group.
    EnemyGroup* m_group;
    _Vector2<float> m_formationOffset;
    bool m_inCollisionList;
    float m_crashSpin;
    float m_stateTime;
    float m_previousStateTime;
    float m_smallExplosionTimer;
    std::unique_ptr<Booster> m_booster;
    Vantle::ColCircle m_circle;
};

/// The enemies' pool (256 made at once, no growth, no recycling), their contact and quiet
/// collision lists, the circle about the camera beyond which enemies remove themselves, one loop
/// per enemy template while any of its units is on screen, and the rotating search for a target
/// that the robot's guns share.
class Enemy::Builder : public TypedEntityBuilder<Enemy>
{
public:
    static constexpr int kPoolSize = 256;

    Builder();

    /// Loads the templates, then lists those with a looping sound.
    void LoadContent() override;
    /// Clears the loop requests, starts the targeting rotation at a random enemy and places the
    /// view circle.
    void PreUpdate(float dt) override;
    /// Starts the loops requested this frame and stops the others.
    void PostUpdate(float dt) override;

    /// The next enemy of the rotation, starting over at the first after the last; null without
    /// enemies.
    IEntity* TargetingGetNextEnemy();
    /// The first attackable enemy on a collision list whose distance from the point lies in
    /// [minimum, maximum], going on from where the last search stopped; `nearest` is the closest
    /// such enemy outside the band met on the way. Null when the band holds none.
    Entity* GetTargetEnemy(_Vector2<float> const& point, float minimum, float maximum, Entity*& nearest);

    EntityColList& GetContactList() { return m_contactList; }
    EntityColList& GetQuietList() { return m_quietList; }
    Vantle::ColCircle const& GetViewCircle() const { return m_viewCircle; }
    std::vector<EnemyProperties*> const& GetLoopingTemplates() const { return m_loopingTemplates; }

private:
    EntityColList m_contactList;
    EntityColList m_quietList;
    Vantle::ColCircle m_viewCircle;
    /// Not owning: children of the template container.
    std::vector<EnemyProperties*> m_loopingTemplates;
    /// Not owning: the next enemy handed out, or null at the end of the active list.
    IEntity* m_targetingCursor;
};
