/*
 * Runs short-lived blasts from spawn to removal. Init copies position, owner and bonuses from the
 * spawn record and starts the sprite, emitter and cue; the first Update picks a collision list
 * from the owner; later updates either move a plain blast or grow a ring. Hits arrive through
 * CollisionResponse, which adds up the damage dealt, and a plain blast leaves its list once that
 * sum is above zero. A ring can also sweep segments or enemies by distance and spawn child
 * explosions that inherit its owner and tag. SetProperty has to come before Init, because Init
 * reads the template.
 */
#include "Explosion.h"

#include "game/base/LinkCheck.h"

#include "AngleIndex.h"
#include "AnimatedSprite.h"
#include "CombatHit.h"
#include "EntityBuilderSetup.h"
#include "EntityGameLinks.h"
#include "EntityManager.h"
#include "EntitySpawnInfo.h"
#include "EntityTypes.h"
#include "ExplosionProperties.h"

#include "core/math/Matrix44.h"
#include "core/math/Quaternion.h"
#include "game/base/DebugEnums.h"
#include "game/base/GamePropertyTexture.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <cmath>

char const* const Explosion::kShockwaveHit = "shockwaveHit";
char const* const Explosion::kNukeShockwave = "nukeShockwave";

namespace
{
namespace ExplosionLocal
{
// GetListIndex compares the whole mask with these three values, so they must stay distinct; a
// target with another mix of bits belongs to no list.
const u32 kEnemyTargets = Collision::CF_BUILDING | Collision::CF_ENEMY;
const u32 kPlayerTargets = Collision::CF_BUILDING | Collision::CF_PLAYER;
const u32 kBuildingTargets = Collision::CF_BUILDING;
/// A normal explosion whose sprite has ended lives at least this long.
const float kMinimumLife = 0.1f;
/// Secondary explosions, sweep ticks and the pop count's formula are paced at this rate.
const float kTickRate = 60.0f;
/// Pops appear this far inside the ring's edge.
const float kPopInset = 40.0f;
/// The ring: 120 steps around, two vertices a step, the first step repeated at the end.
const int kRingSteps = 120;
const int kRingVertexCount = 2 * (kRingSteps + 1);
const char* const kExplodeAnimation = "explode";
/// The sprite art points along +y.
const float kSpriteAngleOffset = 90.0f;
const float kEmitterAngleBase = 90.0f;

// Constructing this object during static initialisation does the registering; nothing else here
// refers to it.
EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_EXPLOSION, "Explosion", &MakeEntityBuilder<Explosion::Builder>);

// Scratch buffer shared by all explosions. Draw refills it on each call, so its contents mean
// nothing between calls.
Vantle::VertBatchVertex s_ring[kRingVertexCount];
Explosion::SegmentSweep s_segmentSweep;

/// Whole ticks owed at the tick rate after `dt` more seconds; the fraction stays in `owed`.
int TakeWholeTicks(float& owed, float perTick, float dt)
{
    // With perTick 1 and dt 0.025 the debt grows by 1.5: one tick is returned and 0.5 waits for
    // the next call. Each kind of tick needs its own `owed`, or the fractions would mix.
    owed += kTickRate * dt * perTick;
    if (owed < 1.0f)
    {
        return 0;
    }
    float const whole = std::floor(owed);
    owed -= whole;
    return static_cast<int>(whole);
}

/// A white vertex of the ring at `radius` along `direction`.
Vantle::VertBatchVertex RingVertex(float radius, _Vector2<float> const& direction, float u, float v, float alpha)
{
    // The empty braces zero the fields that are not set below. Colour and alpha are floats on a 0
    // to 255 scale.
    Vantle::VertBatchVertex vertex = {};
    vertex.x = radius * direction.x;
    vertex.y = radius * direction.y;
    vertex.u = u;
    vertex.v = v;
    vertex.r = 255.0f;
    vertex.g = 255.0f;
    vertex.b = 255.0f;
    vertex.a = alpha;
    return vertex;
}

float Square(float value)
{
    return value * value;
}

// Left squared so that callers compare it with a squared radius and need no square root.
float DistanceSquared(_Vector2<float> const& a, _Vector2<float> const& b)
{
    return Square(a.x - b.x) + Square(a.y - b.y);
}
} // namespace ExplosionLocal
} // namespace

Explosion::Explosion()
    : m_properties(nullptr), m_age(0.0f), m_sprite(nullptr), m_damageDealt(0.0f), m_collisionReady(false),
      m_owner(nullptr), m_tag(nullptr), m_shockwaveRadius(0.0f), m_damageBonus(0.0f), m_sizeBonus(0.0f),
      m_popsOwed(0.0f), m_sweepTicksOwed(0.0f)
{
    // The base class reaches the circle through this pointer, so moving or resizing m_circle is
    // enough to change the collision shape.
    m_collisionShape = &m_circle;
}

Explosion::~Explosion()
{
    // m_circle is destroyed before the base part of the object, so the base must not be left with
    // a pointer to it.
    m_collisionShape = nullptr;
}

void Explosion::SetSegmentSweep(SegmentSweep const& sweep)
{
    ExplosionLocal::s_segmentSweep = sweep;
}

bool Explosion::HasSegmentSweep()
{
    return !ExplosionLocal::s_segmentSweep.IsEmpty();
}

void Explosion::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    // The base keeps the reference that holds the template alive; m_properties is only a typed
    // view of it. It may be null, which Init, Update and Draw each test for.
    Entity::SetProperty(property);
    GameProperty* typed = GameProperty::TryCastTo(property.Get(), &ExplosionProperties::TypeInfo);
    m_properties = static_cast<ExplosionProperties*>(typed);
}

// Pooled objects are used again, so state left from an earlier life is overwritten here. The
// collision list is not chosen yet: the target stays 0 until the first Update, when the tag has
// been written.
void Explosion::Init(EntitySpawnInfo* info)
{
    using namespace ExplosionLocal;
    m_tag = nullptr;
    m_collisionType = Collision::CF_EXPLOSION;
    m_collisionReady = false;
    m_age = 0.0f;
    m_popsOwed = 0.0f;
    m_sweepTicksOwed = 0.0f;
    EntitySpawnInfo const empty;
    // A null spawn record behaves like a default-constructed one.
    EntitySpawnInfo const& spawn = info != nullptr ? *info : empty;
    m_position = spawn.m_position;
    m_velocity = spawn.m_velocity;
    // The secondary vector carries two unrelated numbers: x is extra damage per hit, y is extra
    // size.
    m_damageBonus = spawn.m_secondary.x;
    m_sizeBonus = spawn.m_secondary.y;
    m_owner = spawn.m_owner;
    m_damageDealt = 0.0f;
    m_shockwaveRadius = 0.0f;
    m_collisionTarget = 0;
    SetAngle(spawn.m_angle);
    m_sprite = nullptr;
    // Without a template there is nothing to show or play; the first Update then removes the
    // explosion.
    if (m_properties == nullptr)
    {
        return;
    }
    ExplosionProperties& properties = *m_properties;
    if (properties.m_angleVariation != 0.0f)
    {
        float const variation = properties.m_angleVariation;
        // Spreads the angle evenly to both sides: with a variation of 20 and a random value of
        // 0.25, the turn is 5 - 10 = -5 degrees.
        SetAngle(m_angle + variation * Math::g_random.NextUnit() - variation * 0.5f);
    }
    m_circle.SetPosition(m_position);
    // The size bonus is added in world units here and as plain scale on the sprite, but acts as a
    // factor of 1 + bonus on the emitter and on the ring's final radius. A bonus of 0.5 gives
    // radius 20.5 from 20 and a ring that ends at 600 instead of 400.
    m_circle.SetRadius(properties.m_radius + m_sizeBonus);

    EntitySpawnInfo spriteSpawn;
    spriteSpawn.m_position = m_position;
    spriteSpawn.m_angle = spawn.m_angle;
    m_sprite = static_cast<AnimatedSprite*>(properties.m_sprite.Create(&spriteSpawn));
    if (m_sprite != nullptr)
    {
        m_sprite->SetDrawLayer(DRAWLAYER_EFFECTS);
        m_sprite->PlayAnimation(Vantle::AsciiString(kExplodeAnimation));
        m_sprite->SetScale(_Vector2<float>(properties.m_size.x + m_sizeBonus, properties.m_size.y + m_sizeBonus));
        // Replaces the angle given at creation, since m_angle may include the random variation.
        m_sprite->SetAngle(m_angle + kSpriteAngleOffset);
    }

    if (!properties.m_particleEmitter.IsEmpty())
    {
        Vantle::SmartPtr<Vantle::IVantleParticleEmitter> emitter = EntityGameLinks::CreateEmitter(
            properties.m_particleEmitter, static_cast<unsigned int>(properties.m_particleLayer));
        if (emitter)
        {
            emitter->SetPosition(_Vector3<float>(m_position.x, m_position.y, 0.0f));
            // An angle of exactly 0 keeps the emitter's own direction. The emitter uses the spawn
            // angle without the random variation.
            if (spawn.m_angle != 0.0f)
            {
                // A quaternion takes half the angle. A spawn angle of 30 gives a 60 degree turn
                // about z, so half is 30 degrees and the quaternion is about (0, 0, 0.5, 0.866).
                float const half = (kEmitterAngleBase - spawn.m_angle) * 0.5f * Math::MultiplierDegreesToRadians;
                emitter->SetDirection(_Quaternion(0.0f, 0.0f, std::sin(half), std::cos(half)));
            }
            emitter->SetScale(m_sizeBonus + 1.0f);
        }
    }
    EntityGameLinks::PlayCue(properties.m_sound);
}

// The age advances first, so a ring has already grown by one step at its first update.
// SetupCollision must precede the shockwave step, which reads the collision target.
void Explosion::Update(float dt)
{
    m_age += dt;
    if (!m_collisionReady)
    {
        SetupCollision();
    }
    if (m_properties == nullptr)
    {
        SetToDestroy();
        return;
    }
    if (m_properties->m_specialType == SpecialExplosions::EXPLOSION_SHOCKWAVE)
    {
        UpdateShockwave(dt);
    }
    else
    {
        UpdateNormal(dt);
    }
}

// Decides by the owner's type first, then by the mine-landing tag, then by what the owner itself
// collides with. Runs once: the flag is set before the early return, so an explosion that finds no
// owner or damage is not tried again.
void Explosion::SetupCollision()
{
    using namespace ExplosionLocal;
    m_collisionReady = true;
    // The template's damage alone is tested, so a damage bonus does not switch collision on for a
    // template with 0.
    if (m_properties == nullptr || m_properties->m_damage == 0.0f || m_owner == nullptr)
    {
        return;
    }
    Vantle::AsciiString const& ownerType = m_owner->GetType();
    u32 const ownerTarget = m_owner->GetCollisionTarget();
    if (ownerType == ENTITY_TYPE_BUILDING)
    {
        m_collisionTarget = kBuildingTargets;
    }
    else if (ownerType == ENTITY_TYPE_SEGMENT || ownerType == ENTITY_TYPE_SNAKE || ownerType == ENTITY_TYPE_DRONE ||
             m_tag == &EXPLOSION_MECH_LANDING)
    {
        m_collisionTarget = kEnemyTargets;
    }
    else if (ownerTarget == Collision::CF_PLAYER || ownerTarget == kPlayerTargets)
    {
        m_collisionTarget = kPlayerTargets;
    }
    else if (ownerTarget == Collision::CF_ENEMY || ownerTarget == kEnemyTargets)
    {
        m_collisionTarget = kEnemyTargets;
    }
    else
    {
        // Whatever else the owner reacts to; no list of this builder collides it.
        m_collisionTarget = ownerTarget;
    }
    int const list = GetListIndex();
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    if (list >= 0 && builder != nullptr)
    {
        // The list chosen here must be found again on leaving, so m_collisionTarget may not change
        // while the explosion is in it.
        builder->GetList(list).Add(this);
    }
}

// The match is exact: CF_ENEMY without CF_BUILDING gives -1, as does the 0 that marks an explosion
// outside the lists.
int Explosion::GetListIndex() const
{
    using namespace ExplosionLocal;
    switch (m_collisionTarget)
    {
    case kEnemyTargets:
        return Builder::kListEnemy;
    case kPlayerTargets:
        return Builder::kListPlayer;
    case kBuildingTargets:
        return Builder::kListBuilding;
    default:
        return -1;
    }
}

// Works out the list from the current target, so it has to run before the target is set to 0. Once
// the target is 0 a further call does nothing, which lets both UpdateNormal and Destroy call it.
void Explosion::LeaveCollisionList()
{
    int const list = GetListIndex();
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    if (list >= 0 && builder != nullptr)
    {
        builder->GetList(list).Remove(this);
    }
}

void Explosion::CollisionResponse(IEntity* other, _Vector2<float> const*)
{
    if (m_properties == nullptr)
    {
        return;
    }
    // TakeDamage returns what the other entity really lost. Only that amount counts as dealt, so a
    // plain blast whose hits cost nothing stays in its list.
    float const lost = other->TakeDamage(m_properties->m_damage + m_damageBonus, this);
    m_damageDealt += lost;
    if (lost > 0.0f && m_properties->m_hitImpulsePeriod > 0.0f)
    {
        _Vector2<float> const& at = other->GetPos();
        // The push points from the centre to the target: a blast at (10, 0) pushes an entity at
        // (13, 4) along (3, 4).
        CombatHit::Push(other, _Vector2<float>(at.x - m_position.x, at.y - m_position.y), m_properties->m_hitImpulse,
                        m_properties->m_hitImpulsePeriod);
    }
    // Unlike the push, the stun does not depend on damage having been lost.
    if (m_properties->m_stun > 0.0f)
    {
        CombatHit::Stun(other, m_properties->m_stun);
    }
}

// The lifetime follows the sprite, not the template's m_life. While the animation plays the
// explosion stays; without a playing sprite it ends as soon as it is 0.1 seconds old.
void Explosion::UpdateNormal(float dt)
{
    m_position.x += m_velocity.x * dt;
    m_position.y += m_velocity.y * dt;
    m_circle.SetPosition(m_position);
    // A sprite already marked for destruction is not moved or asked whether it plays.
    if (m_sprite != nullptr && !m_sprite->IsSetToDestroy() && m_sprite->IsPlaying())
    {
        m_sprite->SetPos(m_position);
    }
    else if (m_age >= ExplosionLocal::kMinimumLife)
    {
        SetToDestroy();
    }
    // Damage dealt since the last update ends the blast's collisions, while its sprite may play
    // on. The list is left first, because clearing the target loses the way to find it.
    if (m_damageDealt > 0.0f)
    {
        LeaveCollisionList();
        m_collisionTarget = 0;
    }
}

// Update has already checked the template, so it is used here without a test.
void Explosion::UpdateShockwave(float dt)
{
    using namespace ExplosionLocal;
    ExplosionProperties& properties = *m_properties;
    float const lifeTime = properties.m_shockwaveExplansionTime;
    // This also catches an expansion time of 0 on the first update, so the division below does not
    // meet a zero.
    if (m_age >= lifeTime)
    {
        m_shockwaveRadius = 0.0f;
        SetToDestroy();
        return;
    }
    float const t = m_age / lifeTime;
    // Grows linearly from the start radius to the scaled maximum. With radius 20, maximum 400, no
    // bonus and a quarter of the life gone: 20 + 0.25 * 380 = 115.
    float const radius =
        properties.m_radius + t * ((1.0f + m_sizeBonus) * properties.m_shockwaveRadiusMax - properties.m_radius);

    if (!properties.m_shockwaveSecondaryExplosion.IsEmpty())
    {
        // The rate rises with the square of the age and is cut to a whole number. With an amount
        // of 1 it is 1 per tick at t = 0.5 (1.75 cut), 2 at t = 0.6 and 3 at t = 0.9, so 60 to 180
        // pops a second.
        float const perTick = std::trunc((3.0f * t * t + 1.0f) * properties.m_shockwaveSecondaryAmount);
        // While the rate is cut to 0 no debt builds up, so there is no burst when it first reaches
        // 1.
        int const pops = perTick > 0.0f ? TakeWholeTicks(m_popsOwed, perTick, dt) : 0;
        for (int pop = 0; pop < pops; ++pop)
        {
            float const angle = Entity::WrapAngle(360.0f * Math::g_random.NextUnit());
            _Vector2<float> const direction = AngleIndex::UnitVector(angle);
            // At a radius of 115 the pops lie 75 units from the centre.
            _Vector2<float> const at(m_position.x + direction.x * (radius - kPopInset),
                                     m_position.y + direction.y * (radius - kPopInset));
            SpawnChild(properties.m_shockwaveSecondaryExplosion, at, angle);
        }
    }
    m_circle.SetRadius(radius);
    m_circle.SetPosition(m_position);
    // A ring owned by the robot is also tested against the segments, on every update and whatever
    // list the explosion is in.
    if (m_owner != nullptr && m_owner->GetType() == ENTITY_TYPE_SNAKE)
    {
        SweepSegments(radius);
    }
    // The nuke is recognised by the hash of its template's name, and only when its target includes
    // enemies. This sweep keeps its own tick debt, apart from that of the pops.
    if ((m_collisionTarget & Collision::CF_ENEMY) != 0 && GetProperty() &&
        GetProperty()->GetID().Hash() == Vantle::AsciiString(kNukeShockwave).Hash())
    {
        int const ticks = TakeWholeTicks(m_sweepTicksOwed, 1.0f, dt);
        if (ticks > 0)
        {
            SweepEnemies(radius, ticks);
        }
    }
    // Draw takes the ring's outer edge from this copy.
    m_shockwaveRadius = radius;
}

void Explosion::SweepSegments(float radius)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    if (ExplosionLocal::s_segmentSweep.IsEmpty())
    {
        // The robot's own shockwave would pass through its segments untouched.
        LinkCheck::Skipped("Explosion.SegmentSweep");
        return;
    }
    // Squared once, so the loop compares squared distances. A segment exactly on the edge is not
    // reached.
    float const reach = radius * radius;
    for (IEntity* segment = manager->GetFirst(ENTITY_TYPE_SEGMENT); segment != manager->GetLast(ENTITY_TYPE_SEGMENT);
         segment = segment->GetNext())
    {
        if (!segment->IsSetToDestroy() && ExplosionLocal::DistanceSquared(segment->GetPos(), m_position) < reach)
        {
            ExplosionLocal::s_segmentSweep(segment, this);
        }
    }
}

void Explosion::SweepEnemies(float radius, int ticks)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    // The sweep runs at a fixed rate of ticks; a longer frame owes several and deals them at
    // once, so an enemy inside takes the same damage at any frame rate.
    float const damage = (m_properties->m_damage + m_damageBonus) * static_cast<float>(ticks);
    Vantle::AsciiString const hit(kShockwaveHit);
    float const reach = radius * radius;
    for (IEntity* enemy = manager->GetFirst(ENTITY_TYPE_ENEMY); enemy != manager->GetLast(ENTITY_TYPE_ENEMY);)
    {
        // The hit may end the enemy's life; step on first.
        IEntity* next = enemy->GetNext();
        // Taken by value before the hit, because the position is still needed afterwards for the
        // child and its heading.
        _Vector2<float> const at = enemy->GetPos();
        if (ExplosionLocal::DistanceSquared(at, m_position) < reach && enemy->IsAttackable())
        {
            // However many ticks are owed, each enemy gets one hit, one child explosion and one
            // cue per sweep. With damage 2, bonus 1 and 3 ticks that hit is 9.
            m_damageDealt += enemy->TakeDamage(damage, this);
            float const towardCentre = AngleIndex::Heading(_Vector2<float>(m_position.x - at.x, m_position.y - at.y));
            SpawnChild(hit, at, towardCentre);
            EntityGameLinks::PlayCue(hit);
        }
        enemy = next;
    }
}

// The damage and size bonuses are not passed on, so the child's strength comes from its own
// template.
void Explosion::SpawnChild(Vantle::AsciiString const& templateName, _Vector2<float> const& position, float angle)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    EntitySpawnInfo spawn;
    spawn.m_position = position;
    spawn.m_angle = angle;
    spawn.m_owner = m_owner;
    Explosion* child = dynamic_cast<Explosion*>(manager->Create(ENTITY_TYPE_EXPLOSION, &spawn, templateName));
    if (child != nullptr)
    {
        // Written after creation because Init clears the tag. It still comes before the child's
        // first Update, where SetupCollision reads it.
        child->SetTag(m_tag);
    }
}

// Only the ring is drawn here; a plain blast is shown by its sprite. The ring is built around the
// origin and then added twice, turning in opposite directions.
void Explosion::Draw()
{
    using namespace ExplosionLocal;
    if (m_properties == nullptr || m_properties->m_specialType != SpecialExplosions::EXPLOSION_SHOCKWAVE)
    {
        return;
    }
    Vantle::VertBatchBase* batch = EntityGameLinks::GetVertBatch();
    Vantle::VertBatchLayer* layer = batch != nullptr ? batch->GetLayer(DRAWLAYER_EFFECTS) : nullptr;
    if (layer == nullptr)
    {
        return;
    }
    ExplosionProperties& properties = *m_properties;
    float const outer = m_shockwaveRadius;
    // While the ring is narrower than its width the inner edge stays at the centre: an outer
    // radius of 60 with width 100 gives a full disc.
    float const inner = outer - properties.m_shockwaveWidth > 0.0f ? outer - properties.m_shockwaveWidth : 0.0f;
    float const t = properties.m_shockwaveExplansionTime > 0.0f ? m_age / properties.m_shockwaveExplansionTime : 1.0f;
    // Fades slowly at first and faster towards the end: at half the life alpha is 0.75 * 255, cut
    // to 191.
    float const alpha = std::trunc((1.0f - t * t) * 255.0f);
    for (int step = 0; step <= kRingSteps; ++step)
    {
        float const along = static_cast<float>(step) / static_cast<float>(kRingSteps);
        _Vector2<float> const direction = AngleIndex::UnitVector(along * 360.0f);
        // Even entries are on the inner edge and odd ones on the outer, the order a triangle strip
        // needs. The texture's u runs across the ring and v once around it.
        s_ring[2 * step] = RingVertex(inner, direction, 0.0f, along, alpha);
        s_ring[2 * step + 1] = RingVertex(outer, direction, 1.0f, along, alpha);
    }
    Vantle::GameTextureContainer const* texture =
        properties.m_shockwaveTexture ? properties.m_shockwaveTexture->GetTextureContainer() : nullptr;
    // At 0.5 seconds and a speed of 120 the two rings stand at -60 and +60 degrees.
    float const spin = Entity::WrapAngle(-m_age * properties.m_shockwaveRotationSpeed);
    for (float const turn : {spin, -spin})
    {
        _Vector2<float> const rotation = AngleIndex::UnitVector(turn);
        _Matrix44<float> transform;
        // The unit vector's y and x serve as the sine and cosine of the turn. The position goes in
        // afterwards as the translation, so the ring spins about its own centre.
        transform.RotateZ(rotation.y, rotation.x);
        transform.m[12] = m_position.x;
        transform.m[13] = m_position.y;
        layer->AddTriStrip(s_ring, kRingVertexCount, texture, nullptr, &transform,
                           Vantle::VERTBATCHBLENDMODE_USETEXTUREBLEND, 0);
        // The second ring mirrors the texture across the ring and turns the other way.
        for (Vantle::VertBatchVertex& vertex : s_ring)
        {
            vertex.v = 1.0f - vertex.v;
        }
    }
}

// The list is left before the target is cleared, since the target names the list. The sprite is
// only marked for destruction and the pointer dropped, so a second call finds nothing to do.
void Explosion::Destroy()
{
    if (m_sprite != nullptr)
    {
        m_sprite->SetToDestroy();
        m_sprite = nullptr;
    }
    LeaveCollisionList();
    m_collisionTarget = 0;
}

bool Explosion::CanBeRecycled()
{
    // An explosion without a template counts as free to take as well, since it shows and hurts
    // nothing.
    return m_properties == nullptr || m_properties->m_specialType == SpecialExplosions::EXPLOSION_NORMAL;
}

Explosion::Builder::Builder()
    : TypedEntityBuilder<Explosion>(ENTITY_TYPE_EXPLOSION, Vantle::AsciiString("ExplosionProperties"), kPoolSize, 0)
{
    // Replaces what the base constructor may have put there. The entries point into m_lists, and
    // their order follows the kList indices.
    m_collisionLists.clear();
    for (EntityColList& list : m_lists)
    {
        m_collisionLists.push_back(&list);
    }
}
