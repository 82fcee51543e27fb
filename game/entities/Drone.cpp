#include "Drone.h"

#include "game/base/LinkCheck.h"

#include "AngleIndex.h"
#include "AnimatedSprite.h"
#include "CombatLinks.h"
#include "DroneProperties.h"
#include "Enemy.h"
#include "EntityBuilderSetup.h"
#include "EntityGameLinks.h"
#include "EntityManager.h"
#include "EntitySpawnInfo.h"
#include "EntityTypes.h"
#include "Explosion.h"
#include "GunProperties.h"
#include "Trail.h"

#include "core/base/MissingNames.h"
#include "game/base/DebugEnums.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <string>

using Vantle::IVantleParticleEmitter;

namespace
{
namespace DroneLocal
{
EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_DRONE, "Drone", &MakeEntityBuilder<Drone::Builder>);

const u32 kContactTargets = Collision::CF_BUILDING | Collision::CF_ENEMY;
/// The frame rate the per-step factors of the hover and return rules are given for.
const float kReferenceRate = 60.0f;
const unsigned int kEmitterLayer = DRAWLAYER_AIR_UNITS;
const float kHoverInnerShare = 0.8f;
const float kTurnRate = 200.0f;
const float kHealHoverDistance = 200.0f;
const float kTargetHoldTime = 1.0f;
const float kReachDistanceSquared = 10000.0f;
/// The sprite art points along +y.
const float kSpriteAngleOffset = 90.0f;
Vantle::AsciiString const kDeathTag("DroneDeath");

_Vector2<float> Scaled(_Vector2<float> const& v, float k)
{
    return _Vector2<float>(v.x * k, v.y * k);
}

_Vector2<float> Unit(_Vector2<float> const& v)
{
    float const length = v.Length();
    return length > 0.0f ? Scaled(v, 1.0f / length) : _Vector2<float>();
}

/// The drawing direction of a heading: the unit vector of (heading − 90) taken in −180..180.
_Vector2<float> DrawDirection(float heading)
{
    float angle = heading - kSpriteAngleOffset;
    if (angle > 180.0f)
    {
        angle -= 360.0f;
    }
    return AngleIndex::UnitVector(angle);
}

/// A gun lets go of a drone that is no longer idle; an idle one may be recalled when out of range.
Gun::DroneStatus Status(IEntity* drone)
{
    auto* typed = dynamic_cast<Drone*>(drone);
    bool const idle = typed != nullptr && !typed->IsSetToDestroy() && typed->GetState() == Drone::STATE_IDLE;
    return idle ? Gun::DRONE_IDLE : Gun::DRONE_FINISHED;
}

/// The robot's own rule for the segment a segment-serving gun serves, kept when the drones lend
/// theirs.
IEntity* (*s_ownerServedSegment)(IEntity* owner) = nullptr;

/// A drone's gun serves the segments around the drone's parent segment.
IEntity* ServedSegment(IEntity* owner)
{
    if (auto* drone = dynamic_cast<Drone*>(owner))
    {
        IEntity* parent = drone->GetParent();
        return parent != nullptr && parent->GetType() == ENTITY_TYPE_SEGMENT ? parent : nullptr;
    }
    return s_ownerServedSegment != nullptr ? s_ownerServedSegment(owner) : nullptr;
}

void Aim(IEntity* drone, _Vector2<float> const* point, IEntity* target)
{
    auto* typed = dynamic_cast<Drone*>(drone);
    if (typed == nullptr)
    {
        return;
    }
    if (point != nullptr)
    {
        typed->SetTargetPoint(*point);
    }
    typed->SetTarget(dynamic_cast<Entity*>(target));
}
} // namespace DroneLocal
} // namespace


Drone::Drone()
    : m_properties(nullptr), m_sprite(nullptr), m_shadow(nullptr), m_state(STATE_DEAD), m_parent(nullptr),
      m_target(nullptr), m_targetHoldTime(0.0f), m_trail(nullptr), m_desiredAngle(0.0f), m_inCollisionList(false),
      m_listIndex(0), m_stateTime(0.0f)
{
    m_collisionShape = &m_circle;
}

Drone::~Drone()
{
    using namespace DroneLocal;
    m_collisionShape = nullptr;
}

void Drone::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    using namespace DroneLocal;
    Entity::SetProperty(property);
    m_properties = static_cast<DroneProperties*>(GameProperty::TryCastTo(property.Get(), &DroneProperties::TypeInfo));
}

void Drone::SetPos(_Vector2<float> const& position)
{
    using namespace DroneLocal;
    m_position = position;
    m_circle.SetPosition(position);
}

Entity* Drone::ParentEntity() const
{
    using namespace DroneLocal;
    return dynamic_cast<Entity*>(m_parent);
}

void Drone::Init(EntitySpawnInfo* info)
{
    using namespace DroneLocal;
    m_state = STATE_DEAD;
    m_stateTime = 0.0f;
    m_position = info != nullptr ? info->m_position : _Vector2<float>();
    m_velocity = info != nullptr ? info->m_velocity : _Vector2<float>();
    m_angle = AngleIndex::Heading(m_velocity);
    m_targetHoldTime = 0.0f;
    m_powerup.reset();
    m_sprite = m_shadow = nullptr;
    m_trail = nullptr;
    m_target = nullptr;
    if (m_properties == nullptr)
    {
        SetToDestroy();
        return;
    }
    DroneProperties& props = *m_properties;
    m_circle.SetPosition(m_position);
    m_circle.SetRadius(props.m_collisionRadius);
    m_collisionType = props.m_health > 0.0f ? Collision::CF_PLAYER : Collision::CF_NONE;
    m_collisionTarget = props.m_collideWithEntities ? kContactTargets : static_cast<u32>(Collision::CF_NONE);
    m_desiredAngle = 0.0f;
    m_inCollisionList = false;
    m_parent = info != nullptr ? info->m_owner : nullptr;
    m_health = m_maxHealth = props.m_health;

    // As with enemies, a game without sprites at all runs its drones unseen.
    EntityManager* manager = EntityManager::GetInstance();
    bool const drawn = manager != nullptr && manager->GetBuilder(ENTITY_TYPE_SPRITE) != nullptr;
    auto makeSprite = [&]() -> AnimatedSprite* {
        return drawn ? dynamic_cast<AnimatedSprite*>(manager->Create(ENTITY_TYPE_SPRITE, nullptr, props.m_sprite))
                     : nullptr;
    };
    m_shadowDisplacement = Scaled(EntityGameLinks::GetLightingDirection(), props.m_shadowDistance);
    m_sprite = makeSprite();
    if (drawn && m_sprite == nullptr)
    {
        SetToDestroy();
        return;
    }
    if (m_sprite != nullptr)
    {
        m_sprite->SetPos(m_position);
        m_sprite->SetDrawLayer(props.m_drawLayer);
        m_sprite->SetScale(props.m_scale);
        m_sprite->SetAngle(m_angle);
        m_sprite->PlayAnimation(Vantle::AsciiString("idle"));
    }
    if (props.m_hasShadow && drawn)
    {
        m_shadow = makeSprite();
        if (m_shadow == nullptr)
        {
            SetToDestroy();
            return;
        }
        m_shadow->SetPos(m_position - m_shadowDisplacement);
        m_shadow->SetColour(props.m_shadowColour);
        m_shadow->SetDrawLayer(DRAWLAYER_SHADOWS);
        m_shadow->SetScale(props.m_scale);
        m_shadow->SetAngle(m_angle);
    }
    if (!props.m_particle.IsEmpty())
    {
        m_emitter = EntityGameLinks::CreateEmitter(props.m_particle, kEmitterLayer);
        if (m_emitter)
        {
            m_emitter->SetPosition(_Vector3<float>(m_position.x, m_position.y, 0.0f));
        }
    }
    EntitySpawnInfo trailSpawn;
    trailSpawn.m_position = m_position;
    m_trail = dynamic_cast<Trail*>(props.m_trail.Create(&trailSpawn));
    if (m_trail != nullptr)
    {
        m_trail->AddPos(m_position, EntityGameLinks::GetGameTime());
    }
    m_targetPoint = m_position;
    m_gun.Init(this, DRAWLAYER_AIR_UNITS);
    GunProperties* weapon = GunProperties::FindGun(props.m_gun);
    if (weapon == nullptr && !props.m_gun.IsEmpty())
    {
        // The drone flies unarmed.
        Vantle::MissingNames::Report(Vantle::MissingNames::kTemplate, std::string("Guns.") + props.m_gun._GetPtr(),
                                     Vantle::MissingNames::Where());
    }
    m_gun.SetProps(_GamePropertyPtr<GunProperties>(weapon));
    if (props.m_travelType == DroneTravel::DRONETRAVEL_SHIELD_SEGMENTS &&
        LinkCheck::IsSet(CombatLinks::Get().m_createMiniShield, "CombatLinks.m_createMiniShield"))
    {
        m_powerup.reset(CombatLinks::Get().m_createMiniShield(this));
    }
    EntityGameLinks::PlayCue(props.m_soundLaunch);
    m_target = nullptr;
    ToIdle();
}

void Drone::ToIdle()
{
    using namespace DroneLocal;
    if (m_state != STATE_IDLE)
    {
        for (AnimatedSprite* sprite : {m_sprite, m_shadow})
        {
            if (sprite != nullptr)
            {
                sprite->PlayAnimation(Vantle::AsciiString("idle"));
            }
        }
    }
    m_state = STATE_IDLE;
    m_stateTime = 0.0f;
}

void Drone::Update(float dt)
{
    using namespace DroneLocal;
    if (m_properties == nullptr)
    {
        return;
    }
    m_stateTime += dt;
    if (m_state == STATE_DYING)
    {
        m_state = STATE_DEAD;
        SetToDestroy();
    }
    else if (m_state == STATE_IDLE)
    {
        UpdateIdle(dt);
    }
    SetPos(m_position + Scaled(m_velocity, dt));
    CheckToAddRemoveCollision();
    if (m_trail != nullptr)
    {
        if (m_trail->IsSetToDestroy())
        {
            m_trail = nullptr;
        }
        else
        {
            m_trail->AddPos(m_position, EntityGameLinks::GetGameTime());
        }
    }
    float bounds[4];
    if (EntityGameLinks::GetCurrentStateName() == GAME_STATE_GAME && EntityGameLinks::GetSectionVisualBounds(bounds))
    {
        float const edge = LinkCheck::IsSet(CombatLinks::Get().m_sectionEdge, "CombatLinks.m_sectionEdge")
                               ? CombatLinks::Get().m_sectionEdge()
                               : 0.0f;
        bool const outside = m_position.x < bounds[0] - edge || m_position.x > bounds[2] + edge ||
                             m_position.y < std::min(bounds[1], bounds[3]) - edge ||
                             m_position.y > std::max(bounds[1], bounds[3]) + edge;
        if (outside)
        {
            SetToDestroy();
            return;
        }
    }
    PlaceSprites();
}

void Drone::PlaceSprites()
{
    using namespace DroneLocal;
    _Vector2<float> const direction = DrawDirection(m_angle);
    if (m_sprite != nullptr)
    {
        m_sprite->SetPos(m_position);
        m_sprite->SetDirection(direction);
    }
    if (m_shadow == nullptr)
    {
        return;
    }
    float s = 1.0f;
    DroneProperties const& props = *m_properties;
    // A drone without a life time has no arc to scale its shadow by.
    if (props.m_arcingShadowPeriod != 0.0f && props.m_lifeTime != 0.0f)
    {
        int const period = static_cast<int>(props.m_arcingShadowPeriod * AngleIndex::kStepsPerDegree) & 0xFFFF;
        float const index = m_stateTime / props.m_lifeTime * static_cast<float>(period);
        s = Math::SinIdx(static_cast<unsigned short>(static_cast<int>(index) & 0xFFFF));
    }
    m_shadow->SetPos(m_position - Scaled(m_shadowDisplacement, s));
    m_shadow->SetDirection(direction);
}

void Drone::UpdateIdle(float dt)
{
    using namespace DroneLocal;
    DroneProperties const& props = *m_properties;
    GunProperties* weapon = m_gun.GetProperties();
    CombatLinks const& links = CombatLinks::Get();
    Entity* parent = ParentEntity();
    Entity* offered = nullptr;
    bool const parentIsEnemy = m_parent != nullptr && m_parent->GetType() == ENTITY_TYPE_ENEMY;
    if (weapon != nullptr && !props.m_fireOnDeath && !parentIsEnemy &&
        weapon->m_targeting != GunTargeting::TARGETING_SEGMENTS)
    {
        m_gun.AcquireTarget(dt, nullptr, offered);
        if (m_gun.GetTarget() != nullptr)
        {
            offered = m_gun.GetTarget();
        }
    }
    _Vector2<float> focusPoint;
    bool const focusing = LinkCheck::IsSet(links.m_focusFiring, "CombatLinks.m_focusFiring") &&
                          links.m_focusFiring(focusPoint) && !m_gun.IsHealing();
    switch (props.m_travelType)
    {
    case DroneTravel::DRONETRAVEL_HARASS_TARGET:
    {
        float const hover = weapon != nullptr ? weapon->m_rangeMax : 0.0f;
        if (m_gun.GetTarget() != nullptr || focusing)
        {
            MovementMoveToTargetAndHover(dt, m_gun.GetTargetPoint(), hover);
        }
        else if (offered != nullptr)
        {
            MovementMoveToTargetAndHover(dt, offered->GetPos(), hover);
        }
        else if (m_parent != nullptr)
        {
            MovementMoveToTarget(dt, m_parent->GetPos());
        }
        break;
    }
    case DroneTravel::DRONETRAVEL_HEAL_SEGMENTS:
        UpdateHealing(dt);
        break;
    case DroneTravel::DRONETRAVEL_SHIELD_SEGMENTS:
        UpdateShield(dt);
        break;
    case DroneTravel::DRONETRAVEL_STICK_ON_TARGET_VAMPIRIC:
    case DroneTravel::DRONETRAVEL_STICK_ON_TARGET:
        if (m_target == nullptr)
        {
            Kill();
            return;
        }
        SetPos(m_target->GetPos());
        // The gun ends the update aiming at the parent, which its last shot homes on.
        m_gun.SetTarget(parent);
        if (m_parent != nullptr)
        {
            m_gun.SetTargetOnLastProjectile(m_parent->GetPos());
        }
        break;
    case DroneTravel::DRONETRAVEL_RETURN:
        UpdateReturn(dt);
        if (IsSetToDestroy())
        {
            return;
        }
        break;
    default:
        break;
    }
    if (m_powerup)
    {
        m_powerup->Update(dt);
    }
    if (m_emitter)
    {
        m_emitter->SetPosition(_Vector3<float>(m_position.x, m_position.y, 0.0f));
    }
    bool fired = false;
    if (weapon != nullptr && !props.m_fireOnDeath)
    {
        float step = dt;
        if (m_parent != nullptr && m_parent->GetType() == ENTITY_TYPE_SEGMENT &&
            LinkCheck::IsSet(links.m_turretTimeStep, "CombatLinks.m_turretTimeStep"))
        {
            step = links.m_turretTimeStep(parent, dt);
        }
        fired = m_gun.Update(step, m_position, Gun::Angle(m_angle), Gun::Angle(m_desiredAngle),
                             focusing ? &focusPoint : nullptr, true);
        if (fired && !focusing && m_emitter)
        {
            m_emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_PLAYING);
        }
    }
    if (props.m_travelType != DroneTravel::DRONETRAVEL_STRAIGHT)
    {
        Turn(dt);
    }
    if (props.m_travelType == DroneTravel::DRONETRAVEL_STICK_ON_TARGET_VAMPIRIC && fired && m_parent != nullptr)
    {
        m_parent->TakeDamage(-props.m_health, this);
    }
    if (props.m_explodeOnReachTarget && (m_targetPoint - m_position).LengthSquared() < kReachDistanceSquared)
    {
        Kill();
        return;
    }
    if (props.m_lifeTime != 0.0f && m_stateTime > props.m_lifeTime)
    {
        Kill();
    }
}

void Drone::Turn(float dt)
{
    using namespace DroneLocal;
    if (m_gun.GetTarget() != nullptr)
    {
        m_angle = m_gun.GetTurretAngle().Get();
        return;
    }
    float const d = Gun::Angle::Difference(m_desiredAngle, m_angle);
    float const sign = d >= 0.0f && d < 180.0f ? 1.0f : -1.0f;
    m_angle = WrapAngle(m_angle + sign * kTurnRate * dt);
    float const after = Gun::Angle::Difference(m_desiredAngle, m_angle);
    if ((after >= 0.0f) != (d >= 0.0f))
    {
        m_angle = m_desiredAngle;
    }
}

void Drone::UpdateReturn(float dt)
{
    using namespace DroneLocal;
    DroneProperties const& props = *m_properties;
    if (m_parent == nullptr)
    {
        return;
    }
    _Vector2<float> const toParent = m_parent->GetPos() - m_position;
    float const d = toParent.Length();
    _Vector2<float> const a = Scaled(Unit(toParent), props.m_accel * dt * kReferenceRate);
    if (m_stateTime <= props.m_relocateWaitTime)
    {
        // A zero wait blends straight to the parent.
        float const w = props.m_relocateWaitTime > 0.0f ? m_stateTime / props.m_relocateWaitTime : 1.0f;
        m_velocity += Scaled(a, w) +
                      Scaled(Unit(m_targetPoint - m_position), props.m_accel * dt * kReferenceRate * (1.0f - w));
    }
    else if (d > props.m_speed)
    {
        m_velocity += a;
    }
    else
    {
        ReturnToParent();
        return;
    }
    float const speed = m_velocity.Length();
    m_velocity -= Scaled(Unit(m_velocity), speed * speed * props.m_stopFactor * dt * kReferenceRate);
}

void Drone::MovementMoveToTargetAndHover(float dt, _Vector2<float> const& point, float hoverDistance)
{
    using namespace DroneLocal;
    DroneProperties const& props = *m_properties;
    _Vector2<float> const delta = point - m_position;
    float const outer = hoverDistance * hoverDistance;
    float const inner = (kHoverInnerShare * hoverDistance) * (kHoverInnerShare * hoverDistance);
    // A zero hover distance has no band: the drone always closes in.
    float f = outer > inner ? (delta.LengthSquared() - inner) / (outer - inner) : 1.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    m_velocity = Scaled(m_velocity, std::pow(props.m_stopFactor, dt * kReferenceRate));
    m_velocity += Scaled(Unit(delta), props.m_accel * dt * f);
    m_velocity += Scaled(GetTargetHoverAccel(), (1.0f - f) * dt * kReferenceRate);
    m_desiredAngle = AngleIndex::Heading(delta);
}

_Vector2<float> Drone::GetTargetHoverAccel() const
{
    using namespace DroneLocal;
    DroneProperties const& props = *m_properties;
    _Vector2<float> const swing = AngleIndex::UnitVector(m_desiredAngle + 90.0f);
    float const strength =
        props.m_accelStrafe * AngleIndex::UnitVector(m_stateTime * 360.0f * props.m_strafePeriod).y;
    _Vector2<float> accel = Scaled(swing, strength);
    if (m_target != nullptr)
    {
        accel += Scaled(m_target->GetVelocity(), 0.5f);
    }
    return accel;
}

void Drone::MovementMoveToTarget(float dt, _Vector2<float> const& point)
{
    using namespace DroneLocal;
    _Vector2<float> const delta = point - m_position;
    if (delta.Length() > m_properties->m_speed * dt)
    {
        m_velocity = Scaled(Unit(delta), m_properties->m_speed);
        m_desiredAngle = AngleIndex::Heading(delta);
        return;
    }
    ReturnToParent();
}

void Drone::ReturnToParent()
{
    using namespace DroneLocal;
    CombatLinks const& links = CombatLinks::Get();
    if (m_parent != nullptr && m_parent->GetType() == ENTITY_TYPE_SEGMENT &&
        LinkCheck::IsSet(links.m_segmentGun, "CombatLinks.m_segmentGun"))
    {
        if (Gun* gun = links.m_segmentGun(ParentEntity()))
        {
            gun->DroneReturn();
        }
    }
    SetToDestroy();
}

bool Drone::HoldTarget(float dt)
{
    using namespace DroneLocal;
    if (m_target == nullptr)
    {
        return false;
    }
    MovementMoveToTargetAndHover(dt, m_target->GetPos(), kHealHoverDistance);
    m_targetHoldTime += dt;
    if (m_targetHoldTime > kTargetHoldTime)
    {
        m_target = nullptr;
        return false;
    }
    return true;
}

void Drone::UpdateHealing(float dt)
{
    using namespace DroneLocal;
    if (HoldTarget(dt))
    {
        m_gun.SetTarget(m_target);
        return;
    }
    CombatLinks const& links = CombatLinks::Get();
    Entity* pick = nullptr;
    if (LinkCheck::IsSet(links.m_robotPlaying, "CombatLinks.m_robotPlaying") && links.m_robotPlaying() &&
        LinkCheck::IsSet(links.m_segmentLowestHealth, "CombatLinks.m_segmentLowestHealth"))
    {
        pick = links.m_segmentLowestHealth();
    }
    m_target = pick != nullptr ? pick : ParentEntity();
    m_targetHoldTime = 0.0f;
    m_gun.SetTarget(m_target);
}

void Drone::UpdateShield(float dt)
{
    using namespace DroneLocal;
    if (HoldTarget(dt))
    {
        return;
    }
    CombatLinks const& links = CombatLinks::Get();
    m_target = LinkCheck::IsSet(links.m_segmentUnderHeaviestFire, "CombatLinks.m_segmentUnderHeaviestFire")
                   ? links.m_segmentUnderHeaviestFire()
                   : nullptr;
    m_targetHoldTime = 0.0f;
}

void Drone::CheckToAddRemoveCollision()
{
    using namespace DroneLocal;
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    float distance = 0.0f;
    if (camera != nullptr)
    {
        _Vector3<float> const& at = camera->GetPosition();
        distance = (m_position - _Vector2<float>(at.x, at.y)).LengthSquared();
    }
    // Drones farther from the camera than the game's tuning says take no part in collisions.
    bool const near = distance <= EntityGameLinks::GetCollisionRadiusSquared();
    if (m_inCollisionList && !near)
    {
        LeaveList();
    }
    else if (!m_inCollisionList && near)
    {
        JoinList(m_collisionTarget == kContactTargets);
    }
}

void Drone::JoinList(bool contact)
{
    using namespace DroneLocal;
    auto* builder = dynamic_cast<Builder*>(m_builder);
    if (builder == nullptr)
    {
        return;
    }
    m_listIndex = contact ? 0 : 1;
    builder->GetList(m_listIndex).Add(this);
    m_inCollisionList = true;
}

void Drone::LeaveList()
{
    using namespace DroneLocal;
    auto* builder = dynamic_cast<Builder*>(m_builder);
    if (!m_inCollisionList || builder == nullptr)
    {
        return;
    }
    builder->GetList(m_listIndex).Remove(this);
    m_inCollisionList = false;
}

void Drone::Kill()
{
    using namespace DroneLocal;
    if (m_properties != nullptr && m_properties->m_fireOnDeath && m_gun.GetProperties() != nullptr)
    {
        m_gun.Update(0.0f, m_position, Gun::Angle(m_angle), Gun::Angle(m_desiredAngle), nullptr, true);
        m_gun.Fire();
    }
    ToDying();
}

void Drone::ToDying()
{
    using namespace DroneLocal;
    if (m_state == STATE_DYING)
    {
        return;
    }
    for (AnimatedSprite* sprite : {m_sprite, m_shadow})
    {
        if (sprite != nullptr)
        {
            sprite->PlayAnimation(Vantle::AsciiString("dying"));
        }
    }
    EntityManager* manager = EntityManager::GetInstance();
    if (m_properties != nullptr && !m_properties->m_deathExplosion.IsEmpty() && manager != nullptr)
    {
        EntitySpawnInfo spawn;
        spawn.m_position = m_position;
        spawn.m_owner = this;
        if (auto* explosion =
                dynamic_cast<Explosion*>(manager->Create(ENTITY_TYPE_EXPLOSION, &spawn, m_properties->m_deathExplosion)))
        {
            explosion->SetTag(&kDeathTag);
        }
    }
    m_collisionType = Collision::CF_NONE;
    m_state = STATE_DYING;
    m_stateTime = 0.0f;
}

float Drone::TakeDamage(float damage, IEntity* source)
{
    using namespace DroneLocal;
    if (m_state == STATE_DYING)
    {
        return 0.0f;
    }
    if (m_powerup && m_powerup->TakeDamage(damage, source) == 0.0f)
    {
        return damage;
    }
    return Entity::TakeDamage(damage, source);
}

void Drone::CollisionResponse(IEntity*, _Vector2<float> const*)
{
    using namespace DroneLocal;
    Kill();
}

void Drone::PreUpdate(float dt)
{
    using namespace DroneLocal;
    if (m_powerup)
    {
        m_powerup->PreUpdate(dt);
    }
}

void Drone::PostUpdate(float)
{
    using namespace DroneLocal;
    if (m_target != nullptr && m_target->IsSetToDestroy())
    {
        m_target = nullptr;
    }
}

void Drone::Draw()
{
    using namespace DroneLocal;
    if (m_powerup)
    {
        m_powerup->Draw();
    }
}

void Drone::Destroy()
{
    using namespace DroneLocal;
    for (AnimatedSprite** sprite : {&m_sprite, &m_shadow})
    {
        if (*sprite != nullptr)
        {
            (*sprite)->SetToDestroy();
            *sprite = nullptr;
        }
    }
    if (m_emitter)
    {
        EntityGameLinks::ReleaseEmitter(m_emitter);
    }
    LeaveList();
    m_trail = nullptr;
    m_target = nullptr;
    m_powerup.reset();
    m_gun.Destroy();
    m_state = STATE_DEAD;
}

Drone::Builder::Builder()
    : TypedEntityBuilder<Drone>(ENTITY_TYPE_DRONE, Vantle::AsciiString("DroneProperties"), kPoolSize, kPoolGrowth)
{
    using namespace DroneLocal;
    m_collisionLists.clear();
    m_collisionLists.push_back(&m_contactList);
    m_collisionLists.push_back(&m_otherList);
    Gun::DroneLink link = Gun::GetDroneLink();
    link.m_status = &Status;
    link.m_aim = &Aim;
    if (link.m_servedSegment != &ServedSegment)
    {
        s_ownerServedSegment = link.m_servedSegment;
    }
    link.m_servedSegment = &ServedSegment;
    Gun::SetDroneLink(link);
}
