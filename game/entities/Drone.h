#pragma once

#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/Gun.h"
#include "game/entities/TypedEntityBuilder.h"

#include "core/base/SmartPtr.h"
#include "gamecore/shapes/ColCircle.h"

#include <memory>

class AnimatedSprite;
class DroneProperties;
class IDroneShield;
class Trail;

namespace Vantle
{
class IVantleParticleEmitter;
}

/// A small flying entity that a gun launches instead of a projectile. It carries a gun of its
/// own and moves by its template's travel mode: straight on, harassing the gun's target, hovering
/// over the robot's most damaged segment or the one under the heaviest fire, sticking to a target
/// (plainly or draining it for its parent) or flying out and back to its parent. Its motion
/// advances by elapsed time. Main thread only.
class Drone : public Entity
{
public:
    class Builder;

    enum State : int
    {
        STATE_IDLE = 0,
        STATE_DYING = 1,
        STATE_DEAD = 2,
    };

    Drone();
    ~Drone() override;

    void Update(float dt) override;
    void PreUpdate(float dt) override;
    /// Forgets a target that is set to destroy.
    void PostUpdate(float dt) override;
    void Draw() override;
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    void Init(EntitySpawnInfo* info) override;
    void Destroy() override;
    bool IsAttackable() override { return m_state == STATE_IDLE; }
    /// Any contact ends the drone.
    void CollisionResponse(IEntity* other, _Vector2<float> const* separation) override;
    bool CanBeRecycled() override { return true; }
    void Kill() override;
    /// A carried mini shield is asked first; what it absorbs leaves the drone's health untouched.
    float TakeDamage(float damage, IEntity* source) override;
    void SetPos(_Vector2<float> const& position) override;

    int GetState() const { return m_state; }
    void ToIdle();
    void ToDying();

    /// The launching gun's aim: the point the drone flies for and the entity it serves.
    void SetTargetPoint(_Vector2<float> const& point) { m_targetPoint = point; }
    void SetTarget(Entity* target) { m_target = target; }
    Entity* GetTarget() const { return m_target; }
    IEntity* GetParent() const { return m_parent; }
    float GetStateTime() const { return m_stateTime; }
    float GetDesiredAngle() const { return m_desiredAngle; }
    _Vector2<float> const& GetShadowDisplacement() const { return m_shadowDisplacement; }
    AnimatedSprite* GetSprite() const { return m_sprite; }
    AnimatedSprite* GetShadow() const { return m_shadow; }
    /// Null without a trail, or once the trail has ended.
    Trail* GetTrail() const { return m_trail; }
    /// Null without a particle effect.
    Vantle::IVantleParticleEmitter* GetEmitter() const { return m_emitter.Get(); }
    DroneProperties* GetDroneProperties() const { return m_properties; }
    Gun& GetGun() { return m_gun; }
    IDroneShield* GetPowerup() const { return m_powerup.get(); }

private:
    void UpdateIdle(float dt);
    void UpdateHealing(float dt);
    void UpdateShield(float dt);
    void UpdateReturn(float dt);
    void CheckToAddRemoveCollision();
    void MovementMoveToTargetAndHover(float dt, _Vector2<float> const& point, float hoverDistance);
    void MovementMoveToTarget(float dt, _Vector2<float> const& point);
    _Vector2<float> GetTargetHoverAccel() const;
    void ReturnToParent();
    /// Turns towards the desired angle, or to the gun's while it has a target.
    void Turn(float dt);
    /// Picks (or keeps for a second) the segment to hover over; false when it keeps one.
    bool HoldTarget(float dt);
    void PlaceSprites();
    void JoinList(bool contact);
    void LeaveList();
    Entity* ParentEntity() const;

    /// Not owning: the entity base holds the template.
    DroneProperties* m_properties;
    /// Not owning: pooled by the sprite builder; set to destroy by `Destroy`.
    AnimatedSprite* m_sprite;
    AnimatedSprite* m_shadow;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_emitter;
    _Vector2<float> m_targetPoint;
    _Vector2<float> m_shadowDisplacement;
    int m_state;
    Gun m_gun;
    /// Not owning: the launching gun's owner.
    IEntity* m_parent;
    /// Not owning: dropped when set to destroy.
    Entity* m_target;
    float m_targetHoldTime;
    /// Not owning: pooled by the trail builder, which ends it on its own.
    Trail* m_trail;
    float m_desiredAngle;
    bool m_inCollisionList;
    /// The list the drone is on while `m_inCollisionList`: 0 the contact list, 1 the other.
    int m_listIndex;
    float m_stateTime;
    std::unique_ptr<IDroneShield> m_powerup;
    Vantle::ColCircle m_circle;
};

/// The drones' pool (64, growing by 32) and their two collision lists: drones that hit buildings
/// and enemies, and all others.
class Drone::Builder : public TypedEntityBuilder<Drone>
{
public:
    static constexpr int kPoolSize = 64;
    static constexpr int kPoolGrowth = 32;

    Builder();

    bool HasUniformCollisionLists() override { return true; }
    bool UsesCollisionProjection() override { return false; }
    /// The pool grows instead.
    bool CanRecycle() override { return false; }

    EntityColList& GetList(int index) { return index == 0 ? m_contactList : m_otherList; }

private:
    EntityColList m_contactList;
    EntityColList m_otherList;
};
