/*
 * Runs enemy units through the real enemy builder and frame step, with the rest of the game
 * replaced by small callbacks. The fixture supplies gun and enemy templates, then points the
 * combat links at free functions that read or change the s_ globals, so a test sets the robot's
 * situation and reads back score, drag and detonations. Spawn makes a unit that leads a group of
 * its own, Frame moves the game clock and then steps the world, and RunFor repeats that. The tests
 * need a robot only where they place one, and they compare state, health and position with numbers
 * that follow from the templates.
 */
#include "WeaponTestSupport.h"

#include "game/entities/AngleIndex.h"
#include "game/entities/CombatLinks.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/Gun.h"
#include "game/entities/Impulse.h"

#include "game/base/DebugEnums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
namespace EnemyTestLocal
{
using WeaponTestSupport::Target;
using WeaponTestSupport::TargetBuilder;

// The ranges are picked for their edges: "band" has a near limit of 100 that a target can come
// inside, "flat" has equal limits and so no width, and "claw" reaches only 40.
char const* const kGuns = R"(<container id="Guns">
    <GunProperties id="rifle"><float id="rangeMax" value="300"/><float id="turrentMinEnemyTrackTime" value="2"/></GunProperties>
    <GunProperties id="band"><float id="rangeMin" value="100"/><float id="rangeMax" value="300"/>
      <float id="turrentMinEnemyTrackTime" value="2"/></GunProperties>
    <GunProperties id="flat"><float id="rangeMin" value="200"/><float id="rangeMax" value="200"/></GunProperties>
    <GunProperties id="claw"><float id="rangeMax" value="40"/></GunProperties>
  </container>)";

// The expected numbers in the tests come from these values, so changing one here means working out
// the tests that use it again. For example, the tank's speed of 60 sets its arrival time, and its
// health of 20 sets which hit kills it. The zero stunResistance of "chopper" and "bomber" lets a
// single stun take hold, and "dudNuke" is the nuke without a lifeTime.
char const* const kEnemies = R"(<container id="Enemy"><container id="CommonProperties"/>
    <EnemyProperties id="tank"><float id="health" value="20"/><float id="speed" value="60"/>
      <float id="turnSpeed" value="90"/><float id="stunResistance" value="2.5"/><float id="dyingTime" value="0.5"/>
      <int id="scoreValue" value="10"/>
      <container id="guns"><EnemyTurret id="t"><string id="Gun" value="rifle"/></EnemyTurret></container></EnemyProperties>
    <EnemyProperties id="chopper"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_HELICOPTER"/>
      <float id="health" value="30"/><float id="speed" value="90"/><float id="gyrationPeriod" value="120"/>
      <float id="stunResistance" value="0"/>
      <container id="guns"><EnemyTurret id="t"><string id="Gun" value="band"/></EnemyTurret></container></EnemyProperties>
    <EnemyProperties id="flatChopper"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_HELICOPTER"/>
      <float id="speed" value="90"/>
      <container id="guns"><EnemyTurret id="t"><string id="Gun" value="flat"/></EnemyTurret></container></EnemyProperties>
    <EnemyProperties id="truck"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_BOMB_TRUCK"/>
      <float id="speed" value="150"/><container id="guns"/></EnemyProperties>
    <EnemyProperties id="crawler"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_MELEE_CRAWLER"/>
      <float id="speed" value="120"/><float id="health" value="10"/>
      <container id="guns"><EnemyTurret id="t"><string id="Gun" value="rifle"/></EnemyTurret>
        <EnemyTurret id="c"><string id="Gun" value="claw"/><bool id="isAutomatic" value="false"/></EnemyTurret></container>
    </EnemyProperties>
    <EnemyProperties id="nuke"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_NUKE"/>
      <float id="speed" value="80"/><float id="lifeTime" value="2"/><container id="guns"/></EnemyProperties>
    <EnemyProperties id="dudNuke"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_NUKE"/>
      <float id="speed" value="80"/><container id="guns"/></EnemyProperties>
    <EnemyProperties id="bomber"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_BOMBER"/>
      <float id="speed" value="150"/><float id="turnSpeed" value="45"/><float id="stunResistance" value="0"/>
      <float id="health" value="15"/>
      <container id="guns"><EnemyTurret id="t"><string id="Gun" value="rifle"/></EnemyTurret></container></EnemyProperties>
    <EnemyProperties id="turret"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_TURRET"/>
      <float id="health" value="100"/>
      <container id="guns"><EnemyTurret id="t"><string id="Gun" value="band"/></EnemyTurret></container></EnemyProperties>
    <EnemyProperties id="mech"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_BOSS_MECH"/>
      <EnemyJumpPath id="jumpType" value="JUMP_ARC"/><float id="jumpTime" value="0"/><float id="health" value="500"/>
      <container id="guns"><EnemyTurret id="t"><string id="Gun" value="rifle"/></EnemyTurret>
        <EnemyTurret id="c"><string id="Gun" value="claw"/><bool id="isAutomatic" value="false"/></EnemyTurret></container>
    </EnemyProperties>
    <EnemyProperties id="squareMech"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_BOSS_MECH"/>
      <float id="jumpTime" value="2"/><float id="health" value="500"/>
      <container id="guns"><EnemyTurret id="t"><string id="Gun" value="rifle"/></EnemyTurret></container>
    </EnemyProperties>
  </container>)";

const float kSixty = 1.0f / 60.0f;
const float kThirty = 1.0f / 30.0f;

/// The robot the enemies see: one segment that serves as head, body and position.
Target* s_robot = nullptr;
// These are globals because the links below are set to plain functions, which have no fixture to
// write to. SetUp clears them, so nothing counted in one test reaches the next.
int s_scored = 0;
int s_nukes = 0;
bool s_lost = false;
float s_drag = 0.0f;

// The segment asked about is ignored: once s_lost is set, every segment counts as lost.
bool Lost(Entity*)
{
    return s_lost;
}

// Adds up instead of storing, so drag reported in one frame is not overwritten by the next call.
void Drag(float drag)
{
    s_drag += drag;
}

// Ignores the position asked about and applies no range limit, so range checks are left to the
// enemy. It gives null when there is no robot or it cannot be attacked; Head below makes no such
// attackable check.
Entity* Closest(_Vector2<float> const&)
{
    return s_robot != nullptr && s_robot->IsAttackable() ? s_robot : nullptr;
}

Entity* Head()
{
    return s_robot;
}

// Returns false and leaves the output untouched when no robot is placed.
bool RobotPosition(_Vector2<float>& position)
{
    if (s_robot == nullptr)
    {
        return false;
    }
    position = s_robot->GetPos();
    return true;
}

void Score(int points)
{
    s_scored += points;
}

void Nuke()
{
    ++s_nukes;
}

// Catches both infinity and not-a-number, which a float division by zero yields without stopping
// the program.
bool Finite(_Vector2<float> const& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

class EnemyTest : public WeaponTestSupport::WeaponFixture
{
protected:
    // The gun and enemy files are added before LoadGuns runs and before the enemy builder is made.
    // The links are reset first, so any link not assigned here keeps its reset value.
    void SetUp() override
    {
        WeaponFixture::SetUp();
        AddFile("Properties/Guns.xml", kGuns);
        AddFile("properties/Enemy.xml", kEnemies);
        LoadGuns();
        m_segments = Add(new TargetBuilder("SnakeSegment"));
        m_enemies = Add(new Enemy::Builder());
        CombatLinks::Reset();
        CombatLinks& links = CombatLinks::Get();
        links.m_closestAttackable = &Closest;
        links.m_head = &Head;
        links.m_robotPosition = &RobotPosition;
        links.m_addScore = &Score;
        links.m_nukeDetonated = &Nuke;
        links.m_segmentLost = &Lost;
        links.m_addDrag = &Drag;
        s_scored = 0;
        s_nukes = 0;
        s_lost = false;
        s_drag = 0.0f;
        // The query holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture goes away.
        EntityGameLinks::SetGameClockQuery(EntityGameLinks::GameClockQuery(this, &EnemyTest::Clock));
        // A fixed seed makes each test draw the same random numbers on every run.
        Math::g_random = Math::Random(99u);
        // The game clock starts past the first target search's one-second wait.
        m_time = 5.0f;
    }

    void TearDown() override
    {
        // SetUp does not clear this pointer, so it must be dropped here; otherwise Closest and
        // Head would hand the next test a robot from this one.
        s_robot = nullptr;
        CombatLinks::Reset();
        EntityGameLinks::SetGameClockQuery(EntityGameLinks::GameClockQuery());
        WeaponFixture::TearDown();
    }

    float Clock() { return m_time; }

    // The clock moves before the step, so entities updated in this frame already see its end time.
    // Frame(0.0f) lets pending removals happen without any time passing.
    void Frame(float dt)
    {
        m_time += dt;
        Step(dt);
    }

    void RunFor(float seconds, float dt)
    {
        // Adding a half rounds to the nearest whole frame, since a quotient such as 0.45 / (1/60)
        // may land just under 27 and would be cut to 26.
        int const frames = static_cast<int>(seconds / dt + 0.5f);
        for (int frame = 0; frame < frames; ++frame)
        {
            Frame(dt);
        }
    }

    // Only moves s_robot on to a new segment. A robot placed earlier stays in the world until the
    // test destroys it.
    void PlaceRobot(_Vector2<float> const& at)
    {
        s_robot = m_segments->Spawn(at, Collision::CF_PLAYER, 0);
    }

    /// A unit of its own group heading for `goal`, set up as the wave manager spawns it.
    Enemy* Spawn(char const* name, _Vector2<float> const& at, _Vector2<float> const& goal)
    {
        EntitySpawnInfo info;
        info.m_position = at;
        auto* enemy = static_cast<Enemy*>(m_manager.Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString(name)));
        // Creation can fail, for instance when the pool is used up, and the caller then gets null
        // before a group is made.
        if (enemy == nullptr)
        {
            return nullptr;
        }
        // The group gets its target, its member and its leader before the unit is tied to it, and
        // InitBehaviour comes last, when both the group and the spawn target are in place. As the
        // only member, the unit is its own leader.
        auto* group = new EnemyGroup();
        group->m_moveTarget = goal;
        group->AddMember(enemy);
        group->SetLeader(enemy);
        enemy->SetGroup(group);
        enemy->SetSpawnTargetPos(goal);
        enemy->InitBehaviour();
        return enemy;
    }

    TargetBuilder* m_segments = nullptr;
    Enemy::Builder* m_enemies = nullptr;
    float m_time = 0.0f;
};

// A hit of 10 on the turret's 100 health takes all 10 when idle, 3 when hidden, and nothing when
// dying or dead. Both the returned loss and the remaining health are checked, so the two cannot
// drift apart.
TEST_F(EnemyTest, DamageIsCutWhileHiddenAndRefusedWhileDyingOrDead)
{
    struct Case
    {
        int m_state;
        float m_lost;
    };
    Case const cases[] = {{Enemy::STATE_IDLE, 10.0f},
                          {Enemy::STATE_HIDDEN, 3.0f},
                          {Enemy::STATE_DYING, 0.0f},
                          {Enemy::STATE_DEAD, 0.0f}};
    for (Case const& each : cases)
    {
        Enemy* enemy = Spawn("turret", _Vector2<float>(), _Vector2<float>());
        ASSERT_NE(nullptr, enemy);
        enemy->SetState(each.m_state);
        EXPECT_FLOAT_EQ(each.m_lost, enemy->TakeDamage(10.0f, nullptr)) << each.m_state;
        EXPECT_FLOAT_EQ(100.0f - each.m_lost, enemy->GetHealth()) << each.m_state;
        // Removes this case's turret before the next one is spawned at the same place.
        enemy->SetToDestroy();
        Frame(0.0f);
    }
}

// An enemy's pool slot is used again by the next enemy made: the wave phase the last one was
// spawned by must not pass to one that no wave spawned, or a scenario waiting for that phase's
// enemies to fall would wait for it too.
TEST_F(EnemyTest, AnEnemyMadeFromAReusedSlotCarriesNoWavePhase)
{
    Enemy* first = Spawn("tank", _Vector2<float>(), _Vector2<float>());
    ASSERT_NE(nullptr, first);
    first->SetSpawnPhaseKey(77u);
    first->SetToDestroy();
    Frame(0.0f);
    Enemy* again = nullptr;
    std::vector<Enemy*> made;
    // A freed slot need not be the next one handed out, so units are spawned until the first
    // address comes back. The limit of 1024 ends the search if it never does, and a failed spawn
    // ends it early; the assertion after the loop then reports either.
    while (again != first && made.size() < 1024u)
    {
        again = Spawn("tank", _Vector2<float>(), _Vector2<float>());
        if (again == nullptr)
        {
            break;
        }
        made.push_back(again);
    }
    ASSERT_EQ(first, again) << "the freed slot was never handed out again";
    EXPECT_EQ(0u, again->GetSpawnPhaseKey());
}

// Death needs health below zero: 20 - 20 leaves the tank alive and attackable at 0, and the
// further 0.01 kills it. The score of 10 comes at the moment of dying and is not added again on
// removal.
TEST_F(EnemyTest, HealthReachingExactlyZeroDoesNotKillButTheNextHitDoesAndScores)
{
    Enemy* tank = Spawn("tank", _Vector2<float>(), _Vector2<float>(100.0f, 0.0f));
    tank->TakeDamage(20.0f, nullptr);
    EXPECT_FLOAT_EQ(0.0f, tank->GetHealth());
    EXPECT_TRUE(tank->IsAttackable());
    EXPECT_EQ(0, s_scored);
    tank->TakeDamage(0.01f, nullptr);
    EXPECT_EQ(Enemy::STATE_DYING, tank->GetState());
    EXPECT_FALSE(tank->IsAttackable());
    EXPECT_EQ(10, s_scored);
    // A dying unit lasts its dying time, then is removed.
    RunFor(0.45f, kSixty);
    // The tank's dyingTime is 0.5: at 0.45 seconds it is still dying, and at 0.55 it is gone.
    EXPECT_EQ(Enemy::STATE_DYING, tank->GetState());
    RunFor(0.1f, kSixty);
    EXPECT_EQ(0, m_enemies->GetCount());
    EXPECT_EQ(10, s_scored);
}

// With a resistance of 2.5, stuns of 1 + 1 stay below it and the third brings the sum to 3, which
// takes hold. The stun is still on after 0.5 seconds and over after 1.1.
TEST_F(EnemyTest, StunsAddUpBeyondTheResistanceAndFreezeTheStateClock)
{
    Enemy* tank = Spawn("tank", _Vector2<float>(), _Vector2<float>(500.0f, 0.0f));
    tank->Stun(1.0f);
    tank->Stun(1.0f);
    EXPECT_FALSE(tank->IsStunned());
    tank->Stun(1.0f);
    EXPECT_TRUE(tank->IsStunned());
    float const clock = tank->GetStateTime();
    _Vector2<float> const at = tank->GetPos();
    RunFor(0.5f, kSixty);
    EXPECT_FLOAT_EQ(clock, tank->GetStateTime());
    // At 60 units a second a free tank would cover 30 units in this half second, so staying under
    // 1 shows that it stood still.
    EXPECT_LT((tank->GetPos() - at).Length(), 1.0f);
    RunFor(0.6f, kSixty);
    EXPECT_FALSE(tank->IsStunned());
    EXPECT_GT(tank->GetStateTime(), clock);
}

// Stunning one of these aircraft empties its health without killing it, whether it began with 30
// or 15. It can still be hit, and as zero health is not death, even 0.001 of damage finishes it.
TEST_F(EnemyTest, AStunnedAircraftFliesOnAtZeroHealthUntilTheNextHit)
{
    for (char const* name : {"chopper", "bomber"})
    {
        Enemy* aircraft = Spawn(name, _Vector2<float>(), _Vector2<float>(500.0f, 0.0f));
        aircraft->Stun(1.0f);
        EXPECT_FLOAT_EQ(0.0f, aircraft->GetHealth()) << name;
        EXPECT_TRUE(aircraft->IsAttackable()) << name;
        aircraft->TakeDamage(0.001f, nullptr);
        EXPECT_EQ(Enemy::STATE_DYING, aircraft->GetState()) << name;
    }
}

TEST_F(EnemyTest, APushWithHoldStopsAUnitUntilThePushIsOver)
{
    PlaceRobot(_Vector2<float>(2000.0f, 0.0f));
    Enemy* tank = Spawn("tank", _Vector2<float>(), _Vector2<float>(1000.0f, 0.0f));
    // One frame is needed for the tank to start moving, so that the switch to idle below is known
    // to come from the push.
    Frame(kSixty);
    ASSERT_EQ(Enemy::STATE_MOVING, tank->GetState());
    Impulse push;
    push.m_force = _Vector2<float>(0.0f, 5.0f);
    push.m_holdTime = 0.5f;
    push.m_duration = 0.5f;
    tank->ApplyImpulse(push);
    EXPECT_EQ(Enemy::STATE_IDLE, tank->GetState());
    // A request to move is refused while the hold of 0.5 seconds lasts. It is tried at 0, 0.4 and
    // 0.6 seconds, and only the last one succeeds.
    tank->ToMoving();
    EXPECT_EQ(Enemy::STATE_IDLE, tank->GetState());
    RunFor(0.4f, kSixty);
    // The tank is idle yet still displaced along y, so the hold stops its own driving and not the
    // push.
    EXPECT_GT(tank->GetPos().y, 10.0f);
    tank->ToMoving();
    EXPECT_EQ(Enemy::STATE_IDLE, tank->GetState());
    RunFor(0.2f, kSixty);
    tank->ToMoving();
    EXPECT_EQ(Enemy::STATE_MOVING, tank->GetState());
}

// Thirty contacts at 1/60 second span half a second. Damage lands at about 0, 0.2 and 0.4 seconds,
// which makes three hits, while every contact moves the tank back by 1 unit along the separation.
TEST_F(EnemyTest, TouchingTheRobotPushesEveryTimeButHurtsAtMostEveryFifthOfASecond)
{
    Enemy* tank = Spawn("tank", _Vector2<float>(), _Vector2<float>(500.0f, 0.0f));
    _Vector2<float> const separation(1.0f, 0.0f);
    int hits = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        float const before = tank->GetHealth();
        _Vector2<float> const at = tank->GetPos();
        tank->TakeSnakeCollision(at + _Vector2<float>(10.0f, 0.0f), &separation, 1.0f);
        EXPECT_FLOAT_EQ(at.x - 1.0f, tank->GetPos().x);
        hits += tank->GetHealth() < before ? 1 : 0;
        // Only the clock moves here and the world is not stepped, so any change of position or
        // health comes from the collision call alone.
        m_time += kSixty;
    }
    EXPECT_EQ(3, hits);
}

// Each unit flies or drives for 1.5 seconds twice, as 90 frames and as 45, and both runs must end
// close together. The allowance grows with distance: a unit that covered 90 units may differ by
// 0.04 * 90 + 3 = 6.6.
TEST_F(EnemyTest, MovementPlaysOutAlikeAtThirtyAndSixtyFramesPerSecond)
{
    char const* const names[] = {"tank", "chopper", "truck", "crawler", "nuke", "bomber", "dudNuke"};
    _Vector2<float> const robot(700.0f, 250.0f);
    for (char const* name : names)
    {
        _Vector2<float> ends[2];
        float const steps[2] = {kSixty, kThirty};
        for (int run = 0; run < 2; ++run)
        {
            // Seed and clock go back to the same values for both runs, leaving the frame length as
            // the only difference between them.
            Math::g_random = Math::Random(5u);
            m_time = 5.0f;
            PlaceRobot(robot);
            Enemy* enemy = Spawn(name, _Vector2<float>(), robot);
            ASSERT_NE(nullptr, enemy) << name;
            RunFor(1.5f, steps[run]);
            ends[run] = enemy->GetPos();
            EXPECT_TRUE(Finite(ends[run])) << name;
            // Unit and robot are both removed, so the second run does not begin with leftovers
            // from the first.
            enemy->SetToDestroy();
            s_robot->SetToDestroy();
            Frame(0.0f);
        }
        float const travelled = ends[0].Length();
        // Without this lower bound, a unit that never moved would pass the comparison below.
        EXPECT_GT(travelled, 20.0f) << name;
        EXPECT_LT((ends[0] - ends[1]).Length(), 0.04f * travelled + 3.0f) << name;
    }
}

// Over 4 seconds the truck must swing more than 10 degrees to each side of the straight line but
// less than 31. It must still get beyond x = 300, half of the 600 units that its speed of 150
// would allow on a straight course.
TEST_F(EnemyTest, ABombTruckWeavesTowardsTheRobotAndNeverExceedsItsSpeed)
{
    PlaceRobot(_Vector2<float>(3000.0f, 0.0f));
    Enemy* truck = Spawn("truck", _Vector2<float>(), _Vector2<float>(3000.0f, 0.0f));
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 240; ++frame)
    {
        Frame(kSixty);
        EXPECT_LE(truck->GetVelocity().Length(), 150.0f + 1e-3f);
        // The difference from 0 is signed, so headings to either side of the line fall on either
        // side of zero and can be tracked as lowest and highest.
        float const heading = Gun::Angle::Difference(truck->GetAngle(), 0.0f);
        lowest = std::min(lowest, heading);
        highest = std::max(highest, heading);
    }
    EXPECT_GT(truck->GetPos().x, 300.0f);
    EXPECT_LT(lowest, -10.0f);
    EXPECT_GT(highest, 10.0f);
    EXPECT_GT(lowest, -31.0f);
    EXPECT_LT(highest, 31.0f);
}

// The nuke's lifeTime is 2, so nothing has happened at 1.9 seconds and one detonation has at 2.1.
// At 80 units a second it is then less than 170 units along a 5000-unit way, so arrival cannot be
// the cause.
TEST_F(EnemyTest, ANukeDetonatesAtTheEndOfItsLifeAndOneWithoutALifeNever)
{
    PlaceRobot(_Vector2<float>(5000.0f, 0.0f));
    Enemy* nuke = Spawn("nuke", _Vector2<float>(), _Vector2<float>(5000.0f, 0.0f));
    Enemy* dud = Spawn("dudNuke", _Vector2<float>(0.0f, 100.0f), _Vector2<float>(5000.0f, 0.0f));
    RunFor(1.9f, kSixty);
    EXPECT_EQ(0, s_nukes);
    RunFor(0.2f, kSixty);
    EXPECT_EQ(1, s_nukes);
    // The one unit left is the dud. Ten more seconds must change neither count.
    EXPECT_EQ(1, m_enemies->GetCount());
    EXPECT_NE(nullptr, dud);
    EXPECT_NE(nullptr, nuke);
    RunFor(10.0f, kThirty);
    EXPECT_EQ(1, s_nukes);
    EXPECT_EQ(1, m_enemies->GetCount());
}

// The turret's gun has a minimum range of 100. With the head at 500 it stays open, and at 90 it
// hides within one frame, which also brings the reduced damage of 3 for a hit of 10.
TEST_F(EnemyTest, ATurretClosesWhenTheHeadComesWithinItsMinimumRange)
{
    PlaceRobot(_Vector2<float>(500.0f, 0.0f));
    Enemy* turret = Spawn("turret", _Vector2<float>(), _Vector2<float>());
    Frame(kSixty);
    EXPECT_EQ(Enemy::STATE_IDLE, turret->GetState());
    s_robot->SetPos(_Vector2<float>(90.0f, 0.0f));
    Frame(kSixty);
    EXPECT_EQ(Enemy::STATE_HIDDEN, turret->GetState());
    EXPECT_FLOAT_EQ(3.0f, turret->TakeDamage(10.0f, nullptr));
}

TEST_F(EnemyTest, AGroundLeaderArrivingAtItsMoveTargetGoesIdle)
{
    PlaceRobot(_Vector2<float>(3000.0f, 0.0f));
    Enemy* tank = Spawn("tank", _Vector2<float>(), _Vector2<float>(100.0f, 0.0f));
    // 60 units a second: 84 units, the edge of the arrival circle, take 1.4 s.
    RunFor(1.3f, kSixty);
    // After 1.3 seconds the tank has covered about 78 units and is still 22 short of its target,
    // outside the circle of 16.
    EXPECT_EQ(Enemy::STATE_MOVING, tank->GetState());
    RunFor(0.2f, kSixty);
    EXPECT_EQ(Enemy::STATE_IDLE, tank->GetState());
    EXPECT_LT((tank->GetPos() - _Vector2<float>(100.0f, 0.0f)).Length(), 16.0f);
}

TEST_F(EnemyTest, ACrawlerGripsTheSegmentItReachesSlowsTheRobotAndDiesWithIt)
{
    PlaceRobot(_Vector2<float>(300.0f, 0.0f));
    Enemy* crawler = Spawn("crawler", _Vector2<float>(), _Vector2<float>(300.0f, 0.0f));
    // Full speed would cover the 200 units down to the holding distance in about 1.7 seconds, so 4
    // seconds leave plenty of time to grip. One frame at 120 units a second is 2 units, which the
    // tolerance of 2.5 below takes in.
    RunFor(4.0f, kSixty);
    ASSERT_EQ(Enemy::STATE_MELEEING, crawler->GetState());
    // It holds on beside the segment, at the template's melee offset (give or take the frame's
    // drift on its crawling speed).
    EXPECT_NEAR(100.0f, (crawler->GetPos() - s_robot->GetPos()).Length(), 2.5f);
    EXPECT_GT(s_drag, 0.0f);
    // Lost now answers true, and the crawler must let go of life on the very next frame without
    // being hit.
    s_lost = true;
    Frame(kSixty);
    EXPECT_EQ(Enemy::STATE_DYING, crawler->GetState());
}

TEST_F(EnemyTest, ABossMechArrivesInOneJumpAheadOfTheRobotsHead)
{
    PlaceRobot(_Vector2<float>(500.0f, 0.0f));
    Enemy* mech = Spawn("squareMech", _Vector2<float>(0.0f, 200.0f), _Vector2<float>(500.0f, 0.0f));
    RunFor(5.0f, kSixty);
    // At 5 seconds the mech is still moving and well away from its start, so the landing below is
    // the end of this same jump.
    EXPECT_EQ(Enemy::STATE_MOVING, mech->GetState());
    EXPECT_GT((mech->GetPos() - _Vector2<float>(0.0f, 200.0f)).Length(), 100.0f);
    int frames = 0;
    // The limit of 400 frames is more than 6 seconds, beyond the 5 still to go. If the mech never
    // landed, its age would be past 11 and the check below would fail instead of the loop running
    // on.
    while (mech->GetState() == Enemy::STATE_MOVING && frames++ < 400)
    {
        Frame(kSixty);
    }
    // Landed 450 units ahead of the head when its ten seconds are up; it then goes on by itself.
    EXPECT_NEAR(10.0f, mech->GetAge(), 0.05f);
    // The head is at x = 500, and 450 units ahead of it gives 950.
    EXPECT_NEAR(950.0f, mech->GetPos().x, 2.0f);
    EXPECT_NEAR(0.0f, mech->GetPos().y, 2.0f);
}

// Each setup here brings a zero that a division could meet: a hover band of 200 to 200, a jump
// time of 0 and a jump of no length.
TEST_F(EnemyTest, DegenerateRangesAndJumpsStayFinite)
{
    PlaceRobot(_Vector2<float>(150.0f, 0.0f));
    // Equal minimum and maximum ranges leave the hover band without width.
    Enemy* chopper = Spawn("flatChopper", _Vector2<float>(), _Vector2<float>(150.0f, 0.0f));
    // A zero jump time and a jump to where the mech already stands.
    Enemy* mech = Spawn("mech", _Vector2<float>(150.0f, 0.0f), _Vector2<float>(150.0f, 0.0f));
    mech->ToJump(mech->GetPos());
    for (int frame = 0; frame < 120; ++frame)
    {
        Frame(kSixty);
        // Checked on every frame and stopped at the first failure, so the printed frame number
        // tells when the value went bad.
        ASSERT_TRUE(Finite(chopper->GetPos())) << frame;
        ASSERT_TRUE(Finite(chopper->GetVelocity())) << frame;
        ASSERT_TRUE(Finite(mech->GetPos())) << frame;
        ASSERT_TRUE(Finite(mech->GetShadowOffset())) << frame;
    }
}

} // namespace EnemyTestLocal
} // namespace
