// Debug outline geometry: line strips and rectangles as line-list vertices.
#include "ui/debug/UIEditorDraw.h"

#include "core/math/Colour.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Vantle;

// Red starts at 1, a value that neither 255 nor 0 can be mistaken for, so a test can tell whether
// the colour was written. The u value of 0.5 shows whether unrelated fields survive.
VertBatchVertex OutlinePoint(float x, float y)
{
    VertBatchVertex vertex{};
    vertex.x = x;
    vertex.y = y;
    vertex.r = 1.0f;
    vertex.u = 0.5f;
    return vertex;
}

TEST(UIEditorDrawTest, AStripAddsOneColouredSegmentPerPair)
{
    VertBatchVertex const points[3] = {OutlinePoint(0, 0), OutlinePoint(4, 0), OutlinePoint(4, 3)};
    std::vector<VertBatchVertex> out;
    // A single point forms no pair, so nothing is added.
    UIEditorDraw::AddLineStrip(points, 1, Colour::Red, out);
    EXPECT_TRUE(out.empty());
    UIEditorDraw::AddLineStrip(points, 2, Colour::Red, out);
    ASSERT_EQ(2u, out.size());
    // Colour channels are written as floats from 0 to 255, replacing the 1 set in OutlinePoint.
    EXPECT_EQ(255.0f, out[0].r);
    EXPECT_EQ(0.0f, out[1].g);
    EXPECT_EQ(255.0f, out[1].a);
    EXPECT_EQ(0.5f, out[0].u) << "other fields are kept";
    out.clear();
    UIEditorDraw::AddLineStrip(points, 3, Colour::Green, out);
    // n points give 2 x (n - 1) vertices, here 4. The middle point (4, 0) appears twice, as the
    // end of the first segment and the start of the second.
    ASSERT_EQ(4u, out.size());
    EXPECT_EQ(4.0f, out[2].x);
    EXPECT_EQ(0.0f, out[2].y);
    EXPECT_EQ(3.0f, out[3].y);
}

TEST(UIEditorDrawTest, ARectangleIsFourEdgesInOrder)
{
    std::vector<VertBatchVertex> out;
    UIEditorDraw::AddRectangle(VantleRectangleT<float>(0, 0, 10, 5), Colour::Blue, out);
    ASSERT_EQ(8u, out.size());
    // The outline runs (0, 0), (0, 5), (10, 5), (10, 0) and back to the start. Each corner ends
    // one edge and begins the next, so four edges take eight vertices.
    float const expected[8][2] = {{0, 0}, {0, 5}, {0, 5}, {10, 5}, {10, 5}, {10, 0}, {10, 0}, {0, 0}};
    for (int index = 0; index < 8; ++index)
    {
        EXPECT_EQ(expected[index][0], out[index].x) << index;
        EXPECT_EQ(expected[index][1], out[index].y) << index;
        EXPECT_EQ(255.0f, out[index].b) << index;
        EXPECT_EQ(0.0f, out[index].r) << index;
    }
}

TEST(UIEditorDrawTest, AListIsCopiedAsItIs)
{
    VertBatchVertex const vertices[2] = {OutlinePoint(1, 2), OutlinePoint(3, 4)};
    std::vector<VertBatchVertex> out;
    UIEditorDraw::AddLineList(vertices, 2, out);
    ASSERT_EQ(2u, out.size());
    // AddLineList takes no colour, so red keeps its original 1.
    EXPECT_EQ(1.0f, out[0].r);
    EXPECT_EQ(4.0f, out[1].y);
}

} // namespace
