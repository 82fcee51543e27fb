// The play session: the same seed and the same touches give the same fight, a lost session ends
// only after a frame was drawn, fingers pick up loose segments, a building's powerup drop is a
// real segment and prisms picked up reach the wallet.
#include "SessionTestSupport.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"

#include "core/math/Random.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SnakeSegmentProperties.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using SessionTestSupport::ScriptedTouch;
using SessionTestSupport::SessionEnvironment;

namespace
{

class GameSessionTest : public ::testing::Test, public SessionEnvironment
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    /// A fight of `frames` frames from the seed: a robot of four segments, two waves of enemies
    /// around it and the scripted fingers. Returns a digest of every entity's place and the score.
    u64 Fight(u64 seed, int frames)
    {
        Math::g_random = Math::Random(seed);
        m_scoring.Init();
        MakeChain({"red", "blue", "yellow", "red"});
        m_session->Create();
        u64 digest = 1469598103934665603ull;
        for (m_frame = 0; m_frame < frames;)
        {
            if (m_frame == 30 || m_frame == 300)
            {
                for (int index = 0; index < 6; ++index)
                {
                    float const side = index % 2 == 0 ? 1.0f : -1.0f;
                    MakeEnemy("infantry", _Vector2<float>(side * (150.0f + 40.0f * index), 60.0f * index - 150.0f));
                }
            }
            Frame();
            digest = Mix(digest);
        }
        return digest ^ m_scoring.m_score;
    }

    /// Folds every active entity's position into the digest, bit for bit.
    u64 Mix(u64 digest)
    {
        for (int builder = 0; builder < m_manager->GetBuilderCount(); ++builder)
        {
            IEntityBuilder* each = m_manager->GetBuilderAtIndex(builder);
            for (IEntity* entity = each->GetFirst(); entity != nullptr; entity = entity->GetNext())
            {
                _Vector2<float> const position = entity->GetPos();
                u32 bits[2];
                std::memcpy(&bits[0], &position.x, sizeof(float));
                std::memcpy(&bits[1], &position.y, sizeof(float));
                for (u32 value : bits)
                {
                    digest = (digest ^ value) * 1099511628211ull;
                }
            }
        }
        return digest;
    }

    void Restart()
    {
        Stop();
        Start();
        m_frame = 0;
    }
};

TEST_F(GameSessionTest, TheSameSeedAndTheSameTouchesGiveTheSameFightAndScore)
{
    m_script = {{1, 40, 90, _Vector2<float>(200.0f, 100.0f)}, {2, 120, 125, _Vector2<float>(-100.0f, 40.0f)},
                {1, 200, 260, _Vector2<float>(0.0f, -200.0f)}};
    u64 const first = Fight(1234, 600);
    u32 const firstScore = m_scoring.m_score;

    Restart();
    m_script = {{1, 40, 90, _Vector2<float>(200.0f, 100.0f)}, {2, 120, 125, _Vector2<float>(-100.0f, 40.0f)},
                {1, 200, 260, _Vector2<float>(0.0f, -200.0f)}};
    u64 const second = Fight(1234, 600);

    EXPECT_GT(firstScore, 0u) << "the robot killed nothing: the fight proves nothing";
    EXPECT_EQ(firstScore, m_scoring.m_score);
    EXPECT_EQ(first, second);

    // The seed matters: another one takes the robot elsewhere.
    Restart();
    m_script = {{1, 40, 90, _Vector2<float>(200.0f, 100.0f)}, {2, 120, 125, _Vector2<float>(-100.0f, 40.0f)},
                {1, 200, 260, _Vector2<float>(0.0f, -200.0f)}};
    EXPECT_NE(first, Fight(99, 600));
}

TEST_F(GameSessionTest, ALostSessionEndsOnlyAfterTheGameOverFrameWasDrawn)
{
    MakeChain({"red", "blue"});
    m_session->Create();
    m_session->ForceKill();
    for (int frame = 0; frame < 600 && m_session->GetState() != SESSIONSTATE_GAME_OVER; ++frame)
    {
        Frame();
    }
    ASSERT_EQ(SESSIONSTATE_GAME_OVER, m_session->GetState());

    // The update that requests the capture does not end the session; the next one, after a draw,
    // does.
    m_notices.clear();
    m_session->Update(m_frameTime);
    Collect();
    EXPECT_TRUE(m_session->IsEndRequested());
    EXPECT_EQ(std::vector<SessionNotice::Kind>({SessionNotice::NOTICE_CAPTURE_FRAME}), m_notices);
    EXPECT_TRUE(m_results.empty());
    m_session->Update(m_frameTime);
    Collect();
    EXPECT_TRUE(m_results.empty());
    m_session->Draw();
    m_session->Update(m_frameTime);
    Collect();

    ASSERT_EQ(1u, m_results.size());
    EXPECT_EQ(Scoring::RESULT_LOST, m_results[0]);
    EXPECT_EQ(SESSIONSTATE_ENDED, m_session->GetState());
    // The session only told what happened: the saving and the return to the menu are its
    // owner's, and it never reached the state machine itself.
    EXPECT_EQ(0, m_saves);
    EXPECT_EQ(nullptr, m_states.GetPendingState());
    EXPECT_TRUE(m_session->TakeNotices().empty());
}

TEST_F(GameSessionTest, ADestroyedSessionIgnoresItsUpdates)
{
    MakeChain({"red"});
    m_session->Create();
    Collect();
    EXPECT_EQ(std::vector<ScreenFlashType>({SCREENFLASH_INTRO_FROM_WHITE}), m_flashes);
    m_session->Destroy();
    float const clock = m_session->GetSessionTime();

    m_session->Update(m_frameTime);

    EXPECT_EQ(clock, m_session->GetSessionTime());
}

TEST_F(GameSessionTest, AFingerTakesTheNearestLooseSegmentAndItGlidesToTheFinger)
{
    MakeChain({"red", "blue"});
    m_session->Create();
    SnakeSegment* loose = MakeSegment("yellow", _Vector2<float>(600.0f, 600.0f));
    loose->ToUnattached(false, false);
    _Vector2<float> const start = loose->GetPos();
    _Vector2<float> const finger(start.x + 100.0f, start.y);
    m_script = {{3, 0, 60, finger}};
    ASSERT_EQ(loose, HeldSegment::PickUnattachedSegment(_Vector2<float>(start.x + 150.0f, start.y)));
    EXPECT_EQ(nullptr, HeldSegment::PickUnattachedSegment(_Vector2<float>(start.x + 151.0f, start.y)));

    Frame();
    EXPECT_EQ(loose, m_session->GetHeld(3).m_entity);
    EXPECT_EQ(loose, m_touches.GetHeldObject(3));
    EXPECT_TRUE(loose->IsHeld());
    for (int frame = 0; frame < 15; ++frame)
    {
        Frame();
    }
    EXPECT_NEAR(finger.x, loose->GetPos().x, 1.0f);

    m_script.clear();
    Frame();
    EXPECT_EQ(nullptr, m_session->GetHeld(3).m_entity);
    EXPECT_FALSE(loose->IsHeld());
}

// A powerup segment the player drags into the robot for the first time counts as an item
// collected, named by its kind; a body segment does not.
TEST_F(GameSessionTest, APowerupDraggedIntoTheRobotCountsAsAnItemCollected)
{
    struct Case
    {
        char const* m_template;
        char const* m_collected;
    };
    for (Case const& drag : {Case{"powerupNuke", "powerupNuke"}, Case{"yellow", ""}})
    {
        SCOPED_TRACE(drag.m_template);
        Restart();
        struct Collector
        {
            void On(Vantle::Event const& event) { m_types.push_back(event.AsString("itemType")._GetPtr()); }
            std::vector<std::string> m_types;
        } collector;
        std::vector<std::string> const& collected = collector.m_types;
        Vantle::EventManager::ListenerDelegate const listener(&collector, &Collector::On);
        Vantle::EventManager::GetInstance()->AddListener("itemCollected", listener);
        Snake* snake = MakeChain({"red", "blue"});
        m_session->Create();
        _Vector2<float> const tail = snake->GetTail()->GetPos();
        SnakeSegment* loose = MakeSegment(drag.m_template, tail + _Vector2<float>(120.0f, 0.0f));
        loose->ToUnattached(false, false);
        m_script = {{3, 0, 90, tail + _Vector2<float>(40.0f, 0.0f)}};
        for (int frame = 0; frame < 90 && !loose->IsAttached(); ++frame)
        {
            Frame();
        }
        Vantle::EventManager::GetInstance()->RemoveListener("itemCollected", listener);
        ASSERT_TRUE(loose->IsAttached());
        if (*drag.m_collected != '\0')
        {
            EXPECT_EQ(std::vector<std::string>{drag.m_collected}, collected);
        }
        else
        {
            EXPECT_TRUE(collected.empty());
        }
    }
}

/// The weights of a powerup drop's first choice and what the drop must become.
struct DropCase
{
    char const* m_name;
    float m_chancePowerup;
    float m_chancePremium;
    std::vector<char const*> m_allowed;
};

class GameSessionDropTest : public GameSessionTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(GameSessionDropTest, ABuildingsPowerupDropBecomesARealLooseSegment)
{
    DropCase const& drop = GetParam();
    SegmentPowerupProperties::SpawnProps& spawn = m_powerups->m_spawnProps;
    spawn.m_chanceSpawnPowerup = drop.m_chancePowerup;
    spawn.m_chanceSpawnPremium = drop.m_chancePremium;
    spawn.UpdateSelector(nullptr);
    MakeChain({"red", "blue"});
    m_session->Create();
    for (int draw = 0; draw < 8; ++draw)
    {
        SnakeSegment* dropped = m_session->SpawnSegmentOnScreenAt(Vantle::AsciiString("powerup"), _Vector2<float>(300.0f, 0.0f));
        ASSERT_NE(nullptr, dropped);
        std::string const name = dropped->GetSegmentProperties()->GetName()._GetPtr();
        EXPECT_NE(drop.m_allowed.end(), std::find(drop.m_allowed.begin(), drop.m_allowed.end(), name)) << name;
        EXPECT_FALSE(dropped->IsAttached());
    }
    // Any other type is spawned as it is named.
    SnakeSegment* named = m_session->SpawnSegmentOnScreenAt(Vantle::AsciiString("green"), _Vector2<float>(300.0f, 0.0f));
    ASSERT_NE(nullptr, named);
    EXPECT_STREQ("green", named->GetSegmentProperties()->GetName()._GetPtr());
}

INSTANTIATE_TEST_SUITE_P(
    Drops, GameSessionDropTest,
    ::testing::Values(DropCase{"OnlyPremiums", 0.0f, 1.0f, {"resourcePremium"}},
                      DropCase{"OnlyPowerups", 1.0f, 0.0f, {"powerupShield", "powerupRapidFire", "powerupNuke"}},
                      DropCase{"Either", 1.0f, 0.25f, {"resourcePremium", "powerupShield", "powerupRapidFire", "powerupNuke"}}),
    [](::testing::TestParamInfo<DropCase> const& info) { return std::string(info.param.m_name); });

TEST_F(GameSessionTest, PrismsPickedUpInPlayAreCountedForTheSessionAndPaidIntoTheWallet)
{
    m_inventory.AddPremium(5);
    Snake* snake = MakeChain({"red", "resourcePremium", "red"});
    m_session->Create();
    // The session's end pays the premium the chain carries.
    snake->OnGameEnd();
    unsigned const bonus = static_cast<unsigned>(m_powerups->m_bonusProps.m_premiumBonus);
    ASSERT_GT(bonus, 0u);
    EXPECT_EQ(bonus, m_scoring.GetCollectedPremiums());
    EXPECT_EQ(5u + bonus, m_inventory.GetCurrentPremium());
}

} // namespace
