/*
 * Checks the shield powerup of a robot segment: what a hit costs it, how it regrows, how it breaks
 * and returns, and the circle it lends its segment for collisions and beams. The fixture builds a
 * short chain with one shield segment. Most tests drive that shield directly, where PreUpdate
 * regrows strength and eases the ring, and Update opens the next damage window; Step is used where
 * the segment itself has to take part. TakeDamage returns the part of a hit the shield lets
 * through, so 0 means it was fully absorbed.
 */
#include "RobotTestSupport.h"

#include "game/entities/Gun.h"
#include "game/robot/SegmentPowerupShield.h"

namespace
{
namespace SegmentPowerupShieldTestLocal
{
using namespace RobotTestSupport;

class SegmentPowerupShieldTest : public RobotFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because MakeChain needs the manager and the builders that
        // StartRobot sets up.
        RobotFixture::SetUp();
        // The block's defaults: strength 200, a cap of 40 per window, a window of one frame.
        m_snake = MakeChain({"red", "powerupShield", "red"});
        // The head is followed by the first red segment, so the shield segment is two steps along.
        m_segment = m_snake->GetHead()->GetNextSegment()->GetNextSegment();
        // The cast is unchecked; the first test confirms the type. The pointer goes stale once the
        // segment gets a new powerup.
        m_shield = static_cast<SegmentPowerupShield*>(m_segment->GetPowerup());
    }

    /// A frame of the shield alone.
    void Frame(float dt)
    {
        m_shield->PreUpdate(dt);
        m_shield->Update(dt);
    }

    Snake* m_snake = nullptr;
    SnakeSegment* m_segment = nullptr;
    SegmentPowerupShield* m_shield = nullptr;
};

TEST_F(SegmentPowerupShieldTest, AHitIsAbsorbedWholeButCostsNoMoreThanTheCap)
{
    ASSERT_NE(nullptr, m_shield);
    EXPECT_EQ(SegmentPowerup::SEGMENTPOWERUP_SHIELD, m_shield->GetPowerupType());
    float const health = m_segment->GetHealth();
    // The hit costs the cap of 40, so 200 drops to 160. The remaining 960 is swallowed and does
    // not reach the segment's health.
    m_segment->TakeDamage(1000.0f, nullptr);
    EXPECT_FLOAT_EQ(160.0f, m_shield->GetStrength());
    EXPECT_EQ(health, m_segment->GetHealth());
}

TEST_F(SegmentPowerupShieldTest, HitsInOneWindowShareTheCap)
{
    struct Row
    {
        float m_hit;
        float m_strength;
    };
    // The first hit costs 30 and leaves 10 of the cap of 40. The second costs those 10, and the
    // third costs nothing although it is still absorbed.
    Row const rows[] = {{30.0f, 170.0f}, {30.0f, 160.0f}, {30.0f, 160.0f}};
    for (Row const& row : rows)
    {
        EXPECT_EQ(0.0f, m_shield->TakeDamage(row.m_hit, nullptr));
        EXPECT_FLOAT_EQ(row.m_strength, m_shield->GetStrength());
    }
    // The next frame opens a new window.
    m_shield->Update(1.0f / 60.0f);
    m_shield->TakeDamage(30.0f, nullptr);
    EXPECT_FLOAT_EQ(130.0f, m_shield->GetStrength());
}

TEST_F(SegmentPowerupShieldTest, ARapidFireBuffLowersTheCapAndSpeedsTheRegrowth)
{
    // A factor of 3 divides the cap, 40 / 3 or about 13.33, and multiplies the regrowth of 20 a
    // second. In 0.1 seconds that adds 6, from about 186.67 to 192.67, still below full strength,
    // so the maximum does not interfere.
    m_segment->SetBuff(1, 3.0f);
    m_shield->TakeDamage(1000.0f, nullptr);
    EXPECT_NEAR(200.0f - 40.0f / 3.0f, m_shield->GetStrength(), 1e-3f);
    float const before = m_shield->GetStrength();
    m_shield->PreUpdate(0.1f);
    EXPECT_NEAR(before + 3.0f * 20.0f * 0.1f, m_shield->GetStrength(), 1e-3f);
}

TEST_F(SegmentPowerupShieldTest, AShieldAtExactlyZeroStaysUpButLetsHitsThroughUntilItRegrows)
{
    m_shield->SetStrength(40.0f);
    // The hit equals both the strength and the cap, so the shield lands on 0 without being
    // overshot. Being overshot is what breaks it.
    m_shield->TakeDamage(40.0f, nullptr);
    EXPECT_EQ(0.0f, m_shield->GetStrength());
    EXPECT_TRUE(m_shield->IsUp());
    // Opens a new window, so the spent cap cannot be what decides the next hit.
    m_shield->Update(1.0f / 60.0f);
    EXPECT_EQ(5.0f, m_shield->TakeDamage(5.0f, nullptr));
    float const health = m_segment->GetHealth();
    m_segment->TakeDamage(5.0f, nullptr);
    EXPECT_LT(m_segment->GetHealth(), health);
    // Half a second at 20 a second gives about 10, enough to absorb the hit of 5 below.
    Frame(0.5f);
    EXPECT_GT(m_shield->GetStrength(), 0.0f);
    EXPECT_EQ(0.0f, m_shield->TakeDamage(5.0f, nullptr));
}

TEST_F(SegmentPowerupShieldTest, ABrokenShieldComesBackAfterItsDelayWithPartOfItsStrength)
{
    // Building the chain may already have recorded cues, and the counts below expect exactly one
    // of each.
    m_cues.clear();
    m_shield->SetStrength(10.0f);
    // The hit of 20 is under the cap but above the strength of 10, so the shield breaks.
    m_shield->TakeDamage(20.0f, nullptr);
    EXPECT_FALSE(m_shield->IsUp());
    EXPECT_EQ(1, static_cast<int>(std::count(m_cues.begin(), m_cues.end(), "powerupShieldOff")));
    // Down: hits pass and the collision circle is back to the segment's own.
    EXPECT_EQ(7.0f, m_shield->TakeDamage(7.0f, nullptr));
    EXPECT_FLOAT_EQ(m_segment->GetSegmentProperties()->m_collisionExtents.y, m_shield->GetCurrentRadius());
    for (float dt : {1.0f / 30.0f})
    {
        float elapsed = 0.0f;
        // The ten second limit ends the loop if the shield stays down. The delay is then compared
        // with 3 seconds to within one frame, since the return can only be seen at a frame's end.
        while (!m_shield->IsUp() && elapsed < 10.0f)
        {
            Frame(dt);
            elapsed += dt;
        }
        EXPECT_NEAR(3.0f, elapsed, dt + 1e-4f);
    }
    EXPECT_EQ(1, static_cast<int>(std::count(m_cues.begin(), m_cues.end(), "powerupShieldOn")));
    // The shield returns with half of its 200. The margin covers regrowth in the frame of its
    // return, about 20 / 30 = 0.67.
    EXPECT_GT(m_shield->GetStrength(), 99.0f);
    EXPECT_LT(m_shield->GetStrength(), 102.0f);
}

TEST_F(SegmentPowerupShieldTest, ABrokenShieldOnALooseSegmentWaitsUntilItIsAttachedAgain)
{
    m_shield->Deactivate();
    m_segment->CutSegment();
    ASSERT_FALSE(m_segment->IsAttached());
    // 600 frames are ten seconds, well past the three second delay that brings an attached shield
    // back.
    for (int frame = 0; frame < 600; ++frame)
    {
        Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(m_shield->IsUp());
}

TEST_F(SegmentPowerupShieldTest, WithNoReactivationTimeABrokenShieldNeverReturns)
{
    // The shield already exists, so this works because the time is read from the shared block
    // later on. StartRobot makes a new block for each test, so the change does not carry over.
    m_powerups->m_shieldPowerup.m_shieldReactivateTime = 0.0f;
    m_shield->ShieldOverload(true);
    for (int frame = 0; frame < 6000; ++frame)
    {
        Frame(1.0f / 10.0f);
    }
    EXPECT_FALSE(m_shield->IsUp());
}

TEST_F(SegmentPowerupShieldTest, AHealPassesThroughAndChangesNothing)
{
    m_segment->TakeDamage(0.0f, nullptr);
    float const strength = m_shield->GetStrength();
    // A negative amount is a heal. It is returned untouched so that the segment can still apply
    // it, and the shield gains no strength from it.
    EXPECT_EQ(-5.0f, m_shield->TakeDamage(-5.0f, nullptr));
    EXPECT_EQ(strength, m_shield->GetStrength());
    EXPECT_EQ(0.0f, m_shield->GetRing().GetHitLife(0));
}

TEST_F(SegmentPowerupShieldTest, TheCollisionCircleGrowsWithStrengthAndTheRingEasesByElapsedTime)
{
    float const base = m_segment->GetSegmentProperties()->m_collisionExtents.y;
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(base + 200.0f, m_shield->GetCurrentRadius());
    float radius = 0.0f;
    EXPECT_TRUE(m_segment->IsShielded(radius));
    EXPECT_FLOAT_EQ(base + 200.0f, radius);
    m_shield->SetStrength(100.0f);
    // A frame of no length recomputes the circle without regrowth, so the strength is still
    // exactly 100.
    Frame(0.0f);
    EXPECT_FLOAT_EQ(base + 100.0f, m_shield->GetCurrentRadius());
    // Two frames at 60 and one at 30 bring the ring equally close to its size.
    SegmentPowerupShield* other = static_cast<SegmentPowerupShield*>(SegmentPowerupBase::CreatePowerup(
        m_segment, SegmentPowerup::SEGMENTPOWERUP_SHIELD, SegmentUpgradeLevel::UPGRADE_LEVEL_1));
    SegmentPowerupShield* fresh = static_cast<SegmentPowerupShield*>(SegmentPowerupBase::CreatePowerup(
        m_segment, SegmentPowerup::SEGMENTPOWERUP_SHIELD, SegmentUpgradeLevel::UPGRADE_LEVEL_1));
    // Both extra shields start out alike and see 1/30 of a second in total, one in two steps and
    // one in a single step.
    other->PreUpdate(1.0f / 60.0f);
    other->PreUpdate(1.0f / 60.0f);
    fresh->PreUpdate(1.0f / 30.0f);
    EXPECT_NEAR(other->GetRing().GetLastRadius(), fresh->GetRing().GetLastRadius(), 0.5f);
    // The test created these two itself and did not put them in the segment's place for its
    // powerup, so it deletes them.
    delete other;
    delete fresh;
}

TEST_F(SegmentPowerupShieldTest, AShieldPutBackIntoTheChainKeepsItsSavedStrength)
{
    // A broken shield does not regrow: it is saved at exactly 0.
    m_shield->SetStrength(10.0f);
    m_shield->TakeDamage(20.0f, nullptr);
    // A whole frame is needed, because the segment saves the strength during its own update and
    // Frame runs just the shield.
    Step(1.0f / 60.0f);
    EXPECT_EQ(0.0f, m_segment->GetSavedShieldStrength());
    Snake* snake = m_segment->GetSnake();
    snake->CutSegment(m_segment, false);
    snake->InsertSegmentAtTail(m_segment, true);
    // Fetched again because reinserting gives the segment a new shield; `m_shield` must not be
    // used from here on.
    SegmentPowerupShield* shield = static_cast<SegmentPowerupShield*>(m_segment->GetPowerup());
    ASSERT_NE(nullptr, shield);
    // A saved strength of exactly 0 breaks the new shield at once.
    EXPECT_FALSE(shield->IsUp());
}
TEST_F(SegmentPowerupShieldTest, ABeamAimedAtAShieldedSegmentStopsAtItsShield)
{
    ASSERT_NE(nullptr, m_shield);
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame(1.0f / 60.0f);
    }
    float radius = 0.0f;
    ASSERT_TRUE(m_segment->IsShielded(radius));
    ASSERT_GT(radius, 0.0f);
    m_snake->GetHead()->SetAngle(0.0f);
    Gun beam;
    beam.Init(m_snake->GetHead(), 0);
    beam.SetProps(_GamePropertyPtr<GunProperties>(GunProperties::FindGun(Vantle::AsciiString("BlueBeam1"))));
    // Stops early if the gun is missing from the file or is not a beam, as the aiming below
    // applies to beams.
    ASSERT_TRUE(beam.GetProperties() != nullptr && beam.GetProperties()->m_isBeamWeapon);
    beam.SetTarget(m_segment);
    // Within the beam's reach and along its turret, which sweeps towards what it does not face.
    float const distance = 270.0f;
    // The beam starts straight to the left of the segment, so a heading of 0 points at it. The
    // start must lie outside the circle: with a radius of base + 200, the distance of 270 works
    // for a base below 70.
    _Vector2<float> const from = m_segment->GetPos() - _Vector2<float>(distance, 0.0f);
    Gun::Angle const heading(0.0f);
    beam.Update(0.0f, from, heading, heading, nullptr, false);
    EXPECT_NEAR(distance - radius, (beam.GetTargetPoint() - from).Length(), 0.01f);
    // Without its shield the segment is aimed at itself.
    m_shield->SetStrength(0.0f);
    beam.Update(0.0f, from, heading, heading, nullptr, false);
    EXPECT_NEAR(distance, (beam.GetTargetPoint() - from).Length(), 0.01f);
    beam.Destroy();
}
} // namespace SegmentPowerupShieldTestLocal
} // namespace
