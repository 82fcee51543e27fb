/*
 * Gives entities their default per-frame hooks, collision tests, damage and end of life. The type
 * name, the manager and destroy requests are reached through the builder, and each of these paths
 * copes with having none. Damage that takes health below 0 leads to `Kill`, which by default calls
 * `SetToDestroy`; `PreInit` lowers that flag again.
 */
#include "Entity.h"

#include "game/entities/IEntityBuilder.h"

#include <cmath>

namespace
{
namespace EntityLocal
{
const float kDegreesPerTurn = 360.0f;
/// Turns added before truncating, so that angles down to −3600 wrap upward, not toward zero.
const float kTurnBias = 10.0f;
} // namespace EntityLocal
} // namespace

Entity::Entity()
    : m_builder(nullptr), m_angle(0.0f), m_collisionShape(nullptr), m_collisionType(0), m_collisionTarget(0),
      m_health(0.0f), m_maxHealth(0.0f), m_next(nullptr), m_prev(nullptr), m_colNext(nullptr), m_colPrev(nullptr),
      m_active(false), m_setToDestroy(true)
{
}

Entity::~Entity() = default;

// The default hooks tell the builder that this type does not implement them, so the manager
// stops walking the builder's entities for that hook.
void Entity::Update(float)
{
    if (m_builder != nullptr)
    {
        m_builder->DisableUpdate();
    }
}

void Entity::PreUpdate(float)
{
    if (m_builder != nullptr)
    {
        m_builder->DisablePreUpdate();
    }
}

void Entity::PostUpdate(float)
{
    if (m_builder != nullptr)
    {
        m_builder->DisablePostUpdate();
    }
}

void Entity::Draw()
{
    if (m_builder != nullptr)
    {
        m_builder->DisableDraw();
    }
}

void Entity::PreDraw()
{
    if (m_builder != nullptr)
    {
        m_builder->DisablePreDraw();
    }
}

void Entity::PostDraw()
{
    if (m_builder != nullptr)
    {
        m_builder->DisablePostDraw();
    }
}

Vantle::AsciiString const& Entity::GetType()
{
    // Static because the result is a reference: a local string would be gone when the caller reads
    // it.
    static Vantle::AsciiString const s_noType;
    return m_builder != nullptr ? m_builder->GetType() : s_noType;
}

EntityManager* Entity::GetManager()
{
    return m_builder != nullptr ? m_builder->GetManager() : nullptr;
}

void Entity::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    m_property = property;
}

void Entity::SetToDestroy()
{
    // Keeps it to one request per life. A pooled entity starts with the flag up, so nothing is
    // requested before `PreInit`.
    if (m_setToDestroy)
    {
        return;
    }
    if (m_builder != nullptr)
    {
        m_builder->RegisterDestroyRequest(this);
    }
    m_setToDestroy = true;
}

bool Entity::CanCollideWith(IEntity* other)
{
    // One side's interest is enough: type 1 with target 0 meets type 2 with target 1, since 1 & 1
    // is set, though only the other side wants a response.
    if ((m_collisionType & other->GetCollisionTarget()) != 0)
    {
        return true;
    }
    return (m_collisionTarget & other->GetCollisionType()) != 0;
}

bool Entity::WantsCollisionResponseFrom(IEntity* other)
{
    return (m_collisionTarget & other->GetCollisionType()) != 0;
}

float Entity::TakeDamage(float damage, IEntity*)
{
    float const old = m_health;
    // Negative damage heals: 90 of 100 with damage −30 is clamped to 100 and returns −10. Damage
    // 10 on health 10 leaves exactly 0 and does not kill.
    m_health = old - damage;
    if (m_health < 0.0f)
    {
        // Set before `Kill`, so an override sees 0 and not a negative health.
        m_health = 0.0f;
        if (!IsSetToDestroy())
        {
            Kill();
        }
    }
    else if (m_health > m_maxHealth)
    {
        m_health = m_maxHealth;
    }
    // Read again: a Kill override may have changed the health.
    return old - m_health;
}

float Entity::WrapAngle(float degrees)
{
    // For −90: trunc(−0.25 + 10) − 10 = −1, giving 270. For 725: trunc(12.01) − 10 = 2, giving 5.
    float const turns = std::trunc(degrees / EntityLocal::kDegreesPerTurn + EntityLocal::kTurnBias) - EntityLocal::kTurnBias;
    return degrees - turns * EntityLocal::kDegreesPerTurn;
}
