/*
 * Runs one shot from launch to removal. Init fills the per-shot state from the spawn info and the
 * template, picks the side to hit and creates the sprite and trail. Update then moves the shot,
 * shows it, tests the ways it can end and places the collision circle. CollisionResponse records
 * hits, and PostUpdate turns them into the spent state that the next Update reads. The damage pool
 * links these steps: hits lower it, and Update compares it with its earlier value to show the hit
 * effect. The builder at the end holds the four collision lists between which SetCollisionTarget
 * moves a shot.
 */
#include "Projectile.h"

#include "AngleIndex.h"
#include "AnimatedSprite.h"
#include "CombatHit.h"
#include "EntityBuilderSetup.h"
#include "EntityGameLinks.h"
#include "EntitySpawnInfo.h"
#include "EntityTypes.h"
#include "Explosion.h"
#include "GunProperties.h"
#include "ProjectileProperties.h"
#include "Trail.h"
#include "TrailProperties.h"

#include "core/math/Math.h"
#include "game/base/DebugEnums.h"

#include <algorithm>
#include <cmath>

// Init takes the next number before it looks at the template, so a shot that is dropped for lack
// of one still uses up a number.
int Projectile::s_projectileId = 0;

namespace
{
namespace ProjectileLocal
{
typedef WrappingElement<float, 360> Angle;

const u32 kEnemy = Collision::CF_ENEMY;
const u32 kPlayer = Collision::CF_PLAYER;
const u32 kEnemyAndBuildings = Collision::CF_ENEMY | Collision::CF_BUILDING;
const u32 kPlayerAndBuildings = Collision::CF_PLAYER | Collision::CF_BUILDING;
/// Closer than this (squared: 32 units) counts as reaching the target point.
const float kReachTargetSquared = 1024.0f;
/// A projectile may fly this far beyond the current section's visible area, as a factor of its
/// size about its centre, before it is removed.
const float kSectionBoundsScale = 1.7f;
/// Homing steers by its turn fraction per sixtieth of a second.
const float kTurnRate = 60.0f;
const float kTwoPi = 6.2831853f;
/// The sprite art points along +y.
const float kSpriteAngleOffset = 90.0f;
const char* const kIdleName = "idle";

EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_PROJECTILE, "Projectile", &MakeEntityBuilder<Projectile::Builder>);

// Swaps the top byte and keeps the colour bits. The alpha must be 0 to 255: 256 would be shifted
// out entirely and give 0.
Colour WithAlpha(Colour const& colour, u32 alpha)
{
    return Colour((colour.GetARGB() & 0x00FFFFFFu) | (alpha << 24));
}

float Length(_Vector2<float> const& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

/// Heading from `from` towards `to`, in [0, 360).
float HeadingTo(_Vector2<float> const& from, _Vector2<float> const& to)
{
    return AngleIndex::Heading(_Vector2<float>(to.x - from.x, to.y - from.y));
}
} // namespace ProjectileLocal
} // namespace

Projectile::Projectile()
    : m_properties(nullptr), m_weapon(nullptr), m_sprite(nullptr), m_trail(nullptr), m_sineDisplacement(0.0f),
      m_distance(0.0f), m_lifeLeft(0.0f), m_hitTimer(0.0f), m_phase(0.0f), m_pendingTarget(0), m_speed(0.0f),
      m_serialNumber(0), m_spinAngle(0.0f), m_spinRate(0.0f), m_damagePool(0.0f), m_previousPool(0.0f),
      m_rangeScale(1.0f), m_hasHit(false), m_hitThisStep(false), m_beam(false)
{
    // The base class reaches the circle through this pointer, so the circle has to live as long as
    // the pointer is set.
    m_collisionShape = &m_circle;
}

Projectile::~Projectile()
{
    // Members are destroyed before the base class destructor runs, so the pointer is cleared while
    // the circle still exists.
    m_collisionShape = nullptr;
}

// Keeps a typed pointer beside the base class's own reference. It has to run before Init, which
// ends the shot at once when the pointer is null.
void Projectile::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    Entity::SetProperty(property);
    m_properties = static_cast<ProjectileProperties*>(GameProperty::TryCastTo(property.Get(), &ProjectileProperties::TypeInfo));
}

// Gives null when there is no builder or it is of another type; the callers test for that.
Projectile::Builder* Projectile::GetProjectileBuilder() const
{
    return dynamic_cast<Builder*>(m_builder);
}

void Projectile::Init(EntitySpawnInfo* info)
{
    using namespace ProjectileLocal;
    m_distance = 0.0f;
    m_sineDisplacement = 0.0f;
    m_hitTimer = 0.0f;
    m_hasHit = false;
    m_hitThisStep = false;
    m_beam = false;
    m_phase = 0.0f;
    m_rangeScale = 1.0f;
    m_weapon = nullptr;
    m_targetPoint = _Vector2<float>();
    m_spinAngle = 0.0f;
    m_sprite = nullptr;
    m_trail = nullptr;
    m_serialNumber = s_projectileId++;
    m_pendingTarget = 0;
    m_collisionType = Collision::CF_PROJECTILE;
    // Has to be 0 before SetCollisionTarget runs below: a leftover mask that shares a bit with the
    // new one would make that call return without joining a list.
    m_collisionTarget = 0;
    EntitySpawnInfo const empty;
    EntitySpawnInfo const& spawn = info != nullptr ? *info : empty;
    m_explosionBonus = spawn.m_secondary;
    if (m_properties == nullptr)
    {
        SetToDestroy();
        return;
    }
    ProjectileProperties& properties = *m_properties;
    // The variation only shortens the life. With a lifetime of 10, a variation of 0.5 and a draw
    // of 0.5, the fraction is 0.25 and the shot lives 7.5 seconds.
    float const variation = properties.m_lifeTimeVariation > 0.0f ? properties.m_lifeTimeVariation * Math::g_random.NextUnit() : 0.0f;
    m_lifeLeft = properties.m_lifeTime - properties.m_lifeTime * variation;
    // With a speed of 360, a variation of 0.5 and a draw of 0.5 this gives 180 - 90 = 90 degrees
    // per second. A variation above 0.5 lets the spin turn either way. The magnetic mode also
    // reads this value, as the direction of its arc.
    m_spinRate = properties.m_visualSpinSpeed * 0.5f -
                 properties.m_visualSpinSpeedVariation * properties.m_visualSpinSpeed * Math::g_random.NextUnit();
    m_damagePool = properties.m_damagePool;
    m_previousPool = m_damagePool;

    IEntity* owner = spawn.m_owner;
    // A segment or drone shoots at enemies unless its damage is negative. Such a shot, and one
    // from any other owner or from none, gets the player mask.
    bool const robotSide = owner != nullptr &&
                           (owner->GetType() == ENTITY_TYPE_SEGMENT || owner->GetType() == ENTITY_TYPE_DRONE);
    SetCollisionTarget(robotSide && properties.m_damage >= 0.0f ? kEnemy : kPlayer, true);

    m_position = spawn.m_position;
    m_circle.SetPosition(m_position);
    m_circle.SetRadius(properties.m_radius);
    m_velocity = spawn.m_velocity;
    m_speed = Length(m_velocity);
    m_angle = Entity::WrapAngle(AngleIndex::Heading(m_velocity));
    m_startPoint = m_position;

    m_sprite = static_cast<AnimatedSprite*>(properties.m_sprite.Create(nullptr));
    if (m_sprite != nullptr)
    {
        Builder* builder = GetProjectileBuilder();
        Vantle::AsciiString const idle = builder != nullptr ? builder->GetIdleName() : Vantle::AsciiString(kIdleName);
        m_sprite->PlayAnimation(m_sprite->FindAnimation(idle));
        m_sprite->SetPos(m_position);
        // Takes off the 90 degrees by which the art is turned, so a shot heading along 90 is drawn
        // unrotated.
        float const facing = Angle::Difference(m_angle - kSpriteAngleOffset, 0.0f);
        m_sprite->SetDirection(AngleIndex::UnitVector(facing));
        m_sprite->SetDrawLayer(DRAWLAYER_PROJECTILES);
        m_sprite->SetScale(properties.m_scale);
        m_sprite->SetColour(WithAlpha(m_sprite->GetColour(), 255));
    }

    EntitySpawnInfo trailSpawn;
    trailSpawn.m_position = m_position;
    m_trail = static_cast<Trail*>(properties.m_trail.Create(&trailSpawn));
    if (m_trail != nullptr)
    {
        // The launch point goes in first; SetUpLightning relies on it as the start of the bolt and
        // adds only the joints and the end.
        m_trail->AddPos(m_position, EntityGameLinks::GetGameTime());
        m_trail->SetSource(owner);
    }
    EntityGameLinks::PlayCue(properties.m_soundLaunch);
}

// The wave is added for display and never written back to the position, so it does not build up
// from step to step. With heading 0 and a displacement of 5 the point lies 5 units along the 90
// degree direction.
_Vector2<float> Projectile::GetDisplayPoint() const
{
    if (m_properties == nullptr || m_properties->m_sinWaveDisplacement == 0.0f)
    {
        return m_position;
    }
    _Vector2<float> const side = AngleIndex::UnitVector(m_angle + 90.0f);
    return _Vector2<float>(m_position.x + side.x * m_sineDisplacement, m_position.y + side.y * m_sineDisplacement);
}

// The order matters: the hit state is re-armed first, then the shot moves, and the endings are
// tested against the new display point. The circle is placed after the hit effect, which still
// needs its old position.
void Projectile::Update(float dt)
{
    using namespace ProjectileLocal;
    if (m_properties == nullptr)
    {
        return;
    }
    ProjectileProperties& properties = *m_properties;
    m_hitTimer += dt;
    // A range scale of 2 doubles both the lifetime and the range.
    m_lifeLeft -= m_rangeScale > 0.0f ? dt / m_rangeScale : dt;
    // Lets the shot hit again once the period has passed. With a period of 0 a shot that has hit
    // stays spent, unless it is a linear beam, which is re-armed in each step below.
    if (properties.m_multiHitPeriod > 0.0f && m_hitTimer > properties.m_multiHitPeriod)
    {
        m_hitTimer = 0.0f;
        m_hasHit = false;
    }
    if (m_beam && properties.m_linearCollision)
    {
        m_hasHit = false;
    }
    UpdateMovement(dt);
    _Vector2<float> const display = GetDisplayPoint();

    if (m_sprite != nullptr)
    {
        m_spinAngle = Entity::WrapAngle(m_spinAngle + m_spinRate * dt);
        m_sprite->SetPos(display);
        m_sprite->SetAngle(m_angle + m_spinAngle - kSpriteAngleOffset);
        // The lower bound matters as well: turning a negative life into an unsigned alpha would be
        // undefined. With a fade time of 2 and 0.5 seconds left, 0.25 * 255 = 63.75 gives alpha
        // 63.
        if (properties.m_fadeDownTime > 0.0f && m_lifeLeft >= 0.0f && m_lifeLeft < properties.m_fadeDownTime)
        {
            u32 const alpha = static_cast<u32>(std::trunc(m_lifeLeft / properties.m_fadeDownTime * 255.0f));
            m_sprite->SetColour(WithAlpha(m_sprite->GetColour(), alpha));
        }
        if (properties.m_scalePerSecond != 0.0f && properties.m_lifeTime > 0.0f)
        {
            // Growth follows the share of the lifetime used up, not the seconds. With a value of
            // 1, a lifetime of 10 and 5 left, growth is 0.5, so a radius of 10 becomes 15.
            float const growth = properties.m_scalePerSecond * (properties.m_lifeTime - m_lifeLeft) / properties.m_lifeTime;
            m_sprite->SetScale(properties.m_scale * (1.0f + growth));
            m_circle.SetRadius(properties.m_radius * (1.0f + growth));
        }
    }
    if (m_trail != nullptr)
    {
        // The trail can end before the shot does, so the pointer is dropped here before it is used
        // again.
        if (m_trail->IsSetToDestroy())
        {
            m_trail = nullptr;
        }
        else if (!m_beam)
        {
            m_trail->AddPos(display, EntityGameLinks::GetGameTime());
        }
    }

    // A beam skips all these endings. For other shots the first test that holds decides, and Kill
    // shows the hit effect while SetToDestroy alone does not.
    if (!m_beam)
    {
        // Without a weapon there is no range limit, only the lifetime. A maximum range of 500 with
        // a scale of 2 lets the shot fly 1000 units.
        bool const pastRange = m_weapon != nullptr && m_distance > m_weapon->m_rangeMax * m_rangeScale;
        float bounds[4];
        if (pastRange || m_lifeLeft < 0.0f)
        {
            if (properties.m_explodesOnReachRange)
            {
                Kill();
            }
            else
            {
                SetToDestroy();
            }
        }
        else if (m_hasHit && m_damagePool <= 0.0f)
        {
            // With a pool of 0 the first hit ends the shot. A pool of 25 with hits of 10 goes 15,
            // 5, -5 and lasts three hits, provided the hit period re-arms it in between.
            Kill();
        }
        else if (properties.m_explodesOnReachTarget &&
                 (display.x - m_targetPoint.x) * (display.x - m_targetPoint.x) +
                         (display.y - m_targetPoint.y) * (display.y - m_targetPoint.y) <
                     kReachTargetSquared)
        {
            Kill();
        }
        else if (EntityGameLinks::GetSectionVisualBounds(bounds))
        {
            // The absolute differences make the order of the two corners irrelevant. For x from 0
            // to 1000 the centre is 500 and the half size 850, so the shot is removed beyond -350
            // or 1350.
            float const centreX = (bounds[0] + bounds[2]) * 0.5f;
            float const centreY = (bounds[1] + bounds[3]) * 0.5f;
            float const halfX = std::fabs(bounds[2] - bounds[0]) * 0.5f * kSectionBoundsScale;
            float const halfY = std::fabs(bounds[3] - bounds[1]) * 0.5f * kSectionBoundsScale;
            if (std::fabs(display.x - centreX) > halfX || std::fabs(display.y - centreY) > halfY)
            {
                SetToDestroy();
            }
        }
    }
    // Catches hits the shot survives. If it was ended above, Kill has already shown the effect, or
    // the ending was meant to have none.
    if (m_damagePool < m_previousPool && !IsSetToDestroy())
    {
        // Runs before the circle moves, so the effect appears where the circle stood when the hit
        // was reported.
        DoHitEffect();
    }
    if (m_beam && properties.m_linearCollision)
    {
        // The circle sweeps the beam once per hit window.
        float const period = properties.m_multiHitPeriod;
        // The timer carries the circle from start to end, and the random part fills the gap
        // between two steps. With a period of 0.5, a timer of 0.1, a step of 0.05 and a draw of
        // 0.5, it sits at 0.2 + 0.05 = 0.25 of the beam. Without a period each step picks a random
        // point.
        float const along = period > 0.0f ? m_hitTimer / period + dt / period * Math::g_random.NextUnit()
                                          : Math::g_random.NextUnit();
        m_circle.SetPosition(_Vector2<float>(m_startPoint.x + (m_targetPoint.x - m_startPoint.x) * along,
                                             m_startPoint.y + (m_targetPoint.y - m_startPoint.y) * along));
    }
    else
    {
        m_circle.SetPosition(display);
    }
    // Stored last, so damage dealt after this point shows as a drop in the next Update.
    m_previousPool = m_damagePool;
}

// Pushes along the heading, which can differ from the direction of the velocity. The template must
// not be null; Update makes sure of that.
void Projectile::Accelerate(float dt)
{
    _Vector2<float> const direction = AngleIndex::UnitVector(m_angle);
    float const gain = m_properties->m_accel * dt;
    m_velocity.x += direction.x * gain;
    m_velocity.y += direction.y * gain;
}

// The travel mode sets the velocity and heading, and the shared step at the end moves the
// position. A target of exactly (0, 0) counts as no target.
void Projectile::UpdateMovement(float dt)
{
    using namespace ProjectileLocal;
    ProjectileProperties& properties = *m_properties;
    bool const hasTarget = m_targetPoint.x != 0.0f || m_targetPoint.y != 0.0f;
    switch (properties.m_travelType)
    {
    case ProjectileTravel::TRAVEL_SIMPLE:
        // A simple projectile gains the acceleration twice a step.
        Accelerate(dt);
        Accelerate(dt);
        break;
    case ProjectileTravel::TRAVEL_HOMING:
        // Until this distance is flown the shot goes straight, so it clears the gun before it
        // starts to turn.
        if (m_distance > properties.m_minDistanceHoming)
        {
            if (hasTarget)
            {
                // The turn fraction is per sixtieth of a second; compounding it over the step
                // keeps the path the same at any frame rate.
                float const perTick = std::clamp(properties.m_turnSpeed, 0.0f, 1.0f);
                // With a turn speed of 0.3, one step of 1/30 second gives 1 - 0.7 * 0.7 = 0.51,
                // the same as two steps of 1/60. The clamp keeps the base of the power from going
                // negative, which could yield NaN.
                float const fraction = 1.0f - std::pow(1.0f - perTick, dt * kTurnRate);
                float const error = Angle::Difference(HeadingTo(m_position, m_targetPoint), m_angle);
                m_angle = Entity::WrapAngle(m_angle + error * fraction);
            }
            _Vector2<float> const direction = AngleIndex::UnitVector(m_angle);
            float const speed = m_speed + properties.m_accel * dt;
            // Rebuilding the velocity along the new heading leaves no sideways drift from the old
            // one.
            m_velocity = _Vector2<float>(direction.x * speed, direction.y * speed);
        }
        else
        {
            Accelerate(dt);
        }
        break;
    case ProjectileTravel::TRAVEL_MAGNETIC:
        if (!hasTarget)
        {
            Accelerate(dt);
        }
        else if (dt > 0.0f)
        {
            // A step of no time has no velocity to give: the projectile stays where it is.
            float const along = properties.m_lifeTime > 0.0f ? 1.0f - m_lifeLeft / properties.m_lifeTime : 1.0f;
            // The spin rate serves as an angle here. It was drawn once in Init, so the arc keeps
            // its side for the whole flight.
            _Vector2<float> const bulge = AngleIndex::UnitVector(m_spinRate);
            // In this mode the acceleration is the height of the arc: 0 at both ends and greatest
            // half way. A value of 100 gives 100 at half the lifetime and about 71 at a quarter.
            float const height = properties.m_accel * std::sin(Math::Pi * along);
            _Vector2<float> const path(m_startPoint.x + (m_targetPoint.x - m_startPoint.x) * along + bulge.x * height,
                                       m_startPoint.y + (m_targetPoint.y - m_startPoint.y) * along + bulge.y * height);
            // The shared step below adds velocity * dt, so this velocity lands the shot exactly on
            // the path point.
            m_velocity = _Vector2<float>((path.x - m_position.x) / dt, (path.y - m_position.y) / dt);
            // A zero velocity has no heading, so the last one is kept.
            if (m_velocity.x != 0.0f || m_velocity.y != 0.0f)
            {
                m_angle = Entity::WrapAngle(AngleIndex::Heading(m_velocity));
            }
        }
        break;
    case ProjectileTravel::TRAVEL_INSTANT:
        m_position = m_targetPoint;
        SetToDestroy();
        break;
    // Lasers and lightning come here too. Their velocity changes, but the test before the shared
    // step keeps lightning and beams in place.
    default:
        Accelerate(dt);
        break;
    }
    if (properties.m_sinWaveDisplacement != 0.0f)
    {
        // cos((life + phase / f) × f × 2π) written as cos((life × f + phase) × 2π): the same wave,
        // and a frequency of 0 holds the phase's displacement instead of dividing by zero.
        m_sineDisplacement = properties.m_sinWaveDisplacement *
                             std::cos((m_lifeLeft * properties.m_sinWaveFreq + m_phase) * kTwoPi);
    }
    // Lightning and beams are placed by their set-up methods; moving them here would pull them off
    // their end point.
    if (properties.m_travelType != ProjectileTravel::TRAVEL_LIGHTNING && !m_beam)
    {
        // Measured after the mode has changed the velocity, since homing and BounceOff build their
        // next velocity from this speed.
        m_speed = Length(m_velocity);
        m_position.x += m_velocity.x * dt;
        m_position.y += m_velocity.y * dt;
        m_distance += m_speed * dt;
    }
}

// Needs a valid other entity. Hits are refused once the spent flag is set, but that happens in
// PostUpdate, so several targets touched in one pass can each take damage.
void Projectile::CollisionResponse(IEntity* other, _Vector2<float> const*)
{
    if (m_hasHit || m_properties == nullptr)
    {
        return;
    }
    ProjectileProperties& properties = *m_properties;
    if (m_sprite != nullptr && properties.m_travelType != ProjectileTravel::TRAVEL_LIGHTNING)
    {
        m_sprite->SetPos(m_position);
    }
    float const dealt = other->TakeDamage(properties.m_damage, this);
    // A target that took nothing costs no pool, is neither pushed nor stunned and does not mark
    // the shot as having hit.
    if (dealt == 0.0f)
    {
        return;
    }
    // The absolute value makes healing use up the pool as damage does: an amount of -10 takes 10
    // from it.
    m_damagePool -= std::fabs(dealt);
    if (properties.m_hitImpulsePeriod > 0.0f)
    {
        CombatHit::Push(other, m_velocity, properties.m_hitImpulse, properties.m_hitImpulsePeriod);
    }
    if (properties.m_stunTime > 0.0f)
    {
        CombatHit::Stun(other, properties.m_stunTime);
    }
    m_hitThisStep = true;
}

// Commits what the collision pass left behind: the hit becomes the spent flag, and a postponed
// side change is carried out. A pending mask of 0 means there is none.
void Projectile::PostUpdate(float)
{
    if (m_hitThisStep)
    {
        m_hasHit = true;
    }
    m_hitThisStep = false;
    if (m_pendingTarget != 0)
    {
        u32 const pending = m_pendingTarget;
        m_pendingTarget = 0;
        SetCollisionTarget(pending, true);
    }
}

void Projectile::Kill()
{
    // DoHitEffect spawns at the circle, which may hold the wave-shifted or swept beam position, so
    // the circle moves first.
    m_circle.SetPosition(m_position);
    DoHitEffect();
    SetToDestroy();
}

void Projectile::SetPos(_Vector2<float> const& position)
{
    m_position = position;
    m_circle.SetPosition(position);
}

// Spawns at the circle rather than at the position, so a swept beam shows the effect at the point
// sampled. Does nothing when the template links no explosion.
void Projectile::DoHitEffect()
{
    if (m_properties == nullptr || GunProperties::Resolve(m_properties->m_explosion) == nullptr)
    {
        return;
    }
    EntitySpawnInfo spawn;
    spawn.m_position = m_circle.GetPosition();
    spawn.m_secondary = m_explosionBonus;
    spawn.m_angle = m_angle;
    spawn.m_owner = this;
    Explosion* explosion = dynamic_cast<Explosion*>(m_properties->m_explosion.Create(&spawn));
    if (explosion != nullptr && m_weapon != nullptr)
    {
        explosion->SetTag(&m_weapon->GetID());
    }
}

// Call it after Init, which clears the target and creates the trail. Laying a bolt moves the
// position to its end, so a second call starts from there.
void Projectile::SetTarget(_Vector2<float> const& point)
{
    m_targetPoint = point;
    if (m_properties != nullptr && m_properties->m_travelType == ProjectileTravel::TRAVEL_LIGHTNING)
    {
        SetUpLightning();
    }
}

// A laser needs SetBeam(true) first; otherwise the two ends are stored but no beam is laid.
void Projectile::SetBeamTarget(_Vector2<float> const& start, _Vector2<float> const& end)
{
    m_targetPoint = end;
    m_startPoint = start;
    if (m_beam && m_properties != nullptr && m_properties->m_travelType == ProjectileTravel::TRAVEL_LASER)
    {
        SetUpBeam(start);
    }
}

void Projectile::SetUpBeam(_Vector2<float> const& start)
{
    if (m_trail != nullptr)
    {
        float const now = EntityGameLinks::GetGameTime();
        // Old points are cleared so that repeated calls redraw the beam as one straight piece.
        m_trail->ClearPoints();
        m_trail->SetPos(start);
        m_trail->AddPos(start, now);
        m_trail->AddPos(m_targetPoint, now);
    }
    m_position = m_targetPoint;
    // This is the whole beam as a vector, not a speed per second; it gives hit pushes their
    // direction. From (0, 0) to (300, 400) the speed and distance both become 500.
    m_velocity = _Vector2<float>(m_targetPoint.x - start.x, m_targetPoint.y - start.y);
    m_speed = ProjectileLocal::Length(m_velocity);
    m_distance = m_speed;
}

// Each joint aims at the target again from where the last one ended, so the bolt wanders but does
// not lose its way. The target itself is the last point, which closes any remaining gap.
void Projectile::SetUpLightning()
{
    using namespace ProjectileLocal;
    TrailProperties* shape = m_trail != nullptr ? m_trail->GetTrailTemplate() : nullptr;
    if (shape != nullptr)
    {
        float const now = EntityGameLinks::GetGameTime();
        _Vector2<float> const toTarget(m_targetPoint.x - m_position.x, m_targetPoint.y - m_position.y);
        float const length = Length(toTarget);
        // A bolt of no length keeps its old velocity instead of dividing by zero. Otherwise the
        // velocity has length 1 and serves as a direction.
        if (length > 0.0f)
        {
            m_velocity = _Vector2<float>(toTarget.x / length, toTarget.y / length);
        }
        float const segment = shape->m_lightningSegmentLength;
        // A segment length of 0 or less would make no progress: such a bolt has no joints.
        int const joints = segment > 0.0f ? static_cast<int>(length / segment) : 0;
        float const change = shape->m_lightningAngleChange;
        _Vector2<float> point = m_position;
        for (int joint = 0; joint < joints; ++joint)
        {
            // The draw is centred: an angle change of 60 turns a joint between -30 and +30 degrees
            // for draws from 0 to 1.
            float const turn = Entity::WrapAngle(HeadingTo(point, m_targetPoint)) + change * Math::g_random.NextUnit() - change / 2.0f;
            // The variation only shortens a step: a segment of 30 with a variation of 0.5 gives 15
            // to 30.
            float const step = segment - segment * shape->m_lightningSegmentLengthVariation * Math::g_random.NextUnit();
            _Vector2<float> const direction = AngleIndex::UnitVector(turn);
            point = _Vector2<float>(point.x + direction.x * step, point.y + direction.y * step);
            m_trail->AddPos(point, now);
        }
        m_angle = Entity::WrapAngle(HeadingTo(point, m_targetPoint));
        m_trail->AddPos(m_targetPoint, now);
    }
    // Done even without a trail, so the next Update puts the collision circle at the far end of
    // the bolt.
    m_position = m_targetPoint;
}

void Projectile::BounceOff(WrappingElement<float, 360> const& normal)
{
    float const d = WrappingElement<float, 360>::Difference(m_angle, normal.Get());
    // This equals heading - 2d + 180. A heading of 225 against a normal of 90 gives d = 135, and
    // 225 - (135 - 45) = 135. A whole turn more or less in d does not change the result.
    m_angle = Entity::WrapAngle(m_angle - (d - (180.0f - d)));
    _Vector2<float> const direction = AngleIndex::UnitVector(m_angle);
    SetVelocity(_Vector2<float>(direction.x * m_speed, direction.y * m_speed));
    m_distance = 0.0f;
}

void Projectile::SetCollisionTarget(u32 mask, bool now)
{
    using namespace ProjectileLocal;
    // One shared bit is enough to count as already targeted: asking for enemies while the mask
    // holds enemies and buildings changes nothing.
    if ((m_collisionTarget & mask) != 0)
    {
        return;
    }
    if (!now)
    {
        m_pendingTarget = mask;
        return;
    }
    // Has to come before the mask changes, because the old mask is what finds the old list.
    RemoveFromCurrentColList();
    bool const buildings = m_properties != nullptr && m_properties->m_buildingCollision;
    if (mask == kEnemy)
    {
        m_collisionTarget = buildings ? kEnemyAndBuildings : kEnemy;
    }
    else if (mask == kPlayer)
    {
        m_collisionTarget = buildings ? kPlayerAndBuildings : kPlayer;
    }
    else
    {
        m_collisionTarget = mask;
    }
    Builder* builder = GetProjectileBuilder();
    EntityColList* list = builder != nullptr ? builder->GetListFor(m_collisionTarget) : nullptr;
    // Only the two plain masks join a list; the template decides whether it is the one with
    // buildings. Any other mask is stored without a list.
    if (list != nullptr && (mask == kEnemy || mask == kPlayer))
    {
        list->Add(this);
    }
}

// A mask of 0 has no list, so a first or repeated call does nothing.
void Projectile::RemoveFromCurrentColList()
{
    Builder* builder = GetProjectileBuilder();
    EntityColList* list = builder != nullptr ? builder->GetListFor(m_collisionTarget) : nullptr;
    if (list != nullptr)
    {
        list->Remove(this);
    }
}

void Projectile::Destroy()
{
    if (m_sprite != nullptr)
    {
        m_sprite->SetToDestroy();
        m_sprite = nullptr;
    }
    // The trail is let go: it fades out by itself.
    m_trail = nullptr;
    RemoveFromCurrentColList();
    // Cleared after the removal above, which still needs the mask to find the list.
    m_collisionTarget = 0;
    m_pendingTarget = 0;
}

Projectile::Builder::Builder()
    : TypedEntityBuilder<Projectile>(ENTITY_TYPE_PROJECTILE, Vantle::AsciiString("ProjectileProperties"), kPoolSize, 0),
      m_idleName(ProjectileLocal::kIdleName)
{
    // Replaces the base class's entries with the addresses of this builder's own lists, so those
    // pointers are valid only as long as the builder stays in place.
    m_collisionLists.clear();
    for (EntityColList& list : m_lists)
    {
        m_collisionLists.push_back(&list);
    }
}

// Matches the exact mask, so enemies and players together give null. Adding and removing both look
// up lists here, which keeps them in agreement.
EntityColList* Projectile::Builder::GetListFor(u32 mask)
{
    using namespace ProjectileLocal;
    switch (mask)
    {
    case kEnemy:
        return &m_lists[0];
    case kPlayer:
        return &m_lists[1];
    case kEnemyAndBuildings:
        return &m_lists[2];
    case kPlayerAndBuildings:
        return &m_lists[3];
    default:
        return nullptr;
    }
}
