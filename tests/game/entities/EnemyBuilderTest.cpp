/*
 * Checks how an enemy builder picks targets and fills its pool, and how a group of enemies handles
 * its leader, waypoint, targets and points. The first fixture spawns enemies from two templates in
 * a property file. The second builds on it and gives the groups a world made of lambdas over a
 * plain struct, so that links to waypoints and points sent to a wave can be counted. That world
 * link is static, so it is set before each group test and emptied after it.
 */
#include "WeaponTestSupport.h"

#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityGameLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
namespace EnemyBuilderTestLocal
{
char const* const kEnemies = R"(<container id="Enemy"><container id="CommonProperties"/>
    <EnemyProperties id="tank"><float id="health" value="50"/></EnemyProperties>
    <EnemyProperties id="chopper"><EnemyBehaviour id="behaviour" value="ENEMYBEHAVIOUR_HELICOPTER"/>
      <string id="soundLooping" value="rotor"/></EnemyProperties>
  </container>)";

class EnemyBuilderTest : public WeaponTestSupport::WeaponFixture
{
protected:
    void SetUp() override
    {
        WeaponFixture::SetUp();
        // The property file is put in place before the builder that uses its templates is added.
        AddFile("properties/Enemy.xml", kEnemies);
        m_enemies = Add(new Enemy::Builder());
    }

    // Gives null when the pool is full, so the enemy joins the collision list only after a check.
    // With inList false the enemy exists but stays off that list, which is how these tests make
    // one that a target search must pass over.
    Enemy* Spawn(_Vector2<float> const& at, bool inList = true, char const* name = "tank")
    {
        EntitySpawnInfo info;
        info.m_position = at;
        auto* enemy = static_cast<Enemy*>(m_manager.Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString(name)));
        if (enemy != nullptr && inList)
        {
            enemy->JoinCollisionList(true);
        }
        return enemy;
    }

    Enemy::Builder* m_enemies = nullptr;
};

TEST_F(EnemyBuilderTest, WithNoEnemyThereIsNoTargetAndNoNearest)
{
    // Starts as a pointer that is not null and is never followed, so the check below proves that
    // the search itself wrote null.
    Entity* nearest = reinterpret_cast<Entity*>(this);
    EXPECT_EQ(nullptr, m_enemies->GetTargetEnemy(_Vector2<float>(), 0.0f, 100.0f, nearest));
    EXPECT_EQ(nullptr, nearest);
}

TEST_F(EnemyBuilderTest, TheBandIncludesItsEdgesAndNearestIsTheClosestOutsideIt)
{
    // The distances are 5 and 500, both outside the band of 50 to 100, so the search finds no
    // target but still reports the closer one as nearest.
    Enemy* tooClose = Spawn(_Vector2<float>(5.0f, 0.0f));
    Enemy* far = Spawn(_Vector2<float>(500.0f, 0.0f));
    Entity* nearest = nullptr;
    EXPECT_EQ(nullptr, m_enemies->GetTargetEnemy(_Vector2<float>(), 50.0f, 100.0f, nearest));
    EXPECT_EQ(tooClose, nearest);

    Enemy* atMinimum = Spawn(_Vector2<float>(0.0f, 50.0f));
    Enemy* atMaximum = Spawn(_Vector2<float>(-100.0f, 0.0f));
    std::set<Entity*> found;
    // The two enemies in the band stand at exactly 50 and 100. Searches may give a different enemy
    // each time, so four calls are gathered in a set and each of the two must turn up at least
    // once.
    for (int call = 0; call < 4; ++call)
    {
        found.insert(m_enemies->GetTargetEnemy(_Vector2<float>(), 50.0f, 100.0f, nearest));
    }
    EXPECT_EQ(1u, found.count(atMinimum));
    EXPECT_EQ(1u, found.count(atMaximum));
    EXPECT_EQ(0u, found.count(far));
}

TEST_F(EnemyBuilderTest, OffScreenDyingAndDeadEnemiesAreNeverChosen)
{
    // Being off the collision list is what counts as off screen here. At 10 units this enemy would
    // otherwise be the nearest of the three.
    Enemy* offScreen = Spawn(_Vector2<float>(10.0f, 0.0f), false);
    Enemy* dying = Spawn(_Vector2<float>(20.0f, 0.0f));
    dying->SetState(Enemy::STATE_DYING);
    Enemy* dead = Spawn(_Vector2<float>(30.0f, 0.0f));
    dead->SetState(Enemy::STATE_DEAD);
    ASSERT_NE(nullptr, offScreen);
    Entity* nearest = nullptr;
    for (int call = 0; call < 3; ++call)
    {
        // The enemies stand at 10, 20 and 30, all inside the band, so distance is not what rules
        // them out. They must not be reported as nearest either.
        EXPECT_EQ(nullptr, m_enemies->GetTargetEnemy(_Vector2<float>(), 0.0f, 100.0f, nearest));
        EXPECT_EQ(nullptr, nearest);
    }
}

TEST_F(EnemyBuilderTest, SuccessiveSearchesInAFrameSpreadOverTheEnemiesInRange)
{
    for (int index = 0; index < 3; ++index)
    {
        Spawn(_Vector2<float>(10.0f * static_cast<float>(index + 1), 0.0f));
    }
    // Starts the frame once for both searches. Another PreUpdate between them would make them
    // searches of different frames, which is not what is checked here.
    m_enemies->PreUpdate(0.0f);
    Entity* nearest = nullptr;
    Entity* first = m_enemies->GetTargetEnemy(_Vector2<float>(), 0.0f, 100.0f, nearest);
    Entity* second = m_enemies->GetTargetEnemy(_Vector2<float>(), 0.0f, 100.0f, nearest);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
}

TEST_F(EnemyBuilderTest, TheViewCircleOutsidePlayCoversEverything)
{
    EntityGameLinks::SetCurrentStateNameQuery(
        EntityGameLinks::StateNameQuery([] { return Vantle::AsciiString("main"); }));
    m_enemies->PreUpdate(0.0f);
    EXPECT_FLOAT_EQ(10000.0f, m_enemies->GetViewCircle().GetRadius());
    EXPECT_FLOAT_EQ(0.0f, m_enemies->GetViewCircle().GetPosition().x);
    // The query is global and would go on answering main in later tests, so an empty one is put
    // back.
    EntityGameLinks::SetCurrentStateNameQuery(EntityGameLinks::StateNameQuery());
}

TEST_F(EnemyBuilderTest, ThePoolHoldsTwoHundredAndFiftySixEnemies)
{
    for (int index = 0; index < Enemy::Builder::kPoolSize; ++index)
    {
        ASSERT_NE(nullptr, Spawn(_Vector2<float>(), false)) << index;
    }
    // One enemy beyond kPoolSize gives null; the pool does not grow.
    EXPECT_EQ(nullptr, Spawn(_Vector2<float>(), false));
    // The list goes by template and not by live enemies: the spawned ones are all tanks, yet
    // chopper is listed because it is the template that names a looping sound.
    ASSERT_EQ(1u, m_enemies->GetLoopingTemplates().size());
    EXPECT_STREQ("chopper", m_enemies->GetLoopingTemplates()[0]->GetID()._GetPtr());
}

/// A waypoint of the test's own map: it counts the groups linked to it.
struct TestWaypoint
{
    std::vector<EnemyGroup*> m_groups;
    _Vector2<float> m_position;
    int m_section = 0;
};

// The groups reach a waypoint through the world link, so a TestWaypoint can travel under this
// pointer type as long as nothing reads it as a WayPointInstance. Each lambda turns it back with
// FromWaypoint before touching a field.
WayPointInstance* AsWaypoint(TestWaypoint& waypoint)
{
    return reinterpret_cast<WayPointInstance*>(&waypoint);
}

TestWaypoint* FromWaypoint(WayPointInstance const* waypoint)
{
    return reinterpret_cast<TestWaypoint*>(const_cast<WayPointInstance*>(waypoint));
}

// The sum of points passed through the link. It stands at file level because the lambda that adds
// to it captures nothing, and SetUp sets it back to 0.
int s_wavePoints = 0;

class EnemyGroupTest : public EnemyBuilderTest
{
protected:
    void SetUp() override
    {
        EnemyBuilderTest::SetUp();
        s_wavePoints = 0;
        EnemyGroupWorldLink link;
        link.m_linkGroup = [](WayPointInstance* w, EnemyGroup* g) { FromWaypoint(w)->m_groups.push_back(g); };
        link.m_unlinkGroup = [](WayPointInstance* w, EnemyGroup* g) {
            auto& groups = FromWaypoint(w)->m_groups;
            // Takes out every entry for this group and changes nothing if there is none.
            groups.erase(std::remove(groups.begin(), groups.end(), g), groups.end());
        };
        link.m_waypointPosition = [](WayPointInstance const* w) { return FromWaypoint(w)->m_position; };
        link.m_waypointSectionId = [](WayPointInstance const* w) { return FromWaypoint(w)->m_section; };
        link.m_addEnemyPoints = [](WaveManager*, int points) { s_wavePoints += points; };
        EnemyGroup::SetWorldLink(link);
    }

    void TearDown() override
    {
        // Emptied before the base fixture tears down, since the waypoints that the lambdas reach
        // were locals of the test that has just ended.
        EnemyGroup::SetWorldLink(EnemyGroupWorldLink{nullptr, nullptr, nullptr, nullptr, nullptr});
        EnemyBuilderTest::TearDown();
    }
};

TEST_F(EnemyGroupTest, LeadershipPassesToTheLatestRemainingMember)
{
    Enemy* a = Spawn(_Vector2<float>(), false);
    Enemy* b = Spawn(_Vector2<float>(), false);
    Enemy* c = Spawn(_Vector2<float>(), false);
    // The counter is static, so the test compares with its value at the start and not with 0. The
    // inner block ends the group's life before the last check.
    int const groupsBefore = EnemyGroup::s_debugGroupCount;
    {
        EnemyGroup group;
        group.AddMember(a);
        group.AddMember(b);
        group.AddMember(c);
        group.SetLeader(a);
        EXPECT_FALSE(group.UnlinkEnemy(b)) << "a non-leader leaves while the leader stays";
        // Joining again puts b last, so the order is a, c, b. That is why b takes over from a, and
        // c from b. UnlinkEnemy answers true only for c, whose leaving empties the group.
        group.AddMember(b);
        EXPECT_FALSE(group.UnlinkEnemy(a));
        EXPECT_TRUE(group.IsLeader(b));
        EXPECT_FALSE(group.UnlinkEnemy(b));
        EXPECT_TRUE(group.IsLeader(c));
        EXPECT_FALSE(group.UnlinkEnemy(a)) << "not a member any more: nothing changes";
        EXPECT_TRUE(group.IsLeader(c));
        EXPECT_TRUE(group.UnlinkEnemy(c));
        EXPECT_EQ(groupsBefore + 1, EnemyGroup::s_debugGroupCount);
    }
    EXPECT_EQ(groupsBefore, EnemyGroup::s_debugGroupCount);
}

TEST_F(EnemyGroupTest, TheSpecsOrderOfLeavesEndsWithTheLastMember)
{
    Enemy* a = Spawn(_Vector2<float>(), false);
    Enemy* b = Spawn(_Vector2<float>(), false);
    Enemy* c = Spawn(_Vector2<float>(), false);
    EnemyGroup group;
    group.AddMember(a);
    group.AddMember(b);
    group.AddMember(c);
    group.SetLeader(a);
    EXPECT_FALSE(group.UnlinkEnemy(a));
    // The members joined as a, b, c and none has joined again, so the lead goes to c, the latest,
    // and then to b.
    EXPECT_TRUE(group.IsLeader(c));
    EXPECT_FALSE(group.UnlinkEnemy(c));
    EXPECT_TRUE(group.IsLeader(b));
    EXPECT_TRUE(group.UnlinkEnemy(b));
}

TEST_F(EnemyGroupTest, OnlyAMovingOrDyingLeaderGivesAMoveTarget)
{
    Enemy* leader = Spawn(_Vector2<float>(), false);
    TestWaypoint waypoint;
    waypoint.m_position = _Vector2<float>(30.0f, 40.0f);
    EnemyGroup group;
    group.AddMember(leader);
    group.SetLeader(leader);
    group.SetNextWaypoint(AsWaypoint(waypoint));
    // A marker value: when the group refuses to give a target it must leave the argument as it
    // was, so x is still -1.
    _Vector2<float> target(-1.0f, -1.0f);
    leader->SetState(Enemy::STATE_IDLE);
    EXPECT_FALSE(group.GetMoveTarget(target));
    EXPECT_FLOAT_EQ(-1.0f, target.x);
    leader->SetState(Enemy::STATE_MOVING);
    EXPECT_TRUE(group.GetMoveTarget(target));
    EXPECT_FLOAT_EQ(30.0f, target.x);
    // Without a waypoint the group falls back on its own m_moveTarget, and its section is -1.
    group.SetNextWaypoint(nullptr);
    group.m_moveTarget = _Vector2<float>(7.0f, 8.0f);
    EXPECT_TRUE(group.GetMoveTarget(target));
    EXPECT_FLOAT_EQ(7.0f, target.x);
    EXPECT_EQ(-1, group.GetSectionId());
    group.UnlinkEnemy(leader);
}

TEST_F(EnemyGroupTest, GroundGroupsCountAtTheirWaypointAndHelicopterGroupsDoNot)
{
    Enemy* tank = Spawn(_Vector2<float>(), false, "tank");
    Enemy* chopper = Spawn(_Vector2<float>(), false, "chopper");
    TestWaypoint here;
    TestWaypoint there;
    there.m_section = 4;
    // Made with new because the end of its last member deletes it. The group air is a local and is
    // emptied by hand at the end of the test.
    auto* ground = new EnemyGroup();
    ground->AddMember(tank);
    ground->SetLeader(tank);
    ground->SetNextWaypoint(AsWaypoint(here));
    // Lets the tank's own end reach the group further down.
    tank->SetGroup(ground);
    EnemyGroup air;
    air.AddMember(chopper);
    air.SetLeader(chopper);
    air.SetNextWaypoint(AsWaypoint(here));
    // Both groups were sent to this waypoint, but the helicopter behaviour of the chopper template
    // keeps air from being linked.
    EXPECT_EQ(1u, here.m_groups.size());

    // A move must unlink the old waypoint as well as link the new one; without the first, here
    // would still count 1.
    ground->SetNextWaypoint(AsWaypoint(there));
    EXPECT_EQ(0u, here.m_groups.size());
    EXPECT_EQ(1u, there.m_groups.size());
    EXPECT_EQ(4, ground->GetSectionId());

    // The last member's end deletes the group, which leaves its waypoint.
    tank->SetToDestroy();
    Step(0.0f);
    EXPECT_EQ(0u, there.m_groups.size());
    air.UnlinkEnemy(chopper);
}

TEST_F(EnemyGroupTest, WavePointsReachTheWaveButNotFromTheDemoGroup)
{
    int dummy = 0;
    // The lambda behind the link ignores the manager it is given, so the address of an int is
    // enough to make a group that has a wave.
    EnemyGroup wave(reinterpret_cast<WaveManager*>(&dummy));
    wave.AddEnemyPoints(3);
    EnemyGroupDemo demo;
    demo.AddEnemyPoints(5);
    EnemyGroup loose;
    loose.AddEnemyPoints(7);
    // Only the 3 from the group with a wave arrive. Had the demo's 5 and the 7 of the group
    // without a wave come through, the sum would be 15.
    EXPECT_EQ(3, s_wavePoints);
}

TEST_F(EnemyGroupTest, TargetsBeingDestroyedAreForgottenByTheLeadersPostUpdate)
{
    Enemy* target = Spawn(_Vector2<float>(3.0f, 4.0f), false);
    EnemyGroup group;
    group.m_attackTarget = target;
    group.m_approachTarget = target;
    _Vector2<float> at;
    EXPECT_TRUE(group.GetAttackPosition(at));
    EXPECT_FLOAT_EQ(3.0f, at.x);
    // The counter-check: a target that is not being destroyed survives PostUpdate.
    group.PostUpdate();
    EXPECT_EQ(target, group.m_attackTarget);
    // This only marks the enemy, and no step runs afterwards, so the object is still there when
    // PostUpdate lets go of it. The group has to forget it at this stage, before the pointer goes
    // stale.
    target->SetToDestroy();
    group.PostUpdate();
    EXPECT_EQ(nullptr, group.m_attackTarget);
    EXPECT_EQ(nullptr, group.m_approachTarget);
    EXPECT_FALSE(group.GetAttackPosition(at));
}
} // namespace EnemyBuilderTestLocal
} // namespace
