/*
 * Runs explosions against target entities in a small world and checks whom they hurt, how often
 * and for how long. Templates come from an XML text placed in the property files, and a blast
 * takes its position, owner and size bonus from the spawn info. An ordinary blast hurts through
 * the collision lists and leaves them once it has dealt damage, while a shockwave stays listed,
 * grows over its expansion time and can spawn smaller explosions or sweep targets itself. Several
 * tests repeat a run at 30 and 60 frames per second to show that the outcome depends on time, not
 * on frames.
 */
#include "WeaponTestSupport.h"

#include "game/base/DebugEnums.h"
#include "game/base/LinkCheck.h"
#include "game/entities/Explosion.h"
#include "game/entities/ExplosionProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
namespace ExplosionTestLocal
{
using WeaponTestSupport::Target;
using WeaponTestSupport::TargetBuilder;

// "blast" is the ordinary case with 4 damage and a radius of 30. "ring" grows from 20 to 400 in 2
// seconds but does no damage, so it isolates growth, pops and the segment sweep. "pulse" has equal
// start and maximum radii, so it stays at 50. "shockwavePops" and "shockwaveHit" are the secondary
// explosions that the tests count by name, and they do no damage themselves.
char const* const kExplosions = R"(<container id="Explosion"><container id="CommonProperties"/>
    <ExplosionProperties id="blast"><float id="Damage" value="4"/><float id="radius" value="30"/>
      <float id="Stun" value="0.5"/><float id="hitImpulse" value="50"/><float id="hitImpulsePeriod" value="0.2"/>
    </ExplosionProperties>
    <ExplosionProperties id="harmless"><float id="Damage" value="0"/><float id="radius" value="30"/></ExplosionProperties>
    <ExplosionProperties id="ring"><SpecialExplosions id="specialType" value="EXPLOSION_SHOCKWAVE"/>
      <float id="Damage" value="0"/><float id="radius" value="20"/><float id="shockwaveRadiusMax" value="400"/>
      <float id="shockwaveExplansionTime" value="2"/><float id="shockwaveSecondaryAmount" value="1"/>
    </ExplosionProperties>
    <ExplosionProperties id="pulse"><SpecialExplosions id="specialType" value="EXPLOSION_SHOCKWAVE"/>
      <float id="Damage" value="1"/><float id="radius" value="50"/><float id="shockwaveRadiusMax" value="50"/>
      <string id="shockwaveSecondaryExplosion" value=""/></ExplosionProperties>
    <ExplosionProperties id="nukeShockwave"><SpecialExplosions id="specialType" value="EXPLOSION_SHOCKWAVE"/>
      <float id="Damage" value="1"/><float id="radius" value="20"/><float id="shockwaveRadiusMax" value="400"/>
      <float id="shockwaveExplansionTime" value="2"/><string id="shockwaveSecondaryExplosion" value=""/>
    </ExplosionProperties>
    <ExplosionProperties id="shockwavePops"><float id="Damage" value="0"/></ExplosionProperties>
    <ExplosionProperties id="shockwaveHit"><float id="Damage" value="0"/></ExplosionProperties>
  </container>)";

class ExplosionTest : public WeaponTestSupport::WeaponFixture
{
protected:
    void SetUp() override
    {
        WeaponFixture::SetUp();
        // The file is in place before the builders are added, so it is there whenever they read
        // their templates.
        AddFile("properties/Explosion.xml", kExplosions);
        m_explosions = Add(new Explosion::Builder());
        m_enemies = Add(new TargetBuilder("Enemy"));
        m_drones = Add(new TargetBuilder("Drone"));
        m_buildings = Add(new TargetBuilder("Building"));
        // The default owner is a drone without collision bits, 500 away from the origin and so
        // beyond even the widest ring of 400. It decides whom a blast hurts without being hit
        // itself.
        m_owner = m_drones->Spawn(_Vector2<float>(-500.0f, 0.0f), 0, 0);
    }

    Explosion* Blast(char const* name, _Vector2<float> const& at, IEntity* owner, float sizeBonus = 0.0f)
    {
        EntitySpawnInfo info;
        info.m_position = at;
        info.m_owner = owner;
        // The size bonus travels in the y part of the secondary vector; x stays zero.
        info.m_secondary = _Vector2<float>(0.0f, sizeBonus);
        return static_cast<Explosion*>(m_manager.Create(ENTITY_TYPE_EXPLOSION, &info, Vantle::AsciiString(name)));
    }

    int ExplosionsNamed(char const* name)
    {
        int count = 0;
        // GetLast() is the end marker of the active list, not an entity, so the loop stops before
        // touching it.
        for (IEntity* e = m_explosions->GetFirst(); e != m_explosions->GetLast(); e = e->GetNext())
        {
            count += e->GetProperty()->GetID() == Vantle::AsciiString(name) ? 1 : 0;
        }
        return count;
    }

    // Returns the pops themselves rather than a count, so a caller can compare two moments and
    // tell new pops from those still alive.
    std::set<IEntity*> Pops()
    {
        std::set<IEntity*> pops;
        for (IEntity* e = m_explosions->GetFirst(); e != m_explosions->GetLast(); e = e->GetNext())
        {
            if (e->GetProperty()->GetID() == Vantle::AsciiString("shockwavePops"))
            {
                pops.insert(e);
            }
        }
        return pops;
    }

    Explosion::Builder* m_explosions = nullptr;
    TargetBuilder* m_enemies = nullptr;
    TargetBuilder* m_drones = nullptr;
    TargetBuilder* m_buildings = nullptr;
    Target* m_owner = nullptr;
};

TEST_F(ExplosionTest, ANormalBlastHurtsWhatItOverlapsOnceAndThenLeavesItsList)
{
    Target* a = m_enemies->Spawn(_Vector2<float>(10.0f, 0.0f), Collision::CF_ENEMY, Collision::CF_PLAYER);
    Target* b = m_enemies->Spawn(_Vector2<float>(-10.0f, 5.0f), Collision::CF_ENEMY, Collision::CF_PLAYER);
    Explosion* blast = Blast("blast", _Vector2<float>(0.0f, 0.0f), m_owner);
    ASSERT_NE(nullptr, blast);
    // One step is enough: both targets lie within the radius of 30, and each loses 4 of its 10
    // health.
    Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(6.0f, a->GetHealth());
    EXPECT_FLOAT_EQ(6.0f, b->GetHealth());
    // The total over both targets, 4 + 4.
    EXPECT_FLOAT_EQ(8.0f, blast->GetDamageDealt());
    ASSERT_EQ(1u, a->m_stuns.size());
    ASSERT_EQ(1u, a->m_pushes.size());
    // The target lies straight along x from the centre, so the full impulse of 50 goes into that
    // component.
    EXPECT_NEAR(50.0f, a->m_pushes[0].m_force.x, 1e-4f);
    EXPECT_FLOAT_EQ(0.2f, a->m_pushes[0].m_duration);

    // Stands well inside the radius but arrives after the blast has dealt its damage, so it must
    // stay unhurt.
    Target* late = m_enemies->Spawn(_Vector2<float>(0.0f, 10.0f), Collision::CF_ENEMY, Collision::CF_PLAYER);
    Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(10.0f, late->GetHealth());
    EXPECT_FLOAT_EQ(6.0f, a->GetHealth());
    EXPECT_EQ(0, m_explosions->GetList(Explosion::Builder::kListEnemy).GetCount());
}

TEST_F(ExplosionTest, ABlastThatHurtNothingStaysUntilItsTimeAndHurtsOneWhoWalksIn)
{
    Explosion* blast = Blast("blast", _Vector2<float>(0.0f, 0.0f), m_owner);
    Step(0.05f);
    // With nobody hit, the blast is still listed and can still do harm.
    EXPECT_EQ(1, m_explosions->GetList(Explosion::Builder::kListEnemy).GetCount());
    Target* walker = m_enemies->Spawn(_Vector2<float>(5.0f, 0.0f), Collision::CF_ENEMY, Collision::CF_PLAYER);
    // The blast is now 0.09 s old, just short of its 0.1 s life, so the walker is hit while the
    // blast is alive.
    Step(0.04f);
    EXPECT_FLOAT_EQ(6.0f, walker->GetHealth());
    EXPECT_FALSE(blast->IsSetToDestroy());
    // At 0.13 s the blast is over. The walker still has 6 health, which shows that the hit was not
    // repeated.
    Step(0.04f);
    EXPECT_FLOAT_EQ(6.0f, walker->GetHealth());
    EXPECT_EQ(0, m_explosions->GetCount()) << "without a sprite it ends once 0.1 s old";
}

TEST_F(ExplosionTest, NoDamageOrNoOwnerNeverCollides)
{
    Target* enemy = m_enemies->Spawn(_Vector2<float>(0.0f, 0.0f), Collision::CF_ENEMY, Collision::CF_PLAYER);
    Blast("harmless", _Vector2<float>(0.0f, 0.0f), m_owner);
    // This template does have damage, so only the missing owner can keep it from colliding.
    Blast("blast", _Vector2<float>(0.0f, 0.0f), nullptr);
    Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(10.0f, enemy->GetHealth());
    // Goes through each of the builder's lists, since a blast put in a wrong one would not show up
    // in the enemy's health.
    for (int list = 0; list < Explosion::Builder::kListCount; ++list)
    {
        EXPECT_EQ(0, m_explosions->GetList(list).GetCount());
    }
}

TEST_F(ExplosionTest, TheOwnerDecidesWhomItHurts)
{
    Target* enemy = m_enemies->Spawn(_Vector2<float>(0.0f, 0.0f), Collision::CF_ENEMY, 0);
    Target* robot = m_enemies->Spawn(_Vector2<float>(0.0f, 5.0f), Collision::CF_PLAYER, 0);
    Target* house = m_buildings->Spawn(_Vector2<float>(5.0f, 0.0f), Collision::CF_BUILDING, 0);
    // The three owners stand out of reach or carry no type bits, so the blasts at the origin act
    // only on the enemy, the robot and the house.
    Target* building = m_buildings->Spawn(_Vector2<float>(900.0f, 0.0f), 0, 0);
    // Comes from the "Enemy" builder and targets player and building, which makes its blast
    // hostile to the robot.
    Target* shooter = m_enemies->Spawn(_Vector2<float>(900.0f, 0.0f), 0, Collision::CF_PLAYER | Collision::CF_BUILDING);

    Blast("blast", _Vector2<float>(0.0f, 0.0f), building);
    Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(10.0f, enemy->GetHealth());
    EXPECT_FLOAT_EQ(10.0f, robot->GetHealth());
    // A building's blast hurts the unit with the building bit and spares the enemy and the robot
    // within the same radius.
    EXPECT_FLOAT_EQ(6.0f, house->GetHealth());

    // The first blast has already dealt its damage and left its list, so changes from here on come
    // from the new one.
    Blast("blast", _Vector2<float>(0.0f, 0.0f), m_owner);
    Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(6.0f, enemy->GetHealth());
    EXPECT_FLOAT_EQ(10.0f, robot->GetHealth()) << "a drone's blast never hurts the robot";

    Blast("blast", _Vector2<float>(0.0f, 0.0f), shooter);
    Step(1.0f / 60.0f);
    // Still 6 from the drone's blast: the shooter's own kind is spared while the robot drops from
    // 10 to 6.
    EXPECT_FLOAT_EQ(6.0f, enemy->GetHealth());
    EXPECT_FLOAT_EQ(6.0f, robot->GetHealth());
}

TEST_F(ExplosionTest, TheMechLandingTagTurnsAnyBlastOnEnemies)
{
    Target* enemy = m_enemies->Spawn(_Vector2<float>(0.0f, 0.0f), Collision::CF_ENEMY, 0);
    Target* robot = m_enemies->Spawn(_Vector2<float>(0.0f, 5.0f), Collision::CF_PLAYER, 0);
    Target* mech = m_enemies->Spawn(_Vector2<float>(900.0f, 0.0f), 0, Collision::CF_PLAYER | Collision::CF_BUILDING);
    // The mech's target bits would turn the blast on the robot, as with the shooter in the test
    // before. The tag is set after creation but before the first step, so it has to override that
    // choice in time for the collision pass.
    Blast("blast", _Vector2<float>(0.0f, 0.0f), mech)->SetTag(&EXPLOSION_MECH_LANDING);
    Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(6.0f, enemy->GetHealth());
    EXPECT_FLOAT_EQ(10.0f, robot->GetHealth());
}

TEST_F(ExplosionTest, AStunOnAUnitLeftAtZeroHealthKillsItInstead)
{
    Target* spent = m_enemies->Spawn(_Vector2<float>(0.0f, 0.0f), Collision::CF_ENEMY, 0);
    // The blast's 4 damage leaves exactly zero health, which by itself does not kill. The stun
    // that follows is what has to finish the unit.
    spent->SetHealth(4.0f, 10.0f);
    Blast("blast", _Vector2<float>(0.0f, 0.0f), m_owner);
    Step(1.0f / 60.0f);
    EXPECT_TRUE(spent->m_stuns.empty());
    EXPECT_EQ(1, spent->m_destroys);
}

TEST_F(ExplosionTest, AShockwaveGrowsLinearlyAndEndsAtItsExpansionTime)
{
    Explosion* ring = Blast("ring", _Vector2<float>(0.0f, 0.0f), m_owner);
    for (int frame = 0; frame < 60; ++frame)
    {
        Step(1.0f / 60.0f);
    }
    // After 1 of 2 seconds the radius is halfway: 20 + (400 - 20) / 2 = 210. A frame adds about
    // 3.2, so the tolerance would reveal a ring one frame early or late.
    EXPECT_NEAR(210.0f, ring->GetShockwaveRadius(), 0.5f);
    // Brings the total to 119 frames, about 1.98 s, just before the end.
    for (int frame = 0; frame < 59; ++frame)
    {
        Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(ring->IsSetToDestroy());
    Step(1.0f / 60.0f);
    // The second step leaves room for rounding in the summed frame times, which may fall slightly
    // short of 2 s after 120 frames.
    Step(1.0f / 60.0f);
    // Counted by name because the ring's pops may outlive it in the same builder.
    EXPECT_EQ(0, ExplosionsNamed("ring"));
}

TEST_F(ExplosionTest, PopsComeAtTheSameRateAtThirtyAndSixtyFramesPerSecond)
{
    int counts[2] = {0, 0};
    int const rates[2] = {30, 60};
    for (int run = 0; run < 2; ++run)
    {
        // Clears the ring and pops of the previous run, which would otherwise be counted into this
        // one.
        m_manager.DestroyAllEntitiesOfType(ENTITY_TYPE_EXPLOSION);
        Blast("ring", _Vector2<float>(0.0f, 0.0f), m_owner);
        for (int frame = 0; frame < rates[run]; ++frame)
        {
            // Taken before the update, so that only pops born in this frame are counted.
            std::set<IEntity*> const before = Pops();
            m_manager.Update(1.0f / static_cast<float>(rates[run]));
            // Counts between Update() and PostUpdate(), because the latter returns dead entities
            // to the pool and a pop that ended at once would be missed.
            for (IEntity* pop : Pops())
            {
                counts[run] += before.count(pop) == 0 ? 1 : 0;
            }
            m_manager.PostUpdate(1.0f / static_cast<float>(rates[run]));
        }
    }
    // One a sixtieth while 3t² + 1 < 2 (t below about 0.577 of the 2 s life), two after that:
    // 60 over the first 1.15 s, so one second makes 60.
    EXPECT_EQ(60, counts[1]);
    // A frame at the lower rate spans two sixtieths, so the tolerance equals one such frame's
    // worth of early pops.
    EXPECT_NEAR(counts[1], counts[0], 2);
}

TEST_F(ExplosionTest, TheNukeSweepDealsTheSameDamageAtThirtyAndSixtyFramesPerSecond)
{
    float health[2] = {0.0f, 0.0f};
    int const rates[2] = {30, 60};
    for (int run = 0; run < 2; ++run)
    {
        m_manager.DestroyAllEntities();
        // DestroyAllEntities() took the owner as well, and a blast without an owner would do no
        // harm.
        m_owner = m_drones->Spawn(_Vector2<float>(-500.0f, 0.0f), 0, 0);
        // Off screen: in no collision list, yet the sweep reaches it.
        Target* enemy = m_enemies->Spawn(_Vector2<float>(5.0f, 0.0f), 0, 0);
        // Enough health to outlast the whole run, so the loss can be measured without the target
        // dying.
        enemy->SetHealth(1000.0f, 1000.0f);
        // The ring starts at radius 20 and the enemy stands at 5, so it is inside from the
        // beginning and collects damage for the full second.
        Blast("nukeShockwave", _Vector2<float>(0.0f, 0.0f), m_owner);
        for (int frame = 0; frame < rates[run]; ++frame)
        {
            Step(1.0f / static_cast<float>(rates[run]));
        }
        health[run] = enemy->GetHealth();
        EXPECT_GT(ExplosionsNamed("shockwaveHit"), 0);
    }
    // Sixty sixtieths at 1 damage take 60 from 1000.
    EXPECT_NEAR(940.0f, health[1], 1.0f) << "one point a sixtieth of a second";
    EXPECT_NEAR(health[1], health[0], 1.0f);
}

TEST_F(ExplosionTest, AShockwaveHitsEachListedTargetOnceInEveryCollisionPass)
{
    Target* near = m_enemies->Spawn(_Vector2<float>(10.0f, 0.0f), Collision::CF_ENEMY, 0);
    // At 45 it is near the rim of the constant radius of 50, showing that the whole disc hurts and
    // not just the centre.
    Target* edge = m_enemies->Spawn(_Vector2<float>(0.0f, 45.0f), Collision::CF_ENEMY, 0);
    Target* outside = m_enemies->Spawn(_Vector2<float>(200.0f, 0.0f), Collision::CF_ENEMY, 0);
    Blast("pulse", _Vector2<float>(0.0f, 0.0f), m_owner);
    for (int pass = 0; pass < 4; ++pass)
    {
        Step(1.0f / 60.0f);
    }
    // Four passes at 1 damage each: 10 - 4 = 6, the same near the centre and near the rim.
    EXPECT_FLOAT_EQ(6.0f, near->GetHealth());
    EXPECT_FLOAT_EQ(6.0f, edge->GetHealth());
    EXPECT_FLOAT_EQ(10.0f, outside->GetHealth());
    EXPECT_EQ(1, m_explosions->GetList(Explosion::Builder::kListEnemy).GetCount()) << "it never leaves its list";
}

TEST_F(ExplosionTest, AHarmlessNukeSweepsNothing)
{
    Target* enemy = m_enemies->Spawn(_Vector2<float>(5.0f, 0.0f), 0, 0);
    Explosion* ring = Blast("ring", _Vector2<float>(0.0f, 0.0f), m_owner);
    ASSERT_NE(nullptr, ring);
    for (int frame = 0; frame < 30; ++frame)
    {
        Step(1.0f / 60.0f);
    }
    // The ring passes over the enemy from the start, but with zero damage neither a health loss
    // nor a hit explosion may appear.
    EXPECT_FLOAT_EQ(10.0f, enemy->GetHealth());
    EXPECT_EQ(0, ExplosionsNamed("shockwaveHit"));
}
// The robot's own shockwave breaks the segments it reaches through the robot's sweep; a game that
// lent no sweep reports the skipped call rather than letting the ring pass through them.
TEST_F(ExplosionTest, TheRobotsShockwaveSweepsTheSegmentsItReaches)
{
    // Segments are swept when the owner comes from the "Snake" builder, so this test adds that
    // builder and one for the segments.
    TargetBuilder* robots = Add(new TargetBuilder("Snake"));
    TargetBuilder* segments = Add(new TargetBuilder("SnakeSegment"));
    Target* robot = robots->Spawn(_Vector2<float>(0.0f, 0.0f), 0, 0);
    Target* near = segments->Spawn(_Vector2<float>(15.0f, 0.0f), 0, 0);
    // Lies beyond the ring's largest radius of 400, so it must never be reported.
    segments->Spawn(_Vector2<float>(1000.0f, 0.0f), 0, 0);
    std::set<IEntity*> swept;
    // The sweep is static and the lambda holds a reference to the local set, so it has to be
    // replaced before this test returns.
    Explosion::SetSegmentSweep(
        Explosion::SegmentSweep([&swept](IEntity* segment, Explosion*) { swept.insert(segment); }));
    ASSERT_NE(nullptr, Blast("ring", _Vector2<float>(0.0f, 0.0f), robot));
    Step(1.0f / 60.0f);
    Step(1.0f / 60.0f);
    // Two steps may report the same segment twice; the set keeps it once, so the check is about
    // who was reached, not how often.
    EXPECT_EQ(std::set<IEntity*>{near}, swept);

    Explosion::SetSegmentSweep(Explosion::SegmentSweep());
    // Forgets earlier skips, so the entry found below comes from the steps after the sweep was
    // removed.
    LinkCheck::ClearSkipped();
    ASSERT_NE(nullptr, Blast("ring", _Vector2<float>(0.0f, 0.0f), robot));
    Step(1.0f / 60.0f);
    std::vector<std::string> const& skipped = LinkCheck::SkippedLinks();
    // Recorded when the ring tried to call the sweep, whereas the unset list below names links
    // that have no function at the moment.
    EXPECT_NE(skipped.end(), std::find(skipped.begin(), skipped.end(), "Explosion.SegmentSweep"));
    std::vector<std::string> const unset = LinkCheck::Unset();
    EXPECT_NE(unset.end(), std::find(unset.begin(), unset.end(), "Explosion.SegmentSweep"));
    // The skipped list is shared state, so it is emptied again for the tests that follow.
    LinkCheck::ClearSkipped();
}
} // namespace ExplosionTestLocal
} // namespace
