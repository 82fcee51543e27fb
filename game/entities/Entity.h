#pragma once

#include "game/entities/IEntity.h"
#include "properties/GamePropertyContainer.h"

/// What every entity type shares: position, motion, heading, collision shape and bits, health,
/// the template, the pool and list links and two state flags. Its per-frame hooks switch
/// themselves off for the whole builder, so a type that does not implement a hook costs one call
/// per entity once; an override must therefore never call the `Entity` version.
class Entity : public IEntity
{
public:
    /// Starts pooled: at the origin, no shape, no bits, no template, unlinked and set to destroy,
    /// so an entity never handed out is skipped by every collision check.
    Entity();
    ~Entity() override;

    void Update(float dt) override;
    void PreUpdate(float dt) override;
    void PostUpdate(float dt) override;
    void Draw() override;
    void PreDraw() override;
    void PostDraw() override;

    IEntityBuilder* GetBuilder() override { return m_builder; }
    Vantle::AsciiString const& GetType() override;
    _GamePropertyPtr<GamePropertyContainer> GetProperty() override { return m_property; }
    EntityManager* GetManager() override;
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    bool IsSetToDestroy() override { return m_setToDestroy; }
    void SetToDestroy() override;
    void PreInit() override { m_setToDestroy = false; }

    _Vector2<float> const& GetPos() override { return m_position; }
    void SetPos(_Vector2<float> const& position) override { m_position = position; }
    _Vector2<float> const& GetVelocity() override { return m_velocity; }
    void SetVelocity(_Vector2<float> const& velocity) override { m_velocity = velocity; }
    float GetAngle() override { return m_angle; }
    /// Stores the angle wrapped by `WrapAngle`.
    void SetAngle(float degrees) override { m_angle = WrapAngle(degrees); }
    bool IsAttackable() override { return false; }
    bool CanCollideWith(IEntity* other) override;
    bool WantsCollisionResponseFrom(IEntity* other) override;
    Vantle::ABCollision2D* GetCollisionShape() override { return m_collisionShape; }
    void CollisionResponse(IEntity*, _Vector2<float> const*) override {}
    u32 GetCollisionTarget() override { return m_collisionTarget; }
    u32 GetCollisionType() override { return m_collisionType; }
    bool IsActive() override { return m_active; }
    void SetInactive() override { m_active = false; }
    void SetActive() override { m_active = true; }
    bool CanBeRecycled() override { return true; }
    void SetBuilder(IEntityBuilder* builder) override { m_builder = builder; }
    IEntity* GetNext() override { return m_next; }
    IEntity* GetPrev() override { return m_prev; }
    void SetNext(IEntity* next) override { m_next = next; }
    void SetPrev(IEntity* prev) override { m_prev = prev; }
    IEntity* GetColNext() override { return m_colNext; }
    IEntity* GetColPrev() override { return m_colPrev; }
    void SetColNext(IEntity* next) override { m_colNext = next; }
    void SetColPrev(IEntity* prev) override { m_colPrev = prev; }
    void DrawInMiniTarget(Vantle::ComponentVisual*) override {}
    void ReturnToNormalAfterPanWait() override {}
    void Kill() override { SetToDestroy(); }
    /// Lowers health, clamped to [0, max health]; falling below 0 kills the entity unless it is
    /// already set to destroy.
    float TakeDamage(float damage, IEntity* source) override;
    void Stun(float) override {}
    bool IsStunned() override { return false; }
    void ApplyImpulse(Impulse const&) override {}
    int GetUpgradeLevel() override { return kNoUpgradeLevel; }

    /// a − (trunc(a / 360 + 10) − 10) × 360 in single precision: [0, 360) for arguments from
    /// −3600 on, except that a hair below a whole turn comes out as a tiny negative number. The
    /// entity types wrap every angle this way.
    static float WrapAngle(float degrees);

    float GetHealth() const { return m_health; }
    /// Sets the health as it is, as a restored robot takes its saved value.
    void SetHealth(float health) { m_health = health; }
    float GetMaxHealth() const { return m_maxHealth; }
    void SetMaxHealth(float health) { m_maxHealth = health; }

protected:
    /// Not owning: the builder's pool holds this entity and outlives it.
    IEntityBuilder* m_builder;
    _Vector2<float> m_position;
    /// World units per second.
    _Vector2<float> m_velocity;
    /// Degrees.
    float m_angle;
    /// Not owning: the subclass that creates the shape also frees it. Null takes no part in
    /// collisions.
    Vantle::ABCollision2D* m_collisionShape;
    /// `Collision::Flags` bits: what this entity is.
    u32 m_collisionType;
    /// `Collision::Flags` bits: what this entity reacts to.
    u32 m_collisionTarget;
    float m_health;
    float m_maxHealth;
    _GamePropertyPtr<GamePropertyContainer> m_property;
    /// Not owning: neighbours in the builder's active or inactive list.
    IEntity* m_next;
    IEntity* m_prev;
    /// Not owning: neighbours in a collision list.
    IEntity* m_colNext;
    IEntity* m_colPrev;
    bool m_active;
    bool m_setToDestroy;
};
