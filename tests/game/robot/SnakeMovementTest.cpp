/*
 * Runs a snake frame by frame and checks its fly-in, landing, steering, camera, death, collision
 * push and focus commands. StartRun begins a seeded run that passes from flying in through landing
 * to wandering, so tests that give walking commands first run past the landing. Tests that need no
 * fly-in put a chain into the credits state instead. World settings such as section bounds, travel
 * direction and focus function are written straight into m_world before the call that depends on
 * them.
 */
#include "RobotTestSupport.h"

#include <cmath>

namespace
{
namespace SnakeMovementTestLocal
{
using namespace RobotTestSupport;

class SnakeMovementTest : public RobotFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first so that it cannot overwrite the bounds set below.
        RobotFixture::SetUp();
        // A section of 6000 by 6000 units around the origin leaves room for the long legs of these
        // tests, such as a target 2500 units to the right.
        m_world.m_sectionMin = _Vector2<float>(-3000.0f, -3000.0f);
        m_world.m_sectionMax = _Vector2<float>(3000.0f, 3000.0f);
    }

    /// A robot of three segments that has just started its run.
    Snake* StartRun()
    {
        // Reseeded on every start, and before the chain is built, so two runs within one test draw
        // the same random numbers.
        Math::g_random = Math::Random(77u);
        Snake* snake = MakeChain({"red", "orange", "blue"});
        snake->StartRampaging();
        return snake;
    }
};

TEST_F(SnakeMovementTest, TheRunFliesInAlongTheDiagonalThenLandsAndWalks)
{
    Snake* snake = StartRun();
    SnakeProperties const& properties = *snake->GetSnakeProperties();
    _Vector2<float> const start = snake->GetPos();
    EXPECT_EQ(SNAKEMOVE_FLYING_IN, snake->GetMovementMode());
    EXPECT_TRUE(snake->GetHead()->IsFlying());
    // Stops three frames short of the end of the fly-in. The 0.1 s run further down then crosses
    // the boundary into landing.
    RunFor(properties.m_flyInTime - 0.05f, 1.0f / 60.0f);
    EXPECT_EQ(SNAKEMOVE_FLYING_IN, snake->GetMovementMode());
    _Vector2<float> const flown = snake->GetPos() - start;
    // Distance is speed times time; the 20 units allow for frames that do not divide the time
    // evenly.
    EXPECT_NEAR(properties.m_landingSpeed * (properties.m_flyInTime - 0.05f), flown.Length(), 20.0f);
    // Equal amounts with opposite signs: x grows as much as y falls, or the reverse.
    EXPECT_NEAR(flown.x, -flown.y, 1.0f);
    RunFor(0.1f, 1.0f / 60.0f);
    EXPECT_EQ(SNAKEMOVE_LANDING, snake->GetMovementMode());
    EXPECT_FALSE(snake->FinishedLanding());
    RunFor(properties.m_landingTime + 0.1f, 1.0f / 60.0f);
    EXPECT_EQ(SNAKEMOVE_WANDER, snake->GetMovementMode());
    EXPECT_TRUE(snake->FinishedLanding());
    EXPECT_NE(m_cues.end(), std::find(m_cues.begin(), m_cues.end(), std::string("wyrmImpactLand")));
    // The segments stop flying once they pass the landing point.
    RunFor(2.0f, 1.0f / 60.0f);
    for (SnakeSegment* segment = snake->GetHead(); segment != nullptr; segment = segment->GetNextSegment())
    {
        EXPECT_FALSE(segment->IsFlying());
    }
}

TEST_F(SnakeMovementTest, ARunEndsInTheSamePlaceAtThirtyAndSixtyFramesPerSecond)
{
    _Vector2<float> heads[2];
    _Vector2<float> tails[2];
    float const steps[2] = {1.0f / 30.0f, 1.0f / 60.0f};
    for (int run = 0; run < 2; ++run)
    {
        // The second run must see the same clock as the first, or the two could differ for reasons
        // other than the frame rate.
        m_world.m_sessionTime = 0.0f;
        Snake* snake = StartRun();
        _Vector2<float> const start = snake->GetPos();
        // 1.5 s is 45 steps at 30 frames per second and 90 at 60, so both runs receive the map
        // target at the same simulated time.
        RunFor(1.5f, steps[run]);
        snake->SetMapTarget(start + _Vector2<float>(2500.0f, -900.0f));
        RunFor(4.5f, steps[run]);
        // Guards the comparison below, which two robots that never moved would also pass.
        EXPECT_GT((snake->GetPos() - start).Length(), 1000.0f);
        heads[run] = snake->GetHead()->GetPos();
        tails[run] = snake->GetTail()->GetPos();
        // The first robot and its segments have to be gone before the second run starts in the
        // same world.
        snake->SetToDestroy();
        Step(0.0f);
        for (IEntity* entity = m_segments->GetFirst(); entity != nullptr; entity = entity->GetNext())
        {
            entity->SetToDestroy();
        }
        Step(0.0f);
    }
    EXPECT_LT((heads[0] - heads[1]).Length(), 25.0f) << heads[0].x << "," << heads[0].y << " vs " << heads[1].x << ","
                                                      << heads[1].y;
    EXPECT_LT((tails[0] - tails[1]).Length(), 25.0f);
}

TEST_F(SnakeMovementTest, ScriptedTouchesSteerTheRobotThroughEveryWaypoint)
{
    Snake* snake = StartRun();
    // Has to outlast fly-in and landing together; the assertion that follows stops the test if the
    // properties ever make them longer.
    RunFor(1.2f, 1.0f / 60.0f);
    ASSERT_TRUE(snake->FinishedLanding());
    _Vector2<float> const origin = snake->GetPos();
    // Touch navigation sets map targets; the section travels right (direction 3: arrive at x).
    struct Touch
    {
        _Vector2<float> m_offset;
        int m_direction;
    };
    // A loop of four legs, each changing one coordinate: 800 along x, 700 along y, then 1000 back
    // along each. The directions read 3 for +x, 2 for +y, 1 for -x and 0 for -y.
    Touch const touches[] = {{_Vector2<float>(800.0f, 0.0f), 3},
                             {_Vector2<float>(800.0f, 700.0f), 2},
                             {_Vector2<float>(-200.0f, 700.0f), 1},
                             {_Vector2<float>(-200.0f, -300.0f), 0}};
    std::vector<_Vector2<float>> headTrack;
    for (Touch const& touch : touches)
    {
        // Set together with the target and before any frame runs, since the direction decides
        // which line counts as arrival.
        m_world.m_travelDirection = touch.m_direction;
        snake->SetMapTarget(origin + touch.m_offset);
        ASSERT_TRUE(snake->IsGoingToTarget());
        int frames = 0;
        // At most 1800 frames, 30 s, per leg, so a robot that misses its target fails the test
        // instead of hanging it.
        while (snake->IsGoingToTarget() && frames < 60 * 30)
        {
            Step(1.0f / 60.0f);
            ++frames;
            if (frames % 30 == 0)
            {
                headTrack.push_back(snake->GetPos());
            }
        }
        EXPECT_FALSE(snake->IsGoingToTarget()) << "never reached " << touch.m_offset.x << "," << touch.m_offset.y;
        // The robot arrives on the side of the line the section's direction names.
        _Vector2<float> const target = origin + touch.m_offset;
        // How far the robot has gone past the arrival line, measured along the direction of
        // travel. With direction 3, a target at x 800 and the robot at 812 this is 12; a negative
        // value would mean it stopped short.
        float const along = touch.m_direction == 0   ? target.y - snake->GetPos().y
                            : touch.m_direction == 1 ? target.x - snake->GetPos().x
                            : touch.m_direction == 2 ? snake->GetPos().y - target.y
                                                     : snake->GetPos().x - target.x;
        EXPECT_GE(along, 0.0f);
        EXPECT_LT(along, 20.0f);
    }
    // The path holds nodes one segment length apart, and the chain lies along it in order.
    Path::NodeList const& nodes = snake->GetPath().GetNodes();
    ASSERT_GT(nodes.GetCount(), 10u);
    SnakeSegment* previous = nullptr;
    for (SnakeSegment* segment = snake->GetHead(); segment != nullptr; segment = segment->GetNextSegment())
    {
        if (previous != nullptr)
        {
            float const gap = (segment->GetPos() - previous->GetPos()).Length();
            // Centre to centre, neighbours lie half of each length apart along the path. The lower
            // bound is loose because the straight distance across a bend is shorter than the path.
            float const expected = 0.5f * (previous->GetSegmentProperties()->m_length + segment->GetSegmentProperties()->m_length);
            EXPECT_LT(gap, expected * 1.1f);
            EXPECT_GT(gap, expected * 0.5f);
        }
        previous = segment;
    }
    // One sample is taken per 30 frames of a leg, so eight samples prove at least 240 frames of
    // real steering.
    EXPECT_GE(headTrack.size(), 8u);
}

TEST_F(SnakeMovementTest, TheCameraStepIsCappedAndTheZoomFollowsTheSegmentCount)
{
    Snake* snake = MakeChain({"red"});
    snake->StartCreditsState();
    SnakeProperties const& properties = *snake->GetSnakeProperties();
    // 5000 units off, so the camera should still be closing in during all ten frames and must move
    // left in each.
    m_world.m_camera.m_lookAt = snake->GetPos() + _Vector2<float>(5000.0f, 0.0f);
    // Bounds this wide keep the clamp to the section from affecting the steps being measured.
    m_world.m_sectionMin = _Vector2<float>(-100000.0f, -100000.0f);
    m_world.m_sectionMax = _Vector2<float>(100000.0f, 100000.0f);
    for (int frame = 0; frame < 10; ++frame)
    {
        _Vector2<float> const before = m_world.m_camera.m_lookAt;
        snake->UpdateCamera(1.0f / 30.0f);
        EXPECT_LE((m_world.m_camera.m_lookAt - before).Length(), properties.m_cameraFollowSpeed + 1e-3f);
        EXPECT_LT(m_world.m_camera.m_lookAt.x, before.x);
    }
    SnakeProperties::ZoomProps const& zoom = properties.m_phoneZoom;
    struct Case
    {
        int m_segments;
        float m_zoom;
    };
    int const range = zoom.m_maxSegments - zoom.m_minSegments;
    // Rows must stay sorted by segment count, because the loop below can add segments but never
    // remove them. The middle row halves the range in whole numbers: a range of 9 tests 4 segments
    // above the minimum and expects 4/9 of the zoom span.
    Case const cases[] = {{1, zoom.m_minZoom},
                          {zoom.m_minSegments, zoom.m_minZoom},
                          {zoom.m_minSegments + range / 2,
                           zoom.m_minZoom + (zoom.m_maxZoom - zoom.m_minZoom) * static_cast<float>(range / 2) / range},
                          {zoom.m_maxSegments, zoom.m_maxZoom},
                          {zoom.m_maxSegments + 5, zoom.m_maxZoom}};
    for (Case const& each : cases)
    {
        while (snake->GetSegmentCount() < each.m_segments)
        {
            // Top-level segments have no upgrade, so adding any number of them cannot shrink the
            // chain by merging.
            snake->InsertSegmentAtTail(MakeSegment("red3"), true);
            // Refreshes the count that the loop condition reads.
            snake->CalcLength();
        }
        snake->UpdateCamera(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(each.m_zoom, m_world.m_camera.m_targetViewScale) << each.m_segments;
    }
}

TEST_F(SnakeMovementTest, WhileFlyingInTheZoomStaysAtLeastTheTravellingZoom)
{
    Snake* snake = StartRun();
    for (int count = 0; count < 12; ++count)
    {
        snake->InsertSegmentAtTail(MakeSegment("red3"), true);
    }
    snake->CalcLength();
    // The camera is updated directly, without a Step, so the robot is still flying in with its 3 +
    // 12 = 15 segments.
    snake->UpdateCamera(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(snake->GetSnakeProperties()->m_phoneZoom.m_cameraZoomMinTravelling, m_world.m_camera.m_targetViewScale);
}

TEST_F(SnakeMovementTest, TheCameraStaysInsideTheSection)
{
    Snake* snake = MakeChain({"red"});
    snake->StartCreditsState();
    m_world.m_sectionMin = _Vector2<float>(0.0f, 0.0f);
    m_world.m_sectionMax = _Vector2<float>(2000.0f, 1000.0f);
    m_world.m_camera.m_lookAt = _Vector2<float>(100.0f, 100.0f);
    // Even with no time passing, the look-at point must be pulled inside the section.
    snake->UpdateCamera(0.0f);
    // The view may not reach past the section's minimum of 0, so its centre can come no nearer
    // than half a view. A half view of 500 would move x from 100 to 500.
    EXPECT_FLOAT_EQ(m_world.m_camera.m_halfView.x, m_world.m_camera.m_lookAt.x);
    EXPECT_FLOAT_EQ(m_world.m_camera.m_halfView.y, m_world.m_camera.m_lookAt.y);
}

TEST_F(SnakeMovementTest, AChainWithoutPlayableSegmentsDiesAndExplodesAtTheDeathTime)
{
    Snake* snake = MakeChain({});
    snake->StartCreditsState();
    // One frame is enough for a chain of only head and tail to be found dead.
    Step(1.0f / 60.0f);
    EXPECT_EQ(SNAKESTATE_DYING, snake->GetState());
    RunFor(snake->GetSnakeProperties()->m_deathTime + 0.1f, 1.0f / 60.0f);
    EXPECT_EQ(SNAKESTATE_DEAD, snake->GetState());
    EXPECT_NE(m_cues.end(), std::find(m_cues.begin(), m_cues.end(), std::string("wyrmDeathBuild")));
}

TEST_F(SnakeMovementTest, TheDeathBuildUpCuePlaysEvenWhenDeathIsShorterThanTheBuildUp)
{
    Snake* snake = MakeChain({});
    // Writes to the properties the snake itself reads, so it has to happen before dying starts.
    const_cast<SnakeProperties*>(snake->GetSnakeProperties())->m_deathTime = 1.0f;
    snake->StartCreditsState();
    RunFor(1.2f, 1.0f / 60.0f);
    EXPECT_EQ(SNAKESTATE_DEAD, snake->GetState());
    // Counted, not just looked up: the cue must be neither skipped nor repeated.
    EXPECT_EQ(1, std::count(m_cues.begin(), m_cues.end(), std::string("wyrmDeathBuild")));
}

TEST_F(SnakeMovementTest, CollisionTestsPushAwayFromTheFirstSegmentInReach)
{
    Snake* snake = MakeChain({"red", "blue"});
    snake->PregeneratePath(0.0f);
    SnakeSegment* head = snake->GetHead();
    _Vector2<float> push;
    EXPECT_FALSE(snake->TestSnakeCollision(head->GetPos() + _Vector2<float>(0.0f, 500.0f), 50.0f, push));
    ASSERT_TRUE(snake->TestSnakeCollision(head->GetPos() + _Vector2<float>(0.0f, 30.0f), 50.0f, push));
    EXPECT_NEAR(0.0f, push.x, 1e-3f);
    // The point is 30 units from the head with a reach of 50, which leaves an overlap of 20. The
    // push runs along y only, from the point towards the head.
    EXPECT_NEAR(-20.0f, push.y, 1e-3f);
}
TEST_F(SnakeMovementTest, AFocusMovePointNearlyBehindTheHeadIsTurnedOutOfTheDeadZone)
{
    Snake* snake = MakeChain({"red"});
    snake->StartCreditsState();
    m_world.m_focusFunction = SnakeWorld::FOCUS_MOVE;
    float const deadzone = m_powerups->m_focusMoveDeadzoneAngle;
    struct Case
    {
        // Both angles are in degrees away from straight behind, with the sign giving the side.
        float m_offBehind;
        float m_expected;
    };
    // The robot faces 0 degrees: straight behind is 180.
    Case const cases[] = {{10.0f, deadzone}, {-10.0f, -deadzone}, {0.0f, 0.0f}, {45.0f, 45.0f}, {-90.0f, -90.0f}};
    for (Case const& each : cases)
    {
        // An offset of 10 gives 190 degrees, inside the dead zone, and is expected at 180 plus the
        // zone angle. Rows of 45 and -90 are already outside and stay put. For 0 the computed sine
        // would be slightly off zero and pick a side, hence the exact vector below.
        float const radians = (180.0f + each.m_offBehind) * 3.14159265f / 180.0f;
        // Straight behind is given exactly; the others through the angle.
        _Vector2<float> const offset = each.m_offBehind == 0.0f ? _Vector2<float>(-400.0f, 0.0f)
                                                                : _Vector2<float>(std::cos(radians), std::sin(radians)) * 400.0f;
        _Vector2<float> const point = snake->GetPos() + offset;
        snake->SetFocusTarget(point);
        _Vector2<float> const aimed = snake->GetFocusTarget() - snake->GetPos();
        float const expected = (180.0f + each.m_expected) * 3.14159265f / 180.0f;
        // The point is turned around the robot, so its distance must stay 400.
        EXPECT_NEAR(400.0f, aimed.Length(), 0.05f) << each.m_offBehind;
        EXPECT_NEAR(std::cos(expected) * 400.0f, aimed.x, 0.05f) << each.m_offBehind;
        EXPECT_NEAR(std::sin(expected) * 400.0f, aimed.y, 0.05f) << each.m_offBehind;
    }
    EXPECT_FALSE(snake->IsFocusFiring());
    m_world.m_focusFunction = SnakeWorld::FOCUS_FIRE;
    snake->SetFocusTarget(snake->GetPos());
    EXPECT_TRUE(snake->IsFocusFiring());
    snake->ClearFocusFireTarget();
    EXPECT_FALSE(snake->IsFocusFiring());
}

TEST_F(SnakeMovementTest, FocusCommandsNeedTheirGadgetAndAWalkingRobot)
{
    Snake* snake = StartRun();
    m_world.SetGadgetEquipped(GadgetType::GADGET_FOCUS_MOVE, true);
    m_world.SetGadgetEquipped(GadgetType::GADGET_FOCUS_FIRE, true);
    // Both gadgets are equipped, so the refusal here comes from the robot still flying in.
    EXPECT_FALSE(snake->CanFocusMove());
    EXPECT_FALSE(snake->CanFocusFire());
    RunFor(1.2f, 1.0f / 60.0f);
    EXPECT_TRUE(snake->CanFocusMove());
    EXPECT_TRUE(snake->CanFocusFire());
    snake->SetMapTarget(snake->GetPos() + _Vector2<float>(500.0f, 0.0f));
    // A map target takes over the walking and so rules out a focus move, while firing stays
    // possible.
    EXPECT_FALSE(snake->CanFocusMove());
    EXPECT_TRUE(snake->CanFocusFire());
}
} // namespace SnakeMovementTestLocal
} // namespace
