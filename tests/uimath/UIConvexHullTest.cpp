/*
 * Covers convex hulls for clipping: building them from rectangles and ellipses, testing points and
 * boxes against them, and intersecting them with other hulls or with a bare triangle fan. A hull's
 * edge planes come from its vertices, which run clockwise with y pointing down, so that the
 * normals point inwards. Planes and bounds are cached, and later queries must see any edit. A hull
 * without area has no planes, and the functions react to that in different ways.
 */
#include "uimath/UIConvexHull.h"

#include "uimath/Clipping.h"
#include "uimath/UIComponentTransform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace UIConvexHullTestLocal
{
using namespace Vantle;
using namespace Vantle::QuoinUI::Clipping;
typedef VantleRectangleT<float> Rect;

// Returns an empty hull when the rectangle has no area, since that is what the conversion
// produces.
UIConvexHull RectangleHull(Rect const& rect)
{
    UIConvexHull hull;
    SetConvexHullFromRectangle(rect, hull);
    return hull;
}

// Starts from the default vertex so that colour and texture coordinates hold defined values; only
// x and y are replaced.
VertBatchVertex At(float x, float y)
{
    VertBatchVertex vertex = UIConvexHull::s_defaultVertex;
    vertex.x = x;
    vertex.y = y;
    return vertex;
}

// Takes a pointer and a count rather than a hull, so it serves bare fan arrays too.
std::vector<_Vector2<float> > Positions(VertBatchVertex const* vertices, unsigned int count)
{
    std::vector<_Vector2<float> > positions;
    for (unsigned int i = 0; i < count; ++i)
    {
        positions.push_back(_Vector2<float>(vertices[i].x, vertices[i].y));
    }
    return positions;
}

void ExpectPositions(std::vector<_Vector2<float> > const& actual, std::vector<_Vector2<float> > const& expected)
{
    // Stops this helper before expected is indexed out of range, but the calling test carries on.
    // The comparison depends on order, so the same polygon started at another corner fails.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << i;
    }
}

TEST(UIConvexHullTest, RectangleWithoutAreaGivesAnEmptyHull)
{
    // The last rectangle has left greater than right. It counts as having no area and is not
    // turned round.
    Rect const degenerate[] = {Rect(0, 0, 10, 0), Rect(0, 0, 0, 5), Rect(10, 0, 0, 5)};
    for (Rect const& rect : degenerate)
    {
        // Starts with three vertices so that an empty result proves the old contents were dropped.
        UIConvexHull hull(3);
        SetConvexHullFromRectangle(rect, hull);
        EXPECT_TRUE(hull.IsEmpty());
        EXPECT_EQ(hull.GetVertexConstPtr(), nullptr);
        EXPECT_EQ(hull.GetPlanesIterator(), hull.GetPlanesIteratorEnd());
    }
}

TEST(UIConvexHullTest, RectangleHullRunsClockwiseWithInwardNormals)
{
    UIConvexHull const hull = RectangleHull(Rect(0, 0, 10, 5));
    ASSERT_EQ(hull.GetVertexCount(), 4u);
    ExpectPositions(Positions(hull.GetVertexConstPtr(), 4), {{0, 0}, {10, 0}, {10, 5}, {0, 5}});

    struct ExpectedPlane
    {
        float m_nx;
        float m_ny;
        float m_d;
    };
    // A point is inside when normal dot point >= d. For the right edge that is -x >= -10, or x <=
    // 10. Plane i belongs to the edge from vertex i to the next one, so the first entry is the top
    // edge.
    ExpectedPlane const expected[] = {{0, 1, 0}, {-1, 0, -10}, {0, -1, -5}, {1, 0, 0}};
    UIConvexHull::Plane const* plane = hull.GetPlanesIterator();
    // Guards the loop below, which advances the plane pointer once for each expected entry without
    // checking for the end.
    ASSERT_EQ(hull.GetPlanesIteratorEnd() - plane, 4);
    for (ExpectedPlane const& entry : expected)
    {
        EXPECT_FLOAT_EQ(plane->normal.x, entry.m_nx);
        EXPECT_FLOAT_EQ(plane->normal.y, entry.m_ny);
        EXPECT_FLOAT_EQ(plane->d, entry.m_d);
        ++plane;
    }
}

TEST(UIConvexHullTest, PointInsideCountsTheEdges)
{
    UIConvexHull const hull = RectangleHull(Rect(0, 0, 10, 5));
    struct Case
    {
        _Vector2<float> m_point;
        bool m_inside;
    };
    // Corners and edges belong to the hull. A miss of 0.001 is already outside, so any tolerance
    // in the test must be smaller.
    Case const cases[] = {
        {{10, 5}, true},       {{0, 0}, true},       {{5, 2.5f}, true},  {{10.001f, 5}, false},
        {{5, -0.001f}, false}, {{-0.001f, 2}, false}, {{5, 5.001f}, false},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(hull.IsPointInside(entry.m_point), entry.m_inside) << entry.m_point.x << "," << entry.m_point.y;
    }
}

TEST(UIConvexHullTest, PointInsideNeedsThreeVertices)
{
    UIConvexHull segment(2);
    segment[1].x = 10.0f;
    // With no planes there is nothing to reject a point, so a bare loop over the planes would
    // accept it. The vertex count has to decide first.
    EXPECT_FALSE(segment.IsPointInside(_Vector2<float>(0, 0)));
    EXPECT_FALSE(segment.IsPointInside(_Vector2<float>(5, 0)));
    EXPECT_EQ(segment.GetPlanesIterator(), segment.GetPlanesIteratorEnd());
}

TEST(UIConvexHullTest, EditsRefreshTheCaches)
{
    UIConvexHull hull = RectangleHull(Rect(0, 0, 10, 5));
    // This query comes before the edit so that the caches are filled and Translate has something
    // stale to invalidate.
    EXPECT_TRUE(hull.IsPointInside(_Vector2<float>(2, 2)));
    hull.Translate(20, 0);
    EXPECT_FALSE(hull.IsPointInside(_Vector2<float>(2, 2)));
    EXPECT_TRUE(hull.IsPointInside(_Vector2<float>(22, 2)));
    // Writing through the index operator must refresh the bounds as well: corner 2 moves from (30,
    // 5) to (40, 5), and the right side follows.
    hull[2].x = 40.0f;
    EXPECT_EQ(hull.GetBounds(), Rect(20, 0, 40, 5));

    UIConvexHull copy(hull);
    EXPECT_EQ(copy.GetBounds(), Rect(20, 0, 40, 5));
    // The copy owns its vertices, so clearing the source leaves it intact.
    hull.Clear();
    EXPECT_TRUE(hull.IsEmpty());
    EXPECT_EQ(copy.GetVertexCount(), 4u);
}

TEST(UIConvexHullTest, NewSlotsGetTheDefaultVertex)
{
    UIConvexHull hull(1);
    hull[0].x = 7.0f;
    hull.SetVertexCount(3);
    EXPECT_EQ(hull[0].x, 7.0f);
    // A bytewise comparison covers the whole vertex, including fields that have no check of their
    // own here.
    EXPECT_EQ(std::memcmp(&hull[2], &UIConvexHull::s_defaultVertex, sizeof(VertBatchVertex)), 0);
    EXPECT_EQ(hull[2].r, 255.0f);
    EXPECT_EQ(hull[2].a, 255.0f);
}

TEST(UIConvexHullTest, OverlappingSquaresIntersectInTheirOverlap)
{
    UIConvexHull const a = RectangleHull(Rect(0, 0, 10, 10));
    UIConvexHull const b = RectangleHull(Rect(5, 5, 15, 15));
    UIConvexHull out;
    UIConvexHull::GetIntersection(a, b, out);
    EXPECT_EQ(out.GetVertexCount(), 4u);
    EXPECT_EQ(out.GetBounds(), Rect(5, 5, 10, 10));
}

TEST(UIConvexHullTest, DisjointSquaresIntersectInNothing)
{
    UIConvexHull const a = RectangleHull(Rect(0, 0, 10, 10));
    UIConvexHull const b = RectangleHull(Rect(20, 0, 30, 10));
    // Begins with an unrelated square, so a call that merely returned early would leave it behind
    // and fail.
    UIConvexHull out = RectangleHull(Rect(1, 1, 2, 2));
    UIConvexHull scratch;
    UIConvexHull::GetIntersection(a, b, out, scratch);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(scratch.IsEmpty());
}

TEST(UIConvexHullTest, VertexOnAPlaneIsKeptOnce)
{
    UIConvexHull const a = RectangleHull(Rect(0, 0, 10, 10));
    // The right edge of b lies 0.000005 beyond a's right edge: on the plane, not across it.
    UIConvexHull const b = RectangleHull(Rect(5, 2, 10.000005f, 8));
    UIConvexHull out;
    UIConvexHull::GetIntersection(a, b, out);
    // Treating the edge as a crossing could add cut points right beside the existing corners; four
    // vertices show that none were doubled.
    EXPECT_EQ(out.GetVertexCount(), 4u);
}

TEST(UIConvexHullTest, IntersectionKeepsTheTextureCoordinatesOfB)
{
    UIConvexHull const a = RectangleHull(Rect(0, 0, 10, 10));
    UIConvexHull b;
    SetConvexHullFromRectangle(Rect(5, 0, 15, 10), 0.0f, 0.0f, 1.0f, 1.0f, b);
    UIConvexHull out;
    // The order of the arguments matters: the second hull supplies the vertex attributes and the
    // first only cuts. Here b is cut at x = 10, halfway along, so u is 0.5 there.
    UIConvexHull::GetIntersection(a, b, out);
    ASSERT_EQ(out.GetVertexCount(), 4u);
    for (unsigned int i = 0; i < 4; ++i)
    {
        VertBatchVertex const& vertex = out.GetVertexConstPtr()[i];
        // u runs from 0 at x = 5 to 1 at x = 15.
        EXPECT_NEAR(vertex.u, (vertex.x - 5.0f) / 10.0f, 1e-5f) << i;
    }
}

TEST(UIConvexHullTest, IntersectingAHullWithItselfCopiesIt)
{
    UIConvexHull const a = RectangleHull(Rect(1, 2, 3, 4));
    UIConvexHull out;
    UIConvexHull::GetIntersection(a, a, out);
    ExpectPositions(Positions(out.GetVertexConstPtr(), out.GetVertexCount()),
                    Positions(a.GetVertexConstPtr(), a.GetVertexCount()));
}

TEST(UIConvexHullTest, OutputMayBeAnInputButScratchMayNot)
{
    UIConvexHull a = RectangleHull(Rect(0, 0, 10, 10));
    UIConvexHull const b = RectangleHull(Rect(5, 5, 15, 15));
    UIConvexHull scratch;
    // The result goes into an input, so the clip must be done reading that input before it
    // overwrites it.
    UIConvexHull::GetIntersection(a, b, a, scratch);
    EXPECT_EQ(a.GetBounds(), Rect(5, 5, 10, 10));

    UIConvexHull const c = RectangleHull(Rect(0, 0, 10, 10));
    UIConvexHull out = RectangleHull(Rect(0, 0, 1, 1));
    // Scratch doubling as the output, or as an input further down, gives an empty result instead
    // of a partly overwritten one.
    UIConvexHull::GetIntersection(c, b, out, out);
    EXPECT_TRUE(out.IsEmpty());
    UIConvexHull other = RectangleHull(Rect(0, 0, 1, 1));
    UIConvexHull shared = RectangleHull(Rect(0, 0, 10, 10));
    UIConvexHull::GetIntersection(shared, b, other, shared);
    EXPECT_TRUE(other.IsEmpty());
}

TEST(UIConvexHullTest, HullsWithoutAreaIntersectInNothing)
{
    UIConvexHull const square = RectangleHull(Rect(0, 0, 10, 10));
    UIConvexHull segment(2);
    segment[0] = At(1, 1);
    segment[1] = At(5, 5);
    UIConvexHull out;
    UIConvexHull::GetIntersection(segment, square, out);
    EXPECT_TRUE(out.IsEmpty());
    // An empty hull here means an empty area, so the intersection is empty too.
    UIConvexHull::GetIntersection(UIConvexHull::Empty, square, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(UIConvexHullTest, EllipseStartsAtTheRightAndTurnsTowardsPositiveY)
{
    UIConvexHull hull;
    // Four segments step by quarter turns from angle 0: with centre (1, 1) and radius 1, the
    // points are (1 + cos, 1 + sin).
    SetConvexHullFromEllipse(Rect(0, 0, 2, 2), 4, hull);
    ExpectPositions(Positions(hull.GetVertexConstPtr(), hull.GetVertexCount()), {{2, 1}, {1, 2}, {0, 1}, {1, 0}});
    // Clockwise on screen, so the ellipse contains its centre.
    EXPECT_TRUE(hull.IsPointInside(_Vector2<float>(1, 1)));
}

TEST(UIConvexHullTest, TextureCoordinatesFollowTheCorners)
{
    UIConvexHull hull;
    // The second vector is an extent and not the far corner: u runs from 0.5 to 0.5 + 0.25 and v
    // from 0.25 to 0.25 + 0.5. These fractions are exact in binary, which allows the exact
    // comparison.
    SetConvexHullFromRectangle(Rect(0, 0, 10, 5), _Vector2<float>(0.5f, 0.25f), _Vector2<float>(0.25f, 0.5f), hull);
    float const expected[4][2] = {{0.5f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.75f}};
    for (unsigned int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(hull[i].u, expected[i][0]) << i;
        EXPECT_EQ(hull[i].v, expected[i][1]) << i;
    }
    // Only a four-vertex hull takes them.
    UIConvexHull triangle(3);
    // The call is silently ignored for other vertex counts, and u keeps its default.
    SetConvexHullUVs(_Vector2<float>(1, 1), _Vector2<float>(1, 1), triangle);
    EXPECT_EQ(triangle[0].u, 0.0f);
}

TEST(UIConvexHullTest, RectangleClassification)
{
    UIConvexHull::Plane const left(_Vector2<float>(1, 0), 0.0f); // x >= 0
    struct PlaneCase
    {
        Rect m_rect;
        IntersectionResult m_result;
    };
    // A box that only touches the plane is judged by the side its body lies on: (0, 0, 5, 5) is
    // inside and (-5, 0, 0, 5) is outside. The 0.000005 overhang falls within the tolerance and
    // does not count as straddling.
    PlaneCase const planeCases[] = {
        {Rect(0, 0, 5, 5), INTERSECTIONRESULT_INSIDE}, // exactly on the boundary
        {Rect(-0.000005f, 0, 5, 5), INTERSECTIONRESULT_INSIDE},
        {Rect(-5, 0, -1, 5), INTERSECTIONRESULT_OUTSIDE},
        {Rect(-5, 0, 0, 5), INTERSECTIONRESULT_OUTSIDE},
        {Rect(-5, 0, 5, 5), INTERSECTIONRESULT_STRADDLING},
    };
    for (PlaneCase const& entry : planeCases)
    {
        EXPECT_EQ(GetIntersectionResult(left, entry.m_rect), entry.m_result) << entry.m_rect.left;
    }

    UIConvexHull const hull = RectangleHull(Rect(0, 0, 10, 10));
    EXPECT_EQ(GetIntersectionResult(hull, Rect(0, 0, 10, 10)), INTERSECTIONRESULT_INSIDE);
    EXPECT_EQ(GetIntersectionResult(hull, Rect(5, 5, 15, 8)), INTERSECTIONRESULT_STRADDLING);
    // The box overlaps the hull in x but lies wholly beyond the bottom plane, and one such plane
    // is enough for outside.
    EXPECT_EQ(GetIntersectionResult(hull, Rect(5, 20, 8, 30)), INTERSECTIONRESULT_OUTSIDE);
    // No plane can reject the box, so an empty hull reports inside. A caller for whom an empty
    // hull means an empty area has to test IsEmpty first.
    EXPECT_EQ(GetIntersectionResult(UIConvexHull::Empty, Rect(5, 20, 8, 30)), INTERSECTIONRESULT_INSIDE);
}

TEST(UIConvexHullTest, BoxOverlapCountsTouching)
{
    UIConvexHull const a = RectangleHull(Rect(0, 0, 10, 10));
    // Sharing the single corner (10, 10) counts as overlap, unlike the plane test above, where
    // touching from the outside is outside.
    EXPECT_TRUE(OverlapTestAABB(a, RectangleHull(Rect(10, 10, 20, 20))));
    EXPECT_FALSE(OverlapTestAABB(a, RectangleHull(Rect(10.001f, 0, 20, 10))));
}

TEST(UIConvexHullTest, ClipEdgeOfAParallelEdgeGivesItsStart)
{
    UIConvexHull::Plane const plane(_Vector2<float>(1, 0), 5.0f);
    // Starts away from both edge ends, so it is visible that the failing call writes its output as
    // well.
    VertBatchVertex out = At(-1, -1);
    EXPECT_FALSE(ClipEdge(At(1, 0), At(1, 9), plane, out));
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, 0.0f);
    // The edge reaches x = 5 halfway, which puts the cut at (5, 5).
    ASSERT_TRUE(ClipEdge(At(0, 0), At(10, 10), plane, out));
    EXPECT_FLOAT_EQ(out.x, 5.0f);
    EXPECT_FLOAT_EQ(out.y, 5.0f);
}

// A square turned 45 degrees: the diamond |x| + |y| <= 7 * sqrt(2).
UIConvexHull Diamond()
{
    UIConvexHull hull = RectangleHull(Rect(-7, -7, 7, 7));
    UIComponentTransform const turn(_Vector3<float>(0, 0, 0), 45.0f, _Vector3<float>(1, 1, 1));
    // Turning in place moves the corners onto the axes, at a distance of 7 * sqrt(2) from the
    // centre.
    UIComponentTransform::Transform(turn, hull, hull);
    return hull;
}

// 7 * sqrt(2), where the diamond meets the axes. On its slanted side x + y equals this value.
float const kDiamondReach = 9.899495f;

TEST(UIConvexHullTest, FanClipInPlace)
{
    UIConvexHull const square = RectangleHull(Rect(0, 0, 10, 10));
    // Four of the eight slots are in use; the rest are room for the clip to grow into.
    VertBatchVertex fan[8] = {At(-5, -5), At(5, -5), At(5, 5), At(-5, 5)};
    unsigned int count = 4;
    // Rewrites both the fan and its count, so the count has to be read again afterwards.
    UIConvexHull::GetIntersectionTriFan(square, fan, 8, count);
    ASSERT_EQ(count, 4u);
    UIConvexHull result(count);
    // Copies the fan into a hull only to reuse GetBounds; the hull was created with count
    // vertices, so the copy fits.
    std::memcpy(result.GetVertexPtr(), fan, count * sizeof(VertBatchVertex));
    EXPECT_EQ(result.GetBounds(), Rect(0, 0, 5, 5));
}

TEST(UIConvexHullTest, FanClipMakesRoomForACutCorner)
{
    // Only the corner (6, 6) lies outside: the clip replaces it by two vertices, which needs
    // one slot more than the fan had.
    UIConvexHull const diamond = Diamond();
    VertBatchVertex fan[5] = {At(0, 0), At(6, 0), At(6, 6), At(0, 6)};
    // Makes u grow from 0 at x = 0 to 1 at x = 6, so the cut at x = 3.9 on the bottom edge should
    // carry about 0.65.
    fan[1].u = 1.0f;
    fan[2].u = 1.0f;
    unsigned int count = 4;
    // The capacity of 5 is just enough. The corner (6, 6) has x + y = 12, beyond 9.9, and gives
    // way to cuts at (6, 3.9) and (3.9, 6).
    UIConvexHull::GetIntersectionTriFan(diamond, fan, 5, count);
    ExpectPositions(Positions(fan, count),
                    {{0, 0}, {6, 0}, {6, kDiamondReach - 6}, {kDiamondReach - 6, 6}, {0, 6}});
    // Interpolated vertices carry the interpolated texture coordinate.
    EXPECT_NEAR(fan[3].u, (kDiamondReach - 6) / 6.0f, 1e-4f);
}

TEST(UIConvexHullTest, FanClipNeverWritesPastItsCapacity)
{
    UIConvexHull const diamond = Diamond();
    // The last two slots lie past the capacity passed below and act as markers: a stray write
    // changes their 99.
    VertBatchVertex buffer[6] = {At(0, 0), At(6, 0), At(6, 6), At(0, 6), At(99, 99), At(99, 99)};
    unsigned int count = 4;
    // No spare slot: the clip stops instead of growing into buffer[4].
    UIConvexHull::GetIntersectionTriFan(diamond, buffer, 4, count);
    // Only the upper bound is checked, because a clip that ran out of room has no complete shape
    // to compare.
    EXPECT_LE(count, 4u);
    for (int i = 4; i < 6; ++i)
    {
        EXPECT_EQ(buffer[i].x, 99.0f) << i;
        EXPECT_EQ(buffer[i].y, 99.0f) << i;
    }
    // A count beyond the capacity is a caller's mistake and is left alone.
    unsigned int tooMany = 6;
    UIConvexHull::GetIntersectionTriFan(diamond, buffer, 4, tooMany);
    EXPECT_EQ(tooMany, 6u);
    EXPECT_EQ(buffer[5].x, 99.0f);
}

TEST(UIConvexHullTest, FanClipOutsideTheHullLeavesNothing)
{
    UIConvexHull const square = RectangleHull(Rect(0, 0, 10, 10));
    VertBatchVertex fan[8] = {At(20, 20), At(30, 20), At(30, 30), At(20, 30)};
    unsigned int count = 4;
    UIConvexHull::GetIntersectionTriFan(square, fan, 8, count);
    // A count of 0 is the whole answer; what remains in the array has no meaning.
    EXPECT_EQ(count, 0u);
    // Nothing happens without a hull that has planes.
    unsigned int untouched = 4;
    // Without planes nothing is cut and the fan stays whole, whereas GetIntersection with an empty
    // hull yields nothing.
    UIConvexHull::GetIntersectionTriFan(UIConvexHull::Empty, fan, 8, untouched);
    EXPECT_EQ(untouched, 4u);
}

} // namespace UIConvexHullTestLocal
