/*
 * Checks how the segments of a robot's chain mix, merge, cost and join, and how their health is
 * recorded. Most tests build a chain with MakeChain, which links the named segments between a head
 * and a tail, then trigger the rule directly or by running frames. ChainNames gives the names back
 * in chain order without head and tail, so results can be compared as plain lists. A zero-length
 * Step lets pending removals take effect without moving any timer.
 */
#include "RobotTestSupport.h"

namespace
{
namespace SnakeCombinationTestLocal
{
using namespace RobotTestSupport;
// An alias, not a subclass: the tests report under this suite name and use the shared fixture
// unchanged.
typedef RobotFixture SnakeCombinationTest;

TEST_F(SnakeCombinationTest, ColourMixFollowsTheTableInEitherOrderAndOnlyAtTheFirstLevel)
{
    struct Case
    {
        char const* m_a;
        char const* m_b;
        // Null means that the pair must be refused.
        char const* m_result;
    };
    // Each mix is listed in both orders because the two arguments must be interchangeable. The
    // refused rows cover equal colours, a primary with a secondary, two secondaries, second-level
    // segments on either or both sides, and a powerup.
    Case const cases[] = {{"red", "blue", "purple"},  {"blue", "red", "purple"},  {"red", "yellow", "orange"},
                          {"yellow", "red", "orange"}, {"yellow", "blue", "green"}, {"blue", "yellow", "green"},
                          {"red", "red", nullptr},     {"red", "green", nullptr},   {"orange", "purple", nullptr},
                          {"red2", "blue2", nullptr},  {"red", "blue2", nullptr},   {"red2", "blue", nullptr},
                          {"powerupNuke", "red", nullptr}};
    for (Case const& each : cases)
    {
        SnakeSegment* a = MakeSegment(each.m_a);
        SnakeSegment* b = MakeSegment(each.m_b);
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        Vantle::AsciiString name;
        bool const mixed = SnakeSegment::TestColourMix(a, b, name);
        EXPECT_EQ(each.m_result != nullptr, mixed) << each.m_a << " + " << each.m_b;
        // The name is compared only when a mix was both expected and made, so a wrong verdict is
        // reported once and not again through the name.
        if (each.m_result != nullptr && mixed)
        {
            EXPECT_EQ(Vantle::AsciiString(each.m_result), name) << each.m_a << " + " << each.m_b;
        }
        a->SetToDestroy();
        b->SetToDestroy();
        Step(0.0f);
    }
}

TEST_F(SnakeCombinationTest, ChainCombinationsFollowTheRules)
{
    struct Case
    {
        std::vector<char const*> m_chain;
        GadgetType::GadgetType m_gadget;
        // Expected names between head and tail after exactly one combination pass.
        std::vector<std::string> m_after;
    };
    // Only one combination is expected per row. For yellow, red, blue, yellow takes its next
    // neighbour red and gives orange, and blue is left over. The two green2 pairs differ only in
    // the gadget, which shows that the level 1 gadget stops at first-level pairs.
    Case const cases[] = {
        // Three equal segments merge into the next upgrade; the middle one stays in place.
        {{"red", "red", "red"}, GadgetType::GADGET_NONE, {"red2"}},
        {{"blue", "blue", "blue", "yellow"}, GadgetType::GADGET_NONE, {"blue2", "yellow"}},
        // Two primaries mix; with no preference the next neighbour is tried first.
        {{"red", "blue"}, GadgetType::GADGET_NONE, {"purple"}},
        {{"yellow", "red", "blue"}, GadgetType::GADGET_NONE, {"orange", "blue"}},
        // Second-level segments never mix; top-level segments have no upgrade.
        {{"red2", "blue2"}, GadgetType::GADGET_NONE, {"red2", "blue2"}},
        {{"red3", "red3", "red3"}, GadgetType::GADGET_NONE, {"red3", "red3", "red3"}},
        {{"red2", "red2", "red2"}, GadgetType::GADGET_NONE, {"red3"}},
        // Quick tiers: a pair merges, consuming the previous neighbour.
        {{"green", "green"}, GadgetType::GADGET_QUICK_TIERS_LEVEL_1, {"green2"}},
        {{"green2", "green2"}, GadgetType::GADGET_QUICK_TIERS_LEVEL_1, {"green2", "green2"}},
        {{"green2", "green2"}, GadgetType::GADGET_QUICK_TIERS_ALL_LEVELS, {"green3"}},
        {{"orange", "purple", "green"}, GadgetType::GADGET_NONE, {"orange", "purple", "green"}},
    };
    for (Case const& each : cases)
    {
        // Clears the gadget of the row before; otherwise the quick tiers of one row would still
        // apply to the rows that expect none.
        m_world.m_gadgets.reset();
        if (each.m_gadget != GadgetType::GADGET_NONE)
        {
            m_world.SetGadgetEquipped(each.m_gadget, true);
        }
        Snake* snake = MakeChain(each.m_chain);
        // Called directly and not through timed frames, so a row gets a single pass whatever the
        // transform delay is.
        snake->UpdateCombinations();
        Step(0.0f);
        EXPECT_EQ(each.m_after, ChainNames(snake)) << each.m_chain.size() << " " << each.m_chain[0];
        snake->SetToDestroy();
        Step(0.0f);
        // The segments are entities of their own and are marked separately from the snake. Marking
        // leaves an entity in the list until the next Step, which is why the loop can still ask it
        // for its successor.
        for (IEntity* entity = m_segments->GetFirst(); entity != nullptr; entity = entity->GetNext())
        {
            entity->SetToDestroy();
        }
        Step(0.0f);
    }
}

TEST_F(SnakeCombinationTest, TheInsertionSidePrefersThatNeighbourForAMix)
{
    // yellow red blue: red inserted nearer its blue neighbour mixes with blue, not yellow.
    Snake* snake = MakeChain({"yellow", "red", "blue"});
    SnakeSegment* red = snake->GetHead()->GetNextSegment()->GetNextSegment();
    // Marker 1 points the mix at the next neighbour. Without a marker the same chain becomes
    // orange, blue, as the table in the rules test shows.
    red->SetMarker(1);
    snake->UpdateCombinations();
    Step(0.0f);
    EXPECT_EQ((std::vector<std::string>{"yellow", "purple"}), ChainNames(snake));
}

TEST_F(SnakeCombinationTest, OnlyOneCombinationHappensPerTransformDelay)
{
    // red red red red2 red2: the first merge makes a third red2, which merges one delay later.
    Snake* snake = MakeChain({"red", "red", "red", "red2", "red2"});
    // In the credits state the frames themselves drive the combinations, so the delay between them
    // can be measured.
    snake->StartCreditsState();
    float const delay = snake->GetSnakeProperties()->m_transformDelay;
    // The extra 0.05 s, three frames, absorbs rounding of the first delay. The second run is
    // exactly one delay long and keeps that margin.
    RunFor(delay + 0.05f, 1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"red2", "red2", "red2"}), ChainNames(snake));
    RunFor(delay, 1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"red3"}), ChainNames(snake));
}

TEST_F(SnakeCombinationTest, AMissingNextUpgradeIsReportedAndTheChainKept)
{
    GamePropertyContainer* ghost = m_segments->GetPropertyTemplate(Vantle::AsciiString("purple"));
    ASSERT_NE(nullptr, ghost);
    // Changes the shared template before the chain is built, so all three purples are made with an
    // upgrade name that should not resolve.
    static_cast<SnakeSegmentProperties*>(ghost)->m_nextUpgrade = Vantle::AsciiString("ghost");
    Snake* snake = MakeChain({"purple", "purple", "purple"});
    snake->UpdateCombinations();
    Step(0.0f);
    EXPECT_EQ((std::vector<std::string>{"purple", "purple", "purple"}), ChainNames(snake));
    // The count is checked besides the names: a failed upgrade must not consume any of the three
    // segments.
    EXPECT_EQ(3, snake->GetSegmentCount());
}

TEST_F(SnakeCombinationTest, CombiningScoresAndPlaysTheNewSegmentsCue)
{
    Snake* snake = MakeChain({"red", "blue"});
    snake->UpdateCombinations();
    // No Step comes before the checks, so score and cue must be produced inside UpdateCombinations
    // itself.
    EXPECT_EQ(snake->GetSnakeProperties()->m_pointsForMixingSegments, m_world.m_score);
    EXPECT_NE(m_cues.end(), std::find(m_cues.begin(), m_cues.end(), std::string("segmentInsertion")));
}

TEST_F(SnakeCombinationTest, SegmentCostsFollowColourAndLevel)
{
    struct Case
    {
        char const* m_name;
        int m_cost;
    };
    // A primary costs 1, a mixed colour 2, and each further level triples that: orange3 is 2 * 3 *
    // 3 = 18. The powerup costs 3 at its only listed level; head, tail and resource cost nothing.
    Case const cases[] = {{"blue", 1},  {"red2", 3},  {"yellow3", 9},       {"orange3", 18}, {"green", 2},
                          {"purple2", 6}, {"powerupNuke", 3}, {"headDefault", 0}, {"tailDefault", 0},
                          {"resourcePremium", 0}};
    for (Case const& each : cases)
    {
        SnakeSegment* segment = MakeSegment(each.m_name);
        ASSERT_NE(nullptr, segment) << each.m_name;
        EXPECT_EQ(each.m_cost, segment->GetSegmentCost()) << each.m_name;
    }
    Snake* snake = MakeChain({"orange3", "blue", "red2"});
    // 18 + 1 + 3 = 22; head and tail add 0.
    EXPECT_EQ(22, snake->GetSegmentCost());
}

TEST_F(SnakeCombinationTest, NeighboursAtADistanceStopAtTheEnds)
{
    Snake* snake = MakeChain({"red", "blue", "yellow"});
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    EXPECT_EQ(red, red->GetNeighbourAtDistance(0));
    EXPECT_EQ(red->GetNextSegment(), red->GetNeighbourAtDistance(1));
    EXPECT_EQ(red->GetNextSegment()->GetNextSegment(), red->GetNeighbourAtDistance(2));
    // Distance 3 from red would be the tail and -1 the head. Both give null, so the end pieces do
    // not count as neighbours.
    EXPECT_EQ(nullptr, red->GetNeighbourAtDistance(3));
    EXPECT_EQ(nullptr, red->GetNeighbourAtDistance(-1));
    EXPECT_EQ(nullptr, red->GetNeighbourAtDistance(9));
}

TEST_F(SnakeCombinationTest, AHeldSegmentGoesInNearAnInsertionPointOrWhenItCrossesTheChain)
{
    Snake* snake = MakeChain({"red", "blue"});
    snake->PregeneratePath(0.0f);
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    SnakeSegment* blue = red->GetNextSegment();
    _Vector2<float> const between = (red->GetPos() + blue->GetPos()) * 0.5f;

    SnakeSegment* far = MakeSegment("yellow", between + _Vector2<float>(0.0f, 400.0f));
    EXPECT_FALSE(snake->TestInsertSegment(far));

    // One frame's move from far above to far below the line between red and blue.
    SnakeSegment* fast = MakeSegment("yellow", between + _Vector2<float>(0.0f, 300.0f));
    // The move starts 300 units on one side of the midpoint and ends 300 units on the other, so it
    // passes straight through the gap. A test of the end position alone could miss it.
    fast->UpdateMovement(0.0f, between - _Vector2<float>(0.0f, 300.0f), 0.0f);
    EXPECT_TRUE(snake->TestInsertSegment(fast));
    ASSERT_TRUE(snake->InsertSegment(fast, true));
    EXPECT_EQ((std::vector<std::string>{"red", "yellow", "blue"}), ChainNames(snake));
    // Inserting restarts the full delay, so yellow does not mix with a neighbour at once.
    EXPECT_EQ(snake->GetSnakeProperties()->m_transformDelay, snake->GetCombinationTimer());
}

TEST_F(SnakeCombinationTest, RecordsKeepAttachedHealthTruncatedAndEmergencyAsFull)
{
    Snake* snake = MakeChain({"red", "blue", "yellow"});
    SnakeSegment* red = snake->GetHead()->GetNextSegment();
    SnakeSegment* blue = red->GetNextSegment();
    // Leaves 37.9 health, which must be recorded as 37 and not rounded to 38.
    red->TakeDamage(red->GetMaxHealth() - 37.9f, nullptr);
    // One point more than the maximum drives blue into the emergency state, whose record is
    // expected to say 100 and not the drained value.
    blue->TakeDamage(blue->GetMaxHealth() + 1.0f, nullptr);
    ASSERT_EQ(SnakeSegment::STATE_EMERGENCY, blue->GetState());
    std::vector<SegmentRecord> records;
    snake->RecordSegments(records);
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(Vantle::AsciiString("red"), records[0].m_name);
    EXPECT_EQ(37, records[0].m_health);
    EXPECT_EQ(100, records[1].m_health);
    EXPECT_EQ(static_cast<int>(records[2].m_health), static_cast<int>(blue->GetNextSegment()->GetHealth()));
}
} // namespace SnakeCombinationTestLocal
} // namespace
