#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"

class EntityManager;
class GamePropertyContainer;
class IEntityBuilder;
struct EntitySpawnInfo;
struct Impulse;

namespace Vantle
{
class ABCollision2D;
class ComponentVisual;
} // namespace Vantle

/// Every object of play. Entities live in the pool of their type's builder, which hands them
/// out bound to a property template and takes them back; game code never news or deletes one.
class IEntity
{
public:
    /// The six per-frame hooks the manager calls on every active entity.
    virtual void Update(float dt) = 0;
    virtual void PreUpdate(float dt) = 0;
    virtual void PostUpdate(float dt) = 0;
    virtual void Draw() = 0;
    virtual void PreDraw() = 0;
    virtual void PostDraw() = 0;

    virtual IEntityBuilder* GetBuilder() = 0;
    /// The type name of the entity's builder.
    virtual Vantle::AsciiString const& GetType() = 0;
    /// A new reference to the template the entity was created from; null while pooled.
    virtual _GamePropertyPtr<GamePropertyContainer> GetProperty() = 0;
    virtual EntityManager* GetManager() = 0;
    /// Binds the template (null releases it); types read their typed template here.
    virtual void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) = 0;
    /// Type-specific start of life; `info` may be null where the type allows it.
    virtual void Init(EntitySpawnInfo* info) = 0;
    /// Type-specific end of life: release sounds, effects, children and sub-entities.
    virtual void Destroy() = 0;
    virtual bool IsSetToDestroy() = 0;
    /// Queues one destroy request with the builder; the entity returns to its pool at the end
    /// of the frame's post-update.
    virtual void SetToDestroy() = 0;
    /// Clears the set-to-destroy flag before a new life.
    virtual void PreInit() = 0;
    virtual ~IEntity() = default;

    virtual _Vector2<float> const& GetPos() = 0;
    virtual void SetPos(_Vector2<float> const& position) = 0;
    virtual _Vector2<float> const& GetVelocity() = 0;
    virtual void SetVelocity(_Vector2<float> const& velocity) = 0;
    /// Heading in degrees.
    virtual float GetAngle() = 0;
    virtual void SetAngle(float degrees) = 0;
    virtual bool IsAttackable() = 0;
    /// True when either side wants a collision response from the other.
    virtual bool CanCollideWith(IEntity* other) = 0;
    /// True when this entity's target bits meet the other's type bits.
    virtual bool WantsCollisionResponseFrom(IEntity* other) = 0;
    /// Null when the entity takes part in no collision.
    virtual Vantle::ABCollision2D* GetCollisionShape() = 0;
    /// `separation` is null when the pair was tested without one.
    virtual void CollisionResponse(IEntity* other, _Vector2<float> const* separation) = 0;
    virtual u32 GetCollisionTarget() = 0;
    virtual u32 GetCollisionType() = 0;
    /// True while the entity is on its builder's active list.
    virtual bool IsActive() = 0;
    virtual void SetInactive() = 0;
    virtual void SetActive() = 0;
    /// Asked only by builders that recycle active entities when their pool runs dry.
    virtual bool CanBeRecycled() = 0;
    virtual void SetBuilder(IEntityBuilder* builder) = 0;
    /// Links in the builder's active or inactive list.
    virtual IEntity* GetNext() = 0;
    virtual IEntity* GetPrev() = 0;
    virtual void SetNext(IEntity* next) = 0;
    virtual void SetPrev(IEntity* prev) = 0;
    /// Links in at most one collision list.
    virtual IEntity* GetColNext() = 0;
    virtual IEntity* GetColPrev() = 0;
    virtual void SetColNext(IEntity* next) = 0;
    virtual void SetColPrev(IEntity* prev) = 0;
    /// Types shown in the HUD's target widget draw themselves into it.
    virtual void DrawInMiniTarget(Vantle::ComponentVisual* visual) = 0;
    virtual void ReturnToNormalAfterPanWait() = 0;
    virtual void Kill() = 0;
    /// Returns the health actually lost (negative for healing).
    virtual float TakeDamage(float damage, IEntity* source) = 0;
    virtual void Stun(float seconds) = 0;
    virtual bool IsStunned() = 0;
    virtual void ApplyImpulse(Impulse const& impulse) = 0;
    /// The owner's segment upgrade tier; `kNoUpgradeLevel` stands for none.
    virtual int GetUpgradeLevel() = 0;

    /// The number of segment upgrade tiers, answered by entities that have none.
    static constexpr int kNoUpgradeLevel = 3;
};
