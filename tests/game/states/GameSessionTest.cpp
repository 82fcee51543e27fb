// The play session: the same seed and the same touches give the same fight, a lost session ends
// only after a frame was drawn, and fingers pick up loose segments.
#include "SessionTestSupport.h"

#include "core/math/Random.h"

#include <cstring>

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
    m_session->Update(m_frameTime);
    EXPECT_TRUE(m_session->IsEndRequested());
    EXPECT_TRUE(m_results.empty());
    m_session->Update(m_frameTime);
    EXPECT_TRUE(m_results.empty());
    m_session->Draw();
    m_session->Update(m_frameTime);

    ASSERT_EQ(1u, m_results.size());
    EXPECT_EQ(Scoring::RESULT_LOST, m_results[0]);
    EXPECT_EQ(1, m_saves);
    EXPECT_EQ(SESSIONSTATE_ENDED, m_session->GetState());
    EXPECT_EQ(nullptr, m_session->GetSnake());
}

TEST_F(GameSessionTest, ADestroyedSessionIgnoresItsUpdates)
{
    MakeChain({"red"});
    m_session->Create();
    EXPECT_EQ(1u, m_flashes.size());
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
    EXPECT_EQ(loose, GetTouchHeldObject(3));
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

} // namespace
