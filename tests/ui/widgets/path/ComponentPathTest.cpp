/*
 * Checks how a path turns its child nodes into measured samples and how positions are looked up on
 * them. Each test adds nodes under a path and then calls PerformLayout; the order matters, because
 * samples, lengths and node records are read from its result. Lookups by progress, by distance or
 * by travel towards a waypoint answer through output arguments and return false when there is
 * nothing to measure. Other cases fix the number of samples, which depends on the shape of the
 * path and on the viewport's scale.
 */
#include "ui/widgets/path/ComponentPath.h"

#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/path/ComponentPathPoint.h"
#include "ui/widgets/path/ComponentPathWaypoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ComponentPathTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentPathTest : public VisualFixture
{
protected:
    ComponentPath* MakePath(float x, float y)
    {
        return MakePlaced<ComponentPath>(m_screen, "path", x, y, 10, 10);
    }

    static ComponentPathWaypoint* Waypoint(ComponentPath* path, float x, float y)
    {
        return MakePlaced<ComponentPathWaypoint>(path, "waypoint", x, y, 0, 0);
    }

    static ComponentPathPoint* Point(ComponentPath* path, float x, float y)
    {
        return MakePlaced<ComponentPathPoint>(path, "point", x, y, 0, 0);
    }
};

TEST_F(ComponentPathTest, TwoWaypointsMakeAStraightMeasuredPath)
{
    ComponentPath* path = MakePath(0, 0);
    Waypoint(path, 0, 0);
    // Offsets of 300 and 400 make a 3-4-5 triangle with a length of 500, so half of the way is
    // (150, 200) at distance 250.
    ComponentPathWaypoint* end = Waypoint(path, 300, 400);
    path->PerformLayout();
    ASSERT_EQ(2u, path->GetSamples().size());
    EXPECT_FLOAT_EQ(500.0f, path->GetTotalLength());
    EXPECT_FLOAT_EQ(500.0f, end->GetPathNodeInfo().m_distance);
    EXPECT_FLOAT_EQ(1.0f, end->GetSplineAlpha());
    _Vector3<float> position;
    float distance = 0.0f;
    ASSERT_TRUE(path->EvaluateProgressAlongPath(0.5f, position, distance));
    EXPECT_FLOAT_EQ(150.0f, position.x);
    EXPECT_FLOAT_EQ(200.0f, position.y);
    EXPECT_FLOAT_EQ(250.0f, distance);
    // Progress is clamped.
    ASSERT_TRUE(path->EvaluateProgressAlongPath(-3.0f, position, distance));
    EXPECT_FLOAT_EQ(0.0f, position.x);
    ASSERT_TRUE(path->EvaluateProgressAlongPath(7.0f, position, distance));
    EXPECT_FLOAT_EQ(400.0f, position.y);
}

TEST_F(ComponentPathTest, PositionsComeBackInScreenSpace)
{
    // The path is placed away from the origin so that screen space and its own space differ:
    // distance 25 along it is x = 20 + 25 = 45, with y = 30.
    ComponentPath* path = MakePath(20, 30);
    Waypoint(path, 0, 0);
    Waypoint(path, 100, 0);
    Load();
    RunFrame();
    path->PerformLayout();
    _Vector3<float> position;
    float progress = 0.0f;
    ASSERT_TRUE(path->EvaluateDistanceAlongPath(25.0f, position, progress));
    EXPECT_FLOAT_EQ(45.0f, position.x);
    EXPECT_FLOAT_EQ(30.0f, position.y);
    EXPECT_FLOAT_EQ(0.25f, progress);
}

TEST_F(ComponentPathTest, ThreeCollinearNodesGiveTheMinimumOfSamples)
{
    ComponentPath* path = MakePath(0, 0);
    Waypoint(path, 0, 0);
    Waypoint(path, 100, 0);
    Waypoint(path, 200, 0);
    path->PerformLayout();
    std::vector<ComponentPathNodeInfo> const& samples = path->GetSamples();
    // Two samples for each of the two segments, the fewest that three nodes get. The one at 150
    // has progress 150 / 200 = 0.75.
    ASSERT_EQ(4u, samples.size());
    float const xs[] = {0, 100, 150, 200};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(xs[i], samples[i].m_x) << i;
    EXPECT_FLOAT_EQ(0.75f, samples[2].m_progress);
}

TEST_F(ComponentPathTest, PointsShapeTheCurveButAreNotWaypoints)
{
    ComponentPath* path = MakePath(0, 0);
    ComponentPathWaypoint* first = Waypoint(path, 0, 0);
    ComponentPathPoint* bend = Point(path, 100, 100);
    ComponentPathWaypoint* second = Waypoint(path, 200, 0);
    // A child that is neither waypoint nor point must not disturb the numbering, which counts
    // waypoints alone: the second waypoint has index 1 though it is the path's third child.
    Make("other", path, 0, 0, 5, 5);
    path->PerformLayout();
    EXPECT_EQ(first, path->GetWaypointAt(0));
    EXPECT_EQ(second, path->GetWaypointAt(1));
    EXPECT_EQ(nullptr, path->GetWaypointAt(2));
    // The curve passes through the point, and its record says where.
    ComponentPathNodeInfo const info = bend->GetPathNodeInfo();
    EXPECT_FLOAT_EQ(100.0f, info.m_x);
    EXPECT_FLOAT_EQ(100.0f, info.m_y);
    EXPECT_NEAR(0.5f, info.m_progress, 0.001f);
    // Straight lines through the same nodes would measure 2 * 141.4 = 282.8; a curve through them
    // is longer.
    EXPECT_GT(path->GetTotalLength(), 2.0f * std::sqrt(2.0f) * 100.0f);
}

TEST_F(ComponentPathTest, ASharpZigzagIsCappedAt256SamplesPerSegment)
{
    ComponentPath* path = MakePath(0, 0);
    Waypoint(path, 0, 0);
    Waypoint(path, 10, 100000);
    Waypoint(path, 20, 0);
    path->PerformLayout();
    // Both segments reach the limit: 2 * 256 = 512.
    EXPECT_EQ(512u, path->GetSamples().size());
}

TEST_F(ComponentPathTest, SamplesFollowTheViewportScaleAndAnUnknownViewportCountsAsWorkspaceSized)
{
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    _Vector2<float> const workspace = manager->GetWorkspaceSize();
    struct Case
    {
        float m_screenScale;
        size_t m_samples;
    } const cases[] = {
        // No viewport yet: as at scale 1.
        {0.0f, 28u},
        {1.0f, 28u},
        // Sixteen times the scale about doubles the samples (a fourth root).
        {16.0f, 54u},
    };
    for (Case const& c : cases)
    {
        // The size is set before the layout, since the sample count is settled there. The fourth
        // root of 16 is 2, which is why 28 samples become 54, close to double.
        manager->SetScreenSize(workspace.x * c.m_screenScale, workspace.y * c.m_screenScale);
        ComponentPath* path = MakePath(0, 0);
        Waypoint(path, 0, 0);
        Waypoint(path, 10, 100);
        Waypoint(path, 20, 0);
        path->PerformLayout();
        EXPECT_EQ(c.m_samples, path->GetSamples().size()) << c.m_screenScale;
        GameCore::DestroyEntity(path);
    }
    // The manager outlives the loop, so the last case's size must not stay on it.
    manager->SetScreenSize(0.0f, 0.0f);
}

TEST_F(ComponentPathTest, CoincidentNodesAndMissingNodesAnswerFalseWithoutDividingByZero)
{
    ComponentPath* path = MakePath(0, 0);
    // Filled with values other than zero, so that the check on position.x shows that a failed
    // lookup still writes its output.
    _Vector3<float> position(1, 1, 1);
    float value = 5.0f;
    path->PerformLayout();
    EXPECT_FALSE(path->EvaluateProgressAlongPath(0.5f, position, value));
    EXPECT_FLOAT_EQ(0.0f, position.x);
    Waypoint(path, 50, 50);
    Waypoint(path, 50, 50);
    Point(path, 50, 50);
    path->PerformLayout();
    EXPECT_FLOAT_EQ(0.0f, path->GetTotalLength());
    // With a total length of 0, dividing a distance by it would give 0 / 0, which is NaN.
    for (ComponentPathNodeInfo const& sample : path->GetSamples())
        EXPECT_FALSE(std::isnan(sample.m_progress));
    EXPECT_FALSE(path->EvaluateDistanceAlongPath(10.0f, position, value));
    bool arrived = false;
    EXPECT_FALSE(path->EvaluateTravelToWaypoint(5, 0.0f, 1.0f, position, value, arrived));
}

TEST_F(ComponentPathTest, TravellingLandsOnTheWaypointAndAZeroStepStaysPut)
{
    ComponentPath* path = MakePath(0, 0);
    Waypoint(path, 0, 0);
    Waypoint(path, 300, 0);
    Load();
    RunFrame();
    path->PerformLayout();
    _Vector3<float> position;
    float distance = 0.0f;
    bool arrived = false;
    // The arguments are the target waypoint, the distance already covered and the step: 250 + 100
    // would be 350, so it is cut to the waypoint at 300 and counts as arrived.
    ASSERT_TRUE(path->EvaluateTravelToWaypoint(1, 250.0f, 100.0f, position, distance, arrived));
    EXPECT_FLOAT_EQ(300.0f, distance);
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(300.0f, position.x);
    ASSERT_TRUE(path->EvaluateTravelToWaypoint(1, 100.0f, 0.0f, position, distance, arrived));
    EXPECT_FLOAT_EQ(100.0f, distance);
    EXPECT_FALSE(arrived);
    // Backwards towards waypoint 0, with the sign of the step ignored.
    ASSERT_TRUE(path->EvaluateTravelToWaypoint(0, 100.0f, -30.0f, position, distance, arrived));
    EXPECT_FLOAT_EQ(70.0f, distance);
    EXPECT_FALSE(arrived);
}

} // namespace ComponentPathTestLocal
