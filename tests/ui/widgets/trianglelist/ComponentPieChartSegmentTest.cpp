/*
 * Checks a pie slice built as a fan of triangles around a centre point, with angles in degrees
 * that start at the right and grow clockwise on screen. The first tests ask for triangles directly
 * and compare counts and points. The test with a parent goes through loading, frames and
 * regeneration, because inherited colour reaches the vertices only that way. A last test draws two
 * slices and reads back pixels.
 */
#include "ui/widgets/trianglelist/ComponentPieChartSegment.h"

#include "ui/widgets/WidgetGLTestSupport.h"
#include "ui/widgets/trianglelist/TriangleListTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ComponentPieChartSegmentTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentPieChartSegmentTest : public VisualFixture
{
protected:
    ComponentPieChartSegment* MakeSegment(float width, float height)
    {
        return MakePlaced<ComponentPieChartSegment>(m_screen, "pie", 0, 0, width, height);
    }
};

struct SpanCase
{
    float start;
    float end;
    size_t triangles;
};

TEST_F(ComponentPieChartSegmentTest, TheTriangleCountFollowsTheSpan)
{
    // The larger spans use one triangle per 5.625 degrees: 270 gives 48 and 360 gives 64. Even 1
    // degree gets two, while a span of nearly zero gets none. Angles in falling order are swapped,
    // not wrapped, so 300 to 30 covers 270 degrees with 48 triangles, where wrapping would cover
    // 90. More than a full turn is not cut: 720 gives 128.
    SpanCase const cases[] = {
        {0, 270, 48}, {90, 90, 0}, {10, 10.00005f, 0}, {0, 1, 2}, {0, 360, 64}, {300, 30, 48}, {0, 720, 128},
    };
    for (SpanCase const& c : cases)
    {
        ComponentPieChartSegment* pie = MakeSegment(100, 100);
        ComponentTriangleList::TriangleList triangles;
        pie->AddChartSegment(triangles, c.start, c.end, Colour(Colour::White));
        EXPECT_EQ(c.triangles, triangles.size()) << c.start << " to " << c.end;
    }
}

TEST_F(ComponentPieChartSegmentTest, TheDefaultsRunClockwiseFromTheRightToTheTopAroundTheCentre)
{
    // Width and height differ so that the two radii, 100 and 50, cannot be mixed up unnoticed.
    ComponentPieChartSegment* pie = MakeSegment(200, 100);
    ComponentTriangleList::TriangleList triangles;
    pie->AddTriangles(triangles);
    ASSERT_EQ(48u, triangles.size());
    // In each triangle vertex 0 is the centre, vertex 1 the start of its piece of arc and vertex 2
    // the end.
    VertBatchVertex const& centre = triangles.front().m_vertices[0];
    EXPECT_FLOAT_EQ(100.0f, centre.x);
    EXPECT_FLOAT_EQ(50.0f, centre.y);
    EXPECT_FLOAT_EQ(0.5f, centre.u);
    VertBatchVertex const& first = triangles.front().m_vertices[1];
    EXPECT_FLOAT_EQ(200.0f, first.x);
    EXPECT_FLOAT_EQ(50.0f, first.y);
    EXPECT_FLOAT_EQ(1.0f, first.u);
    EXPECT_FLOAT_EQ(0.5f, first.v);
    // Clockwise on screen: a quarter turn reaches the bottom point first.
    VertBatchVertex const& quarter = triangles[16].m_vertices[1];
    EXPECT_NEAR(100.0f, quarter.x, 0.001f);
    EXPECT_NEAR(100.0f, quarter.y, 0.001f);
    VertBatchVertex const& last = triangles.back().m_vertices[2];
    EXPECT_NEAR(100.0f, last.x, 0.01f);
    EXPECT_NEAR(0.0f, last.y, 0.01f);
}

TEST_F(ComponentPieChartSegmentTest, ReversedAnglesDrawTheSameSlice)
{
    ComponentPieChartSegment* pie = MakeSegment(100, 100);
    ComponentTriangleList::TriangleList forward, reversed;
    pie->AddChartSegment(forward, 30, 300, Colour(Colour::White));
    pie->AddChartSegment(reversed, 300, 30, Colour(Colour::White));
    ASSERT_EQ(forward.size(), reversed.size());
    // Compared for exact equality, since both calls should work from the same ordered pair of
    // angles and so round alike.
    for (size_t i = 0; i < forward.size(); ++i)
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(forward[i].m_vertices[v].x, reversed[i].m_vertices[v].x);
}

TEST_F(ComponentPieChartSegmentTest, TheCentreFollowsTheOriginAndTheColourFollowsTheParents)
{
    ComponentVisual* parent = Make("parent", nullptr, 0, 0, 100, 100);
    ComponentPieChartSegment* pie = MakePlaced<ComponentPieChartSegment>(parent, "pie", 50, 50, 40, 20);
    // Moves the fan's centre to the local point (0, 0); otherwise it would be at half the size,
    // (20, 10).
    SetProperty(pie, "originFromCenter", true);
    Load();
    RunFrame();
    Regenerate(*this, pie);
    ASSERT_FALSE(pie->GetTriangles().empty());
    EXPECT_FLOAT_EQ(0.0f, pie->GetTriangles()[0].m_vertices[0].x);
    EXPECT_FLOAT_EQ(255.0f, pie->GetTriangles()[0].m_vertices[0].a);
    // Only the parent changes, to an alpha of 0x80, or 128. The next frame must mark the slice
    // dirty, and regenerating multiplies its own full alpha by the parent's, giving about 128 with
    // 1 allowed for rounding.
    SetProperty(parent, "colour", Colour(0x80FFFFFFu));
    RunFrame();
    EXPECT_TRUE(pie->AreTrianglesDirty());
    Regenerate(*this, pie);
    EXPECT_NEAR(128.0f, pie->GetTriangles()[0].m_vertices[0].a, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// A pie chart drawn on the headless context.

class ComponentPieChartSegmentDrawTest : public WidgetGLTest
{
};

TEST_F(ComponentPieChartSegmentDrawTest, TwoSegmentsDrawAPieChart)
{
    // Red takes the lower right quarter (0 to 90 degrees, clockwise on screen), green the rest.
    ComponentPieChartSegment* red = MakePlaced<ComponentPieChartSegment>(m_screen, "red", 0, 0, 64, 64);
    SetProperty(red, "colour", Colour(0xFFFF0000u));
    SetProperty(red, "pieChartAngleEnd", 90.0f);
    ComponentPieChartSegment* green = MakePlaced<ComponentPieChartSegment>(m_screen, "green", 0, 0, 64, 64);
    SetProperty(green, "colour", Colour(0xFF00FF00u));
    // Starts at the angle where red ends, so the two slices share an edge and together fill the
    // whole circle.
    SetProperty(green, "pieChartAngleStart", 90.0f);
    SetProperty(green, "pieChartAngleEnd", 360.0f);
    Load();
    RunFrame();
    red->PrepareToDraw();
    green->PrepareToDraw();
    RunFrame();
    Draw({red, green});
    // The circle has its centre at (32, 32) and a radius of 32. Each sample is 12 pixels from the
    // centre on both axes, about 17 away, well inside its quarter and clear of the shared edges.
    // The corner samples below are more than 42 away, outside the circle.
    EXPECT_EQ((Pixel{255, 0, 0, 255}), At(44, 44));
    EXPECT_EQ((Pixel{0, 255, 0, 255}), At(20, 44));
    EXPECT_EQ((Pixel{0, 255, 0, 255}), At(20, 20));
    EXPECT_EQ((Pixel{0, 255, 0, 255}), At(44, 20));
    // Outside the circle, in the corners, nothing is drawn.
    for (Pixel const corner : {At(1, 1), At(62, 62)})
        EXPECT_EQ((std::array<u8, 3>{0, 0, 0}), (std::array<u8, 3>{corner[0], corner[1], corner[2]}));
}

} // namespace ComponentPieChartSegmentTestLocal
