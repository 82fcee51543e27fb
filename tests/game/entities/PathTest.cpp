/*
 * Feeds a Path with head positions and times, then checks the chain of nodes it lays behind the
 * head: spacing, lookup by distance, headings, trimming, drift and clearing. The fixture fixes the
 * spacing at 30 units before a position is added, so expected values are multiples of that number.
 * Nodes() copies the list newest first, so index 0 in the tests is the node closest to the head.
 * WalkTo() measures along the real polyline and serves as an independent answer for the lookup
 * that Path computes from indices.
 */
#include "game/entities/Path.h"

#include "core/base/FreeList.h"
#include "core/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
namespace PathTestLocal
{
const float kSpacing = 30.0f;

/// A robot-style path: 30 units between nodes, no drift.
class PathTest : public ::testing::Test
{
protected:
    void SetUp() override { m_path.SetSegmentLength(kSpacing); }

    // Copies the nodes by value in list order, newest first, so a test can index them and later
    // changes to the path leave the copy alone.
    std::vector<Path::PathNode> Nodes() const
    {
        std::vector<Path::PathNode> nodes;
        for (Path::NodeList::Iterator it = m_path.GetNodes().Begin(); it.IsValid(); ++it)
        {
            nodes.push_back(*it);
        }
        return nodes;
    }

    Path m_path;
};

/// The point at a distance behind the head found by walking the polyline head, newest node, ...,
/// oldest node: what the index arithmetic must agree with.
_Vector2<float> WalkTo(Path const& path, float distance)
{
    _Vector2<float> from = path.GetHeadPosition();
    float left = distance;
    for (Path::NodeList::Iterator it = path.GetNodes().Begin(); it.IsValid(); ++it)
    {
        const _Vector2<float> to = it->m_position;
        const float length = (to - from).Length();
        // The length check avoids dividing by zero when the head sits exactly on the newest node.
        // With the head 15 ahead and a distance of 40, the first leg uses up 15 and the remaining
        // 25 fall 25/30 of the way along the next leg.
        if (left <= length && length > 0.0f)
        {
            return from + (to - from) * (left / length);
        }
        left -= length;
        from = to;
    }
    // A distance past the end gives the oldest node, and a path without nodes gives the head
    // itself.
    return from;
}

TEST_F(PathTest, FirstPositionLaysOneNodeWithNoLength)
{
    m_path.AddPosition(_Vector2<float>(5.0f, -3.0f), 2.0f);
    ASSERT_EQ(1u, m_path.GetNodeCount());
    EXPECT_EQ(_Vector2<float>(5.0f, -3.0f), m_path.GetNodes().First().m_position);
    EXPECT_EQ(0.0f, m_path.GetNodes().First().m_distance);
    EXPECT_EQ(0.0f, m_path.GetTotalLength());
    EXPECT_EQ(2.0f, m_path.GetStartTime());
}

TEST_F(PathTest, NodesAreLaidAtExactSpacingAndTheHeadStaysAhead)
{
    m_path.AddPosition(_Vector2<float>(0.0f, 0.0f), 0.0f);
    // Ten units are less than one spacing, so this call moves the head and lays nothing.
    m_path.AddPosition(_Vector2<float>(10.0f, 0.0f), 0.1f);
    EXPECT_EQ(1u, m_path.GetNodeCount());
    // The head is now 75 from the start, which lays nodes at 30 and 60 and leaves it 15 ahead of
    // the newest. Node distances count up from the oldest node, so the total is 15 + 60.
    m_path.AddPosition(_Vector2<float>(2.5f * kSpacing, 0.0f), 0.2f);
    const std::vector<Path::PathNode> nodes = Nodes();
    ASSERT_EQ(3u, nodes.size());
    EXPECT_FLOAT_EQ(2.0f * kSpacing, nodes[0].m_position.x);
    EXPECT_FLOAT_EQ(kSpacing, nodes[1].m_position.x);
    EXPECT_FLOAT_EQ(2.0f * kSpacing, nodes[0].m_distance);
    EXPECT_FLOAT_EQ(kSpacing, nodes[1].m_distance);
    EXPECT_FLOAT_EQ(0.5f * kSpacing, m_path.GetHeadDistance());
    EXPECT_FLOAT_EQ(0.5f * kSpacing + 2.0f * kSpacing, m_path.GetTotalLength());
    // A node takes the time of the call that laid it, not a time interpolated along the way.
    EXPECT_FLOAT_EQ(0.2f, nodes[0].m_time);
}

TEST_F(PathTest, OneCallLaysAtMostFifteenNodesAndTheNextCatchesUp)
{
    m_path.AddPosition(_Vector2<float>(0.0f, 0.0f), 0.0f);
    // A jump of 1200 units has room for 40 nodes, but one call stops at 15. With the starting node
    // that makes 16, the newest at 450 and the head 750 ahead of it.
    m_path.AddPosition(_Vector2<float>(0.0f, 40.0f * kSpacing), 1.0f);
    EXPECT_EQ(16u, m_path.GetNodeCount());
    EXPECT_FLOAT_EQ(15.0f * kSpacing, m_path.GetNodes().First().m_position.y);
    EXPECT_FLOAT_EQ(25.0f * kSpacing, m_path.GetHeadDistance());
    // The head doesn't move here, yet 15 more nodes are laid, because the backlog is worked off
    // from the gap behind the head.
    m_path.AddPosition(_Vector2<float>(0.0f, 40.0f * kSpacing), 2.0f);
    EXPECT_EQ(31u, m_path.GetNodeCount());
    EXPECT_FLOAT_EQ(30.0f * kSpacing, m_path.GetNodes().First().m_position.y);
}

TEST_F(PathTest, IndexArithmeticAgreesWithWalkingTheNodes)
{
    // A winding course, so that the nodes turn and the head sits part-way into a spacing.
    for (int step = 0; step <= 120; ++step)
    {
        const float t = static_cast<float>(step) * 0.1f;
        m_path.AddPosition(_Vector2<float>(t * 40.0f, std::sin(t) * 120.0f), t);
    }
    // These two checks guard the comparison below: it needs many nodes, and a head that is off the
    // spacing grid, or an error in handling the head's offset could go unnoticed.
    ASSERT_GT(m_path.GetNodeCount(), 10u);
    ASSERT_GT(m_path.GetHeadDistance(), 0.0f);
    // A stride of 7.3 doesn't divide 30, so the samples land at varying places within the spacings
    // rather than only on nodes.
    for (float distance = 0.0f; distance < m_path.GetTotalLength(); distance += 7.3f)
    {
        _Vector2<float> position;
        WrappingElement<float, 360> angle;
        m_path.GetPositionAtDistance(distance, position, angle);
        const _Vector2<float> walked = WalkTo(m_path, distance);
        EXPECT_NEAR(walked.x, position.x, 0.01f) << "at distance " << distance;
        EXPECT_NEAR(walked.y, position.y, 0.01f) << "at distance " << distance;
    }
}

TEST_F(PathTest, DistanceLookupEndsAtTheHeadAndTheOldestNode)
{
    m_path.AddPosition(_Vector2<float>(0.0f, 0.0f), 0.0f);
    m_path.AddPosition(_Vector2<float>(0.0f, 2.5f * kSpacing), 1.0f);
    _Vector2<float> position;
    WrappingElement<float, 360> angle;
    m_path.GetPositionAtDistance(0.0f, position, angle);
    EXPECT_EQ(m_path.GetHeadPosition(), position);
    EXPECT_FLOAT_EQ(90.0f, angle.Get());
    // The exact end and a distance well past it must both clamp to the oldest node instead of
    // extrapolating.
    for (float beyond : {m_path.GetTotalLength(), m_path.GetTotalLength() + 500.0f})
    {
        m_path.GetPositionAtDistance(beyond, position, angle);
        EXPECT_EQ(_Vector2<float>(0.0f, 0.0f), position);
    }
}

TEST_F(PathTest, HeadingsAreSmoothedHalfWayTheShortWayRound)
{
    m_path.AddPosition(_Vector2<float>(0.0f, 0.0f), 0.0f);
    m_path.AddPosition(_Vector2<float>(kSpacing + 1.0f, 0.0f), 0.1f);
    m_path.AddPosition(_Vector2<float>(kSpacing + 1.0f, -50.0f), 0.2f);
    const std::vector<Path::PathNode> nodes = Nodes();
    ASSERT_EQ(3u, nodes.size());
    // The newest node faces about 271 degrees; the one before it turned from 0 by half of the
    // short turn (about -89), not half of +271.
    const float heading = nodes[0].m_angle;
    EXPECT_NEAR(271.1f, heading, 0.5f);
    // Worked through: 271.1 is a turn of -88.9 from 0, half of it is -44.4, and wrapping gives
    // about 315.6. Halving 271.1 directly would give about 135.6, which points the wrong way.
    const float halfTurn = WrappingElement<float, 360>::Wrap((heading - 360.0f) * 0.5f);
    EXPECT_FLOAT_EQ(halfTurn, nodes[1].m_angle);
}

TEST_F(PathTest, TrimmingKeepsWholeSpacingsOrOnlyRecentNodes)
{
    for (int step = 0; step <= 10; ++step)
    {
        // A little over one spacing per step lays one node per step.
        m_path.AddPosition(_Vector2<float>(static_cast<float>(step) * (kSpacing + 1.0f), 0.0f), static_cast<float>(step));
    }
    ASSERT_EQ(11u, m_path.GetNodeCount());
    // Twenty spacings are more than the path holds, so nothing is removed.
    m_path.TrimPath(20.0f * kSpacing);
    EXPECT_EQ(11u, m_path.GetNodeCount());
    // The length is cut down to whole spacings: 4.7 keeps four nodes, those with times 10, 9, 8
    // and 7.
    m_path.TrimPath(4.7f * kSpacing);
    EXPECT_EQ(4u, m_path.GetNodeCount());
    // Going back 2.5 from time 10 puts the limit at 7.5, so the node from time 7 goes and the one
    // from time 8 becomes the oldest.
    m_path.TrimPathByTime(2.5f);
    ASSERT_EQ(3u, m_path.GetNodeCount());
    EXPECT_FLOAT_EQ(8.0f, m_path.GetNodes().Last().m_time);
    // Less than one whole spacing keeps no nodes at all, so the list must end up properly empty.
    m_path.TrimPath(0.9f * kSpacing);
    EXPECT_EQ(0u, m_path.GetNodeCount());
    EXPECT_EQ(nullptr, m_path.GetNodes().GetFirst());
}

TEST_F(PathTest, EveryPositionBecomesANodeWithoutSegments)
{
    // With a segment length of zero, a position turns into a node once the next one replaces it as
    // head. Four positions therefore give three nodes, and the total of 8 includes the last
    // stretch from 7 to the head.
    m_path.SetSegmentLength(0.0f);
    const float xs[] = {0.0f, 3.0f, 7.0f, 8.0f};
    for (int i = 0; i < 4; ++i)
    {
        m_path.AddPosition(_Vector2<float>(xs[i], 0.0f), static_cast<float>(i));
    }
    // The newest position is the head; the ones before it are nodes, newest first.
    EXPECT_EQ(_Vector2<float>(8.0f, 0.0f), m_path.GetHeadPosition());
    const std::vector<Path::PathNode> nodes = Nodes();
    ASSERT_EQ(3u, nodes.size());
    EXPECT_EQ(7.0f, nodes[0].m_position.x);
    EXPECT_EQ(3.0f, nodes[1].m_position.x);
    EXPECT_EQ(0.0f, nodes[2].m_position.x);
    EXPECT_EQ(7.0f, nodes[0].m_distance);
    EXPECT_EQ(3.0f, nodes[1].m_distance);
    EXPECT_EQ(8.0f, m_path.GetTotalLength());
    EXPECT_EQ(0.0f, m_path.GetHeadDistance());
}

TEST_F(PathTest, DriftRepeatsUnderTheSameSeedAndMovesAllButTheNewestNode)
{
    auto build = [](Path& path, u64 seed) {
        // The generator is global, so it is reseeded for each path, and each path is built
        // completely before the other. Interleaving the two would make them share one random
        // sequence and get different drifts.
        Math::g_random = Math::Random(seed);
        path.SetSegmentLength(10.0f);
        path.SetDrift(6.0f, 2.0f, 0.5f);
        for (int step = 0; step <= 5; ++step)
        {
            path.AddPosition(_Vector2<float>(static_cast<float>(step) * 10.0f, 0.0f), static_cast<float>(step));
        }
    };
    Path first;
    Path second;
    build(first, 77);
    build(second, 77);
    ASSERT_EQ(first.GetNodeCount(), second.GetNodeCount());
    std::vector<_Vector2<float>> before;
    for (Path::NodeList::Iterator a = first.GetNodes().Begin(), b = second.GetNodes().Begin(); a.IsValid(); ++a, ++b)
    {
        EXPECT_EQ(a->m_drift, b->m_drift);
        before.push_back(a->m_position);
    }
    // Taken by value, because UpdateNodeShift() changes the nodes in place.
    const Path::PathNode newest = first.GetNodes().First();
    const Path::PathNode second1 = *(++first.GetNodes().Begin());
    // With a zero drift the checks on the moved node would pass without any movement.
    ASSERT_NE(_Vector2<float>(0.0f, 0.0f), second1.m_drift);
    first.UpdateNodeShift(0.5f);
    EXPECT_EQ(newest.m_position, first.GetNodes().First().m_position);
    const Path::PathNode moved = *(++first.GetNodes().Begin());
    // The node moves by the drift it had before the call, and only then is the drift halved: a
    // drift of (2, 0) moves it by (1, 0) and leaves (1, 0).
    EXPECT_EQ(second1.m_position + second1.m_drift * 0.5f, moved.m_position);
    EXPECT_EQ(second1.m_drift * 0.5f, moved.m_drift);
}

TEST_F(PathTest, ClearReleasesNodesAndDrift)
{
    // Lives only for the test body, which is shorter than the fixture's path, so the nodes are
    // cleared while it still exists.
    Vantle::FreeList freeList(sizeof(Path::NodeList::Node));
    m_path.AttachFreeList(&freeList);
    m_path.SetDrift(3.0f, 1.0f, 0.9f);
    m_path.AddPosition(_Vector2<float>(0.0f, 0.0f), 1.0f);
    // Leaves the head 10 units past the node at 90. Together with the start time of 1 and the
    // drift set above, this makes the zeros checked after Clear() real resets.
    m_path.AddPosition(_Vector2<float>(100.0f, 0.0f), 2.0f);
    m_path.Clear();
    EXPECT_EQ(0u, m_path.GetNodeCount());
    EXPECT_EQ(0.0f, m_path.GetWanderAmount());
    EXPECT_EQ(0.0f, m_path.GetShiftAmount());
    EXPECT_EQ(0.0f, m_path.GetStartTime());
    EXPECT_EQ(0.0f, m_path.GetHeadDistance());
}

TEST_F(PathTest, PushAndStartPositionMoveNodesButNotTheHead)
{
    m_path.AddPosition(_Vector2<float>(0.0f, 0.0f), 0.0f);
    m_path.AddPosition(_Vector2<float>(2.5f * kSpacing, 0.0f), 1.0f);
    m_path.PushNodesAway(4.0f, _Vector2<float>(0.0f, 1.0f));
    EXPECT_EQ(_Vector2<float>(2.5f * kSpacing, 0.0f), m_path.GetHeadPosition());
    for (Path::NodeList::Iterator it = m_path.GetNodes().Begin(); it.IsValid(); ++it)
    {
        EXPECT_EQ(4.0f, it->m_position.y);
    }
    // The path has three nodes, fewer than the 4 passed here. The oldest still lands exactly on
    // the new point, and the newest keeps its pushed height.
    m_path.SetStartPos(_Vector2<float>(-9.0f, -9.0f), 4);
    EXPECT_EQ(_Vector2<float>(-9.0f, -9.0f), m_path.GetNodes().Last().m_position);
    EXPECT_EQ(4.0f, m_path.GetNodes().First().m_position.y);
}

} // namespace PathTestLocal
} // namespace
