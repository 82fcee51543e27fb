/*
 * Fires projectiles described by small inline property files and checks how they fly, hit, turn,
 * bounce and end. The fixture registers builders for shots, explosions, trails and targets, and
 * Fire() creates a shot through the entity manager and gives it the shared test gun. Tests then
 * advance time with Step(), or call Update() and PostUpdate() separately. The separate calls
 * matter when a shot ends: the tests inspect it after Update() and hold PostUpdate() back while it
 * is set to destroy. Explosions are counted through their builder to tell whether a shot ended
 * with an effect.
 */
#include "WeaponTestSupport.h"

#include "game/base/DebugEnums.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/Explosion.h"
#include "game/entities/GunProperties.h"
#include "game/entities/Projectile.h"
#include "game/entities/ProjectileProperties.h"
#include "game/entities/Trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
namespace ProjectileTestLocal
{
using WeaponTestSupport::Target;
using WeaponTestSupport::TargetBuilder;

// Each entry sets just the values its tests calculate with and leaves the rest at their defaults,
// so changing a number here changes the expected results below.
char const* const kProjectiles = R"(<container id="Projectile"><container id="CommonProperties"/>
    <ProjectileProperties id="bullet"><float id="Radius" value="5"/><float id="damage" value="4"/>
      <string id="Explosion" value="hit"/></ProjectileProperties>
    <ProjectileProperties id="shell"><bool id="explodesOnReachRange" value="true"/>
      <string id="Explosion" value="hit"/></ProjectileProperties>
    <ProjectileProperties id="piercer"><float id="damage" value="10"/><float id="damagePool" value="25"/>
      <float id="multiHitPeriod" value="0.2"/><float id="stunTime" value="0.4"/><float id="hitImpulse" value="30"/>
      <float id="hitImpulsePeriod" value="0.1"/><string id="Explosion" value="hit"/></ProjectileProperties>
    <ProjectileProperties id="mend"><float id="damage" value="-10"/></ProjectileProperties>
    <ProjectileProperties id="rocket"><float id="accel" value="100"/></ProjectileProperties>
    <ProjectileProperties id="seeker"><ProjectileTravel id="travelType" value="TRAVEL_HOMING"/>
      <float id="minDistanceHoming" value="0"/><float id="turnSpeed" value="0.3"/></ProjectileProperties>
    <ProjectileProperties id="lob"><ProjectileTravel id="travelType" value="TRAVEL_MAGNETIC"/>
      <float id="accel" value="40"/><float id="lifeTime" value="1"/><float id="visualSpinSpeed" value="180"/>
      <float id="visualSpinSpeedVariation" value="0"/></ProjectileProperties>
    <ProjectileProperties id="wobble"><float id="sinWaveDisplacement" value="8"/><float id="sinWaveFreq" value="0"/>
    </ProjectileProperties>
    <ProjectileProperties id="homer"><bool id="explodesOnReachTarget" value="true"/>
      <string id="Explosion" value="hit"/></ProjectileProperties>
    <ProjectileProperties id="bolt"><ProjectileTravel id="travelType" value="TRAVEL_LIGHTNING"/>
      <string id="Trail" value="zap"/></ProjectileProperties>
  </container>)";

// Zero damage keeps the effect countable without touching a target's health, so health checks see
// only the direct hits.
char const* const kExplosions = R"(<container id="Explosion"><container id="CommonProperties"/>
    <ExplosionProperties id="hit"><float id="Damage" value="0"/></ExplosionProperties></container>)";

// Both variations are zero, so a bolt has straight joints exactly 40 apart and its points can be
// predicted.
char const* const kTrails = R"(<container id="Trail"><container id="CommonProperties"/>
    <TrailProperties id="zap"><float id="lightningSegmentLength" value="40"/>
      <float id="lightningSegmentLengthVariation" value="0"/><float id="lightningAngleChange" value="0"/>
    </TrailProperties></container>)";

/// A trail that records the points it is given.
class RecordingTrail : public Trail
{
public:
    // Records the point first and then passes it on, so the trail still behaves like an ordinary
    // one.
    void AddPos(_Vector2<float> const& position, float time) override
    {
        m_points.push_back(position);
        Trail::AddPos(position, time);
    }
    std::vector<_Vector2<float>> m_points;
};

// Registers under the ordinary trail's names, so a projectile that asks for a trail receives a
// recording one. The cast in the lightning test depends on this.
class RecordingTrailBuilder : public TypedEntityBuilder<RecordingTrail>
{
public:
    RecordingTrailBuilder()
        : TypedEntityBuilder<RecordingTrail>(Vantle::AsciiString("Trail"), Vantle::AsciiString("TrailProperties"), 8, 0)
    {
    }
};

class ProjectileTest : public WeaponTestSupport::WeaponFixture
{
protected:
    void SetUp() override
    {
        WeaponFixture::SetUp();
        AddFile("properties/Projectile.xml", kProjectiles);
        AddFile("properties/Explosion.xml", kExplosions);
        AddFile("properties/Trail.xml", kTrails);
        m_projectiles = Add(new Projectile::Builder());
        m_explosions = Add(new Explosion::Builder());
        Add(new RecordingTrailBuilder());
        m_enemies = Add(new TargetBuilder("Enemy"));
        m_segments = Add(new TargetBuilder("SnakeSegment"));
        // The default owner of every shot. Being built as a snake segment puts its shots on the
        // robot's side, and it stands 1000 units away with no collision flags, so it stays out of
        // the tests' hits.
        m_robot = m_segments->Spawn(_Vector2<float>(0.0f, -1000.0f), 0, 0);
        m_weapon = _GamePropertyPtr<GunProperties>(new GunProperties());
        m_weapon->SetID(Vantle::AsciiString("testGun"));
        m_weapon->SetupDefaults();
    }

    void TearDown() override
    {
        // The gun is released before the base fixture is taken down.
        m_weapon = _GamePropertyPtr<GunProperties>();
        // The query is set through a static function and would outlive the test, so an empty one
        // is put back to keep section limits out of later tests.
        EntityGameLinks::SetSectionBoundsQuery(EntityGameLinks::SectionBoundsQuery());
        WeaponFixture::TearDown();
    }

    // Without an owner the robot is the shooter; pass an enemy target to get a hostile shot. The
    // gun is attached only after creation, and the result is null when the manager creates
    // nothing.
    Projectile* Fire(char const* name, _Vector2<float> const& at, _Vector2<float> const& velocity, IEntity* owner = nullptr)
    {
        EntitySpawnInfo info;
        info.m_position = at;
        info.m_velocity = velocity;
        info.m_owner = owner != nullptr ? owner : m_robot;
        auto* shot = static_cast<Projectile*>(m_manager.Create(ENTITY_TYPE_PROJECTILE, &info, Vantle::AsciiString(name)));
        if (shot != nullptr)
        {
            shot->SetWeapon(m_weapon.Get());
        }
        return shot;
    }

    int HitEffects() { return m_explosions->GetCount(); }

    Projectile::Builder* m_projectiles = nullptr;
    Explosion::Builder* m_explosions = nullptr;
    TargetBuilder* m_enemies = nullptr;
    TargetBuilder* m_segments = nullptr;
    Target* m_robot = nullptr;
    _GamePropertyPtr<GunProperties> m_weapon;
};

TEST_F(ProjectileTest, ARangeEndRemovesAPlainShotAndExplodesAShellScaledByTheGun)
{
    struct Case
    {
        char const* name;
        float rangeScale;
        float dies;
        int effects;
    };
    Case const cases[] = {{"bullet", 1.0f, 300.0f, 0}, {"shell", 1.0f, 300.0f, 1}, {"bullet", 1.5f, 450.0f, 0}};
    for (Case const& c : cases)
    {
        // Effects are counted over all shots, so those of the previous case have to go first.
        m_manager.DestroyAllEntitiesOfType(ENTITY_TYPE_EXPLOSION);
        Projectile* shot = Fire(c.name, _Vector2<float>(0.0f, 0.0f), _Vector2<float>(600.0f, 0.0f));
        ASSERT_NE(nullptr, shot);
        shot->SetRangeScale(c.rangeScale);
        float flown = 0.0f;
        // The cap on distance ends the loop even if the shot never does, and the checks below then
        // fail instead of the test hanging.
        while (!shot->IsSetToDestroy() && flown < 1000.0f)
        {
            m_manager.Update(0.01f);
            flown = shot->GetDistance();
            if (!shot->IsSetToDestroy())
            {
                m_manager.PostUpdate(0.01f);
            }
        }
        EXPECT_GT(flown, c.dies) << c.name;
        // A step covers 600 * 0.01 = 6 units, so a shot limited to 300 must be caught within one
        // step of it. A range scale of 1.5 moves the limit to 450.
        EXPECT_LT(flown, c.dies + 7.0f) << c.name;
        EXPECT_EQ(c.effects, HitEffects()) << c.name;
        // Finishes the removal of this shot before the next case fires its own.
        m_manager.PostUpdate(0.01f);
    }
}

TEST_F(ProjectileTest, ARangeScaleStretchesTheLifetimeToo)
{
    Projectile* shot = Fire("bullet", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 0.0f));
    shot->SetRangeScale(1.5f);
    Step(1.0f);
    // Life runs down at 1 / 1.5 of normal speed: after one second about 0.667 of the 10 is used
    // and 9.333 is left. Otherwise a slow shot with a longer range could expire before using it.
    EXPECT_NEAR(10.0f - 1.0f / 1.5f, shot->GetLifeLeft(), 1e-4f);
}

TEST_F(ProjectileTest, AShotWithoutAPoolDiesWithItsEffectInTheStepAfterItsFirstHit)
{
    Target* enemy = m_enemies->Spawn(_Vector2<float>(20.0f, 0.0f), Collision::CF_ENEMY, 0);
    Projectile* shot = Fire("bullet", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(600.0f, 0.0f));
    // The shot covers 10 units and touches the enemy within this step, taking 4 of its 10 health.
    Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(6.0f, enemy->GetHealth());
    EXPECT_TRUE(shot->HasHit());
    EXPECT_FALSE(shot->IsSetToDestroy());
    // The hit was only noted in the step before; this update is what ends the shot. PostUpdate()
    // is left out so that the shot can still be inspected.
    m_manager.Update(1.0f / 60.0f);
    EXPECT_TRUE(shot->IsSetToDestroy());
    EXPECT_EQ(1, HitEffects());
    EXPECT_FLOAT_EQ(6.0f, enemy->GetHealth()) << "the hit lock holds";
}

TEST_F(ProjectileTest, APoolOfHitsShowsEachEffectAndTheLastHitEndsIt)
{
    Target* enemy = m_enemies->Spawn(_Vector2<float>(0.0f, 0.0f), Collision::CF_ENEMY, 0, 50.0f);
    enemy->SetHealth(100.0f, 100.0f);
    // At one unit per second the shot creeps at most 3 units during the loop, so it stays on the
    // enemy and can hit again each time the period of 0.2 has passed.
    Projectile* shot = Fire("piercer", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 0.0f));
    int hits = 0;
    int effects = 0;
    for (int frame = 0; frame < 60 && !shot->IsSetToDestroy(); ++frame)
    {
        float const before = enemy->GetHealth();
        m_manager.Update(0.05f);
        hits += enemy->GetHealth() < before ? 1 : 0;
        effects = HitEffects() > effects ? HitEffects() : effects;
        if (!shot->IsSetToDestroy())
        {
            m_manager.PostUpdate(0.05f);
        }
    }
    // The pool of 25 goes to 15, then 5, and the third hit uses it up. That last hit still deals
    // its full 10 although only 5 were left, so the enemy loses 30 rather than 25.
    EXPECT_EQ(3, hits);
    EXPECT_FLOAT_EQ(70.0f, enemy->GetHealth());
    EXPECT_EQ(3u, enemy->m_stuns.size());
    // The impulse period of 0.1 is shorter than the 0.2 between hits, so no push is held back.
    EXPECT_EQ(3u, enemy->m_pushes.size());
    EXPECT_NEAR(30.0f, enemy->m_pushes[0].m_force.x, 1e-4f);
    EXPECT_TRUE(shot->IsSetToDestroy());
}

TEST_F(ProjectileTest, HealingShotsOfTheRobotTargetItsOwnSide)
{
    Projectile* mend = Fire("mend", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 0.0f));
    // Negative damage swaps the side that is aimed at: the robot's healing shot looks for players,
    // as an enemy's harmful shot does. Buildings stay in the mask either way.
    EXPECT_EQ(static_cast<u32>(Collision::CF_PLAYER | Collision::CF_BUILDING), mend->GetCollisionTarget());
    Projectile* bullet = Fire("bullet", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 0.0f));
    EXPECT_EQ(static_cast<u32>(Collision::CF_ENEMY | Collision::CF_BUILDING), bullet->GetCollisionTarget());
    Target* shooter = m_enemies->Spawn(_Vector2<float>(0.0f, -500.0f), 0, 0);
    Projectile* hostile = Fire("bullet", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 0.0f), shooter);
    EXPECT_EQ(static_cast<u32>(Collision::CF_PLAYER | Collision::CF_BUILDING), hostile->GetCollisionTarget());
}

TEST_F(ProjectileTest, AHitThatTakesNothingLeavesTheShotUnchanged)
{
    Target* armoured = m_enemies->Spawn(_Vector2<float>(0.0f, 0.0f), Collision::CF_ENEMY, 0);
    // With no health to lose, the hit takes nothing, and a hit that takes nothing must not use up
    // the pool, stun or push.
    armoured->SetHealth(0.0f, 0.0f);
    Projectile* shot = Fire("piercer", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 0.0f));
    // Called directly so that the outcome doesn't depend on collision detection. PostUpdate()
    // follows so that anything the response had put off would show in the checks.
    shot->CollisionResponse(armoured, nullptr);
    shot->PostUpdate(0.0f);
    EXPECT_FALSE(shot->HasHit());
    EXPECT_FLOAT_EQ(25.0f, shot->GetDamagePool());
    EXPECT_TRUE(armoured->m_stuns.empty());
    EXPECT_TRUE(armoured->m_pushes.empty());
}

TEST_F(ProjectileTest, ASimpleShotGainsTwiceItsAccelerationEachStep)
{
    Projectile* rocket = Fire("rocket", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(50.0f, 0.0f));
    for (int frame = 0; frame < 60; ++frame)
    {
        Step(1.0f / 60.0f);
    }
    // Sixty steps make one second, in which an acceleration of 100 adds 200 to the starting 50.
    // Applying it once per step would give only 150.
    EXPECT_NEAR(250.0f, rocket->GetVelocity().x, 0.01f);
}

TEST_F(ProjectileTest, HomingTurnsTheSameAtThirtyAndSixtyFramesPerSecond)
{
    float headings[2];
    int const rates[2] = {30, 60};
    for (int run = 0; run < 2; ++run)
    {
        Projectile* seeker = Fire("seeker", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(100.0f, 0.0f));
        seeker->SetTarget(_Vector2<float>(0.0f, 1000.0f));
        // Both runs last half a second, 15 frames at 30 per second and 30 frames at 60, so the
        // headings are comparable.
        for (int frame = 0; frame < rates[run] / 2; ++frame)
        {
            Step(1.0f / static_cast<float>(rates[run]));
        }
        headings[run] = seeker->GetAngle();
        seeker->SetToDestroy();
        // A step of zero length clears away the first seeker without advancing time.
        Step(0.0f);
    }
    EXPECT_GT(headings[1], 60.0f);
    EXPECT_NEAR(headings[1], headings[0], 2.0f);
}

TEST_F(ProjectileTest, AMagneticShotArcsThroughItsBulgeAtMidLife)
{
    Projectile* lob = Fire("lob", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(10.0f, 0.0f));
    lob->SetTarget(_Vector2<float>(100.0f, 0.0f));
    // Thirty frames are half of the one-second life, where the shot is halfway to the target at x
    // = 50 and the bulge is at its full 40, the value given as accel.
    for (int frame = 0; frame < 30; ++frame)
    {
        Step(1.0f / 60.0f);
    }
    // Spin rate 90 (half of 180, no variation): the bulge points along +y.
    EXPECT_NEAR(50.0f, lob->GetPos().x, 0.5f);
    EXPECT_NEAR(40.0f, lob->GetPos().y, 0.5f);
}

TEST_F(ProjectileTest, DegenerateStepsAndWavesStayFinite)
{
    Projectile* lob = Fire("lob", _Vector2<float>(5.0f, 5.0f), _Vector2<float>(10.0f, 0.0f));
    lob->SetTarget(_Vector2<float>(100.0f, 0.0f));
    // No time passes, so the shot must stay where it is. A velocity worked out as movement divided
    // by time would become infinite or NaN here.
    Step(0.0f);
    EXPECT_FLOAT_EQ(5.0f, lob->GetPos().x);
    EXPECT_TRUE(std::isfinite(lob->GetVelocity().x) && std::isfinite(lob->GetVelocity().y));

    Projectile* wobble = Fire("wobble", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(10.0f, 0.0f));
    Step(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(wobble->GetSineDisplacement()));
    EXPECT_FLOAT_EQ(8.0f, wobble->GetSineDisplacement()) << "frequency 0 holds the phase's displacement";
}

TEST_F(ProjectileTest, ABounceMirrorsTheHeadingAndRestartsTheRange)
{
    Projectile* shot = Fire("bullet", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(100.0f, 0.0f));
    Step(0.5f);
    EXPECT_GT(shot->GetDistance(), 0.0f);
    // The angle acts as a surface normal facing the shot: heading 0 comes back as 180 with the
    // speed of 100 kept. The 50 units already flown are forgotten, so the shot has its full range
    // again.
    shot->BounceOff(WrappingElement<float, 360>(180.0f));
    EXPECT_NEAR(180.0f, shot->GetAngle(), 1e-3f);
    EXPECT_NEAR(-100.0f, shot->GetVelocity().x, 0.01f);
    EXPECT_FLOAT_EQ(0.0f, shot->GetDistance());
}

TEST_F(ProjectileTest, AReflectedShotChangesSidesAfterTheCollisionPass)
{
    Projectile* hostile = Fire("bullet", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 0.0f),
                               m_enemies->Spawn(_Vector2<float>(0.0f, -500.0f), 0, 0));
    // The change is only requested here. Mask and list membership stay as they are until
    // PostUpdate(), so the lists don't change while collisions are being worked out. Buildings are
    // added to the requested side, which is why the final mask has two flags.
    hostile->SetCollisionTarget(Collision::CF_ENEMY, false);
    EXPECT_EQ(static_cast<u32>(Collision::CF_PLAYER | Collision::CF_BUILDING), hostile->GetCollisionTarget());
    EXPECT_EQ(1, m_projectiles->GetListFor(Collision::CF_PLAYER | Collision::CF_BUILDING)->GetCount());
    hostile->PostUpdate(0.0f);
    EXPECT_EQ(static_cast<u32>(Collision::CF_ENEMY | Collision::CF_BUILDING), hostile->GetCollisionTarget());
    EXPECT_EQ(0, m_projectiles->GetListFor(Collision::CF_PLAYER | Collision::CF_BUILDING)->GetCount());
    EXPECT_EQ(1, m_projectiles->GetListFor(Collision::CF_ENEMY | Collision::CF_BUILDING)->GetCount());
}

TEST_F(ProjectileTest, LeavingTheSectionRemovesTheShotWithoutEffect)
{
    // The bounds are filled in as low x, low y, high x, high y.
    EntityGameLinks::SetSectionBoundsQuery(EntityGameLinks::SectionBoundsQuery([](float* bounds) {
        bounds[0] = -100.0f;
        bounds[1] = -100.0f;
        bounds[2] = 100.0f;
        bounds[3] = 100.0f;
        return true;
    }));
    // A shell explodes at the end of its range, so finding no effect shows that leaving the
    // section is a different kind of end. It moves 6 units per update, to 166 and then 172, and
    // the limit lies at 1.7 * 100 = 170.
    Projectile* shot = Fire("shell", _Vector2<float>(160.0f, 0.0f), _Vector2<float>(60.0f, 0.0f));
    m_manager.Update(0.1f);
    EXPECT_FALSE(shot->IsSetToDestroy()) << "166 is inside 1.7 times the bounds";
    m_manager.PostUpdate(0.1f);
    m_manager.Update(0.1f);
    EXPECT_TRUE(shot->IsSetToDestroy());
    EXPECT_EQ(0, HitEffects());
}

TEST_F(ProjectileTest, ReachingTheTargetPointExplodes)
{
    Projectile* shot = Fire("homer", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(600.0f, 0.0f));
    shot->SetTarget(_Vector2<float>(100.0f, 0.0f));
    // Seven frames of 10 units reach x = 70. The shot goes on at 60 and explodes at 70, so it
    // counts as having arrived while still 30 short of the target point.
    for (int frame = 0; frame < 7 && !shot->IsSetToDestroy(); ++frame)
    {
        m_manager.Update(1.0f / 60.0f);
        if (!shot->IsSetToDestroy())
        {
            m_manager.PostUpdate(1.0f / 60.0f);
        }
    }
    EXPECT_TRUE(shot->IsSetToDestroy());
    EXPECT_GT(shot->GetPos().x, 68.0f);
    EXPECT_EQ(1, HitEffects());
}

TEST_F(ProjectileTest, ALightningBoltJoinsItsSegmentsToTheTarget)
{
    Projectile* bolt = Fire("bolt", _Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 0.0f));
    auto* trail = static_cast<RecordingTrail*>(bolt->GetTrail());
    ASSERT_NE(nullptr, trail);
    // Drops any points recorded while the bolt was being created, leaving only those added by
    // SetTarget().
    trail->m_points.clear();
    // The whole bolt is laid within this call, without a step: the shot jumps to the target and
    // the trail receives its joints. The last piece is the remaining 20 units from 80 to 100,
    // shorter than a full segment.
    bolt->SetTarget(_Vector2<float>(100.0f, 0.0f));
    EXPECT_FLOAT_EQ(100.0f, bolt->GetPos().x);
    // Two joints 40 apart, then the target.
    ASSERT_EQ(3u, trail->m_points.size());
    EXPECT_NEAR(40.0f, trail->m_points[0].x, 0.01f);
    EXPECT_NEAR(80.0f, trail->m_points[1].x, 0.01f);
    EXPECT_FLOAT_EQ(100.0f, trail->m_points[2].x);
}
} // namespace ProjectileTestLocal
} // namespace
