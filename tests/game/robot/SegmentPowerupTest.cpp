/*
 * Exercises the powerups that robot segments carry, from the factory that creates them to the
 * effect each one has on its chain and the world. A typical test builds a chain or a single
 * segment, obtains a powerup from the chain or creates one beside it, then drives it by hand with
 * PreUpdate, Update or a world step. Results are read from segment health, velocity and state, and
 * from the requests and cues recorded on the way. Time-based effects run at 30 and 60 frames per
 * second to show that elapsed time counts, not frames. The heal tests add a damaged chain and
 * compare health snapshots taken before and after.
 */
#include "RobotTestSupport.h"

#include "game/robot/SegmentPowerupBuffing.h"
#include "game/robot/SegmentPowerupButtonNuke.h"
#include "game/robot/SegmentPowerupDroneHeal.h"
#include "game/robot/SegmentPowerupHeal.h"
#include "game/robot/SegmentPowerupImmediate.h"
#include "game/robot/SegmentPowerupMagnet.h"
#include "game/robot/SegmentPowerupShield.h"

#include <algorithm>
#include <memory>

namespace
{
namespace SegmentPowerupTestLocal
{
using namespace RobotTestSupport;

// Records what the world is asked to do, so a test can check effects that leave no trace on a
// segment. Requests are collected here; the cue list comes from the fixture underneath.
class SegmentPowerupTest : public RobotFixture
{
protected:
    void SetUp() override
    {
        RobotFixture::SetUp();
        // The callback captures this fixture, so it may only fire while the fixture is alive.
        // Every request is copied into the list in the order it arrives.
        m_world.m_onRequest = SnakeWorld::RequestEvent([this](SnakeRequest const& request) { m_requests.push_back(request); });
    }

    // Without a name every request of the kind counts; with one, the request's name must match as
    // well. Passing a name is how a test singles out "itemUsed" among other trigger events.
    int CountRequests(SnakeRequest::Kind kind, char const* name = nullptr) const
    {
        return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(), [&](SnakeRequest const& request) {
            return request.m_kind == kind && (name == nullptr || request.m_name == Vantle::AsciiString(name));
        }));
    }

    int CountCues(char const* name) const { return static_cast<int>(std::count(m_cues.begin(), m_cues.end(), name)); }

    /// The chain's segments from head to tail.
    static std::vector<SnakeSegment*> Chain(Snake* snake)
    {
        std::vector<SnakeSegment*> chain;
        // Follows the links from the head until there is no next segment, so index 0 is the head
        // and the last entry is the tail. MakeChain adds both around the named bodies: five names
        // give seven entries.
        for (SnakeSegment* segment = snake->GetHead(); segment != nullptr; segment = segment->GetNextSegment())
        {
            chain.push_back(segment);
        }
        return chain;
    }

    // Order matters here: some tests read the first entry, so they rely on what has been recorded
    // since the last clear.
    std::vector<SnakeRequest> m_requests;
};

TEST_F(SegmentPowerupTest, APowerupJoiningTheChainIsAnnouncedAndPlayHoldsStillForAMoment)
{
    Snake* snake = MakeChain({"red"});
    SnakeSegment* shield = MakeSegment("powerupShield");
    // Drops whatever building the chain and the segment recorded, so the counts below cover the
    // insertion alone.
    m_requests.clear();
    ASSERT_TRUE(snake->InsertSegmentAtTail(shield, false));
    ASSERT_EQ(1, CountRequests(SnakeRequest::REQUEST_POWERUP_GAINED, "powerupShield"));
    auto const gained = std::find_if(m_requests.begin(), m_requests.end(), [](SnakeRequest const& request) {
        return request.m_kind == SnakeRequest::REQUEST_POWERUP_GAINED;
    });
    // Dereferencing without an end check is fine only because the assertion above has already
    // found exactly one such request. The time modifier has no such count, so it gets its own end
    // check before use.
    EXPECT_EQ(1.0f, gained->m_values[0]);
    auto const slow = std::find_if(m_requests.begin(), m_requests.end(), [](SnakeRequest const& request) {
        return request.m_kind == SnakeRequest::REQUEST_TIME_MODIFIER;
    });
    ASSERT_NE(m_requests.end(), slow);
    EXPECT_FLOAT_EQ(0.05f, slow->m_values[0]);
    EXPECT_FLOAT_EQ(2.0f, slow->m_values[1]);
    EXPECT_FLOAT_EQ(0.0f, slow->m_values[2]);

    // A silent insertion (the robot built for a new city) announces nothing.
    SnakeSegment* quiet = MakeSegment("powerupRapidFire");
    m_requests.clear();
    ASSERT_TRUE(snake->InsertSegmentAtTail(quiet, true));
    EXPECT_EQ(0, CountRequests(SnakeRequest::REQUEST_POWERUP_GAINED));
    EXPECT_EQ(0, CountRequests(SnakeRequest::REQUEST_TIME_MODIFIER));
}

TEST_F(SegmentPowerupTest, TheFactoryMakesTheKindsThatCarryAnObjectAndNothingForTheOthers)
{
    SnakeSegment* owner = MakeSegment("red");
    // The kind asked for and the kind reported can differ. A mini shield reports itself as a
    // shield and a heal gadget as a heal, while asking for the plain heal kind creates nothing.
    // Many created kinds report NONE, so NONE from GetPowerupType does not mean there is no
    // object.
    struct Row
    {
        SegmentPowerup::SegmentPowerup m_kind;
        bool m_made;
        SegmentPowerup::SegmentPowerup m_reported;
    };
    // The last row casts 40 to the enum to show that the factory answers such a value with null.
    // In rows that create nothing, the reported kind is never read.
    Row const rows[] = {
        {SegmentPowerup::SEGMENTPOWERUP_NONE, false, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_SHIELD, true, SegmentPowerup::SEGMENTPOWERUP_SHIELD},
        {SegmentPowerup::SEGMENTPOWERUP_RAPIDFIRE, true, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_HEAL_GADGET, true, SegmentPowerup::SEGMENTPOWERUP_HEAL},
        {SegmentPowerup::SEGMENTPOWERUP_HEAL, false, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_SEGMENT_MAGNET, true, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_MINI_SHIELD, true, SegmentPowerup::SEGMENTPOWERUP_SHIELD},
        {SegmentPowerup::SEGMENTPOWERUP_INVINCIBLE, true, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_BUTTON_NUKE, true, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_BUTTON_HEAL, false, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_HEAL_DRONE, true, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_MONEY_GET, true, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {SegmentPowerup::SEGMENTPOWERUP_PREMIUM_GET, true, SegmentPowerup::SEGMENTPOWERUP_NONE},
        {static_cast<SegmentPowerup::SegmentPowerup>(40), false, SegmentPowerup::SEGMENTPOWERUP_NONE},
    };
    for (Row const& row : rows)
    {
        // The caller owns what the factory returns, so each pass holds it in a unique_ptr that
        // frees it before the next row.
        std::unique_ptr<SegmentPowerupBase> powerup(
            SegmentPowerupBase::CreatePowerup(owner, row.m_kind, SegmentUpgradeLevel::UPGRADE_LEVEL_1));
        ASSERT_EQ(row.m_made, powerup != nullptr) << row.m_kind;
        if (powerup != nullptr)
        {
            EXPECT_EQ(row.m_reported, powerup->GetPowerupType()) << row.m_kind;
            EXPECT_EQ(owner, powerup->GetOwningSegment());
        }
    }
    // Only the shield and the heal may show a neighbour's buff; only the bonus is transient.
    std::unique_ptr<SegmentPowerupBase> bonus(SegmentPowerupBase::CreatePowerup(
        owner, SegmentPowerup::SEGMENTPOWERUP_MONEY_GET, SegmentUpgradeLevel::UPGRADE_LEVEL_1));
    EXPECT_TRUE(bonus->IsTransient());
    EXPECT_FALSE(bonus->IsBuffable());
}

TEST_F(SegmentPowerupTest, WithoutLoadedPropertiesTheFactoryMakesNothing)
{
    // Replaces the properties with an empty pointer before asking for a shield, a kind the factory
    // does create when properties are loaded. A null result therefore comes from the missing
    // properties and not from the kind.
    SegmentPowerupProperties::SetInstance(_GamePropertyPtr<SegmentPowerupProperties>());
    SnakeSegment* owner = MakeSegment("red");
    EXPECT_EQ(nullptr, SegmentPowerupBase::CreatePowerup(owner, SegmentPowerup::SEGMENTPOWERUP_SHIELD,
                                                         SegmentUpgradeLevel::UPGRADE_LEVEL_1));
}

TEST_F(SegmentPowerupTest, AHealingDroneTakesItsBlockByUpgradeLevel)
{
    // Three different amounts let the healed health reveal which block the factory picked.
    m_powerups->m_healingDrone[0].m_healAmount = 1.0f;
    m_powerups->m_healingDrone[1].m_healAmount = 2.0f;
    m_powerups->m_healingDrone[2].m_healAmount = 3.0f;
    Snake* snake = MakeChain({"red"});
    SnakeSegment* target = snake->GetHead()->GetNextSegment();
    struct Row
    {
        int m_level;
        float m_heal;
    };
    // Levels 1 to 3 select blocks 0 to 2. The out-of-range level 7 must fall back to the first
    // block and heal 1.
    Row const rows[] = {{SegmentUpgradeLevel::UPGRADE_LEVEL_1, 1.0f},
                        {SegmentUpgradeLevel::UPGRADE_LEVEL_2, 2.0f},
                        {SegmentUpgradeLevel::UPGRADE_LEVEL_3, 3.0f},
                        {7, 1.0f}};
    for (Row const& row : rows)
    {
        std::unique_ptr<SegmentPowerupBase> powerup(SegmentPowerupBase::CreatePowerup(
            snake, SegmentPowerup::SEGMENTPOWERUP_HEAL_DRONE, static_cast<SegmentUpgradeLevel::SegmentUpgradeLevel>(row.m_level)));
        SegmentPowerupDroneHeal* drone = static_cast<SegmentPowerupDroneHeal*>(powerup.get());
        // Damage comes first in each row so that there is health to restore: 5 points leave room
        // for the largest heal of 3. The starting health is read only afterwards, since damage
        // carries over between rows.
        target->TakeDamage(5.0f, nullptr);
        float const before = target->GetHealth();
        drone->SetTarget(target);
        // The interval of every block is its default 1.6 s.
        for (int frame = 0; frame < 100; ++frame)
        {
            // 100 frames of 1/60 s make about 1.67 s, which passes the 1.6 s interval once and
            // stays well short of 3.2 s. Exactly one heal is expected.
            drone->Update(1.0f / 60.0f);
        }
        EXPECT_NEAR(before + row.m_heal, target->GetHealth(), 1e-3f) << row.m_level;
    }
}

TEST_F(SegmentPowerupTest, ADroneHealWithoutATargetHealsNothing)
{
    Snake* snake = MakeChain({"red"});
    SnakeSegment* segment = snake->GetHead()->GetNextSegment();
    segment->TakeDamage(50.0f, nullptr);
    float const before = segment->GetHealth();
    SegmentPowerupDroneHeal drone(snake, m_powerups->m_healingDrone[0]);
    // Five seconds would be enough for three heals at the default interval, so unchanged health
    // shows that the missing target is what stops them.
    for (int frame = 0; frame < 300; ++frame)
    {
        drone.Update(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(before, segment->GetHealth());
    EXPECT_EQ(nullptr, drone.GetBeam());
}

TEST_F(SegmentPowerupTest, ABuffReachesTheSegmentsInRangeOnBothSidesButNeverItsOwner)
{
    m_powerups->m_segmentBuffRange = 2;
    // Seven segments counted from the head: head, five bodies, tail.
    struct Row
    {
        int m_place;
        std::vector<int> m_buffed;
    };
    // Places count from 1 at the head. With a range of 2, an owner at place 4 reaches 2, 3, 5 and
    // 6. An owner at place 2 has only the head before it, so the reach is cut short there and the
    // head itself is buffed.
    Row const rows[] = {{4, {2, 3, 5, 6}}, {2, {1, 3, 4}}};
    for (Row const& row : rows)
    {
        std::vector<char const*> names(5, "red");
        // The names leave out the head and places start at 1, hence the offset of 2: place 4 is
        // names[2], which becomes chain[3] once the head is in front.
        names[static_cast<size_t>(row.m_place - 2)] = "powerupRapidFire";
        Snake* snake = MakeChain(names);
        std::vector<SnakeSegment*> const chain = Chain(snake);
        ASSERT_EQ(7u, chain.size());
        SnakeSegment* rapid = chain[static_cast<size_t>(row.m_place - 1)];
        ASSERT_NE(nullptr, rapid->GetPowerup());
        // PreUpdate hands out the buffs. It is called directly, without a world step, so the buffs
        // can be read before a segment's PostUpdate runs.
        rapid->GetPowerup()->PreUpdate(1.0f / 60.0f);
        std::vector<int> buffed;
        for (size_t index = 0; index < chain.size(); ++index)
        {
            if (chain[index]->GetBuff().m_kind == 1)
            {
                EXPECT_FLOAT_EQ(m_powerups->m_rapidFireAmount, chain[index]->GetBuff().m_amount);
                buffed.push_back(static_cast<int>(index) + 1);
            }
        }
        EXPECT_EQ(row.m_buffed, buffed) << row.m_place;
        // Snake and segments are each marked, and a step of zero length runs before the next row
        // builds its own chain.
        snake->SetToDestroy();
        for (SnakeSegment* segment : chain)
        {
            segment->SetToDestroy();
        }
        Step(0.0f);
    }
}

TEST_F(SegmentPowerupTest, AnInvulnerabilityBuffStopsDamageForTheFrameOnly)
{
    Snake* snake = MakeChain({"red", "red"});
    SnakeSegment* first = snake->GetHead()->GetNextSegment();
    // The powerup is created for the second body segment but not installed in it, so the test has
    // to call PreUpdate itself. The first body segment is the neighbour that receives the buff.
    std::unique_ptr<SegmentPowerupBase> invincible(SegmentPowerupBase::CreatePowerup(
        first->GetNextSegment(), SegmentPowerup::SEGMENTPOWERUP_INVINCIBLE, SegmentUpgradeLevel::UPGRADE_LEVEL_1));
    invincible->PreUpdate(0.0f);
    float const health = first->GetHealth();
    // TakeDamage returns the damage that got through, so both the returned value and the health
    // must show that nothing did.
    EXPECT_EQ(0.0f, first->TakeDamage(10.0f, nullptr));
    EXPECT_EQ(health, first->GetHealth());
    // PostUpdate on the buffed segment ends the buff. Protection lasts beyond a frame only if the
    // powerup's PreUpdate grants it again.
    first->PostUpdate(0.0f);
    EXPECT_GT(first->TakeDamage(10.0f, nullptr), 0.0f);
}

TEST_F(SegmentPowerupTest, ANukeLitOnceDetonatesAfterItsFuseAndCountsAsAnItemUsed)
{
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        m_requests.clear();
        m_cues.clear();
        Snake* snake = MakeChain({"red", "powerupNuke", "red"});
        SnakeSegment* nuke = snake->GetHead()->GetNextSegment()->GetNextSegment();
        ASSERT_TRUE(nuke->IsPressable());
        EXPECT_TRUE(nuke->Press());
        EXPECT_EQ(1, CountCues("powerupNukeActivate"));
        EXPECT_TRUE(nuke->GetPowerup()->IsBusy());
        // Pressing a lit nuke again does nothing.
        EXPECT_FALSE(nuke->Press());
        float elapsed = 0.0f;
        // The one-second limit turns a fuse that never burns down into a failed check instead of
        // an endless loop.
        while (nuke->GetState() != SnakeSegment::STATE_DEAD && elapsed < 1.0f)
        {
            Step(dt);
            elapsed += dt;
        }
        EXPECT_EQ(SnakeSegment::STATE_DEAD, nuke->GetState()) << dt;
        // The fuse burns by elapsed time: the blast comes in the frame that passes 0.3 s.
        EXPECT_GT(elapsed, 0.3f - 1e-4f);
        // The upper bound allows one frame beyond the fuse. At 1/30 s the blast may come after 9
        // or 10 frames, at 1/60 s after 18 or 19, depending on float rounding; the small tolerance
        // covers the summed error.
        EXPECT_LE(elapsed, 0.3f + dt + 1e-4f);
        EXPECT_EQ(1, CountCues("powerupNukeExplode"));
        EXPECT_EQ(1, CountRequests(SnakeRequest::REQUEST_TRIGGER_EVENT, "itemUsed"));
        EXPECT_EQ(1, CountRequests(SnakeRequest::REQUEST_TIME_MODIFIER));
        // The blast's shake and the shake of the segment dying with it.
        EXPECT_EQ(2, CountRequests(SnakeRequest::REQUEST_CAMERA_SHAKE));
        snake->SetToDestroy();
        Step(0.0f);
    }
}

TEST_F(SegmentPowerupTest, ANukeSetOffByItsSegmentsAlarmIsNoItemUsed)
{
    Snake* snake = MakeChain({"red", "powerupNuke", "red"});
    SnakeSegment* nuke = snake->GetHead()->GetNextSegment()->GetNextSegment();
    // This lights the fuse without Press. The explosion cue still plays once, but the item-used
    // event belongs to a press by the player and must stay absent.
    nuke->ToEmergency();
    // The alarm runs its time, lights the fuse instead of dying, and the blast ends the segment.
    RunFor(4.0f, 1.0f / 60.0f);
    EXPECT_EQ(SnakeSegment::STATE_DEAD, nuke->GetState());
    EXPECT_EQ(1, CountCues("powerupNukeExplode"));
    EXPECT_EQ(0, CountRequests(SnakeRequest::REQUEST_TRIGGER_EVENT, "itemUsed"));
}

TEST_F(SegmentPowerupTest, AMagnetPullsLooseSegmentsBetweenItsDeadZoneAndItsReach)
{
    Snake* snake = MakeChain({"red"});
    SnakeSegment* owner = snake->GetHead()->GetNextSegment();
    // With the owner at the origin and the loose segments on the x axis, a segment's x is its
    // distance, and a pull shows up as negative x velocity.
    owner->SetPos(_Vector2<float>());
    SegmentPowerupMagnet magnet(owner);
    struct Row
    {
        float m_distance;
        float m_pull;
    };
    // The pull grows in a straight line from 0 at 120 units towards 50 at 600, and is 0 at or
    // beyond either limit. For 360 units: (360 - 120) / 480 * 50 = 25; for 599: 479 / 480 * 50 =
    // 49.89583. These are velocity changes for one update of 1/60 s.
    Row const rows[] = {{600.0f, 0.0f}, {700.0f, 0.0f}, {120.0f, 0.0f}, {60.0f, 0.0f}, {360.0f, 25.0f}, {599.0f, 49.89583f}};
    for (Row const& row : rows)
    {
        SnakeSegment* loose = MakeSegment("blue", _Vector2<float>(row.m_distance, 0.0f));
        loose->ToUnattached(false, false);
        // Starting from rest makes the velocity after a single update equal to the pull.
        loose->SetVelocity(_Vector2<float>());
        magnet.Update(1.0f / 60.0f);
        EXPECT_NEAR(-row.m_pull, loose->GetVelocity().x, 1e-3f) << row.m_distance;
        loose->SetToDestroy();
        Step(0.0f);
    }
}

TEST_F(SegmentPowerupTest, AMagnetPullsAlikeAtThirtyAndSixtyFramesPerSecond)
{
    SnakeSegment* owner = MakeSegment("red", _Vector2<float>());
    SegmentPowerupMagnet magnet(owner);
    SnakeSegment* loose = MakeSegment("blue", _Vector2<float>(360.0f, 0.0f));
    loose->ToUnattached(false, false);
    loose->SetVelocity(_Vector2<float>());
    // Only the magnet is updated, so the loose segment never moves and both halves pull from 360
    // units. One update of 1/30 s must then add as much velocity as two of 1/60 s, about 50 units
    // towards the owner.
    magnet.Update(1.0f / 30.0f);
    float const slow = loose->GetVelocity().x;
    loose->SetVelocity(_Vector2<float>());
    magnet.Update(1.0f / 60.0f);
    magnet.Update(1.0f / 60.0f);
    EXPECT_NEAR(slow, loose->GetVelocity().x, 1e-3f);
}

TEST_F(SegmentPowerupTest, ABonusPaysOnceWhenItsDelayHasPassedAtAnyFrameRate)
{
    m_powerups->m_bonusProps.m_activateDelay = 0.5f;
    m_powerups->m_bonusProps.m_moneyBonus = 1234;
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        m_requests.clear();
        Snake* snake = MakeChain({"red"});
        // The paying segment stands apart from the chain, and the bonus is updated by hand, so the
        // delay is measured from the first Update here.
        SnakeSegment* segment = MakeSegment("red");
        std::unique_ptr<SegmentPowerupBase> bonus(SegmentPowerupBase::CreatePowerup(
            segment, SegmentPowerup::SEGMENTPOWERUP_MONEY_GET, SegmentUpgradeLevel::UPGRADE_LEVEL_1));
        float elapsed = 0.0f;
        while (CountRequests(SnakeRequest::REQUEST_ADD_SCORE) == 0 && elapsed < 2.0f)
        {
            bonus->Update(dt);
            elapsed += dt;
        }
        // The lower bound is strict: payment comes in the frame that carries the time past 0.5 s,
        // and at most one frame late.
        EXPECT_GT(elapsed, 0.5f) << dt;
        EXPECT_LE(elapsed, 0.5f + dt + 1e-4f) << dt;
        ASSERT_EQ(1, CountRequests(SnakeRequest::REQUEST_ADD_SCORE));
        // Reads the first request since the clear, so this also depends on the score being
        // requested before the screen flash.
        EXPECT_FLOAT_EQ(1234.0f, m_requests.front().m_values[0]);
        EXPECT_EQ(1, CountRequests(SnakeRequest::REQUEST_SCREEN_FLASH));
        EXPECT_EQ(SnakeSegment::STATE_DEAD, segment->GetState());
        // The session's end activates it again: nothing more is paid.
        bonus->Activate();
        bonus->Update(dt);
        EXPECT_EQ(1, CountRequests(SnakeRequest::REQUEST_ADD_SCORE));
        snake->SetToDestroy();
        Step(0.0f);
    }
}

TEST_F(SegmentPowerupTest, APremiumBonusInTheChainPaysAtTheSessionsEndBeforeItsDelay)
{
    Snake* snake = MakeChain({"red", "resourcePremium", "red"});
    // No update has run, so the delay cannot have passed; the payment comes from the session's end
    // alone.
    snake->OnGameEnd();
    ASSERT_EQ(1, CountRequests(SnakeRequest::REQUEST_ADD_PREMIUM));
    EXPECT_FLOAT_EQ(static_cast<float>(m_powerups->m_bonusProps.m_premiumBonus), m_requests.front().m_values[0]);
    // The segment count is read after a recount. The chain was built as head, red, premium, red
    // and tail, and the count afterwards must be 2.
    snake->CalcLength();
    EXPECT_EQ(2, snake->GetSegmentCount());
}

// Each test here takes Healths after the damage, updates the heal, and lets Healed give the gain
// per segment. Indexes follow the chain: 0 is the head, the named segments start at 1 and the tail
// is last.
class SegmentHealTest : public SegmentPowerupTest
{
protected:
    /// A chain of the named segments, all damaged; the heal rides on the one at `place`.
    std::vector<SnakeSegment*> DamagedChain(std::vector<char const*> const& names)
    {
        Snake* snake = MakeChain(names);
        std::vector<SnakeSegment*> chain = Chain(snake);
        for (SnakeSegment* segment : chain)
        {
            // Half health leaves room for healing on every segment, head and tail included, so a
            // gain of zero means the pulse skipped it and not that it was already full.
            segment->TakeDamage(segment->GetMaxHealth() * 0.5f, nullptr);
        }
        // A heal waits while its segment may not fire, so firing is allowed before any test
        // updates one.
        m_segments->m_turretsMayFire = true;
        return chain;
    }

    // Subtracts by index, so the snapshot must come from this same chain, in the same order.
    std::vector<float> Healed(std::vector<SnakeSegment*> const& chain, std::vector<float> const& before) const
    {
        std::vector<float> healed;
        for (size_t index = 0; index < chain.size(); ++index)
        {
            healed.push_back(chain[index]->GetHealth() - before[index]);
        }
        return healed;
    }

    static std::vector<float> Healths(std::vector<SnakeSegment*> const& chain)
    {
        std::vector<float> healths;
        for (SnakeSegment* segment : chain)
        {
            healths.push_back(segment->GetHealth());
        }
        return healths;
    }
};

TEST_F(SegmentHealTest, APulseHealsOneStepFurtherEachFrameWithinItsRangeAndNeverHeadOrTail)
{
    m_powerups->m_healingGadget.m_healAmount = 0.1f;
    m_powerups->m_healingGadget.m_healInterval = 1.0f;
    m_powerups->m_healingGadget.m_healRange = 2;
    std::vector<SnakeSegment*> const chain = DamagedChain({"red", "red", "red", "red", "red", "red"});
    SnakeSegment* centre = chain[2];
    SegmentPowerupHeal heal(centre, m_powerups->m_healingGadget);
    std::vector<float> const before = Healths(chain);
    // Just over one interval, so a single pulse starts.
    heal.Update(1.01f);
    // The centre heals by the amount; without effects the pulse reaches distance 1 at once.
    float const step1 = 0.1f * chain[1]->GetMaxHealth();
    std::vector<float> healed = Healed(chain, before);
    // The same amount is used in two ways: the centre gains 0.1 health points, while its
    // neighbours gain 0.1 of their maximum health.
    EXPECT_NEAR(0.1f, healed[2], 1e-3f);
    EXPECT_NEAR(step1, healed[1], 1e-3f);
    EXPECT_NEAR(step1, healed[3], 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, healed[4]);
    // A zero-length update adds no time to the heal timer but still moves the pulse one segment
    // outwards, now to distance 2. That is chain[4] on one side and the head on the other.
    heal.Update(0.0f);
    healed = Healed(chain, before);
    EXPECT_NEAR(step1, healed[4], 1e-3f);
    // Toward the head the walk ends: the head is never healed by a pulse.
    EXPECT_FLOAT_EQ(0.0f, healed[0]);
    // Two more steps would bring the pulse to chain[5], at distance 3, if the range of 2 did not
    // stop it. Finishing does not remove the pulse from the list.
    heal.Update(0.0f);
    heal.Update(0.0f);
    healed = Healed(chain, before);
    EXPECT_FLOAT_EQ(0.0f, healed[5]);
    ASSERT_EQ(1u, heal.GetPulses().size());
    EXPECT_TRUE(heal.GetPulses().front()->IsFinished());
}

TEST_F(SegmentHealTest, ARangeOfZeroWalksToTheEndOfTheChainAndThePulseIsReused)
{
    m_powerups->m_healingGadget.m_healAmount = 0.01f;
    m_powerups->m_healingGadget.m_healInterval = 1.0f;
    m_powerups->m_healingGadget.m_healRange = 0;
    std::vector<SnakeSegment*> const chain = DamagedChain({"red", "red", "red", "red", "red", "red"});
    // The heal sits on the first body segment, so the last body, chain[6], is five steps away and
    // the tail, chain[7], six. Ten extra updates are more than the walk needs.
    SegmentPowerupHeal heal(chain[1], m_powerups->m_healingGadget);
    std::vector<float> const before = Healths(chain);
    heal.Update(1.01f);
    for (int frame = 0; frame < 10; ++frame)
    {
        heal.Update(0.0f);
    }
    std::vector<float> const healed = Healed(chain, before);
    EXPECT_GT(healed[6], 0.0f);
    EXPECT_FLOAT_EQ(0.0f, healed[7]);
    EXPECT_TRUE(heal.GetPulses().front()->IsFinished());
    // A second interval starts the next pulse. The list still holds one entry and that entry is
    // running again, so the finished pulse was restarted instead of a new one being added.
    heal.Update(1.01f);
    EXPECT_EQ(1u, heal.GetPulses().size());
    EXPECT_FALSE(heal.GetPulses().front()->IsFinished());
}

TEST_F(SegmentHealTest, APulseHealsHighTierAndPowerupNeighboursByLess)
{
    m_powerups->m_healingGadget.m_healAmount = 0.1f;
    m_powerups->m_healingGadget.m_healInterval = 1.0f;
    // The heal rides on the plain segment, chain[2], which puts the third-tier segment on its head
    // side and the powerup segment on its tail side, both at distance 1.
    std::vector<SnakeSegment*> const chain = DamagedChain({"red3", "red", "powerupRapidFire"});
    SegmentPowerupHeal heal(chain[2], m_powerups->m_healingGadget);
    std::vector<float> const before = Healths(chain);
    heal.Update(1.01f);
    heal.Update(0.0f);
    std::vector<float> const healed = Healed(chain, before);
    // The neighbours: a third-tier segment and a powerup segment take a quarter.
    EXPECT_NEAR(0.25f * 0.1f * chain[1]->GetMaxHealth(), healed[1], 1e-3f);
    EXPECT_NEAR(0.25f * 0.1f * chain[3]->GetMaxHealth(), healed[3], 1e-3f);
    // Rules out a pass with no healing at all, which the tolerance above would accept if the
    // maximum health were tiny.
    EXPECT_GT(healed[3], 0.0f);
}

TEST_F(SegmentHealTest, ASegmentThatMayNotFireWaitsAndHealsAtOnceWhenItMay)
{
    m_powerups->m_healingGadget.m_healAmount = 5.0f;
    m_powerups->m_healingGadget.m_healInterval = 1.0f;
    std::vector<SnakeSegment*> const chain = DamagedChain({"red"});
    SegmentPowerupHeal heal(chain[1], m_powerups->m_healingGadget);
    m_world.m_focusCharging = true;
    float const before = chain[1]->GetHealth();
    // Three intervals pass while healing is held back. Once it is allowed, an update of zero
    // length heals 5 points, not 15: the waiting heal comes at once, but missed intervals do not
    // add up.
    heal.Update(3.0f);
    EXPECT_FLOAT_EQ(before, chain[1]->GetHealth());
    m_world.m_focusCharging = false;
    heal.Update(0.0f);
    EXPECT_FLOAT_EQ(before + 5.0f, chain[1]->GetHealth());
}

TEST_F(SegmentHealTest, TheHealTimerRunsByElapsedTime)
{
    m_powerups->m_healingGadget.m_healAmount = 1.0f;
    m_powerups->m_healingGadget.m_healInterval = 1.0f;
    std::vector<float> totals;
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        std::vector<SnakeSegment*> const chain = DamagedChain({"red"});
        SegmentPowerupHeal heal(chain[1], m_powerups->m_healingGadget);
        float const before = chain[1]->GetHealth();
        // 4.5 s holds four intervals of 1 s, so each run must heal 4 points. The spare half second
        // keeps a frame lost to truncation, or rounding in the timer, from changing the number of
        // heals.
        for (int frame = 0; frame < static_cast<int>(4.5f / dt); ++frame)
        {
            heal.Update(dt);
        }
        totals.push_back(chain[1]->GetHealth() - before);
        // The robot's pool holds one.
        chain[1]->GetSnake()->SetToDestroy();
        Step(0.0f);
    }
    EXPECT_FLOAT_EQ(4.0f, totals[0]);
    EXPECT_FLOAT_EQ(totals[0], totals[1]);
}
} // namespace SegmentPowerupTestLocal
} // namespace
