// The robot's own shockwave breaks its body apart: every segment it reaches explodes, the tail
// through the robot, the head stays, and a prism the scenario asks the player to collect is only
// stopped.
#include "RobotTestSupport.h"

#include "game/entities/Explosion.h"

#include <gtest/gtest.h>

namespace
{
namespace SnakeShockwaveTestLocal
{
using RobotTestSupport::ParseInto;

const float kFrame = 1.0f / 60.0f;
// A drift that is clearly not zero, so that a prism stopped by the ring can be told from one that
// never moved.
const _Vector2<float> kDrift(100.0f, 0.0f);

struct SweepCase
{
    char const* m_name;
    char const* m_template;
    bool m_collectScenario;
    bool m_explodes;
};

// The test library finds this by argument-dependent lookup, so it must stay in the namespace of
// SweepCase. It makes failures show the case name.
void PrintTo(SweepCase const& sweep, std::ostream* out) { *out << sweep.m_name; }

// A parameterised fixture is still an ordinary one, so the chain test below can use it with TEST_F
// and without a parameter.
class SnakeShockwaveTest : public ::testing::TestWithParam<SweepCase>, public RobotTestSupport::RobotEnvironment
{
protected:
    void SetUp() override
    {
        m_explosions = new Explosion::Builder();
        StartRobot(m_explosions);
        ASSERT_TRUE(ParseInto(m_explosions->GetPropertyContainer(), "Explosion.xml"));
    }

    void TearDown() override { StopRobot(); }

    /// The robot's death shockwave at its position.
    void Shockwave(Snake* robot)
    {
        // The robot is passed as well as its position, and the explosion carries the final death
        // tag.
        ASSERT_NE(nullptr, SnakeWorld::CreateExplosion(Vantle::AsciiString("wyrmcrusherDeathShockwave"), robot->GetPos(),
                                                       robot, &EXPLOSION_TAG_FINAL_DEATH));
    }

    Explosion::Builder* m_explosions = nullptr;
};

TEST_P(SnakeShockwaveTest, ASegmentInTheRingExplodesUnlessItIsAPrismToCollect)
{
    SweepCase const& sweep = GetParam();
    m_world.m_collectPowerupScenario = sweep.m_collectScenario;
    Snake* robot = MakeChain({"red"});
    // The segment is loose and 30 units to the side of the robot, so its fate does not depend on
    // the chain.
    SnakeSegment* loose = MakeSegment(sweep.m_template, robot->GetPos() + _Vector2<float>(30.0f, 0.0f));
    ASSERT_NE(nullptr, loose);
    loose->SetVelocity(kDrift);
    Shockwave(robot);
    Step(kFrame);
    Step(kFrame);
    EXPECT_EQ(sweep.m_explodes, loose->GetState() == SnakeSegment::STATE_DEAD);
    if (!sweep.m_explodes)
    {
        EXPECT_EQ(0.0f, loose->GetVelocity().LengthSquared()) << "stopped where the ring found it";
    }
}

// The four cases cross segment or prism with the collect scenario on or off. Just one combination
// survives, so neither condition is enough alone.
INSTANTIATE_TEST_SUITE_P(Segments, SnakeShockwaveTest,
                         ::testing::Values(SweepCase{"ASegmentExplodes", "red", false, true},
                                           SweepCase{"APrismExplodes", "resourcePremium", false, true},
                                           SweepCase{"APrismToCollectStops", "resourcePremium", true, false},
                                           SweepCase{"AnotherSegmentExplodesWhilePrismsAreCollected", "red", true, true}),
                         [](::testing::TestParamInfo<SweepCase> const& info) { return info.param.m_name; });

TEST_F(SnakeShockwaveTest, TheRingExplodesTheChainAndTheTailThroughTheRobotButSparesTheHead)
{
    Snake* robot = MakeChain({"red", "blue"});
    SnakeSegment* head = robot->GetHead();
    // Tail and middle are remembered before the shockwave, because afterwards the robot no longer
    // returns a tail and the chain cannot be walked to find them.
    SnakeSegment* tail = robot->GetTail();
    SnakeSegment* middle = head->GetNextSegment();
    Shockwave(robot);
    // One second gives the growing ring time to pass the whole chain.
    RunFor(1.0f, kFrame);
    EXPECT_EQ(nullptr, robot->GetTail());
    EXPECT_EQ(SnakeSegment::STATE_DEAD, tail->GetState());
    EXPECT_EQ(SnakeSegment::STATE_DEAD, middle->GetState());
    EXPECT_EQ(head, robot->GetHead());
    EXPECT_NE(SnakeSegment::STATE_DEAD, head->GetState());
}
} // namespace SnakeShockwaveTestLocal
} // namespace
