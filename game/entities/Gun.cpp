/*
 * Drives one mounted weapon: it picks or receives a target, turns the turret, and fires salvos of
 * projectiles, a held beam or drones. A gun is set up by Init, SetProps and InitTurret in that
 * order, since each relies on what the one before has set. Update then aims, fires and runs the
 * cooldown, while PostUpdate forgets entities about to be destroyed and places the turret sprite.
 * Looping sounds are shared by all guns of a weapon through flags on its template, which
 * AllGunsPreUpdate clears before the guns update and AllGunsPostUpdate reads after them.
 */
#include "Gun.h"

#include "game/base/LinkCheck.h"

#include "AngleIndex.h"
#include "AnimatedSprite.h"
#include "Enemy.h"
#include "EntityGameLinks.h"
#include "EntityManager.h"
#include "EntitySpawnInfo.h"
#include "EntityTypes.h"
#include "GunProperties.h"
#include "GunSalvo.h"
#include "IEntityBuilder.h"
#include "Projectile.h"
#include "ProjectileProperties.h"

#include "core/math/Random.h"
#include "game/base/GamePropertyEnums.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"

#include <algorithm>
#include <cmath>
#include <string>

char const* const Gun::kFireAnimation = "fire";
char const* const Gun::kIdleAnimation = "idle";
// Shared by all guns. While it is null, SetProps leaves the projectile template empty.
IEntityBuilder* Gun::s_projectileBuilder = nullptr;
IEntityBuilder* Gun::s_spriteBuilder = nullptr;
// Not owning: plain pointers to templates, so the list must be built again if the gun templates
// are replaced.
std::vector<GunProperties*> Gun::s_loopingSoundGuns;

namespace
{
namespace GunLocal
{
// The calls into the drones' code start out null, so each one is tested before use.
Gun::DroneLink s_droneLink = {nullptr, nullptr, nullptr, nullptr, nullptr};
/// The sprite art points along +y.
const float kSpriteAngleOffset = 90.0f;
/// The float of the sprites' colour-override effect that a flash writes.
const char* const kOverrideColourName = "OverrideColour";

float Random()
{
    return Math::g_random.NextUnit();
}

// A negative distance steps backwards along the direction, which the turret's recoil uses.
_Vector2<float> Offset(_Vector2<float> const& from, _Vector2<float> const& direction, float distance)
{
    return _Vector2<float>(from.x + direction.x * distance, from.y + direction.y * distance);
}

float DistanceSquared(_Vector2<float> const& a, _Vector2<float> const& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

/// The signed turn from the turret to the target as [0, 360), and whether it lies in the window.
struct Aim
{
    float m_turn;
    // +1 or -1, the shorter way round; a turn of exactly 180 counts as -1.
    float m_sign;
    bool m_inside;

    // Adding half the window before wrapping turns the test for both sides into one comparison.
    // Target 350 and turret 10 give a turn of 340 and sign -1; with a window of 50, 25 + 340 wraps
    // to 5, which is inside. A window of 0 is never met, even by a perfect aim.
    Aim(float targetAngle, float turretAngle, float window)
    {
        m_turn = Gun::Angle::Wrap(Gun::Angle::Difference(targetAngle, turretAngle));
        m_sign = m_turn < 180.0f ? 1.0f : -1.0f;
        m_inside = Gun::Angle::Wrap(window / 2.0f + m_turn) < window;
    }
};
} // namespace GunLocal
} // namespace

// Read from the gun on each call, so a muzzle effect follows the moving turret instead of keeping
// the place where it was fired.
_Vector2<float> const& GunSpriteEffect::GetPos()
{
    return m_gun->GetPosition();
}

float GunSpriteEffect::GetAngle()
{
    return m_gun->GetTurretAngle();
}

// The scales start at 0 here; Init and InitTurret give them their working values.
Gun::Gun()
    : m_rangeScale(0.0f), m_salvoShotsLeft(0), m_drawLayer(0), m_healing(false), m_owner(nullptr), m_cooldown(0.0f),
      m_salvoTimer(0.0f), m_kick(0.0f), m_ownerScale(0.0f), m_turretSprite(nullptr), m_effectScale(0.0f),
      m_controlsDirection(false), m_automatic(false), m_beam(nullptr), m_lastProjectile(nullptr), m_target(nullptr),
      m_previousTarget(nullptr), m_trackingTime(0.0f), m_noAcquisition(false)
{
}

Gun::~Gun() = default;

void Gun::SetBuilders(IEntityBuilder* projectileBuilder, IEntityBuilder* spriteBuilder)
{
    s_projectileBuilder = projectileBuilder;
    s_spriteBuilder = spriteBuilder;
}

void Gun::SetDroneLink(DroneLink const& link)
{
    GunLocal::s_droneLink = link;
}

Gun::DroneLink Gun::GetDroneLink()
{
    return GunLocal::s_droneLink;
}

// Ties the gun to an owner and clears its aiming and firing state. It empties the muzzle slots and
// the projectile template, so SetProps has to follow it. A null owner puts the gun at the default
// position with angle 0.
void Gun::Init(Entity* owner, int drawLayer)
{
    m_projectileTemplate = _GamePropertyPtr<GamePropertyContainer>();
    m_lastProjectile = nullptr;
    m_position = owner != nullptr ? owner->GetPos() : _Vector2<float>();
    m_mountPoint = _Vector2<float>();
    m_controlsDirection = false;
    m_automatic = true;
    m_healing = false;
    m_target = nullptr;
    m_previousTarget = nullptr;
    m_owner = owner;
    m_drawLayer = drawLayer;
    m_salvoShotsLeft = 0;
    m_effectScale = 1.0f;
    m_cooldown = 0.0f;
    m_salvoTimer = 0.0f;
    m_explosionBonus = _Vector2<float>();
    m_rangeScale = 1.0f;
    m_trackingTime = 0.0f;
    m_turretAngle = owner != nullptr ? owner->GetAngle() : 0.0f;
    m_turretSprite = nullptr;
    // A gun on an enemy does not search for targets itself. SetProps may switch the search off as
    // well but does not switch it back on.
    m_noAcquisition = owner != nullptr && owner->GetType() == ENTITY_TYPE_ENEMY;
    m_muzzleEffects.clear();
}

// Changes the weapon. The cooldown starts full unless the template fires at once, and the muzzle
// slots are made again because their number depends on the weapon.
void Gun::SetProps(_GamePropertyPtr<GunProperties> properties)
{
    m_healing = false;
    m_properties = properties;
    if (m_properties)
    {
        GunProperties& weapon = *m_properties;
        m_cooldown = weapon.m_fireImmediately ? 0.0f : weapon.m_cooldownTime;
        Vantle::AsciiString const name = weapon.m_projectileType.GetStringProperty() != nullptr
                                             ? weapon.m_projectileType.GetStringProperty()->m_value
                                             : Vantle::AsciiString();
        // A missing builder or an empty projectile name leaves the template null, as with a weapon
        // that launches drones.
        m_projectileTemplate = _GamePropertyPtr<GamePropertyContainer>(
            s_projectileBuilder != nullptr && !name.IsEmpty() ? s_projectileBuilder->GetPropertyTemplate(name)
                                                              : nullptr);
        if (weapon.m_targeting == GunTargeting::TARGETING_SEGMENTS)
        {
            m_noAcquisition = true;
        }
        ResetMuzzleSlots();
        m_healing = weapon.IsHealing();
    }
    // A held beam is let go, not ended.
    m_beam = nullptr;
    m_lastProjectile = nullptr;
    m_kick = 0.0f;
}

// Needs m_properties to be set. The effects are cleared before their slots are destroyed, so that
// no sprite is left behind without a slot.
void Gun::ResetMuzzleSlots()
{
    for (auto& slot : m_muzzleEffects)
    {
        slot->ClearEffect();
    }
    m_muzzleEffects.clear();
    int const count = GunSalvo::MuzzleSlotCount(*m_properties);
    for (int index = 0; index < count; ++index)
    {
        m_muzzleEffects.push_back(std::make_unique<GunSpriteEffect>(this));
    }
}

// Creates the turret sprite from the current weapon, so it does so only when SetProps has given
// one. Mount point, direction control and automatic mode are stored in either case.
void Gun::InitTurret(bool controlsDirection, _Vector2<float> const& mountPoint, bool automatic, float scale,
                     unsigned int drawLayer)
{
    m_ownerScale = 1.0f;
    m_effectScale = scale;
    if (m_properties)
    {
        GunProperties& weapon = *m_properties;
        m_turretSprite = static_cast<AnimatedSprite*>(weapon.m_turretSprite.Create(nullptr));
        if (m_turretSprite != nullptr)
        {
            m_turretSprite->SetDrawLayer(static_cast<int>(drawLayer));
            m_turretSprite->PlayAnimation(Vantle::AsciiString(kIdleAnimation));
            // The sprite does not draw itself; it appears when DrawNow is called.
            m_turretSprite->SetAutoDraw(false);
            // On this layer the effect stays on for good, and SetTurretFlash keeps to the same
            // rule.
            if (drawLayer == DRAWLAYER_WYRMCRUSHER_SEGMENTS)
            {
                m_turretSprite->SetEffectActive(true);
            }
            // Also the base size of the muzzle effects. Without a turret sprite it stays at the
            // scale passed in.
            m_effectScale = weapon.m_turretScale * scale;
            m_turretSprite->SetScale(m_effectScale);
        }
        m_cooldown = weapon.m_fireImmediately ? 0.0f : weapon.m_cooldownTime;
    }
    m_mountPoint = mountPoint;
    m_controlsDirection = controlsDirection;
    m_automatic = automatic;
}

// The flag is on the template, not the gun: ten guns of one weapon firing together start its
// looping sound once.
void Gun::MarkFired()
{
    if (m_properties)
    {
        m_properties->m_firedThisFrame = true;
    }
}

// Ends the beam through Kill and forgets it, so that the next shot creates a new one.
void Gun::DropBeam()
{
    if (m_beam != nullptr)
    {
        m_beam->Kill();
        m_beam = nullptr;
    }
}

// Shortens a beam aimed at a segment so that it stops at the shield's edge. With the target 100
// away and a shield radius of 30, kept is 0.7 and the beam ends 70 from the gun. A missing link or
// a radius of 0 leaves the point alone.
void Gun::PullBackFromShield()
{
    float const radius = LinkCheck::IsSet(GunLocal::s_droneLink.m_shieldRadius, "Gun::DroneLink.m_shieldRadius")
                             ? GunLocal::s_droneLink.m_shieldRadius(m_target)
                             : 0.0f;
    if (radius <= 0.0f)
    {
        return;
    }
    _Vector2<float> const toTarget(m_targetPoint.x - m_position.x, m_targetPoint.y - m_position.y);
    float const distance = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y);
    if (distance <= 0.0f)
    {
        return;
    }
    float const kept = (distance - radius) / distance;
    m_targetPoint = _Vector2<float>(m_position.x + toTarget.x * kept, m_position.y + toTarget.y * kept);
}

// One frame of the gun, in a fixed order: drones and muzzle effects, position, target, turret and
// firing, beam, then cooldown or salvo. Returns whether Fire was called, which includes the calls
// that only move a held beam. Drones and effects are served even when the gun has no weapon.
bool Gun::Update(float dt, _Vector2<float> const& ownerPosition, Angle const& ownerHeading, Angle const& restAngle,
                 _Vector2<float> const* targetPoint, bool firingAllowed)
{
    using namespace GunLocal;
    if (!m_drones.empty())
    {
        // Drones in flight count as firing, so the weapon's looping sound goes on while they are
        // out.
        MarkFired();
        UpdateDrones(dt);
    }
    for (auto& slot : m_muzzleEffects)
    {
        slot->Update(m_effectScale);
    }
    if (!m_properties)
    {
        return false;
    }
    GunProperties& weapon = *m_properties;
    float const reach = weapon.m_rangeMax * m_rangeScale;
    float window = weapon.m_turretAngleLenience;

    m_position = ownerPosition;
    if (m_mountPoint.x != 0.0f || m_mountPoint.y != 0.0f)
    {
        _Vector2<float> const facing = AngleIndex::UnitVector(ownerHeading);
        // In the mount point y is forward and x is to the left. With heading 0, a mount point of
        // (2, 5) moves the gun by (+5, +2).
        m_position.x += facing.x * m_mountPoint.y - facing.y * m_mountPoint.x;
        m_position.y += facing.y * m_mountPoint.y + facing.x * m_mountPoint.x;
    }

    bool engaged = true;
    if (targetPoint != nullptr)
    {
        m_targetPoint = *targetPoint;
        m_targetAngle =
            AngleIndex::Heading(_Vector2<float>(m_targetPoint.x - m_position.x, m_targetPoint.y - m_position.y));
        if (weapon.m_targeting != GunTargeting::TARGETING_FIXED_FORWARD)
        {
            // With a window of 0 the turret does not stop near the point but turns until it would
            // pass it and then snaps exactly onto it. A fixed gun keeps its window, since that
            // decides whether it fires.
            window = 0.0f;
        }
        GamePropertyContainer* shot = GunProperties::Resolve(weapon.m_projectileType);
        auto* shotProperties =
            static_cast<ProjectileProperties*>(GameProperty::TryCastTo(shot, &ProjectileProperties::TypeInfo));
        // Lightning and lasers are drawn to the target point itself, so a point out of range is
        // pulled in: with a reach of 100, a point 250 away becomes one 100 away on the same
        // heading.
        bool const reaches =
            shotProperties != nullptr && (shotProperties->m_travelType == ProjectileTravel::TRAVEL_LIGHTNING ||
                                          shotProperties->m_travelType == ProjectileTravel::TRAVEL_LASER);
        if (reaches && DistanceSquared(m_targetPoint, m_position) > reach * reach)
        {
            m_targetPoint = Offset(m_position, AngleIndex::UnitVector(m_targetAngle), reach);
        }
    }
    else if (m_target != nullptr)
    {
        // A new target restarts the tracking time that AcquireTarget checks. A sweeping weapon
        // keeps its beam and drags it across; others end it.
        if (m_target != m_previousTarget)
        {
            EntityGameLinks::PlayCue(weapon.m_soundSwitchTarget);
            if (!weapon.m_sweepingTarget)
            {
                DropBeam();
            }
            m_trackingTime = 0.0f;
            m_previousTarget = m_target;
        }
        m_targetPoint = m_target->GetPos();
        m_targetAngle =
            AngleIndex::Heading(_Vector2<float>(m_targetPoint.x - m_position.x, m_targetPoint.y - m_position.y));
        if (weapon.m_isBeamWeapon && m_target->GetType() == ENTITY_TYPE_SEGMENT)
        {
            PullBackFromShield();
        }
    }
    else
    {
        m_targetPoint = _Vector2<float>();
        m_targetAngle = restAngle;
        // With neither point nor target the turret goes back to its rest angle, and the pointing
        // and instant modes hold their fire.
        engaged = false;
    }

    bool fired = false;
    bool checked = false;
    // Read once before the switch, because Fire resets the cooldown and salvo that this depends
    // on.
    bool const ready = ReadyToFire();
    auto fireCheck = [&]() {
        // Set even when no shot is due: it tells the salvo code below that the gun still has its
        // aim.
        checked = true;
        if (ready && firingAllowed)
        {
            Fire();
            fired = true;
        }
        else if (!ready && m_beam != nullptr && firingAllowed)
        {
            // Moves the held beam's ends.
            Fire();
            fired = true;
        }
        m_trackingTime += dt;
    };

    switch (weapon.m_targeting)
    {
    case GunTargeting::TARGETING_POINT_AT:
    {
        if (m_properties)
        {
            weapon.m_firedThisFrame = m_lastProjectile != nullptr;
        }
        Aim const before(m_targetAngle, m_turretAngle, window);
        // The difference is the time since the shot: with a cooldown of 2 and 1.7 left it is 0.3,
        // so a freeze of 0.5 still holds the turret. The cooldown stands still during a salvo, so
        // the turret stays frozen for that time too.
        if (!before.m_inside && weapon.m_cooldownTime - m_cooldown > weapon.m_freezeTurretOnFire)
        {
            m_turretAngle += before.m_sign * weapon.m_turretSpeed * dt;
        }
        Aim const after(m_targetAngle, m_turretAngle, window);
        // A change of sign means that the step went over the target. With target 10, turret 8 and
        // a step of 5, the turn goes from 2 to 357 and the sign flips.
        bool const passed = after.m_sign != before.m_sign;
        // Still turning and not a sweeping weapon: nothing is fired, and the code after the switch
        // drops a held beam and the rest of a salvo.
        if (!before.m_inside && !passed && !weapon.m_sweepingTarget)
        {
            break;
        }
        if (passed)
        {
            // The turret would pass the target this step: it snaps onto it.
            m_turretAngle = m_targetAngle;
        }
        else if (weapon.m_sweepingTarget && !before.m_inside)
        {
            // A sweeping beam fires while it turns, so it ends where the turret points now and not
            // at the target.
            m_targetPoint = Offset(m_position, AngleIndex::UnitVector(m_turretAngle), reach);
        }
        if (engaged)
        {
            fireCheck();
        }
        else
        {
            m_trackingTime += dt;
        }
        break;
    }
    case GunTargeting::TARGETING_INSTANT:
        m_turretAngle = ownerHeading.Get();
        if (engaged)
        {
            // A beam weapon is marked further down, and only if its beam was served in this frame.
            if (!weapon.m_isBeamWeapon)
            {
                MarkFired();
            }
            fireCheck();
        }
        break;
    case GunTargeting::TARGETING_FIXED_FORWARD:
    {
        m_turretAngle = ownerHeading.Get();
        Aim const aim(m_targetAngle, m_turretAngle, window);
        if (!aim.m_inside)
        {
            // The turret cannot turn to follow, so a target outside the window is given up and
            // AcquireTarget can choose another.
            m_target = nullptr;
            break;
        }
        MarkFired();
        m_targetPoint = Offset(m_position, AngleIndex::UnitVector(m_turretAngle), reach);
        fireCheck();
        break;
    }
    case GunTargeting::TARGETING_SEGMENTS:
        m_turretAngle = ownerHeading.Get();
        // This mode needs no target and does not look at firingAllowed; being ready is enough.
        if (ready)
        {
            Fire();
            fired = true;
        }
        m_trackingTime += dt;
        checked = true;
        break;
    default:
        break;
    }

    // A beam lives from frame to frame: one update without a Fire call ends it.
    if (m_beam != nullptr)
    {
        if (fired)
        {
            MarkFired();
        }
        else
        {
            DropBeam();
        }
    }

    int const count = weapon.m_numProjectilesInSalvo;
    // The salvo size is also the most drones the gun may have out. A gun without drones has room
    // as long as the salvo size is at least 1.
    bool const droneRoom = static_cast<int>(m_drones.size()) < count;
    if (m_salvoShotsLeft < 1)
    {
        bool const droneWeapon = weapon.m_droneType.GetStringProperty() != nullptr &&
                                 !weapon.m_droneType.GetStringProperty()->m_value.IsEmpty();
        // The cooldown of a drone weapon waits while all its drones are out: with 3 of 3 flying it
        // stands still until one is gone.
        if (!droneWeapon || droneRoom)
        {
            m_cooldown -= dt;
        }
    }
    else if (checked)
    {
        m_salvoTimer -= dt;
        if (m_salvoTimer <= 0.0f && droneRoom && firingAllowed)
        {
            // Cleared before the shot, so a late frame does not shorten the next gap. At most one
            // shot of a running salvo leaves here per update.
            m_salvoTimer = 0.0f;
            CreateProjectile();
        }
    }
    else
    {
        // Losing the target drops the rest of the salvo.
        m_salvoShotsLeft = 0;
    }
    return fired;
}

// Ready means that no salvo is running, the cooldown is over and there is room for a drone, unless
// the weapon makes its drones anew on firing.
bool Gun::ReadyToFire() const
{
    if (!m_properties)
    {
        return false;
    }
    GunProperties const& weapon = *m_properties;
    bool const droneRoom = static_cast<int>(m_drones.size()) < weapon.m_numProjectilesInSalvo;
    return m_salvoShotsLeft == 0 && m_cooldown <= 0.0f && (droneRoom || weapon.m_recreateDronesOnFiring);
}

// Starts a salvo and fires its first shot at once. The cooldown is set now but does not count down
// until the salvo is over.
void Gun::Fire()
{
    if (!m_properties)
    {
        return;
    }
    GunProperties& weapon = *m_properties;
    m_cooldown = weapon.m_cooldownTime;
    // A negative salvo size fires nothing and leaves the gun able to cycle again.
    m_salvoShotsLeft = std::max(weapon.m_numProjectilesInSalvo, 0);
    m_salvoTimer = 0.0f;
    for (auto& slot : m_muzzleEffects)
    {
        slot->ClearEffect();
    }
    if (weapon.m_targeting == GunTargeting::TARGETING_SEGMENTS)
    {
        // The old drones go before the new volley, so these guns replace their drones instead of
        // adding to them.
        for (IEntity* drone : m_drones)
        {
            drone->Kill();
        }
        m_drones.clear();
    }
    // With no time offset the whole salvo leaves in this loop. With an offset of 0.1, the first
    // shot sets the timer and ends the loop, and Update fires the others.
    while (m_salvoShotsLeft > 0 && m_salvoTimer <= 0.0f)
    {
        CreateProjectile();
    }
    SetTurretAnim(Vantle::AsciiString(kFireAnimation), true);
}

// Fires one shot of the salvo, which may be several copies side by side. A projectile type takes
// precedence; drones are launched only when the weapon has none.
void Gun::CreateProjectile()
{
    using namespace GunLocal;
    if (!m_properties)
    {
        return;
    }
    GunProperties& weapon = *m_properties;
    // Counts down from the salvo size to 1. It fixes the shot's place in the salvo, its neighbour
    // segment and its muzzle slot, so it is read before the decrement at the end.
    int const shotsLeft = m_salvoShotsLeft;
    int const count = weapon.m_numProjectilesInSalvo;
    for (int multiple = 0; multiple < weapon.m_salvoMultiply; ++multiple)
    {
        GunSalvo const place = GunSalvo::ForShot(weapon, shotsLeft, multiple);
        float const inaccuracy = weapon.m_turretInAccuracy;
        // Spread evenly to both sides: with an inaccuracy of 10, a random value of 0.8 gives 3
        // degrees and 0.2 gives -3, wrapped to 357.
        float const jitter = Angle::Wrap(inaccuracy * Random() - inaccuracy / 2.0f);
        float const theta = Angle::Wrap(place.m_angle + m_turretAngle.Get() + jitter);
        _Vector2<float> const forward = AngleIndex::UnitVector(theta);
        // The forward direction turned a quarter to the left; m_side moves the shot along it.
        _Vector2<float> const left(-forward.y, forward.x);
        EntitySpawnInfo spawn;
        spawn.m_position = Offset(Offset(m_position, forward, weapon.m_spawnDistance), left, place.m_side);
        spawn.m_secondary = m_explosionBonus;
        // Variation only slows a shot down: speed 100, variation 0.2 and a random value of 0.5
        // give 90.
        float const speed =
            weapon.m_projectileSpeed - weapon.m_projectileSpeed * weapon.m_projectileSpeedVariation * Random();
        spawn.m_velocity = _Vector2<float>(forward.x * speed, forward.y * speed);
        spawn.m_owner = m_owner;

        if (GunProperties::Resolve(weapon.m_projectileType) != nullptr)
        {
            // A beam already held gets new ends instead of a second projectile. Later copies in
            // the same salvo end up here too.
            if (m_beam != nullptr)
            {
                m_beam->SetBeamTarget(spawn.m_position, m_targetPoint);
            }
            else if (auto* shot = dynamic_cast<Projectile*>(weapon.m_projectileType.Create(&spawn)))
            {
                shot->SetWeapon(&weapon);
                shot->SetRangeScale(m_rangeScale);
                shot->SetPhase(place.m_phase);
                shot->SetTarget(m_targetPoint);
                shot->SetBeam(weapon.m_isBeamWeapon);
                if (weapon.m_isBeamWeapon)
                {
                    m_beam = shot;
                    shot->SetBeamTarget(spawn.m_position, m_targetPoint);
                }
                ProjectileProperties* shotProperties = shot->GetProjectileProperties();
                // An instant shot does not travel: it is put on the target, its hit is applied by
                // a direct call, and it is killed at once. This needs a target entity; a bare
                // target point is not enough.
                if (shotProperties != nullptr && shotProperties->m_travelType == ProjectileTravel::TRAVEL_INSTANT &&
                    m_target != nullptr)
                {
                    shot->SetPos(m_targetPoint);
                    shot->CollisionResponse(m_target, nullptr);
                    shot->Kill();
                }
                m_lastProjectile = shot;
                // Full recoil; PostUpdate lets it fade as the cooldown runs down.
                m_kick = 1.0f;
            }
        }
        else if (GunProperties::Resolve(weapon.m_droneType) != nullptr)
        {
            IEntity* drone = nullptr;
            if (weapon.m_targeting == GunTargeting::TARGETING_SEGMENTS)
            {
                // Neighbours alternate about the served segment: 0, +1, -1, +2, ...
                IEntity *served = LinkCheck::IsSet(s_droneLink.m_servedSegment, "Gun::DroneLink.m_servedSegment")
                                      ? s_droneLink.m_servedSegment(m_owner)
                                      : nullptr;
                // A salvo of 4 gives the distances 0, +1, -1, +2. With an odd salvo the sides
                // swap: 5 gives 0, -1, +1, -2, +2.
                int const step = (count - shotsLeft + 1) / 2;
                int const distance = shotsLeft % 2 != 0 ? step : -step;
                IEntity *neighbour = served != nullptr && LinkCheck::IsSet(s_droneLink.m_neighbourAtDistance,
                                                                           "Gun::DroneLink.m_neighbourAtDistance")
                                         ? s_droneLink.m_neighbourAtDistance(served, distance)
                                         : nullptr;
                // Where the chain has no segment at that distance no drone is made, but the shot
                // still counts as used.
                if (neighbour != nullptr)
                {
                    drone = weapon.m_droneType.Create(&spawn);
                    if (drone != nullptr && LinkCheck::IsSet(s_droneLink.m_aim, "Gun::DroneLink.m_aim"))
                    {
                        s_droneLink.m_aim(drone, nullptr, neighbour);
                    }
                }
            }
            else
            {
                drone = weapon.m_droneType.Create(&spawn);
                if (drone != nullptr && LinkCheck::IsSet(s_droneLink.m_aim, "Gun::DroneLink.m_aim"))
                {
                    s_droneLink.m_aim(drone, &m_targetPoint, m_target);
                }
            }
            if (drone != nullptr)
            {
                // The list sets the room for further drones; UpdateDrones takes out those that are
                // done.
                m_drones.push_back(drone);
                m_kick = 1.0f;
            }
        }

        if (shotsLeft >= 0 && shotsLeft < static_cast<int>(m_muzzleEffects.size()))
        {
            GunSpriteEffect& slot = *m_muzzleEffects[static_cast<size_t>(shotsLeft)];
            // Copies of one shot share a slot, so a later copy finds the sprite already there and
            // adds no second flash.
            if (slot.GetSprite() == nullptr && GunProperties::Resolve(weapon.m_fireEffectSprite) != nullptr)
            {
                slot.SetSprite(weapon.m_fireEffectSprite, DRAWLAYER_EFFECTS,
                               _Vector2<float>(place.m_side, weapon.m_spawnDistance + weapon.m_fireEffectOffset), 0.0f,
                               m_effectScale * weapon.m_fireEffectScale, true);
            }
        }
    }
    // Counted down once for all copies and even if nothing was created, otherwise the loop in Fire
    // would not end.
    m_salvoShotsLeft -= 1;
    m_salvoTimer = weapon.m_salvoTimeOffset;
}

// Keeps the present target while it is in range and not tracked for too long, and otherwise asks
// the enemy builder for another. A forced target replaces the present one but has to pass the same
// range and time checks.
void Gun::AcquireTarget(float, Entity* forced, Entity*& second)
{
    m_previousTarget = m_target;
    if (forced != nullptr)
    {
        m_target = forced;
    }
    if (!m_properties)
    {
        return;
    }
    GunProperties const& weapon = *m_properties;
    if (m_target != nullptr)
    {
        float const distance = GunLocal::DistanceSquared(m_target->GetPos(), m_position);
        // Compares squared distances: with a range of 50 to 200, values from 2500 to 40000 keep
        // the target.
        if (m_trackingTime > weapon.m_turrentMinEnemyTrackTime || distance < weapon.m_rangeMin * weapon.m_rangeMin ||
            distance > weapon.m_rangeMax * weapon.m_rangeMax)
        {
            m_target = nullptr;
        }
        else
        {
            return;
        }
    }
    // Such a gun still accepts a forced target; it just does not look for its own.
    if (m_noAcquisition)
    {
        return;
    }
    EntityManager* manager = EntityManager::GetInstance();
    auto* enemies =
        manager != nullptr ? dynamic_cast<Enemy::Builder*>(manager->GetBuilder(ENTITY_TYPE_ENEMY)) : nullptr;
    if (enemies != nullptr)
    {
        m_target = enemies->GetTargetEnemy(m_position, weapon.m_rangeMin, weapon.m_rangeMax, second);
    }
}

// Takes finished drones off the list and kills idle ones that are out of range, measured from the
// owner or, without one, from the gun. With no weapon the range is 0, so an idle drone away from
// home is killed.
void Gun::UpdateDrones(float)
{
    GunProperties* weapon = m_properties.Get();
    float const range = weapon != nullptr ? weapon->m_rangeMax : 0.0f;
    _Vector2<float> const home = m_owner != nullptr ? m_owner->GetPos() : m_position;
    for (auto drone = m_drones.begin(); drone != m_drones.end();)
    {
        DroneStatus const status = LinkCheck::IsSet(GunLocal::s_droneLink.m_status, "Gun::DroneLink.m_status")
                                       ? GunLocal::s_droneLink.m_status(*drone)
                                       : DRONE_IDLE;
        // A finished drone is only forgotten, not killed. Without the status link a drone counts
        // as idle and falls under the range rule.
        if ((*drone)->IsSetToDestroy() || status == DRONE_FINISHED)
        {
            // erase returns the next entry, so the loop must not step on as well.
            drone = m_drones.erase(drone);
            continue;
        }
        if (status == DRONE_IDLE && GunLocal::DistanceSquared((*drone)->GetPos(), home) > range * range)
        {
            (*drone)->Kill();
            drone = m_drones.erase(drone);
            continue;
        }
        ++drone;
    }
}

// Lets go of beam, projectile and target once they are marked for destruction, so that the next
// Update does not use them. This comes before the early return because a gun without a turret
// sprite needs it too.
void Gun::PostUpdate(float)
{
    if (m_beam != nullptr && m_beam->IsSetToDestroy())
    {
        m_beam = nullptr;
    }
    if (m_lastProjectile != nullptr && m_lastProjectile->IsSetToDestroy())
    {
        m_lastProjectile = nullptr;
    }
    if (m_target != nullptr && (m_target->IsSetToDestroy() || !m_target->IsAttackable()))
    {
        m_target = nullptr;
    }
    if (m_turretSprite == nullptr || !m_properties)
    {
        return;
    }
    GunProperties const& weapon = *m_properties;
    // The part of the cooldown still to run; a cooldown time of 0 means no recoil rather than a
    // division by zero.
    float const remaining = weapon.m_cooldownTime > 0.0f ? std::max(m_cooldown / weapon.m_cooldownTime, 0.0f) : 0.0f;
    // Squared below, so the recoil drops quickly at first: halfway through the cooldown a kick
    // offset of 8 has shrunk to 2.
    float const kick = m_kick * remaining;
    m_turretSprite->SetScale(m_ownerScale * (m_effectScale + weapon.m_turretKickScale * kick * kick));
    _Vector2<float> const facing = AngleIndex::UnitVector(m_turretAngle);
    m_turretSprite->SetPos(GunLocal::Offset(m_position, facing, -weapon.m_turretKickOffset * kick * kick));
    // Takes off the art's own angle and brings the result back to at most 180: a turret at 280
    // gives 190, which becomes -170.
    float angle = m_turretAngle.Get() - GunLocal::kSpriteAngleOffset;
    if (angle > 180.0f)
    {
        angle -= 360.0f;
    }
    m_turretSprite->SetAngle(angle);
}

// Adds the owner's upgrade level to the name, so "fire" at level 2 becomes "fire2". If there is no
// such animation, the current one goes on. Without force an animation that is already playing is
// not restarted.
void Gun::SetTurretAnim(Vantle::AsciiString const& name, bool force)
{
    std::string animation = name._GetPtr();
    int const level = m_owner != nullptr ? m_owner->GetUpgradeLevel() : IEntity::kNoUpgradeLevel;
    if (level != IEntity::kNoUpgradeLevel)
    {
        animation += std::to_string(level);
    }
    if (m_turretSprite == nullptr)
    {
        return;
    }
    SpriteAnimationProperties* found = m_turretSprite->FindAnimation(Vantle::AsciiString(animation.c_str()));
    if (found == nullptr)
    {
        return;
    }
    if (!force && m_turretSprite->GetCurrentAnimation() == found && m_turretSprite->IsPlaying())
    {
        return;
    }
    m_turretSprite->PlayAnimation(found);
}

void Gun::SetTurretFlash(float value)
{
    if (m_turretSprite == nullptr)
    {
        return;
    }
    // The effect is switched off at value 0, except on the layer where InitTurret turned it on for
    // good.
    m_turretSprite->SetEffectActive(value > 0.0f || m_turretSprite->GetDrawLayer() == DRAWLAYER_WYRMCRUSHER_SEGMENTS);
    Vantle::EffectPropertyList* properties = m_turretSprite->GetCurrentEffect()->GetProperties();
    Vantle::EffectProperty* colour =
        properties != nullptr ? properties->GetProperty(GunLocal::kOverrideColourName) : nullptr;
    if (colour != nullptr)
    {
        colour->Value<float>() = value;
    }
}

void Gun::SetSpriteEffectsScale(float scale)
{
    for (auto& slot : m_muzzleEffects)
    {
        slot->SetScale(scale);
    }
}

// Steers a shot already in flight; one marked for destruction is left alone.
void Gun::SetTargetOnLastProjectile(_Vector2<float> const& point)
{
    if (m_lastProjectile != nullptr && !m_lastProjectile->IsSetToDestroy())
    {
        m_lastProjectile->SetTarget(point);
    }
}

void Gun::DroneReturn()
{
    // Not forced, so drones that return close together do not keep restarting the animation.
    SetTurretAnim(Vantle::AsciiString(kFireAnimation), false);
}

// Returns false when there is no turret sprite to draw.
bool Gun::DrawNow()
{
    if (m_turretSprite == nullptr)
    {
        return false;
    }
    m_turretSprite->DrawNow(0);
    return true;
}

// Marks the turret, drones and beam for destruction and drops the pointers. Giving up the weapon
// as well means that a later Update returns early and fires nothing.
void Gun::Destroy()
{
    if (m_turretSprite != nullptr)
    {
        m_turretSprite->SetToDestroy();
        m_turretSprite = nullptr;
    }
    for (auto& slot : m_muzzleEffects)
    {
        slot->ClearEffect();
    }
    m_muzzleEffects.clear();
    for (IEntity* drone : m_drones)
    {
        drone->SetToDestroy();
    }
    m_drones.clear();
    if (m_beam != nullptr)
    {
        m_beam->SetToDestroy();
        m_beam = nullptr;
    }
    m_lastProjectile = nullptr;
    m_properties = _GamePropertyPtr<GunProperties>();
}

// Collects the weapons with a start, loop or stop sound, so that the passes over all guns touch
// just these. With no gun templates the list stays empty.
void Gun::SetupGunsWithLoopingSounds()
{
    s_loopingSoundGuns.clear();
    GamePropertyContainer* guns = GunProperties::GetGuns();
    for (int index = 0; guns != nullptr && index < guns->GetSize(); ++index)
    {
        GameProperty* child = GameProperty::TryCastTo(guns->GetChild(index).Get(), &GunProperties::TypeInfo);
        auto* weapon = static_cast<GunProperties*>(child);
        if (weapon != nullptr &&
            (!weapon->m_soundLooping.IsEmpty() || !weapon->m_soundStart.IsEmpty() || !weapon->m_soundStop.IsEmpty()))
        {
            s_loopingSoundGuns.push_back(weapon);
        }
    }
}

// Must run before the guns update, or a weapon that has stopped would still look as if it were
// firing.
void Gun::AllGunsPreUpdate()
{
    for (GunProperties* weapon : s_loopingSoundGuns)
    {
        weapon->m_firedThisFrame = false;
    }
}

// Acts on changes only. For a weapon that fires in frames 1 to 3, the start and loop cues play in
// frame 1, and in frame 4 the stop cue plays and the loop ends.
void Gun::AllGunsPostUpdate()
{
    for (GunProperties* weapon : s_loopingSoundGuns)
    {
        if (weapon->m_firedThisFrame && !weapon->m_wasFiring)
        {
            EntityGameLinks::PlayCue(weapon->m_soundStart);
            EntityGameLinks::PlayCue(weapon->m_soundLooping);
        }
        else if (!weapon->m_firedThisFrame && weapon->m_wasFiring)
        {
            EntityGameLinks::PlayCue(weapon->m_soundStop);
            EntityGameLinks::StopCue(weapon->m_soundLooping);
        }
        weapon->m_wasFiring = weapon->m_firedThisFrame;
    }
}

// Leaves the firing flags alone, so a weapon that keeps firing gets its loop back only after it
// has paused and started again.
void Gun::ManuallyStopSoundLooping()
{
    for (GunProperties* weapon : s_loopingSoundGuns)
    {
        EntityGameLinks::StopCue(weapon->m_soundLooping);
    }
}
