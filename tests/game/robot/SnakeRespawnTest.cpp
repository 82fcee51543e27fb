/*
 * Checks the respawn from saved records, the roar timing, the self-destruct and the forced kill.
 * The fixture plugs itself into the world: records are read from m_records, the respawn gets its
 * loose segments from SpawnAtEdge, and requests are collected for counting. A respawn test fills
 * the records, builds an empty chain, calls RespawnSnake and steps until the state changes. The
 * self-destruct fixture builds on this and adds up the premium handed out.
 */
#include "RobotTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace SnakeRespawnTestLocal
{
using namespace RobotTestSupport;

class SnakeRespawnTest : public RobotFixture
{
protected:
    void SetUp() override
    {
        RobotFixture::SetUp();
        m_world.m_onRequest = SnakeWorld::RequestEvent([this](SnakeRequest const& request) { m_requests.push_back(request); });
        m_world.m_spawnSegmentEdge = SnakeWorld::EdgeSpawner(this, &SnakeRespawnTest::SpawnAtEdge);
        // The world holds a pointer to the vector, so a test only has to fill m_records before it
        // calls RespawnSnake.
        m_world.m_respawnRecords = &m_records;
    }

    /// The session's edge spawner: a loose segment 800 units out along the map direction.
    SnakeSegment* SpawnAtEdge(Vantle::AsciiString const& name, int direction)
    {
        // Counts failed attempts too, while directions and times are noted only for spawns that
        // succeed.
        ++m_attempts;
        if (m_failures > 0)
        {
            --m_failures;
            return nullptr;
        }
        _Vector2<float> const offsets[] = {{0.0f, -800.0f}, {800.0f, 0.0f}, {0.0f, 800.0f}, {-800.0f, 0.0f}};
        // Directions are the single bits 1, 2, 4 and 8, turned here into table indexes 0 to 3.
        // Direction 4 gives index 2, the offset (0, 800); any value other than 1, 2 or 4 ends up
        // at index 3.
        int const index = direction == 1 ? 0 : direction == 2 ? 1 : direction == 4 ? 2 : 3;
        m_directions.push_back(direction);
        m_spawnTimes.push_back(m_snake != nullptr ? m_snake->GetStateTime() : 0.0f);
        SnakeSegment* segment = MakeSegment(name._GetPtr(), offsets[index]);
        // A tenth of the offset, reversed: from (0, -800) the segment starts with (0, 80), towards
        // the origin.
        segment->SetVelocity(offsets[index] * -0.1f);
        return segment;
    }

    int CountRequests(SnakeRequest::Kind kind) const
    {
        return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(),
                                              [&](SnakeRequest const& request) { return request.m_kind == kind; }));
    }

    int CountCues(char const* name) const { return static_cast<int>(std::count(m_cues.begin(), m_cues.end(), name)); }

    /// Frames of dt until the robot leaves the respawn (or 10 s pass); the time it took.
    float RunRespawn(float dt)
    {
        float elapsed = 0.0f;
        while (m_snake->GetState() == SNAKESTATE_RESPAWNING && elapsed < 10.0f)
        {
            Step(dt);
            // Added after the step, so the result can exceed the true end time by up to one frame;
            // callers allow dt for this.
            elapsed += dt;
        }
        return elapsed;
    }

    std::vector<SegmentRecord> m_records;
    std::vector<SnakeRequest> m_requests;
    std::vector<int> m_directions;
    std::vector<float> m_spawnTimes;
    Snake* m_snake = nullptr;
    int m_failures = 0;
    int m_attempts = 0;
};

TEST_F(SnakeRespawnTest, RecordsFlyInFromTheEdgesInTurnAndTheRobotIsWholeAgainAtAnyFrameRate)
{
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        m_records.assign(5, SegmentRecord{Vantle::AsciiString("red"), 100});
        m_directions.clear();
        m_spawnTimes.clear();
        m_snake = MakeChain({});
        m_snake->RespawnSnake();
        ASSERT_EQ(SNAKESTATE_RESPAWNING, m_snake->GetState());
        float const elapsed = RunRespawn(dt);
        EXPECT_EQ(SNAKESTATE_IDLE, m_snake->GetState());
        // One second more than the empty respawn takes, which is the time the spawn curve needs to
        // reach all five records.
        EXPECT_NEAR(4.6f, elapsed, dt + 1e-3f) << dt;
        // The edges are used in turn and start over after the fourth.
        EXPECT_EQ((std::vector<int>{1, 2, 4, 8, 1}), m_directions);
        ASSERT_EQ(5u, m_spawnTimes.size());
        for (size_t index = 0; index < m_spawnTimes.size(); ++index)
        {
            // Record i is due once 5 (t - 2)^1.6 reaches i.
            float const due = 2.0f + std::pow(static_cast<float>(index) / 5.0f, 1.0f / 1.6f);
            // For index 2 the due time is 2 + 0.4^0.625, about 2.56 s. A spawn happens on the
            // first frame at or after that, so it may be late by one frame but never early.
            EXPECT_GE(m_spawnTimes[index], due - 1e-3f) << index;
            EXPECT_LT(m_spawnTimes[index], due + dt + 1e-3f) << index;
        }
        m_snake->CalcLength();
        EXPECT_EQ(5, m_snake->GetSegmentCount());
        EXPECT_EQ(1, CountCues("reconstructEnd"));
        EXPECT_EQ(5, CountCues("reconstructForm"));
        // The next frame rate expects the same exact cue counts, so those of this round must not
        // remain.
        m_cues.clear();
        Step(0.0f);
        m_snake->ForceKill();
        m_snake->SetToDestroy();
        Step(0.0f);
        // Gives what the forced kill left behind time to run out before the next robot is built.
        RunFor(3.0f, 0.1f);
    }
}

TEST_F(SnakeRespawnTest, AReconstructingSegmentFliesStraightToTheTailInItsFlightTime)
{
    m_records.assign(1, SegmentRecord{Vantle::AsciiString("red"), 100});
    m_snake = MakeChain({});
    m_snake->RespawnSnake();
    // The first record is due at 2 s; the extra frame makes sure it has spawned.
    RunFor(2.0f + 1.0f / 60.0f, 1.0f / 60.0f);
    SnakeSegment* loose = nullptr;
    for (IEntity* entity = m_manager->GetFirst(ENTITY_TYPE_SEGMENT); entity != nullptr; entity = entity->GetNext())
    {
        SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
        if (segment->GetState() == SnakeSegment::STATE_LOOSE)
        {
            loose = segment;
        }
    }
    ASSERT_NE(nullptr, loose);
    EXPECT_TRUE(loose->IsReconstructing());
    _Vector2<float> const start(0.0f, -800.0f);
    for (int frame = 0; frame < 30; ++frame)
    {
        Step(1.0f / 60.0f);
        // On the line from the start to the tail (which stays near the origin).
        _Vector2<float> const tail = m_snake->GetTail()->GetPos();
        _Vector2<float> const along = tail - start;
        _Vector2<float> const off = loose->GetPos() - start;
        // The cross product divided by the length of the line is the sideways distance, so this
        // allows a drift of one unit.
        EXPECT_NEAR(0.0f, along.x * off.y - along.y * off.x, 1.0f * along.Length());
    }
    RunFor(0.6f, 1.0f / 60.0f);
    EXPECT_EQ(SnakeSegment::STATE_ATTACHED, loose->GetState());
    EXPECT_EQ(loose, m_snake->GetTail()->GetPrevSegment());
}

TEST_F(SnakeRespawnTest, AFailedSpawnIsRetriedABoundedNumberOfTimesThenReportedAndTheRespawnEnds)
{
    m_records.assign(3, SegmentRecord{Vantle::AsciiString("red"), 100});
    // Far more failures than the retry limit can use up, so every spawn fails.
    m_failures = 1000;
    m_snake = MakeChain({});
    m_snake->RespawnSnake();
    RunRespawn(1.0f / 60.0f);
    EXPECT_EQ(SNAKESTATE_IDLE, m_snake->GetState());
    EXPECT_EQ(3, CountRequests(SnakeRequest::REQUEST_RESPAWN_FAILED));
    EXPECT_EQ(3, m_snake->GetRespawnAbandoned());
    // Up to five attempts for each of the three records.
    EXPECT_LE(m_attempts, 3 * 5);
}

TEST_F(SnakeRespawnTest, ASpawnThatFailsBrieflySucceedsOnARetry)
{
    m_records.assign(2, SegmentRecord{Vantle::AsciiString("blue"), 100});
    // Two failures stay within the retry limit, so no record is given up.
    m_failures = 2;
    m_snake = MakeChain({});
    m_snake->RespawnSnake();
    RunRespawn(1.0f / 60.0f);
    EXPECT_EQ(0, CountRequests(SnakeRequest::REQUEST_RESPAWN_FAILED));
    m_snake->CalcLength();
    EXPECT_EQ(2, m_snake->GetSegmentCount());
}

TEST_F(SnakeRespawnTest, AnEmptyRespawnEndsAfterTheChargeAndTheDischarge)
{
    m_snake = MakeChain({});
    m_snake->RespawnSnake();
    EXPECT_NEAR(3.6f, RunRespawn(1.0f / 60.0f), 1.0f / 60.0f + 1e-3f);
    EXPECT_EQ(1, CountRequests(SnakeRequest::REQUEST_HUD_UNHIDE));
}

TEST_F(SnakeRespawnTest, ARoarWaitsForItsIntervalButTheSelfDestructRoarAlwaysPlays)
{
    m_snake = MakeChain({"red"});
    struct Row
    {
        float m_time;
        SnakeRoarType m_type;
        char const* m_cue;
        bool m_plays;
    };
    // The rows share one robot, so their order matters. A roar 2 s after the one at 10 s is
    // refused, yet the self-destruct roar plays at the same moment. After that, 4 s is too soon
    // and 5.5 s is enough.
    Row const rows[] = {{1.0f, SNAKEROAR_ROAR, "wyrmVocalRoar", false},
                        {10.0f, SNAKEROAR_ROAR, "wyrmVocalRoar", true},
                        {12.0f, SNAKEROAR_FLINCH, "wyrmVocalFlinch", false},
                        {12.0f, SNAKEROAR_SELF_DESTRUCT, "wyrmVocalLand", true},
                        {16.0f, SNAKEROAR_LAND, "wyrmVocalLand", false},
                        {17.5f, SNAKEROAR_LAND, "wyrmVocalLand", true}};
    for (Row const& row : rows)
    {
        // The self-destruct and landing roars share a cue, so leftovers from one row would be
        // counted in the next.
        m_cues.clear();
        m_world.m_gameTime = row.m_time;
        m_snake->DoRoar(row.m_type);
        EXPECT_EQ(row.m_plays ? 1 : 0, CountCues(row.m_cue)) << row.m_time;
    }
    // Outside the game state "game" only the self-destruct roar plays.
    m_world.m_gameState = GAME_STATE_INTRO;
    m_cues.clear();
    // Long after the last roar at 17.5 s, so the interval cannot be what keeps this one silent.
    m_world.m_gameTime = 40.0f;
    m_snake->DoRoar(SNAKEROAR_ROAR);
    EXPECT_TRUE(m_cues.empty());
}

class SnakeSelfDestructTest : public SnakeRespawnTest
{
protected:
    /// Runs the self-destruct of the chain to its end; the premium tokens handed out.
    int SelfDestruct(std::vector<char const*> const& names, float* firstReclaim = nullptr)
    {
        m_snake = MakeChain(names);
        m_snake->SelfDestructSequence(Vantle::AsciiString("StartSelfDestruct"));
        EXPECT_EQ(SNAKESTATE_SELF_DESTRUCTING, m_snake->GetState());
        // Before the collapse nothing is reclaimed.
        RunFor(2.0f, 1.0f / 60.0f);
        EXPECT_EQ(static_cast<int>(names.size()), m_snake->GetSegmentCount());
        // The same method is called again with the second event name; only from here on may
        // segments be reclaimed.
        m_snake->SelfDestructSequence(Vantle::AsciiString("StartCollapse"));
        float elapsed = 0.0f;
        int const count = m_snake->GetSegmentCount();
        while (m_snake->GetState() == SNAKESTATE_SELF_DESTRUCTING && elapsed < 60.0f)
        {
            Step(1.0f / 60.0f);
            elapsed += 1.0f / 60.0f;
            // The caller passes a negative value for "not yet seen", and the first drop in the
            // count replaces it once.
            if (firstReclaim != nullptr && *firstReclaim < 0.0f && m_snake->GetSegmentCount() < count)
            {
                *firstReclaim = elapsed;
            }
        }
        EXPECT_EQ(SNAKESTATE_SELF_DESTRUCT_FINISHED, m_snake->GetState());
        int tokens = 0;
        for (SnakeRequest const& request : m_requests)
        {
            // For a premium request the first value is the amount; other kinds add nothing.
            tokens += request.m_kind == SnakeRequest::REQUEST_ADD_PREMIUM ? static_cast<int>(request.m_values[0]) : 0;
        }
        return tokens;
    }
};

TEST_F(SnakeSelfDestructTest, TwentyBaseSegmentsGiveOnePrismAfterTheLastAndTheVictorySequence)
{
    float firstReclaim = -1.0f;
    EXPECT_EQ(1, SelfDestruct(std::vector<char const*>(20, "red"), &firstReclaim));
    // Measured from the start of the collapse, with two frames of tolerance.
    EXPECT_NEAR(1.2f, firstReclaim, 2.0f / 60.0f);
    EXPECT_EQ(20, CountCues("capitalCompleteAddST"));
    ASSERT_EQ(1, CountRequests(SnakeRequest::REQUEST_HUD_SEQUENCE));
    EXPECT_EQ(1, CountCues("wyrmVocalLand"));
}

TEST_F(SnakeSelfDestructTest, ThePrismsOfAWholeSelfDestructAreCapped)
{
    // Eleven red3 at 9 each and one red at 1 cost 100. At one prism per 20 that would make 5, so
    // the expected 3 shows the cap.
    std::vector<char const*> names(11, "red3");
    names.push_back("red");
    EXPECT_EQ(3, SelfDestruct(names));
    EXPECT_EQ(100, m_snake->GetReclaimedCost());
}

TEST_F(SnakeRespawnTest, AForcedKillNeverReadsATailThatHasExploded)
{
    m_snake = MakeChain({"red", "red", "red"});
    SnakeSegment* tail = m_snake->GetTail();
    // No Step follows, so the robot still refers to a tail that is already marked for destruction
    // when it is killed.
    tail->ForceImmediateExplosion();
    ASSERT_TRUE(tail->IsSetToDestroy());
    m_snake->ForceKill();
    m_snake->CalcLength();
    EXPECT_EQ(3, m_snake->GetSegmentCount());
}

TEST_F(SnakeRespawnTest, AForcedKillEjectsEverySegmentAndEnds)
{
    m_snake = MakeChain({"red", "red", "red"});
    // A segment already on its way out that is still linked cannot stall the walk.
    SnakeSegment* first = m_snake->GetHead()->GetNextSegment();
    SnakeSegment* middle = first->GetNextSegment();
    SnakeSegment* last = middle->GetNextSegment();
    middle->ToDying();
    ASSERT_EQ(last, first->GetNextSegment());
    // ToDying has taken the middle segment out of the chain, so both directions on both sides are
    // linked again by hand.
    first->SetNextSegment(middle);
    middle->SetPrevSegment(first);
    middle->SetNextSegment(last);
    last->SetPrevSegment(middle);
    m_snake->ForceKill();
    // With every segment ejected, the head is joined directly to the tail.
    EXPECT_EQ(m_snake->GetTail(), m_snake->GetHead()->GetNextSegment());
}
} // namespace SnakeRespawnTestLocal
} // namespace
