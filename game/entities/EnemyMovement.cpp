// The enemy's movement behaviours: set-up after spawning, moving, idle decisions, melee, jumps
// and the group leader's choice of targets. Every per-frame factor of these rules is expressed
// per 1/60 s and applied by elapsed time, so the outcome does not depend on the frame rate.
#include "Enemy.h"

#include "game/base/LinkCheck.h"

#include "AngleIndex.h"
#include "AnimatedSprite.h"
#include "Booster.h"
#include "CombatLinks.h"
#include "EnemyGroup.h"
#include "EnemyProperties.h"
#include "EntityGameLinks.h"
#include "EntityManager.h"
#include "EntityTypes.h"
#include "Explosion.h"
#include "Gun.h"
#include "GunProperties.h"

#include "core/math/Random.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace EnemyMovementLocal
{
/// The frame rate the per-frame factors of the behaviours are given for.
const float kReferenceRate = 60.0f;
const float kPi = 3.14159265f;
/// Ground units line up at waypoints only once they are this old.
const float kQueueAge = 8.0f;
// The square of 16 units, compared with squared distances to save the root.
const float kArrivalDistanceSquared = 256.0f;
/// A ground unit drives straight once it faces its target within this many degrees.
const float kFacingTolerance = 2.0f;
// Peak sideways velocity change per reference frame; UpdateMovingHelicopter scales it by elapsed
// time.
const float kSwayStrength = 5.0f;
// Makes the positive half of the sway stronger, with peaks of 5.5 against 5, so a hovering
// helicopter gains a slow drift to one side.
const float kSwayBias = 1.1f;
// Together with the next two values this gives the share of the target's velocity added while
// hovering: (1 ± 0.5) * 0.8, between 0.4 and 1.2.
const float kFollowBase = 1.0f;
const float kFollowRange = 0.5f;
const float kFollowScale = 0.8f;
/// Target searches come at most this often.
const float kSearchInterval = 1.0f;
// In degrees per second of age, so one full weave takes 3 seconds.
const float kBombTruckWeaveRate = 120.0f;
const float kBombTruckWeaveAngle = 30.0f;
/// The share of the heading error a bomb truck closes per reference frame.
const float kBombTruckTurnShare = 0.2f;
const float kBombTruckThrust = 300.0f;
const float kBossEntranceTime = 10.0f;
const float kBossEntranceLead = 450.0f;
const float kCrawlerWeave = 30.0f;
// In squared units, because it is compared with a difference of squared distances.
const float kCrawlerWeaveFade = 10000.0f;
// Opening needs 10 % more distance than hiding, which stops a turret from flickering between the
// two at the edge. With a minimum range of 100 it hides below 100 and opens beyond 110.
const float kTurretOpenMargin = 1.1f;
// The square of 200 units.
const float kDropshipThreatSquared = 40000.0f;
const int kDropshipCrowd = 12;
const float kDashNudgeTime = 0.6f;
const float kDashNudgeAmplitude = 25.0f;
const float kDashNudgeFrequency = 3.0f;
const float kHitNudgeTime = 0.3f;
const float kHitNudgeAmplitude = 12.0f;
const float kHitNudgeFrequency = 2.0f;
const float kGripFireDelay = 0.2f;
/// A grinding melee throws sparks on half the reference frames.
const float kGrindShare = 0.5f;
const float kJumpLiftShare = 0.4f;
// The share of the jump time spent rising, and again coming down; the part between is the cruise.
const float kTakeOffShare = 0.2f;
const float kJumpScaleRise = 0.3f;
const float kSafetyTurn = 90.0f;
const float kSafetySpread = 60.0f;
const float kStandOffShare = 0.6f;

_Vector2<float> Scaled(_Vector2<float> const& v, float k)
{
    return _Vector2<float>(v.x * k, v.y * k);
}

float DistanceSquared(_Vector2<float> const& a, _Vector2<float> const& b)
{
    return (a - b).LengthSquared();
}

/// The shortest signed turn from `from` to `to`, in (−180, 180].
float Turn(float to, float from)
{
    // Wrapping first lets a turn cross zero the short way: to 10 from 350 is -340, which wraps to
    // 20, and to 350 from 10 is 340, which becomes -20.
    float d = Entity::WrapAngle(to - Entity::WrapAngle(from));
    if (d > 180.0f)
    {
        d -= 360.0f;
    }
    return d;
}

/// A per-reference-frame factor applied over dt seconds.
float Decay(float perFrame, float dt)
{
    // A power composes over time where a plain product with dt would not: 0.9 over 1/30 s gives
    // 0.81, the same as two steps of 1/60 s.
    return std::pow(perFrame, dt * kReferenceRate);
}

/// The table sine of an angle in degrees.
float TableSin(float degrees)
{
    return AngleIndex::UnitVector(degrees).y;
}

_Vector2<float> Unit(_Vector2<float> const& v)
{
    float const length = v.Length();
    // A zero vector stays zero instead of being divided by its length, so a unit exactly on its
    // target gets no velocity.
    return length > 0.0f ? Scaled(v, 1.0f / length) : _Vector2<float>();
}
} // namespace EnemyMovementLocal
} // namespace


void Enemy::TurnTowards(float heading, float rate, float dt)
{
    using namespace EnemyMovementLocal;
    m_angle = WrapAngle(m_angle);
    float const d = Turn(heading, m_angle);
    float const step = rate * dt;
    // Takes the heading itself once the error fits into one step, which prevents swinging about
    // it. From 350 to 10 at 90 degrees per second and 0.1 s, the error is 20 and the step 9,
    // giving 359.
    m_angle = std::fabs(d) > step ? WrapAngle(m_angle + (d > 0.0f ? step : -step)) : heading;
}

void Enemy::InitBehaviour()
{
    using namespace EnemyMovementLocal;
    if (m_properties == nullptr)
    {
        return;
    }
    // Both are reset first because only some cases below fill them: the boss mech sets both, the
    // crawler only the weapon.
    m_meleeWeapon = _GamePropertyPtr<GunProperties>();
    m_jumpStandOff = 0.0f;
    switch (m_properties->m_behaviour)
    {
    case EnemyBehaviour::ENEMYBEHAVIOUR_GROUND:
    case EnemyBehaviour::ENEMYBEHAVIOUR_HELICOPTER:
    {
        // The search has to come before the aiming, since it fills the group's attack or approach
        // target. If both stay null, the weapons angle keeps its value and the body takes that.
        LeaderUpdateAttackTarget();
        Entity* target = m_group != nullptr ? (m_group->m_attackTarget != nullptr ? m_group->m_attackTarget
                                                                                   : m_group->m_approachTarget)
                                            : nullptr;
        if (target != nullptr)
        {
            m_weaponsAngle = AngleIndex::Heading(target->GetPos() - m_position);
        }
        m_angle = m_weaponsAngle;
        break;
    }
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOMBER:
    {
        // Starts as the bomber's own position, so if no robot position is written, the difference
        // is zero and so is the velocity.
        _Vector2<float> robot = m_position;
        CombatLinks::RobotPosition(robot);
        m_moveTarget = robot;
        m_velocity = Scaled(Unit(robot - m_position), m_properties->m_speed);
        m_angle = AngleIndex::Heading(m_velocity);
        break;
    }
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOMB_TRUCK:
        LeaderUpdateAttackTarget();
        m_collisionTarget = Collision::CF_PLAYER | Collision::CF_BUILDING;
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH:
        // The automatic gun sets how far from its target the mech lands, and the other kind
        // becomes the melee weapon. Of several guns of one kind the last wins. An automatic range
        // of 300 gives a stand-off of 180.
        for (auto& gun : m_guns)
        {
            GunProperties* weapon = gun->GetProperties();
            if (gun->IsAutomatic())
            {
                m_jumpStandOff = weapon != nullptr ? weapon->m_rangeMax * kStandOffShare : 0.0f;
            }
            else
            {
                m_meleeWeapon = _GamePropertyPtr<GunProperties>(weapon);
            }
        }
        // The entrance runs UpdateJumping directly from UpdateMovingBossMech, without ToJump, so
        // the start of the flight has to be recorded here.
        m_startPoint = m_position;
        LeaderUpdateAttackTarget();
        m_booster = std::make_unique<Booster>();
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_TURRET:
        // UpdateMoving has no case for turrets, so one left in the moving state would do nothing.
        ToIdle();
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_MELEE_CRAWLER:
        LeaderUpdateAttackTarget();
        for (auto& gun : m_guns)
        {
            if (!gun->IsAutomatic())
            {
                m_meleeWeapon = _GamePropertyPtr<GunProperties>(gun->GetProperties());
            }
        }
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_DROPSHIP:
        DropShipJumpToNewLocation();
        break;
    default:
        break;
    }
    // Comes after the switch so that the boss wait replaces whatever state a case has chosen; a
    // turret keeps its idle state.
    if (m_properties->m_objective == EnemyObjective::ENEMYOBJECTIVE_DESTROY)
    {
        if (!IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_TURRET))
        {
            m_state = STATE_BOSS_WAIT;
        }
        m_stateTime = 0.0f;
        if (LinkCheck::IsSet(CombatLinks::Get().m_addHudTarget, "CombatLinks.m_addHudTarget"))
        {
            CombatLinks::Get().m_addHudTarget(this);
        }
    }
    // Has to come last, because the cases above choose the body angle that the turrets take over.
    for (auto& gun : m_guns)
    {
        gun->SetTurretAngle(Gun::Angle(m_angle));
    }
}

void Enemy::LeaderUpdateAttackTarget()
{
    using namespace EnemyMovementLocal;
    // The first gun's ranges and times stand for the whole group; without a gun, group or template
    // the targets stay as they are.
    if (m_guns.empty() || m_group == nullptr || m_guns.front()->GetProperties() == nullptr)
    {
        return;
    }
    GunProperties const& weapon = *m_guns.front()->GetProperties();
    float const range = weapon.m_rangeMax;
    float const now = GameTime();
    float const elapsed = now - m_group->m_lastTargetSearch;
    Entity* current = m_group->m_attackTarget;
    // The present target is kept without a search while it is attackable, within full range and
    // the last search is recent enough. The time counts from that search, not from the last call.
    if (current != nullptr && current->IsAttackable() && elapsed < weapon.m_turrentMinEnemyTrackTime &&
        DistanceSquared(current->GetPos(), m_position) < range * range)
    {
        return;
    }
    // Too early for another search: the attack target is dropped, but the approach target stays,
    // so the group still has something to head for.
    if (elapsed <= kSearchInterval)
    {
        m_group->m_attackTarget = nullptr;
        return;
    }
    m_group->m_lastTargetSearch = now;
    Entity* segment = CombatLinks::ClosestAttackable(m_position);
    if (segment == nullptr)
    {
        m_group->m_attackTarget = nullptr;
        return;
    }
    // A new target must lie inside this smaller radius, while an existing one is kept out to full
    // range. With a range of 200 and a proportion of 0.8, a target is taken within 160 and held up
    // to 200, which avoids constant switching near the edge.
    float const firing = range * weapon.m_rangeFiringProportion;
    if (DistanceSquared(segment->GetPos(), m_position) < firing * firing)
    {
        m_group->m_attackTarget = segment;
        return;
    }
    // Out of firing distance the segment is only approached; movement code reads this pointer when
    // there is no attack target.
    m_group->m_approachTarget = segment;
    m_group->m_attackTarget = nullptr;
}

void Enemy::LeaderUpdateMoveTargetGround()
{
    using namespace EnemyMovementLocal;
    Entity* segment = CombatLinks::ClosestAttackable(m_position);
    if (segment == nullptr || m_group == nullptr)
    {
        // With nothing to hunt the leader's target is its own position, and its state does not
        // change.
        m_moveTarget = m_position;
        return;
    }
    CombatLinks const& links = CombatLinks::Get();
    // Copies the current waypoint to the reached one, so the search below starts from where the
    // group was last sent.
    m_group->ReachedWaypoint();
    WayPointInstance* reached = m_group->GetReachedWaypoint();
    if (reached == nullptr ||
        !LinkCheck::IsSet(links.m_waypointNeighbourCount, "CombatLinks.m_waypointNeighbourCount") ||
        !LinkCheck::IsSet(links.m_waypointNeighbour, "CombatLinks.m_waypointNeighbour"))
    {
        return;
    }
    _Vector2<float> const goal = segment->GetPos();
    // Starting with the reached waypoint's own distance means that only a neighbour strictly
    // closer to the goal is chosen. From 300 away, neighbours at 320 and 250 give the second; 320
    // and 310 give none, and the group stays, so it cannot wander back and forth between
    // waypoints.
    float best = DistanceSquared(EnemyGroup::WaypointPosition(reached), goal);
    WayPointInstance* next = nullptr;
    int const count = links.m_waypointNeighbourCount(reached);
    for (int index = 0; index < count; ++index)
    {
        WayPointInstance* neighbour = links.m_waypointNeighbour(reached, index);
        if (neighbour == nullptr)
        {
            continue;
        }
        float const distance = DistanceSquared(EnemyGroup::WaypointPosition(neighbour), goal);
        if (distance < best)
        {
            best = distance;
            next = neighbour;
        }
    }
    if (next == nullptr)
    {
        return;
    }
    // The waypoint must be set before moving starts, because UpdateMovingGround takes its target
    // from the group's current waypoint in each frame.
    m_group->SetNextWaypoint(next);
    m_moveTarget = EnemyGroup::WaypointPosition(next) + m_formationOffset;
    ToMoving();
}

void Enemy::LeaderUpdateMoveTargetAir()
{
    using namespace EnemyMovementLocal;
    Entity* segment = CombatLinks::ClosestAttackable(m_position);
    if (segment == nullptr)
    {
        m_moveTarget = m_position;
        if (m_group != nullptr)
        {
            m_group->m_moveTarget = m_position;
        }
        return;
    }
    m_moveTarget = segment->GetPos();
    if (m_group != nullptr)
    {
        // Stored without the leader's formation offset, since each follower adds its own to it in
        // UpdateIdle. Storing the shifted point would move the whole formation by the leader's
        // offset.
        m_group->m_moveTarget = m_moveTarget;
    }
    m_moveTarget += m_formationOffset;
    ToMoving();
}

// Nukes, bomb trucks and crawlers get no weapon update while moving; the crawler's melee gun is
// driven by UpdateMeleeing instead.
void Enemy::UpdateMoving(float dt)
{
    using namespace EnemyMovementLocal;
    switch (m_properties->m_behaviour)
    {
    case EnemyBehaviour::ENEMYBEHAVIOUR_GROUND:
        UpdateMovingGround(dt);
        UpdateWeapons(dt);
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_DEMO:
        UpdateMovingGround(dt);
        // Weapons are updated with no elapsed time, so nothing that depends on dt advances for
        // them.
        UpdateWeapons(0.0f);
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_HELICOPTER:
        UpdateMovingHelicopter(dt);
        UpdateWeapons(dt);
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_NUKE:
        UpdateMovingNuke(dt);
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOMBER:
        UpdateMovingBomber(dt);
        UpdateWeapons(dt);
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOMB_TRUCK:
        UpdateMovingBombTruck(dt);
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH:
        UpdateMovingBossMech(dt);
        UpdateWeapons(dt);
        break;
    case EnemyBehaviour::ENEMYBEHAVIOUR_MELEE_CRAWLER:
        UpdateMovingCrawler(dt);
        break;
    default:
        break;
    }
}

void Enemy::UpdateMovingGround(float dt)
{
    using namespace EnemyMovementLocal;
    _Vector2<float> target;
    // A follower loses its target when the leader stops, and idles with it. UpdateIdle sends it
    // off again as soon as GetMoveTarget succeeds.
    if (m_group == nullptr || !m_group->GetMoveTarget(target))
    {
        ToIdle();
        return;
    }
    m_moveTarget = target + m_formationOffset;
    CombatLinks const& links = CombatLinks::Get();
    WayPointInstance* waypoint = m_group->GetCurrentWaypoint();
    // Only the leader checks for a queue at the waypoint; its followers stop through GetMoveTarget
    // when it goes idle.
    if (m_group->IsLeader(this) && waypoint != nullptr &&
        LinkCheck::IsSet(links.m_linkedGroupCount, "CombatLinks.m_linkedGroupCount") &&
        LinkCheck::IsSet(links.m_linkedGroup, "CombatLinks.m_linkedGroup"))
    {
        int const count = links.m_linkedGroupCount(waypoint);
        for (int index = 0; index < count; ++index)
        {
            EnemyGroup* ahead = links.m_linkedGroup(waypoint, index);
            // Only groups listed before this one can hold it up. Without the break, two leaders
            // touching at the same waypoint would each wait for the other.
            if (ahead == m_group)
            {
                break;
            }
            Enemy* other = ahead != nullptr ? ahead->GetLeader() : nullptr;
            if (other == nullptr || other->GetEnemyProperties() == nullptr)
            {
                continue;
            }
            float const r = m_properties->m_collisionRadius + other->GetEnemyProperties()->m_collisionRadius;
            // Two units touch when their centres are closer than both radii together: radii of 20
            // and 30 give 50. Younger units pass, so they are not halted by a queue right after
            // spawning.
            if (m_age > kQueueAge && DistanceSquared(other->GetPos(), m_position) < r * r)
            {
                ToIdle();
                return;
            }
        }
    }
    m_weaponsAngle = AngleIndex::Heading(m_moveTarget - m_position);
    float const d = Turn(m_weaponsAngle, m_angle);
    if (std::fabs(d) < kFacingTolerance)
    {
        m_angle = m_weaponsAngle;
        // The velocity is set only once the body faces the target; while it turns, this method
        // leaves the velocity as it was.
        m_velocity = Scaled(AngleIndex::UnitVector(m_angle), m_properties->m_speed);
    }
    else
    {
        // The step is not clamped to the remaining error, so turn speed times dt should stay below
        // the 4-degree width of the facing window. At 120 degrees per second and 1/60 s it is 2
        // degrees.
        m_angle = WrapAngle(m_angle + (d > 0.0f ? 1.0f : -1.0f) * m_properties->m_turnSpeed * dt);
    }
    if (DistanceSquared(m_position, m_moveTarget) < kArrivalDistanceSquared)
    {
        ToIdle();
    }
    else if (m_group->m_attackTarget != nullptr && m_age > kQueueAge)
    {
        ToIdle();
    }
}

void Enemy::GetMoveToForce(_Vector2<float>& out, Entity* target) const
{
    using namespace EnemyMovementLocal;
    if (target == nullptr)
    {
        // The result is left untouched without a target, so the caller has to initialise it.
        return;
    }
    // Its length is the template's speed whatever the distance; the caller multiplies it by dt and
    // so uses it as an acceleration.
    out = Scaled(AngleIndex::UnitVector(AngleIndex::Heading(target->GetPos() - m_position)), m_properties->m_speed);
}

void Enemy::GetTargetHoverAccel(_Vector2<float>& inOut, Entity* target) const
{
    using namespace EnemyMovementLocal;
    // The phase shifts the sway, so units with different phases do not swing in step.
    float const t = m_stateTime + m_phase;
    // The field multiplies seconds and so acts as a rate in degrees per second: 90 gives a cycle
    // of 4 seconds.
    float w = TableSin(t * m_properties->m_gyrationPeriod) * kSwayStrength;
    if (w > 0.0f)
    {
        w *= kSwayBias;
    }
    inOut += Scaled(AngleIndex::UnitVector(m_angle + 90.0f), w);
    if (target != nullptr)
    {
        // Swings at half the rate of the sway, so the unit alternately lags behind the target's
        // motion and runs ahead of it.
        float const k =
            (TableSin(t * m_properties->m_gyrationPeriod * 0.5f) * kFollowRange + kFollowBase) * kFollowScale;
        inOut += Scaled(target->GetVelocity(), k);
    }
}

void Enemy::UpdateMovingHelicopter(float dt)
{
    using namespace EnemyMovementLocal;
    Entity* target = m_group != nullptr ? (m_group->m_attackTarget != nullptr ? m_group->m_attackTarget
                                                                               : m_group->m_approachTarget)
                                        : nullptr;
    if (target == nullptr)
    {
        return;
    }
    _Vector2<float> const delta = target->GetPos() - m_position;
    GunProperties const* weapon = m_guns.empty() ? nullptr : m_guns.front()->GetProperties();
    float const m = weapon != nullptr ? weapon->m_rangeMin : 0.0f;
    float const big = weapon != nullptr ? weapon->m_rangeMax : 0.0f;
    // Places the squared distance between minimum and maximum range on a scale from 0 to 1. With
    // ranges of 100 and 300 and a distance of 200 this is (40000 - 10000) / 80000 = 0.375.
    float const band = big * big - m * m;
    // A degenerate band (no weapon, or equal ranges) counts as beyond it.
    float const t = band > 0.0f ? (delta.LengthSquared() - m * m) / band : 1.0f;
    float const h = t <= 0.0f ? 0.0f : std::min(t, 1.0f);
    // The old velocity is damped before the new forces are added; damping afterwards would weaken
    // this frame's push as well.
    m_velocity = Scaled(m_velocity, Decay(m_properties->m_stopFactor, dt));
    _Vector2<float> force;
    GetMoveToForce(force, target);
    // The factor runs from -1 at minimum range to 1 at maximum, so the unit backs away when close
    // and closes in when far. For h = 0.375 it is -0.25, a gentle retreat; at h = 0.5 the force
    // vanishes.
    m_velocity += Scaled(force, dt * (h - 0.5f) * 2.0f);
    _Vector2<float> sway;
    GetTargetHoverAccel(sway, target);
    // Sway is full at minimum range and gone at maximum, so a distant helicopter flies straight
    // in. The reference rate turns the per-frame sway into one per second.
    m_velocity += Scaled(sway, (1.0f - h) * dt * kReferenceRate);
    m_weaponsAngle = AngleIndex::Heading(delta);
}

void Enemy::UpdateMovingNuke(float)
{
    using namespace EnemyMovementLocal;
    _Vector2<float> robot = m_position;
    CombatLinks::RobotPosition(robot);
    m_moveTarget = robot;
    m_velocity = Scaled(Unit(robot - m_position), m_properties->m_speed);
    // The body keeps a fixed angle, whatever its course.
    m_angle = 0.0f;
    // A lifetime of zero or less means no time limit.
    if (m_properties->m_lifeTime > 0.0f && m_age > m_properties->m_lifeTime)
    {
        MakeExplosion(Vantle::AsciiString("wyrmcrusherDeathShockwave"), m_position,
                      &EnemyProperties::EXPLOSION_TAG_NUKE);
        SetToDestroy();
        if (LinkCheck::IsSet(CombatLinks::Get().m_nukeDetonated, "CombatLinks.m_nukeDetonated"))
        {
            CombatLinks::Get().m_nukeDetonated();
        }
    }
}

void Enemy::UpdateMovingBomber(float dt)
{
    using namespace EnemyMovementLocal;
    if (m_group == nullptr || m_group->IsLeader(this))
    {
        Entity* target = m_group != nullptr ? m_group->m_attackTarget : nullptr;
        if (target != nullptr)
        {
            float const heading = AngleIndex::Heading(target->GetPos() - m_position);
            // Errors smaller than one step are left alone, so the bomber may fly slightly off the
            // exact heading but does not jitter about it.
            if (std::fabs(Turn(heading, m_angle)) > m_properties->m_turnSpeed * dt)
            {
                TurnTowards(heading, m_properties->m_turnSpeed, dt);
            }
        }
        else if (m_group != nullptr)
        {
            // The target found here is steered at from the next frame on; until then the bomber
            // flies straight ahead.
            m_group->m_attackTarget = CombatLinks::ClosestAttackable(m_position);
        }
        m_velocity = Scaled(AngleIndex::UnitVector(m_angle), m_properties->m_speed);
        return;
    }
    // Followers copy the leader's motion instead of steering themselves, which keeps the formation
    // rigid. This relies on the group having a leader; UnlinkEnemy passes the role on while
    // members remain.
    Enemy* leader = m_group->GetLeader();
    m_velocity = leader->GetVelocity();
    m_angle = WrapAngle(leader->GetAngle());
}

void Enemy::UpdateMovingBombTruck(float dt)
{
    using namespace EnemyMovementLocal;
    // With the robot dead the truck stops steering and its velocity is left as it is.
    if (LinkCheck::IsSet(CombatLinks::Get().m_robotDead, "CombatLinks.m_robotDead") && CombatLinks::Get().m_robotDead())
    {
        return;
    }
    if (m_group != nullptr && m_group->m_approachTarget != nullptr)
    {
        m_weaponsAngle = AngleIndex::Heading(m_group->m_approachTarget->GetPos() - m_position);
    }
    else if (m_group != nullptr)
    {
        m_group->m_approachTarget = CombatLinks::ClosestAttackable(m_position);
    }
    float c = m_weaponsAngle + TableSin(m_age * kBombTruckWeaveRate) * kBombTruckWeaveAngle - m_angle;
    // One correction is enough: wrapped angles differ by less than 360 and the weave adds at most
    // 30. A target angle of 350 against a body angle of 10 gives 340, which becomes -20.
    if (c > 180.0f)
    {
        c -= 360.0f;
    }
    else if (c < -180.0f)
    {
        c += 360.0f;
    }
    // Closes 0.2 of the error in 1/60 s and 1 - 0.8 * 0.8 = 0.36 in 1/30 s, so the turn takes the
    // same time at either frame rate.
    float const share = 1.0f - Decay(1.0f - kBombTruckTurnShare, dt);
    m_angle = WrapAngle(m_angle + share * c);
    m_velocity += Scaled(AngleIndex::UnitVector(m_angle), kBombTruckThrust * dt);
    float const speed = m_velocity.Length();
    // Only the length is cut, not the direction. Because thrust is added to the old velocity, the
    // truck slides through its turns.
    if (speed > m_properties->m_speed && speed > 0.0f)
    {
        m_velocity = Scaled(m_velocity, m_properties->m_speed / speed);
    }
}

void Enemy::UpdateMovingBossMech(float dt)
{
    using namespace EnemyMovementLocal;
    Entity* head = CombatLinks::Head();
    if (m_group != nullptr)
    {
        m_group->m_approachTarget = head;
    }
    if (head != nullptr)
    {
        // Worked out anew each frame, so the landing point stays ahead of the head while the robot
        // moves.
        m_moveTarget = head->GetPos() + Scaled(AngleIndex::UnitVector(head->GetAngle()), kBossEntranceLead);
    }
    // Stretches the jump over the entrance: with a jump time of 2, an age of 5 gives 1, the middle
    // of the flight. Being derived from age, it also overrides the reset that UpdateJumping makes
    // during the wind-up animation.
    m_stateTime = m_age / kBossEntranceTime * m_properties->m_jumpTime;
    UpdateJumping(dt);
    // By now the state time exceeds the jump time, so the call above has already gone to its
    // landing part.
    if (m_age > kBossEntranceTime)
    {
        ToIdle();
    }
}

void Enemy::UpdateMovingCrawler(float)
{
    using namespace EnemyMovementLocal;
    Entity* target = m_group != nullptr ? m_group->m_approachTarget : nullptr;
    if (target != nullptr)
    {
        m_weaponsAngle = AngleIndex::Heading(target->GetPos() - m_position);
        float const d2 = DistanceSquared(target->GetPos(), m_position);
        float const r = m_meleeWeapon ? m_meleeWeapon->m_rangeMax : 0.0f;
        if (m_meleeWeapon && d2 < r * r)
        {
            ToMeleeing(target);
            return;
        }
        float w = TableSin(m_age * m_properties->m_gyrationPeriod) * kCrawlerWeave;
        // The weave fades to zero as the crawler nears melee range, so it goes in straight. With a
        // reach of 50 and a squared distance of 7500, 5000 remain of 10000 and the weave is
        // halved.
        if (d2 - r * r < kCrawlerWeaveFade)
        {
            w *= (d2 - r * r) / kCrawlerWeaveFade;
        }
        m_angle = WrapAngle(m_weaponsAngle + w);
    }
    else
    {
        // The search may set the approach target for the next frame; meanwhile the crawler keeps
        // its angle and speed.
        LeaderUpdateAttackTarget();
    }
    m_velocity = Scaled(AngleIndex::UnitVector(m_angle), m_properties->m_speed);
}

void Enemy::UpdateIdle(float dt)
{
    using namespace EnemyMovementLocal;
    m_velocity = Scaled(m_velocity, Decay(m_properties->m_stopFactor, dt));
    // Waits for the running animation to end, so one started by an earlier state is not cut off.
    if (m_bodySprite != nullptr && !m_bodySprite->IsPlaying())
    {
        PlayBoth("idle");
    }
    switch (m_properties->m_behaviour)
    {
    case EnemyBehaviour::ENEMYBEHAVIOUR_TURRET:
    {
        Entity* head = CombatLinks::Head();
        GunProperties const* weapon = m_guns.empty() ? nullptr : m_guns.front()->GetProperties();
        // Only the head drives a turret into hiding, whereas UpdateHidden wants all segments away
        // before it opens again.
        if (head != nullptr && weapon != nullptr &&
            DistanceSquared(head->GetPos(), m_position) < weapon->m_rangeMin * weapon->m_rangeMin)
        {
            ToHidden();
        }
        return;
    }
    case EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH:
    {
        Entity* attack = m_group != nullptr ? m_group->m_attackTarget : nullptr;
        if (attack != nullptr)
        {
            // Melee refreshes the time stamp every frame, so with an attack target the mech pauses
            // this long after a melee before it acts. Without an attack target it does not wait.
            if (GameTime() - m_timeStamp <= m_properties->m_relocateWaitTime)
            {
                return;
            }
            float const reach = m_meleeWeapon ? m_meleeWeapon->m_rangeMax : 0.0f;
            // An attack target out of reach is not the end: control falls through to the jump
            // towards the approach target.
            if (DistanceSquared(attack->GetPos(), m_position) < reach * reach)
            {
                ToMeleeing(attack);
                return;
            }
        }
        Entity* approach = m_group != nullptr ? m_group->m_approachTarget : nullptr;
        if (approach != nullptr)
        {
            // The jump ends at the stand-off distance from the target. From 500 away with a
            // stand-off of 180 the mech covers 320; from 100 away the factor is negative and it
            // jumps back by 80.
            _Vector2<float> const v = approach->GetPos() - m_position;
            float const length = v.Length();
            // Already on the target: the jump lands where the mech stands.
            _Vector2<float> const landing =
                length > 0.0f ? m_position + Scaled(v, (length - m_jumpStandOff) / length) : m_position;
            ToJump(landing);
        }
        return;
    }
    case EnemyBehaviour::ENEMYBEHAVIOUR_DROPSHIP:
    {
        WayPointInstance* waypoint = GetWaypoint();
        if (waypoint == nullptr)
        {
            return;
        }
        Entity* head = CombatLinks::Head();
        CombatLinks const& links = CombatLinks::Get();
        bool const threatened = head != nullptr && DistanceSquared(head->GetPos(), m_position) < kDropshipThreatSquared;
        bool const crowded =
            LinkCheck::IsSet(links.m_linkedGroupsNeighbouring, "CombatLinks.m_linkedGroupsNeighbouring") &&
            links.m_linkedGroupsNeighbouring(waypoint) > kDropshipCrowd;
        // The dropship moves on when the head comes within 200 units, when more than 12 linked
        // groups are counted around its waypoint, or when it is on no collision list.
        if (threatened || crowded || !m_inCollisionList)
        {
            DropShipJumpToNewLocation();
        }
        return;
    }
    default:
        break;
    }
    // An idle bomber only has to outlast its push before it flies again.
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOMBER) && m_pushTime <= 0.0f)
    {
        ToMoving();
    }
    if (m_group == nullptr)
    {
        return;
    }
    if (m_group->IsLeader(this))
    {
        // The leader stays while it has something to attack, and otherwise lets the relocation
        // wait pass before it picks a new destination.
        if (m_group->m_attackTarget != nullptr || m_stateTime <= m_properties->m_relocateWaitTime)
        {
            return;
        }
        if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_GROUND))
        {
            LeaderUpdateMoveTargetGround();
        }
        else if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_DEMO))
        {
            ToMoving();
        }
        else
        {
            LeaderUpdateMoveTargetAir();
        }
        return;
    }
    _Vector2<float> target;
    // Followers do not wait for a timer: they set off as soon as the leader's state makes the
    // target available.
    if (m_group->GetMoveTarget(target))
    {
        m_moveTarget = target + m_formationOffset;
        ToMoving();
    }
}

void Enemy::UpdateHidden(float)
{
    using namespace EnemyMovementLocal;
    Vantle::AsciiString const open("open");
    // Once opening has begun it runs to its end without another look at the distance, and only
    // then does the turret become idle.
    if (m_bodySprite != nullptr && m_bodySprite->GetCurrentAnimation() != nullptr &&
        m_bodySprite->GetCurrentAnimation() == m_bodySprite->FindAnimation(open))
    {
        if (!m_bodySprite->IsPlaying())
        {
            ToIdle();
        }
        return;
    }
    GunProperties const* weapon = m_guns.empty() ? nullptr : m_guns.front()->GetProperties();
    float const r = (weapon != nullptr ? weapon->m_rangeMin : 0.0f) * kTurretOpenMargin;
    EntityManager* manager = EntityManager::GetInstance();
    if (manager != nullptr)
    {
        for (IEntity* segment = manager->GetFirst(ENTITY_TYPE_SEGMENT); segment != nullptr;
             segment = segment->GetNext())
        {
            // A single segment within the widened range keeps the turret shut.
            if (DistanceSquared(segment->GetPos(), m_position) < r * r)
            {
                return;
            }
        }
    }
    PlayBoth("open");
    IsOnScreenCue(Vantle::AsciiString("turretOpen"));
    for (auto& gun : m_guns)
    {
        if (gun->GetTurretSprite() != nullptr)
        {
            gun->GetTurretSprite()->PlayAnimation(open);
        }
    }
}

void Enemy::ToMeleeing(Entity* target)
{
    using namespace EnemyMovementLocal;
    m_stateTime = 0.0f;
    m_state = STATE_MELEEING;
    // The attack target is shared, so only the leader may replace it. UpdateMeleeing reads it back
    // from the group, which means that a follower goes for the group's target and not for the
    // argument.
    if (m_group != nullptr && m_group->IsLeader(this))
    {
        m_group->m_attackTarget = target;
    }
    if (m_properties->m_meleeChargeTime > 0.0f)
    {
        PlayBoth("dash");
    }
    IsOnScreenCue(m_properties->m_soundMeleeDash);
    // The charge is interpolated from this fixed point, so it must be recorded before the unit
    // moves.
    m_startPoint = m_position;
    m_timeStamp = GameTime();
}

void Enemy::UpdateMeleeing(float dt)
{
    using namespace EnemyMovementLocal;
    EnemyProperties const& props = *m_properties;
    CombatLinks const& links = CombatLinks::Get();
    float const charge = props.m_meleeChargeTime;
    m_timeStamp = GameTime();
    Entity* target = m_group != nullptr ? m_group->m_attackTarget : nullptr;
    if (target == nullptr)
    {
        ToIdle();
        return;
    }
    m_angle = AngleIndex::Heading(target->GetPos() - m_position);
    float const targetAngle = target->GetAngle();
    // The two grip points lie on either side of the target, at right angles to its facing. The
    // nearer one is chosen each frame, so they follow a target that moves and turns.
    _Vector2<float> const p1 = target->GetPos() + Scaled(AngleIndex::UnitVector(targetAngle + 90.0f), props.m_meleeOffset);
    _Vector2<float> const p2 = target->GetPos() + Scaled(AngleIndex::UnitVector(targetAngle - 90.0f), props.m_meleeOffset);
    bool const second = DistanceSquared(p1, m_position) > DistanceSquared(p2, m_position);
    _Vector2<float> const grip = second ? p2 : p1;
    float const side = second ? targetAngle - 90.0f : targetAngle + 90.0f;
    if (m_stateTime < charge)
    {
        // Squaring makes the dash start slowly: half the time covers a quarter of the way. As the
        // end point is the current grip, the unit arrives on it even if the target has moved. A
        // charge time of zero skips this branch and with it the division.
        float const u = m_stateTime / charge;
        SetPos(m_startPoint + Scaled(grip - m_startPoint, u * u));
        if (m_booster)
        {
            m_booster->SetBurnTime(Booster::kBurnTime);
        }
        return;
    }
    // A melee time of zero means no limit. Otherwise the grip ends one charge time early: with 5
    // and 1 the mech leaves at 4 seconds, counted from the start of the dash.
    if (props.m_meleeTime != 0.0f && m_stateTime > props.m_meleeTime - charge)
    {
        JumpToSafety();
        return;
    }
    bool const boss = IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH);
    // True only in the first frame after the charge, so the nudge, sound and animation come once
    // per attack.
    if (m_previousStateTime < charge)
    {
        if (boss && LinkCheck::IsSet(links.m_cameraNudge, "CombatLinks.m_cameraNudge"))
        {
            links.m_cameraNudge(AngleIndex::UnitVector(side), kDashNudgeTime, kDashNudgeAmplitude, kDashNudgeFrequency);
        }
        IsOnScreenCue(props.m_soundMeleeAttach);
        PlayBoth("melee");
    }
    SetPos(grip);
    // The side angle points from the target to the grip, so the opposite direction faces the
    // target.
    m_angle = WrapAngle(side + 180.0f);
    if (!CombatLinks::EnemyWeaponsDisabled())
    {
        for (auto& gun : m_guns)
        {
            // Automatic guns take no part in the melee.
            if (gun->IsAutomatic())
            {
                continue;
            }
            // Has to be saved before the next line overwrites the target.
            gun->SetPreviousTarget(gun->GetTarget());
            gun->SetTarget(target);
            if (gun->Update(dt, m_position, Gun::Angle(m_angle), Gun::Angle(m_angle), nullptr, true))
            {
                PlayBoth("melee");
                if (boss && LinkCheck::IsSet(links.m_cameraNudge, "CombatLinks.m_cameraNudge"))
                {
                    links.m_cameraNudge(AngleIndex::UnitVector(m_angle), kHitNudgeTime, kHitNudgeAmplitude,
                                        kHitNudgeFrequency);
                }
            }
        }
    }
    if (LinkCheck::IsSet(links.m_addDrag, "CombatLinks.m_addDrag"))
    {
        links.m_addDrag(props.m_meleeSlowdown * dt);
    }
    if (LinkCheck::IsSet(links.m_setFireDelay, "CombatLinks.m_setFireDelay"))
    {
        // Set again in every frame of the grip, so it only has to bridge the gap to the next one.
        links.m_setFireDelay(target, kGripFireDelay);
    }
    if (!props.m_meleeGrindExplosion.IsEmpty() &&
        Math::g_random.NextUnit() < 1.0f - Decay(1.0f - kGrindShare, dt))
    {
        MakeExplosion(props.m_meleeGrindExplosion, m_position, &m_property->GetID(), _Vector2<float>(1.0f, 1.0f),
                      m_angle);
    }
    bool const lost = target->IsSetToDestroy() || (LinkCheck::IsSet(links.m_segmentLost, "CombatLinks.m_segmentLost") &&
                                                   links.m_segmentLost(target));
    if (!lost)
    {
        return;
    }
    if (boss)
    {
        // The group cannot be null here, because the target was read from it. Clearing the target
        // keeps the mech from going back to a lost segment; other units die with their grip.
        m_group->m_attackTarget = nullptr;
        JumpToSafety();
        return;
    }
    Kill();
}

void Enemy::ToJump(_Vector2<float> const& point)
{
    using namespace EnemyMovementLocal;
    m_state = STATE_JUMPING;
    m_stateTime = 0.0f;
    // UpdateJumping interpolates between this point and the target, so both are fixed before the
    // flight begins.
    m_startPoint = m_position;
    m_moveTarget = point;
    m_weaponsAngle = AngleIndex::Heading(point - m_position);
    IsOnScreenCue(m_properties->m_soundJump);
    // Refreshes the approach target, which the unit turns to face in the air.
    LeaderUpdateAttackTarget();
    PlayBoth("jump");
}

void Enemy::UpdateJumping(float dt)
{
    using namespace EnemyMovementLocal;
    EnemyProperties const& props = *m_properties;
    float const jumpTime = props.m_jumpTime;
    float const height = props.m_jumpHeight;
    _Vector2<float> const shadowDirection = GetShadowDirection();
    // Displaces the body in flight by 0.4 of the height along the shadow direction: 40 units for a
    // height of 100.
    _Vector2<float> const lift = Scaled(shadowDirection, height * kJumpLiftShare);
    if (m_stateTime < jumpTime)
    {
        Vantle::AsciiString const jump("jump");
        if (m_bodySprite != nullptr && m_bodySprite->GetCurrentAnimation() != nullptr &&
            m_bodySprite->GetCurrentAnimation() == m_bodySprite->FindAnimation(jump))
        {
            if (m_bodySprite->IsPlaying())
            {
                // Holds the clock at zero while the wind-up animation plays; the flight proper
                // starts when it has ended.
                m_stateTime = 0.0f;
            }
            else
            {
                PlayBoth("flying");
            }
        }
        Entity* approach = m_group != nullptr ? m_group->m_approachTarget : nullptr;
        if (approach != nullptr)
        {
            m_angle = AngleIndex::Heading(approach->GetPos() - m_position);
        }
        float s = 0.0f;
        bool burn = false;
        if (props.m_jumpType == EnemyJumpPath::JUMP_ARC)
        {
            float const u = jumpTime > 0.0f ? m_stateTime / jumpTime : 1.0f;
            // Rises from 0 to 1 at half time and falls back; on this path it affects only the
            // distance of the shadow.
            s = std::sin(u * kPi);
            SetPos(m_startPoint + Scaled(m_moveTarget - m_startPoint + lift, u));
            burn = true;
        }
        else
        {
            // With a jump time of 2 seconds the rise ends at 0.4 and the descent starts at 1.6.
            float const a = kTakeOffShare * jumpTime;
            float const b = (1.0f - kTakeOffShare) * jumpTime;
            if (m_stateTime < a)
            {
                // A quarter of a sine wave from 0 to 1: the rise is fast at first and levels out
                // into the cruise.
                s = TableSin(m_stateTime / a * 90.0f);
                if (m_bodySprite != nullptr)
                {
                    m_bodySprite->SetScale(props.m_scale + kJumpScaleRise * s);
                }
                SetPos(m_startPoint + Scaled(lift, s));
                // No flame during the wind-up, while the state time is held at zero.
                burn = m_stateTime > 0.0f;
            }
            else if (m_stateTime > b)
            {
                // The second quarter of the wave, from 1 to 0. It starts where the cruise ends, so
                // there is no jump in position, and brings the unit down on its target.
                s = TableSin((m_stateTime - b) / a * 90.0f + 90.0f);
                if (m_bodySprite != nullptr)
                {
                    m_bodySprite->SetScale(props.m_scale + kJumpScaleRise * s);
                }
                SetPos(m_moveTarget + Scaled(lift, s));
            }
            else
            {
                s = 1.0f;
                // The cosine eases the cruise from 0 to 1, slow at both ends and halfway at
                // mid-time. The check avoids dividing by an empty cruise.
                float const cruise = b > a ? (1.0f - std::cos(kPi * (m_stateTime - a) / (b - a))) / 2.0f : 1.0f;
                SetPos(m_startPoint + lift + Scaled(m_moveTarget - m_startPoint, cruise));
                burn = true;
                if (approach == nullptr)
                {
                    TurnTowards(m_weaponsAngle, props.m_turnSpeed, dt);
                }
            }
        }
        if (burn && m_booster)
        {
            m_booster->SetBurnTime(Booster::kBurnTime);
        }
        // The shadow moves away as the unit climbs: a shadow distance of 10 and a height of 100
        // give 110 at the top.
        m_shadowOffset = Scaled(shadowDirection, props.m_shadowDistance + s * height);
        return;
    }
    // Catches the first frame past the jump time, so the landing sound and explosion come only
    // once.
    if (m_previousStateTime < jumpTime)
    {
        PlayBoth("land");
        IsOnScreenCue(props.m_soundLand);
        bool const boss = IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_BOSS_MECH);
        MakeExplosion(props.m_landingExplosion, m_position, boss ? &EXPLOSION_MECH_LANDING : &m_property->GetID(),
                      _Vector2<float>(1.0f, 1.0f));
    }
    // The unit stays in this state until the landing animation has played out.
    if (m_bodySprite != nullptr && m_bodySprite->IsPlaying())
    {
        return;
    }
    if (IsBehaviour(EnemyBehaviour::ENEMYBEHAVIOUR_MELEE_CRAWLER))
    {
        ToMoving();
    }
    else
    {
        ToIdle();
    }
    // A unit that lands with no health left is killed here, on the ground.
    if (m_health <= 0.0f)
    {
        Kill();
    }
}

void Enemy::JumpToSafety()
{
    using namespace EnemyMovementLocal;
    _Vector2<float> robot = m_position;
    CombatLinks::RobotPosition(robot);
    float h = AngleIndex::Heading(robot - m_position);
    // The sign of a random number picks the left or right side.
    h += static_cast<i64>(Math::g_random.Step()) >= 0 ? kSafetyTurn : -kSafetyTurn;
    // Adds -30 to 30 degrees to the right angle, so the jump goes 60 to 120 degrees off the
    // direction to the robot.
    float const a = WrapAngle(WrapAngle(h) + Math::g_random.NextUnit() * kSafetySpread - kSafetySpread / 2.0f);
    // Only the boss mech gets a stand-off in InitBehaviour; for other units it is zero and the
    // jump comes down in place, unless the bounds shift it.
    _Vector2<float> point = m_position + Scaled(AngleIndex::UnitVector(a), m_jumpStandOff);
    float bounds[4];
    if (EntityGameLinks::GetSectionVisualBounds(bounds))
    {
        point.x = std::clamp(point.x, bounds[0], bounds[2]);
        // The vertical bounds may come in either order, and std::clamp needs the lower one first;
        // the horizontal pair is taken as already ordered.
        point.y = std::clamp(point.y, std::min(bounds[1], bounds[3]), std::max(bounds[1], bounds[3]));
    }
    ToJump(point);
}

void Enemy::DropShipJumpToNewLocation()
{
    using namespace EnemyMovementLocal;
    CombatLinks const& links = CombatLinks::Get();
    WayPointInstance *waypoint = LinkCheck::IsSet(links.m_dropshipWaypoint, "CombatLinks.m_dropshipWaypoint")
                                     ? links.m_dropshipWaypoint()
                                     : nullptr;
    // Being offered the waypoint it already holds leaves the dropship where it is, without a jump.
    if (waypoint == nullptr || m_group == nullptr || waypoint == m_group->GetCurrentWaypoint())
    {
        return;
    }
    m_group->SetNextWaypoint(waypoint);
    _Vector2<float> const at = EnemyGroup::WaypointPosition(waypoint);
    m_group->m_moveTarget = at;
    ToJump(at);
}

void Enemy::UpdateWaypointLinkage(std::vector<WayPointInstance*> const& waypoints)
{
    using namespace EnemyMovementLocal;
    // The behaviour is not checked here, so choosing which leaders to call this for is up to the
    // caller.
    if (m_group == nullptr || !m_group->IsLeader(this) || waypoints.empty())
    {
        return;
    }
    WayPointInstance* nearest = nullptr;
    float best = 0.0f;
    for (WayPointInstance* waypoint : waypoints)
    {
        float const distance = DistanceSquared(EnemyGroup::WaypointPosition(waypoint), m_position);
        if (nearest == nullptr || distance < best)
        {
            nearest = waypoint;
            best = distance;
        }
    }
    // Also releases the group from its waypoint in the previous section.
    m_group->SetNextWaypoint(nearest);
    m_moveTarget = EnemyGroup::WaypointPosition(nearest) + m_formationOffset;
    ToMoving();
}
