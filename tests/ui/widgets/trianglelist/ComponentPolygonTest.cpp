#include "ui/widgets/trianglelist/ComponentPolygon.h"

#include "ui/widgets/trianglelist/TriangleListTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ComponentPolygonTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

/// A polygon with an outline a test gives it; counts how often the outline is asked for.
class OutlinePolygon : public ComponentPolygon
{
public:
    void AddPolygonPoints(VertBatchBuffer& points) override
    {
        ++m_outlines;
        for (auto const& p : m_outline)
            points.PushVertex(Corner(p[0], p[1]));
    }

    std::vector<std::array<float, 2>> m_outline;
    int m_outlines = 0;
};

class ComponentPolygonTest : public VisualFixture
{
protected:
    OutlinePolygon* MakeOutline(std::vector<std::array<float, 2>> const& outline)
    {
        OutlinePolygon* polygon = new OutlinePolygon();
        polygon->SetId(AsciiString("outline"));
        polygon->m_outline = outline;
        m_screen->AddChild(polygon, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return polygon;
    }
};

TEST_F(ComponentPolygonTest, TheBuiltInSquareIsTwoTrianglesFromTheFirstPoint)
{
    ComponentPolygon* polygon = MakePlaced<ComponentPolygon>(m_screen, "square", 0, 0, 100, 100);
    Load();
    RunFrame();
    ComponentTriangleList::TriangleList const& triangles = polygon->GetTriangles();
    ASSERT_EQ(2u, triangles.size());
    float const expected[2][3][2] = {{{0, 0}, {100, 0}, {100, 100}}, {{0, 0}, {100, 100}, {0, 100}}};
    for (int t = 0; t < 2; ++t)
        for (int v = 0; v < 3; ++v)
        {
            EXPECT_EQ(expected[t][v][0], triangles[t].m_vertices[v].x);
            EXPECT_EQ(expected[t][v][1], triangles[t].m_vertices[v].y);
        }
    // Rebuilt in the update, so clipped in the same frame.
    EXPECT_EQ(2u, polygon->GetClippedTriangles().size());
}

struct OutlineCase
{
    char const* name;
    std::vector<std::array<float, 2>> outline;
    size_t triangles;
    float area;
};

TEST_F(ComponentPolygonTest, OutlinesAreCutIntoEars)
{
    OutlineCase const cases[] = {
        {"empty", {}, 0, 0},
        {"two points", {{0, 0}, {10, 0}}, 0, 0},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 1, 50},
        // An L shape (concave corner at (10, 10)), wound clockwise on screen.
        {"L", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 4, 300},
        // The square the other way round: the fan from the first point.
        {"reversed square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2, 100},
    };
    for (OutlineCase const& c : cases)
    {
        OutlinePolygon* polygon = MakeOutline(c.outline);
        Load();
        RunFrame();
        ComponentTriangleList::TriangleList const& triangles = polygon->GetTriangles();
        EXPECT_EQ(c.triangles, triangles.size()) << c.name;
        float area = 0.0f;
        for (auto const& triangle : triangles)
            area += TriangleArea(triangle);
        EXPECT_FLOAT_EQ(c.area, area) << c.name;
    }
}

TEST_F(ComponentPolygonTest, AHeldPolygonRebuildsEveryFrameUntilReleased)
{
    OutlinePolygon* polygon = MakeOutline({{0, 0}, {10, 0}, {0, 10}});
    Load();
    RunFrame();
    RunFrame();
    EXPECT_EQ(1, polygon->m_outlines);
    bool handled = false;
    polygon->OnTouchDown(_Vector2<float>(1, 1), handled);
    EXPECT_TRUE(polygon->IsHeld());
    RunFrame();
    RunFrame();
    RunFrame();
    EXPECT_EQ(3, polygon->m_outlines);
    polygon->OnTouchUp(_Vector2<float>(1, 1), handled);
    RunFrame();
    RunFrame();
    // The frame after the release still rebuilds the outline marked in the last held frame.
    EXPECT_EQ(4, polygon->m_outlines);
}

} // namespace ComponentPolygonTestLocal
