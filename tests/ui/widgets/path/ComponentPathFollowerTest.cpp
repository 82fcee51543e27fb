/*
 * Checks how a follower is moved along a measured path between waypoints, by percentage and by
 * speed. The fixture lays a straight track of 250 units, points the follower at it by name and
 * writes its started and arrived events into a shared log. Tests then set the follower's
 * properties, call UpdatePositionOnPath by hand with a time step, and read back
 * travelDistanceTotal, the log or the position. The path is laid out before the first step, since
 * its distances come from the layout.
 */
#include "ui/widgets/path/ComponentPathFollower.h"

#include "gamecore/EntityRegistry.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/path/ComponentPath.h"
#include "ui/widgets/path/ComponentPathWaypoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ComponentPathFollowerTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentPathFollowerTest : public VisualFixture
{
protected:
    void SetUp() override
    {
        VisualFixture::SetUp();
        m_path = MakePlaced<ComponentPath>(m_screen, "track", 0, 0, 10, 10);
        MakePlaced<ComponentPathWaypoint>(m_path, "start", 0, 0, 0, 0);
        MakePlaced<ComponentPathWaypoint>(m_path, "end", 250, 0, 0, 0);
        m_follower = MakePlaced<ComponentPathFollower>(m_screen, "follower", 0, 0, 10, 10);
        SetProperty(m_follower, "path", AsciiString(":track"));
        m_follower->GetOnStartedWalkingEvent().AddListener(ComponentPathFollower::WaypointEvent::Listener(
            [this](Component*, ComponentPath*, unsigned int w) { m_log.push_back("started " + std::to_string(w)); }));
        m_follower->GetOnArrivedEvent().AddListener(ComponentPathFollower::WaypointEvent::Listener(
            [this](Component*, ComponentPath*, unsigned int w) { m_log.push_back("arrived " + std::to_string(w)); }));
        Load();
        RunFrame();
        m_path->PerformLayout();
    }

    float X() { return m_follower->GetAbsoluteTranslation().x; }

    ComponentPath* m_path = nullptr;
    ComponentPathFollower* m_follower = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(ComponentPathFollowerTest, PercentageModeSitsBetweenTwoWaypoints)
{
    ASSERT_EQ(m_path, m_follower->GetPath());
    SetProperty(m_follower, "nextWaypoint", 1u);
    SetProperty(m_follower, "travelPercentage", 50.0f);
    // A step of zero seconds is enough: the place comes from the percentage, 50% of the 250
    // between waypoints 0 and 1, so 125.
    m_follower->UpdatePositionOnPath(0.0f);
    RunFrame();
    EXPECT_FLOAT_EQ(125.0f, X());
    EXPECT_FLOAT_EQ(125.0f, GetProperty<float>(m_follower, "travelDistanceTotal"));
    // Waypoint 0 has none before it to measure from, so the distance falls to 0 though
    // travelPercentage is still 50.
    SetProperty(m_follower, "nextWaypoint", 0u);
    m_follower->UpdatePositionOnPath(0.0f);
    EXPECT_FLOAT_EQ(0.0f, GetProperty<float>(m_follower, "travelDistanceTotal"));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ComponentPathFollowerTest, AtSpeedTheFollowerReachesTheWaypointOnTheThirdSecond)
{
    for (float speed : {100.0f, -100.0f})
    {
        // The first round ends at 250, so the second must be put back to the start.
        SetProperty(m_follower, "travelDistanceTotal", 0.0f);
        SetProperty(m_follower, "nextWaypoint", 0u);
        SetProperty(m_follower, "travelSpeed", speed);
        m_log.clear();
        m_follower->UpdatePositionOnPath(1.0f);
        // Already on waypoint 0: nothing fires.
        EXPECT_TRUE(m_log.empty());
        SetProperty(m_follower, "nextWaypoint", 1u);
        std::vector<float> distances;
        for (int frame = 0; frame < 3; ++frame)
        {
            m_follower->UpdatePositionOnPath(1.0f);
            distances.push_back(GetProperty<float>(m_follower, "travelDistanceTotal"));
        }
        // The third step would reach 300 and is cut to 250. The start is logged once, not on each
        // step, and a negative speed changes nothing, as the waypoint sets the direction.
        EXPECT_EQ((std::vector<float>{100, 200, 250}), distances) << speed;
        EXPECT_EQ((std::vector<std::string>{"started 1", "arrived 1"}), m_log) << speed;
        RunFrame();
        EXPECT_FLOAT_EQ(250.0f, X());
    }
}

TEST_F(ComponentPathFollowerTest, ADeletedPathOrANonPathStopsTheFollower)
{
    SetProperty(m_follower, "travelSpeed", 100.0f);
    SetProperty(m_follower, "nextWaypoint", 1u);
    m_follower->UpdatePositionOnPath(1.0f);
    ASSERT_FLOAT_EQ(100.0f, GetProperty<float>(m_follower, "travelDistanceTotal"));
    GameCore::DestroyEntity(m_path);
    // The entity is gone, so the fixture drops its pointer; the follower must notice by itself and
    // keep its distance of 100.
    m_path = nullptr;
    m_follower->UpdatePositionOnPath(1.0f);
    EXPECT_FLOAT_EQ(100.0f, GetProperty<float>(m_follower, "travelDistanceTotal"));
    // This name does belong to a component, but not to a ComponentPath, so GetPath gives null.
    Make("plain", nullptr, 0, 0, 5, 5);
    SetProperty(m_follower, "path", AsciiString(":plain"));
    m_follower->UpdatePositionOnPath(1.0f);
    EXPECT_EQ(nullptr, m_follower->GetPath());
    EXPECT_FLOAT_EQ(100.0f, GetProperty<float>(m_follower, "travelDistanceTotal"));
}

} // namespace ComponentPathFollowerTestLocal
