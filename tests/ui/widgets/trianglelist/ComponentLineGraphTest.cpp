/*
 * Checks a graph that turns a text of numbers into values and draws them as a band of triangles
 * running to the right edge. The number of slots limits how many values are held and also sets
 * their spacing, so the tests set it before the text. Most geometry tests take the triangles
 * straight from AddTriangles, and the last one follows the dirty flag that changes of values and
 * range must raise.
 */
#include "ui/widgets/trianglelist/ComponentLineGraph.h"

#include "ui/widgets/trianglelist/TriangleListTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ComponentLineGraphTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentLineGraphTest : public VisualFixture
{
protected:
    ComponentLineGraph* MakeGraph(float width, float height)
    {
        return MakePlaced<ComponentLineGraph>(m_screen, "graph", 0, 0, width, height);
    }

    // Fills a fresh list on each call, so a test can change properties and build again without
    // leftovers from the previous build.
    static ComponentTriangleList::TriangleList Build(ComponentLineGraph* graph)
    {
        ComponentTriangleList::TriangleList triangles;
        graph->AddTriangles(triangles);
        return triangles;
    }
};

struct ParseCase
{
    char const* text;
    unsigned int slots;
    std::vector<float> values;
};

TEST_F(ComponentLineGraphTest, ValueTextsParseAtEverySeparatorUpToTheSlotCount)
{
    // Runs of separators produce no values, so ";;-4;;" holds just -4. A piece counts by its
    // leading number, so "1.5kg" is 1.5, and one without a number still takes a slot as 0. With
    // three slots the first three values are kept.
    ParseCase const cases[] = {
        {"1, 2;3\t4\n5", 32, {1, 2, 3, 4, 5}},
        {" ,;\t\r\n ", 32, {}},
        {"", 32, {}},
        {"1,2,3,4,5", 3, {1, 2, 3}},
        {"1.5kg abc 2e3", 32, {1.5f, 0.0f, 2000.0f}},
        {";;-4;;", 32, {-4}},
    };
    for (ParseCase const& c : cases)
    {
        ComponentLineGraph* graph = MakeGraph(100, 50);
        // The slot count goes first because it limits how many values the text may fill.
        SetProperty(graph, "GraphRangePoints", c.slots);
        SetProperty(graph, "DataPointsCSV", AsciiString(c.text));
        EXPECT_EQ(c.values, graph->GetDataPoints()) << c.text;
    }
}

TEST_F(ComponentLineGraphTest, ReadingTheTextGivesTheHeldValuesWithSixDecimals)
{
    ComponentLineGraph* graph = MakeGraph(100, 50);
    // The text is rebuilt from the held floats, not stored: whatever separator was written,
    // reading gives a comma and a space.
    SetProperty(graph, "DataPointsCSV", AsciiString("0.1"));
    EXPECT_STREQ("0.100000", GetProperty<AsciiString>(graph, "DataPointsCSV")._GetPtr());
    SetProperty(graph, "DataPointsCSV", AsciiString("0.5;1"));
    EXPECT_STREQ("0.500000, 1.000000", GetProperty<AsciiString>(graph, "DataPointsCSV")._GetPtr());
}

TEST_F(ComponentLineGraphTest, LoweringTheSlotsDropsTheNewestValuesAndRaisingThemKeepsTheRest)
{
    ComponentLineGraph* graph = MakeGraph(100, 50);
    SetProperty(graph, "GraphRangePoints", 5u);
    SetProperty(graph, "DataPointsCSV", AsciiString("1,2,3,4,5"));
    // Cuts the list from its end, leaving 1 and 2. The dropped values are gone for good, so going
    // back to five slots does not restore them.
    SetProperty(graph, "GraphRangePoints", 2u);
    EXPECT_EQ((std::vector<float>{1, 2}), graph->GetDataPoints());
    SetProperty(graph, "GraphRangePoints", 5u);
    EXPECT_EQ((std::vector<float>{1, 2}), graph->GetDataPoints());
    // The two values take the two rightmost of five slots: x = 75 and 100.
    ComponentTriangleList::TriangleList const triangles = Build(graph);
    // Two values make one segment of two triangles. Five slots over a width of 100 lie 25 apart,
    // at 0, 25, 50, 75 and 100.
    ASSERT_EQ(2u, triangles.size());
    EXPECT_FLOAT_EQ(75.0f, triangles[0].m_vertices[0].x);
    // The two edge points at the end are shifted sideways in opposite directions by the mitre, so
    // only their midpoint is exactly at the value's x.
    EXPECT_NEAR(100.0f, (triangles[1].m_vertices[0].x + triangles[1].m_vertices[1].x) / 2.0f, 0.001f);
}

TEST_F(ComponentLineGraphTest, ARisingLineStartsInAPointAndEndsInAMitre)
{
    ComponentLineGraph* graph = MakeGraph(100, 50);
    SetProperty(graph, "GraphRangePoints", 2u);
    // With the default range, 0 lies on the bottom edge at y = 50 and 1 on the top edge at y = 0.
    SetProperty(graph, "DataPointsCSV", AsciiString("0,1"));
    ComponentTriangleList::TriangleList const triangles = Build(graph);
    ASSERT_EQ(2u, triangles.size());
    // The start: both edges meet at the first value, (0, 50).
    for (int i : {0, 1})
    {
        EXPECT_FLOAT_EQ(0.0f, triangles[0].m_vertices[i].x);
        EXPECT_FLOAT_EQ(50.0f, triangles[0].m_vertices[i].y);
    }
    // The end: the edge points lie on the level continuation's edges (y = -2 and y = 2),
    // symmetric about (100, 0).
    VertBatchVertex const& plus = triangles[1].m_vertices[0];
    VertBatchVertex const& minus = triangles[1].m_vertices[1];
    // The absolute value leaves open which of the two points is the upper one; the sums below then
    // fix them as mirror images about (100, 0).
    EXPECT_NEAR(2.0f, std::fabs(plus.y), 0.001f);
    EXPECT_NEAR(0.0f, plus.y + minus.y, 0.001f);
    EXPECT_NEAR(200.0f, plus.x + minus.x, 0.001f);
    for (auto const& triangle : triangles)
        for (VertBatchVertex const& vertex : triangle.m_vertices)
        {
            // Colour channels in these vertices run from 0 to 255, not from 0 to 1.
            EXPECT_FLOAT_EQ(255.0f, vertex.r);
            EXPECT_FLOAT_EQ(255.0f, vertex.a);
            EXPECT_FLOAT_EQ(1.0f, vertex.nz);
        }
}

TEST_F(ComponentLineGraphTest, EqualValuesGiveAStraightBandTwoAboveAndTwoBelow)
{
    ComponentLineGraph* graph = MakeGraph(100, 50);
    SetProperty(graph, "GraphRangePoints", 3u);
    SetProperty(graph, "DataPointsCSV", AsciiString("0.5,0.5,0.5"));
    ComponentTriangleList::TriangleList const triangles = Build(graph);
    // Three values make two segments of two triangles, so index 2 starts the second segment, which
    // runs from x = 50 to x = 100.
    ASSERT_EQ(4u, triangles.size());
    // The second segment's first triangle: (P1 + o, P1 - o, P2 + o) at y = 25 -/+ 2.
    EXPECT_FLOAT_EQ(23.0f, triangles[2].m_vertices[0].y);
    EXPECT_FLOAT_EQ(27.0f, triangles[2].m_vertices[1].y);
    EXPECT_FLOAT_EQ(23.0f, triangles[2].m_vertices[2].y);
    EXPECT_FLOAT_EQ(100.0f, triangles[2].m_vertices[2].x);
}

TEST_F(ComponentLineGraphTest, AnEmptyRangeOrTooFewValuesDrawNothing)
{
    ComponentLineGraph* graph = MakeGraph(100, 50);
    // A single value has no second point to form a segment with.
    SetProperty(graph, "DataPointsCSV", AsciiString("7"));
    EXPECT_TRUE(Build(graph).empty());
    SetProperty(graph, "DataPointsCSV", AsciiString("1,2,3"));
    // Brings the top of the range down to the bottom, leaving no height to scale the values by.
    SetProperty(graph, "GraphRangeTop", 0.0f);
    EXPECT_TRUE(Build(graph).empty());
    // One slot cuts the three values to one. The range is made valid again right after, so that
    // the slot count alone is what prevents drawing.
    SetProperty(graph, "GraphRangePoints", 1u);
    SetProperty(graph, "GraphRangeTop", 1.0f);
    EXPECT_TRUE(Build(graph).empty());
}

TEST_F(ComponentLineGraphTest, ValuesAndRangeChangesDirtyTheTriangles)
{
    ComponentLineGraph* graph = MakeGraph(100, 50);
    Load();
    for (char const* name : {"GraphRangeBottom", "GraphRangeTop", "GraphThickness", "width", "height"})
    {
        // Clears the flag before each property, so every name has to raise it by itself. The
        // assertion stops the test if the flag was still set, as the check after it would then
        // prove nothing.
        graph->UpdateTriLists();
        ASSERT_FALSE(graph->AreTrianglesDirty());
        SetProperty(graph, name, 3.0f);
        EXPECT_TRUE(graph->AreTrianglesDirty()) << name;
    }
    graph->UpdateTriLists();
    SetProperty(graph, "DataPointsCSV", AsciiString("1,2"));
    EXPECT_TRUE(graph->AreTrianglesDirty());
}

} // namespace ComponentLineGraphTestLocal
