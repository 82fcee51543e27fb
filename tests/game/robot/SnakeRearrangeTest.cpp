// Whether the player may pick attached segments up and move them along the chain.
#include "RobotTestSupport.h"

namespace
{
namespace SnakeRearrangeTestLocal
{
using namespace RobotTestSupport;
typedef RobotFixture SnakeRearrangeTest;

TEST_F(SnakeRearrangeTest, TwoPlayableSegmentsAndTheGadgetOrTheIntrosSwitchAllowRearranging)
{
    struct Case
    {
        int playable;
        bool gadget;
        char const* state;
        bool stateAllows;
        bool expected;
    };
    // Fewer than two playable segments is always refused. With the gadget the state's answer does
    // not matter; without it the answer counts only in the Intro state, so game and credits stay
    // refused even when it says yes.
    Case const cases[] = {
        {2, true, "game", false, true},   {1, true, "game", false, false},  {2, false, "game", false, false},
        {2, false, "Intro", true, true},  {2, false, "Intro", false, false}, {1, false, "Intro", true, false},
        {2, false, "game", true, false},  {2, true, "Intro", false, true},  {3, false, "credits", true, false},
    };
    for (Case const& c : cases)
    {
        std::vector<char const*> names(static_cast<size_t>(c.playable), "red");
        Snake* snake = MakeChain(names);
        ASSERT_EQ(c.playable, snake->GetPlayableCount());
        m_world.SetGadgetEquipped(GadgetType::GADGET_REARRANGE, c.gadget);
        m_world.m_gameState = Vantle::AsciiString(c.state);
        bool const allows = c.stateAllows;
        // The flag is captured by value, so the query does not depend on a local of this
        // iteration.
        m_world.m_stateAllowsRearranging = SnakeWorld::RearrangeQuery([allows]() { return allows; });
        EXPECT_EQ(c.expected, snake->CanRearrange())
            << c.playable << " playable, gadget " << c.gadget << ", state " << c.state << " allowing " << c.stateAllows;
        m_world.m_stateAllowsRearranging.Reset();
        // Marks only the segments between head and tail. They stay linked until the Step below, so
        // the walk can continue from a marked segment.
        for (SnakeSegment* segment = snake->GetHead()->GetNextSegment(); segment != snake->GetTail();
             segment = segment->GetNextSegment())
        {
            segment->SetToDestroy();
        }
        snake->SetToDestroy();
        Step(0.0f);
    }
}

} // namespace SnakeRearrangeTestLocal
} // namespace
