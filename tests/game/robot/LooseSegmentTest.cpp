/*
 * Follows segments that are not part of a robot: how they launch, drift, leave the view, push each
 * other apart, mix, change colour and trail ribbons. Most tests launch or place segments at chosen
 * points, step the simulation at a fixed rate and compare positions, templates and states. The
 * world's game state and gadget flags decide which rules apply, so tests set them before the step
 * that depends on them. A second fixture adds the trail builder, with a texture loader that
 * returns no pictures.
 */
#include "RobotTestSupport.h"

#include "game/base/GameTextureLoading.h"
#include "game/entities/Trail.h"
#include "renderer/Texture2D.h"

#include <cmath>
#include <string>

namespace
{
namespace LooseSegmentTestLocal
{
using namespace RobotTestSupport;

class LooseSegmentTest : public RobotFixture
{
protected:
    /// A loose segment launched along the velocity from the position.
    SnakeSegment* Launch(char const* name, _Vector2<float> const& position, _Vector2<float> const& velocity)
    {
        // The velocity is set before the segment is let loose because the launch takes its
        // direction from it. Its length does not matter: a velocity of 10 still launches at 120.
        SnakeSegment* segment = MakeSegment(name, position);
        segment->SetVelocity(velocity);
        segment->ToUnattached(true, true);
        return segment;
    }

    /// Frames of dt until the segment is removed (or `limit` seconds pass); its last position.
    _Vector2<float> RunUntilGone(SnakeSegment* segment, float dt, float limit)
    {
        _Vector2<float> last = segment->GetPos();
        // The position is taken before each step, so the result is where the segment stood just
        // before the step that removed it. The limit ends the loop if it is never removed.
        for (float elapsed = 0.0f; elapsed < limit && !segment->IsSetToDestroy(); elapsed += dt)
        {
            last = segment->GetPos();
            Step(dt);
        }
        return last;
    }
};

TEST_F(LooseSegmentTest, ALaunchHeadsAlongTheVelocityAtRocketSpeedAndDriftsFarPastTheView)
{
    SnakeSegment* segment = Launch("red", _Vector2<float>(-700.0f, 0.0f), _Vector2<float>(10.0f, 0.0f));
    EXPECT_EQ(SnakeSegment::STATE_LOOSE, segment->GetState());
    EXPECT_FLOAT_EQ(120.0f, segment->GetSpeed());
    // 1.6 view widths ahead of the camera: the doubled view is 2560 wide.
    EXPECT_FLOAT_EQ(0.8f * 2560.0f, segment->GetDriftTargetOffset().x);
    // The launch remembers where the segment came from, and the removal at the edges depends on
    // that side.
    EXPECT_FLOAT_EQ(-700.0f, segment->GetSpawnSide().x);
    EXPECT_TRUE(segment->IsGrabbable());
}

TEST_F(LooseSegmentTest, ASegmentSpawnedLeftOfTheCentreLeavesPastTheFarRightEdgeOnly)
{
    SnakeSegment* segment = Launch("red", _Vector2<float>(-700.0f, 0.0f), _Vector2<float>(10.0f, 0.0f));
    // Beyond the far left edge (at -1280) it is not removed: it came from that side.
    segment->SetPos(_Vector2<float>(-1400.0f, 0.0f));
    Step(1.0f / 60.0f);
    EXPECT_FALSE(segment->IsSetToDestroy());
    // The way from -1400 to 1280 is 2680 units, about 13 seconds at the top speed of 200, so the
    // limit of 60 seconds leaves ample time.
    _Vector2<float> const last = RunUntilGone(segment, 1.0f / 60.0f, 60.0f);
    EXPECT_TRUE(segment->IsSetToDestroy());
    // The right edge is at 1280, half of the 2560 view. A step covers at most 200 / 60, about 3.3
    // units, so the last position lies just inside the edge.
    EXPECT_GT(last.x, 1200.0f);
    EXPECT_LE(last.x, 1280.0f);
}

TEST_F(LooseSegmentTest, TheSpeedIsHeldAtTwoHundred)
{
    SnakeSegment* segment = Launch("red", _Vector2<float>(0.0f, 300.0f), _Vector2<float>(1.0f, 0.0f));
    // Three seconds are enough to speed up from 120 to the limit. It is checked on every frame, so
    // a brief overshoot would fail too.
    for (int frame = 0; frame < 180; ++frame)
    {
        Step(1.0f / 60.0f);
        ASSERT_LE(segment->GetSpeed(), 200.0f + 1e-3f);
    }
    EXPECT_NEAR(200.0f, segment->GetSpeed(), 1e-3f);
}

TEST_F(LooseSegmentTest, ALoosePowerupInACollectScenarioStaysNearTheCamera)
{
    // Set before the launch, which chooses the drift target.
    m_world.m_collectPowerupScenario = true;
    SnakeSegment* segment = Launch("powerupShield", _Vector2<float>(-600.0f, 0.0f), _Vector2<float>(1.0f, 0.0f));
    // A zero offset makes the camera itself the target, not a point far beyond the view.
    EXPECT_EQ(0.0f, segment->GetDriftTargetOffset().x);
    // Twenty seconds at 200 units a second would carry a segment drifting straight on up to 4000
    // units away, well past the 800 allowed below.
    RunFor(20.0f, 1.0f / 30.0f);
    EXPECT_FALSE(segment->IsSetToDestroy());
    EXPECT_LT(segment->GetPos().Length(), 800.0f);
}

TEST_F(LooseSegmentTest, LooseSegmentsArePushedApartAndAttachedOnesStayPut)
{
    SnakeSegment* a = MakeSegment("red", _Vector2<float>(0.0f, 0.0f));
    SnakeSegment* b = MakeSegment("blue", _Vector2<float>(60.0f, 0.0f));
    a->ToUnattached(false, false);
    b->ToUnattached(false, false);
    // The segments are 60 apart and the reach is 100. The one making the test stays and moves the
    // other the missing 40, from 60 to 100.
    a->TestFloatingSegmentCollision(100.0f);
    EXPECT_FLOAT_EQ(100.0f, b->GetPos().x);
    EXPECT_FLOAT_EQ(0.0f, a->GetPos().x);
    Snake* snake = MakeChain({"red"});
    SnakeSegment* attached = snake->GetHead()->GetNextSegment();
    attached->SetPos(_Vector2<float>(500.0f, 0.0f));
    SnakeSegment* c = MakeSegment("yellow", _Vector2<float>(440.0f, 0.0f));
    c->ToUnattached(false, false);
    // Here the other segment belongs to a chain and must not move, so the caller gives way
    // instead: from 440 to 400, which is 100 from the attached one at 500.
    c->TestFloatingSegmentCollision(100.0f);
    EXPECT_FLOAT_EQ(500.0f, attached->GetPos().x);
    EXPECT_FLOAT_EQ(400.0f, c->GetPos().x);
}

TEST_F(LooseSegmentTest, AHeldSegmentMixesWithALooseOneDeepInItsReachAndPushesTheRestAway)
{
    struct Case
    {
        char const* m_other;
        bool m_otherHeld;
        float m_distance;
        /// The held segment's template afterwards.
        char const* m_result;
    };
    // The reach is 100 (200 around a segment another finger holds); the two mix once one is more
    // than a sixth of the reach inside it.
    Case const cases[] = {
        {"blue", false, 30.0f, "purple"},  {"yellow", false, 80.0f, "orange"}, {"blue", false, 90.0f, "red"},
        {"red", false, 30.0f, "red"},      {"red2", false, 30.0f, "red"},      {"yellow", true, 160.0f, "orange"},
        {"blue", false, 120.0f, "red"},
    };
    // With a reach of 100 the segments mix below about 83.3, so blue at 80 units or less would mix
    // while blue at 90 is only pushed. With both held the reach is 200 and the bound about 166.7,
    // so yellow at 160 still mixes. The two reds never give a new colour, however close they are.
    for (Case const& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_other) + " at " + std::to_string(c.m_distance));
        SnakeSegment* held = Launch("red", _Vector2<float>(0.0f, 300.0f), _Vector2<float>(1.0f, 0.0f));
        SnakeSegment* other = Launch(c.m_other, _Vector2<float>(c.m_distance, 300.0f), _Vector2<float>(1.0f, 0.0f));
        held->SetHeld(true);
        other->SetHeld(c.m_otherHeld);
        held->CombineUnattached();
        // The held segment starts out red, and each mixture in the table has another colour, so a
        // red result means that nothing was mixed.
        bool const mixed = std::string(c.m_result) != "red";
        EXPECT_EQ(Vantle::AsciiString(c.m_result), held->GetSegmentProperties()->GetID());
        EXPECT_EQ(mixed, other->IsSetToDestroy());
        EXPECT_TRUE(held->IsHeld());
        EXPECT_EQ(SnakeSegment::STATE_LOOSE, held->GetState());
        float const reach = c.m_otherHeld ? 200.0f : 100.0f;
        // A mixture leaves the distance as it was, and so does a start beyond the reach, such as
        // 120. The rest end exactly at the reach: 30 and 90 both become 100.
        float const expected = mixed || c.m_distance > reach ? c.m_distance : reach;
        EXPECT_NEAR(expected, (other->GetPos() - held->GetPos()).Length(), 0.01f);
        // Both are removed before the next case, whose segments start around the same place and
        // would otherwise meet them.
        held->SetToDestroy();
        other->SetToDestroy();
        Step(1.0f / 60.0f);
    }
}

TEST_F(LooseSegmentTest, ColoursCycleThroughThePrimariesOrAllSixWithTheGadget)
{
    m_world.SetGadgetEquipped(GadgetType::GADGET_RAINBOW_SEGMENTS, true);
    SnakeSegment* blue = Launch("blue", _Vector2<float>(0.0f, 300.0f), _Vector2<float>(1.0f, 0.0f));
    // The colour holds at 1.4 seconds and has changed by 1.6, so the two checks enclose the cycle
    // time. Blue is the last of the primaries and wraps to red.
    RunFor(1.4f, 1.0f / 60.0f);
    EXPECT_EQ(Vantle::AsciiString("blue"), blue->GetSegmentProperties()->GetName());
    RunFor(0.2f, 1.0f / 60.0f);
    EXPECT_EQ(Vantle::AsciiString("red"), blue->GetSegmentProperties()->GetName());
    EXPECT_EQ(SnakeSegment::STATE_LOOSE, blue->GetState());
    // A secondary colour cycles only with every colour allowed; purple then wraps to red.
    SnakeSegment* purple = Launch("purple", _Vector2<float>(0.0f, -300.0f), _Vector2<float>(1.0f, 0.0f));
    RunFor(1.6f, 1.0f / 60.0f);
    EXPECT_EQ(Vantle::AsciiString("purple"), purple->GetSegmentProperties()->GetName());
    // Its cycle time ran on meanwhile: with the gadget it changes at the next frame.
    m_world.SetGadgetEquipped(GadgetType::GADGET_SPAWN_ALL_COLOURS, true);
    Step(1.0f / 60.0f);
    EXPECT_EQ(Vantle::AsciiString("red"), purple->GetSegmentProperties()->GetName());
}

TEST_F(LooseSegmentTest, WithoutTheRainbowGadgetOnlySegmentsBoughtInSpaceCycleThere)
{
    SnakeSegment* segment = Launch("yellow", _Vector2<float>(0.0f, 300.0f), _Vector2<float>(1.0f, 0.0f));
    // Longer than a full cycle, so the unchanged yellow is due to the missing gadget and not to
    // the time.
    RunFor(2.0f, 1.0f / 60.0f);
    EXPECT_EQ(Vantle::AsciiString("yellow"), segment->GetSegmentProperties()->GetName());
    m_world.m_gameState = GAME_STATE_INTRO;
    SnakeSegment* bought = MakeSegment("yellow", _Vector2<float>(0.0f, 100.0f));
    // Marked as bought before it enters the scene. It then cycles without the gadget, and yellow
    // is followed by blue.
    bought->SetBoughtInSpace(true);
    bought->SpawnInIntro(true);
    EXPECT_EQ(SnakeSegment::STATE_INTRO, bought->GetState());
    RunFor(1.6f, 1.0f / 60.0f);
    EXPECT_EQ(Vantle::AsciiString("blue"), bought->GetSegmentProperties()->GetName());
    EXPECT_EQ(SnakeSegment::STATE_INTRO, bought->GetState());
}

TEST_F(LooseSegmentTest, ASpaceSceneSegmentEasesTowardItsHomeAtAnyFrameRate)
{
    m_world.m_gameState = GAME_STATE_INTRO;
    std::vector<float> ends;
    // The same second is played in 60 and in 30 steps. Easing by a fixed share per frame would get
    // much further with 60, so the two ends are compared.
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        SnakeSegment* segment = MakeSegment("red", _Vector2<float>(-300.0f, 0.0f));
        segment->SpawnInIntro(true);
        segment->IntroSetPos(_Vector2<float>(100.0f, 0.0f), false);
        RunFor(1.0f, dt);
        ends.push_back(segment->GetPos().x);
        segment->SetToDestroy();
        // A step of zero length lets the removal happen without moving anything on.
        Step(0.0f);
    }
    EXPECT_NEAR(ends[0], ends[1], 2.0f);
    // The way home is 400 long, from -300 to 100, and more than half of it, past -100, must be
    // covered within the second.
    EXPECT_GT(ends[0], -300.0f + 0.5f * 400.0f);
}

TEST_F(LooseSegmentTest, ASegmentPulledOutOfTheChainTurnsLooseWithoutItsPowerup)
{
    Snake* snake = MakeChain({"red", "powerupShield", "red"});
    // The head comes before the named segments, so the shield, second in the list, is two links
    // behind it.
    SnakeSegment* shield = snake->GetHead()->GetNextSegment()->GetNextSegment();
    ASSERT_NE(nullptr, shield->GetPowerup());
    shield->ForceRemoveSegment();
    EXPECT_EQ(nullptr, shield->GetPowerup());
    EXPECT_EQ(SnakeSegment::STATE_LOOSE, shield->GetState());
    EXPECT_FALSE(shield->IsAttached());
    // The count is read after the chain has been measured again. Of the three named segments two
    // remain; the head is not counted.
    snake->CalcLength();
    EXPECT_EQ(2, snake->GetSegmentCount());
}
/// Loose and space segments with the bundle's trails (ribbons without pictures).
class SegmentTrailTest : public ::testing::Test, public RobotEnvironment
{
protected:
    void SetUp() override
    {
        // Replaces the loader before any trail content is loaded, so the trails work with null
        // textures and need no picture files.
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader(
            [](Vantle::AsciiString const&) { return Vantle::SmartPtr<Vantle::Texture2D>(); }));
        m_trails = new Trail::Builder();
        StartRobot(m_trails);
        ASSERT_TRUE(ParseInto(m_trails->GetPropertyContainer(), "Trail.xml"));
    }

    void TearDown() override
    {
        StopRobot();
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
    }

    Trail::Builder* m_trails = nullptr;
};

TEST_F(SegmentTrailTest, ASpaceSegmentsTrailStreamsWithTheSceneAndDriftsOnOnceLetGo)
{
    m_world.m_gameState = GAME_STATE_INTRO;
    SnakeSegment* floating = MakeSegment("red", _Vector2<float>(0.0f, 0.0f));
    floating->SpawnInIntro(true);
    RunFor(0.5f, 1.0f / 60.0f);
    // Kept separately because the segment drops its own pointer when it is picked up, while the
    // ribbon lives on.
    Trail* trail = floating->GetTrail();
    ASSERT_NE(nullptr, trail);
    EXPECT_EQ(Trail::MODE_STREAMED, trail->GetMode());
    _Vector2<float> const laid = trail->GetPos();
    // Picked up, the segment lets its trail go: the ribbon leaves with the scene at 300 a second.
    floating->SetHeld(true);
    RunFor(0.5f, 1.0f / 60.0f);
    EXPECT_EQ(nullptr, floating->GetTrail());
    // The segment no longer refers to the trail, but the trail itself must still exist in order to
    // drift away.
    ASSERT_FALSE(trail->IsSetToDestroy());
    // Within two frames: the trails update before the segments that push them.
    EXPECT_NEAR(laid.x - 300.0f * 0.5f, trail->GetPos().x, 2.0f * 300.0f / 60.0f + 0.01f);
    EXPECT_NEAR(laid.y, trail->GetPos().y, 0.01f);

    // A loose segment in a city lays a plain trail; laid out of the held one's reach, or the two
    // would mix.
    m_world.m_gameState = GAME_STATE_GAME;
    // The held red segment is still near the origin, so 400 units keep this one outside even the
    // doubled reach of 200.
    SnakeSegment* loose = MakeSegment("blue", _Vector2<float>(400.0f, 0.0f));
    loose->SetVelocity(_Vector2<float>(100.0f, 0.0f));
    loose->ToUnattached(true, true);
    Step(1.0f / 60.0f);
    ASSERT_NE(nullptr, loose->GetTrail());
    // The game state alone separates the two trails: streamed in the space scene, plain in the
    // city.
    EXPECT_EQ(Trail::MODE_PLAIN, loose->GetTrail()->GetMode());
}
} // namespace LooseSegmentTestLocal
} // namespace
