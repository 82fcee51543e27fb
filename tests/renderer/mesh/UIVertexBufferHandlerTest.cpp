#include "renderer/mesh/UIVertexBufferHandler.h"

#include "uimath/UIConvexHull.h"

#include <gtest/gtest.h>

namespace UIVertexBufferHandlerTestLocal
{
using namespace Vantle;
using QuoinUI::Clipping::UIConvexHull;

/// A hull of n vertices whose x is the vertex's number, all in the colour (r, g, b, a).
UIConvexHull Hull(unsigned int n, float r = 255, float g = 255, float b = 255, float a = 255)
{
    UIConvexHull hull;
    for (unsigned int i = 0; i < n; ++i)
    {
        hull.PushVertex({static_cast<float>(i), static_cast<float>(i * i), 0, 0.25f, 0.75f, r, g, b, a, 0, 0, 1});
    }
    return hull;
}

TEST(UIVertexBufferHandlerTest, HullBecomesAFanLastVertexFirstTintedByTheColour)
{
    UIVertexBufferHandler handler;
    handler.SetUpdateNeeded(true);
    handler.UpdateFromHull(Hull(4, 200, 100, 255, 255), Colour(0x80FF3300u));
    EXPECT_FALSE(handler.IsUpdateNeeded());
    const VertBatchBuffer& buffer = handler.GetBuffer();
    ASSERT_EQ(buffer.GetCount(), 4u);
    for (u32 i = 0; i < 4; ++i)
    {
        const VertBatchVertex& vertex = buffer.GetVertices()[i];
        const float source = static_cast<float>(3 - i);
        EXPECT_EQ(vertex.x, source);
        EXPECT_EQ(vertex.y, source * source);
        EXPECT_EQ(vertex.u, 0.25f);
        EXPECT_EQ(vertex.v, 0.75f);
        EXPECT_FLOAT_EQ(vertex.r, 200.0f);
        EXPECT_FLOAT_EQ(vertex.g, 100.0f * 0x33 / 255.0f);
        EXPECT_FLOAT_EQ(vertex.b, 0.0f);
        EXPECT_FLOAT_EQ(vertex.a, 255.0f * 0x80 / 255.0f);
        EXPECT_EQ(vertex.nz, 1.0f);
    }
}

TEST(UIVertexBufferHandlerTest, InvisibleColourOrHullWithoutAreaEmptiesTheBuffer)
{
    struct Case
    {
        unsigned int hullVertices;
        Colour colour;
    };
    const Case kCases[] = {
        {4, Colour(0x00FFFFFFu)},
        {2, Colour::White},
        {0, Colour::White},
    };
    for (const Case& c : kCases)
    {
        UIVertexBufferHandler handler;
        handler.UpdateFromHull(Hull(5), Colour::White);
        ASSERT_EQ(handler.GetBuffer().GetCount(), 5u);
        handler.SetUpdateNeeded(true);
        handler.UpdateFromHull(Hull(c.hullVertices), c.colour);
        EXPECT_EQ(handler.GetBuffer().GetCount(), 0u) << c.hullVertices;
        EXPECT_FALSE(handler.IsUpdateNeeded());
    }
}

} // namespace UIVertexBufferHandlerTestLocal
