/*
 * Checks what a layer stores for the shapes added to it, without drawing. A shape's vertices go
 * into the batch's shared store and its indices into one of the layer's draw calls, found by
 * texture, blend mode and sort key or newly made. Indices count from the call's base vertex, so
 * base plus index names a vertex in the batch. Additions with too few points, an index out of
 * range or too little room must leave the batch as it was. Clearing the batch empties its layers
 * as well, which the table-driven tests use between cases.
 */
#include "renderer/2D/VertBatchLayer.h"

#include "renderer/2D/GameTextureContainer.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/Texture.h"
#include "uimath/Clipping.h"
#include "uimath/UIConvexHull.h"
#include "renderer/2D/FakeTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VertBatchLayerTestLocal
{
using namespace Vantle;
typedef VertBatchLayer::DrawCall DrawCall;

using VertBatchTestSupport::FakeTexture;

// A texture container of size 1 by 1 that hands out the texture it was given, so two containers
// can share one texture. The preferred blend is a plain int, which lets a test pass a value
// outside the named ones, such as 7.
class FakeContainer : public GameTextureContainer
{
public:
    explicit FakeContainer(SmartPtr<Texture> texture, int preferredBlend = PREFERREDBLEND_ALPHA)
        : GameTextureContainer(preferredBlend, KIND_UPLOADABLE), m_texture(texture)
    {
    }
    SmartPtr<Texture> GetUploadableTexture() const override { return m_texture; }
    unsigned int GetHeight() const override { return 1; }
    unsigned int GetWidth() const override { return 1; }

private:
    SmartPtr<Texture> m_texture;
};

class VertBatchLayerTest : public ::testing::Test
{
protected:
    // The default argument lets the test framework build the fixture without arguments, while a
    // derived fixture can ask for more room.
    explicit VertBatchLayerTest(int maxVertices = 20000) : m_batch(2048, 2048, maxVertices, 1, 0)
    {
        m_batch.SetNumLayers(2);
        m_layer = m_batch.GetLayer(0);
    }

    // Point i lies at (i, 0, 0) in opaque white with zero texture coordinates and normal, so a
    // stored vertex can be told by its x.
    std::vector<VertBatchVertex> Points(int count)
    {
        std::vector<VertBatchVertex> points(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            points[static_cast<size_t>(i)] = {static_cast<float>(i), 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0};
        }
        return points;
    }

    void AddQuad(GameTextureContainer const* texture, int sortKey = 0)
    {
        m_layer->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(2, 2), 0.0f, texture, Colour::White, nullptr,
                           nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_ALPHA, sortKey, false);
    }

    // Every index of every call names a vertex the batch holds.
    void ExpectIndicesInRange()
    {
        for (unsigned int i = 0; i < m_layer->GetDrawCallCount(); ++i)
        {
            DrawCall const* call = m_layer->GetDrawCall(i);
            for (u16 index : call->m_indices)
            {
                // The base is a u32, so the sum is worked out in 32 bits and can pass 65535
                // without wrapping.
                EXPECT_LT(call->m_baseVertex + index, static_cast<u32>(m_batch.GetUsedVertexCount()));
            }
        }
    }

    VertBatchBase m_batch;
    VertBatchLayer* m_layer;
};

// Valid indices run from 0 to the layer count less one. Layer 1 exists while there are two layers
// and must be null once the count drops to 1.
TEST_F(VertBatchLayerTest, LayersOutOfRangeAreNull)
{
    EXPECT_NE(m_batch.GetLayer(1), nullptr);
    EXPECT_EQ(m_batch.GetLayer(2), nullptr);
    EXPECT_EQ(m_batch.GetLayer(-1), nullptr);
    m_batch.SetNumLayers(14);
    EXPECT_EQ(m_batch.GetLayer(13)->GetLayerIndex(), 13);
    m_batch.SetNumLayers(1);
    EXPECT_EQ(m_batch.GetLayer(1), nullptr);
}

// Calls are matched by texture and not by container, and the search looks past the call made last.
// The first and third quads share call 0, for 12 indices, although the second made call 1 in
// between; key 5 then forces a third call. The 16 vertices are four quads of four.
TEST_F(VertBatchLayerTest, MatchingQuadsShareADrawCallAcrossOthers)
{
    FakeContainer const first(SmartPtr<Texture>(new FakeTexture()));
    FakeContainer const second(SmartPtr<Texture>(new FakeTexture()));
    FakeContainer const sameAsFirst(first.GetUploadableTexture());
    AddQuad(&first);
    AddQuad(&second);
    AddQuad(&sameAsFirst);
    AddQuad(&first, 5);
    ASSERT_EQ(m_layer->GetDrawCallCount(), 3u);
    EXPECT_EQ(m_layer->GetDrawCall(0)->m_indices.size(), 12u);
    EXPECT_EQ(m_layer->GetDrawCall(1)->m_indices.size(), 6u);
    EXPECT_EQ(m_layer->GetDrawCall(2)->m_sortKey, 5);
    EXPECT_EQ(m_batch.GetUsedVertexCount(), 16);
    EXPECT_TRUE(m_batch.IsDirty());
}

// A request to use the texture's blend is answered from the container's preference. An unknown
// preference such as 7 falls back to no blending, and a missing container to alpha blending. An
// explicit mode wins over the container.
TEST_F(VertBatchLayerTest, UseTextureBlendFollowsTheContainer)
{
    struct Case
    {
        int m_preferred;
        VertBatchBlendMode m_resolved;
    };
    Case const cases[] = {
        {GameTextureContainer::PREFERREDBLEND_OPAQUE, VERTBATCHBLENDMODE_NONE},
        {GameTextureContainer::PREFERREDBLEND_ALPHA, VERTBATCHBLENDMODE_ALPHA},
        {GameTextureContainer::PREFERREDBLEND_ADDITIVE, VERTBATCHBLENDMODE_ADD},
        {GameTextureContainer::PREFERREDBLEND_PREMULTIPLIED, VERTBATCHBLENDMODE_PREMULTIPLIED},
        {7, VERTBATCHBLENDMODE_NONE},
    };
    for (Case const& entry : cases)
    {
        FakeContainer const container(SmartPtr<Texture>(), entry.m_preferred);
        EXPECT_EQ(ResolveVertBatchBlendMode(&container, VERTBATCHBLENDMODE_USETEXTUREBLEND), entry.m_resolved)
            << entry.m_preferred;
        EXPECT_EQ(ResolveVertBatchBlendMode(&container, VERTBATCHBLENDMODE_ADD), VERTBATCHBLENDMODE_ADD);
    }
    EXPECT_EQ(ResolveVertBatchBlendMode(nullptr, VERTBATCHBLENDMODE_USETEXTUREBLEND), VERTBATCHBLENDMODE_ALPHA);

    FakeContainer const additive(SmartPtr<Texture>(), GameTextureContainer::PREFERREDBLEND_ADDITIVE);
    m_layer->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(2, 2), 0.0f, &additive, Colour::White, nullptr,
                       nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_USETEXTUREBLEND, 0, false);
    // The call stores the resolved mode in place of the request to follow the texture.
    EXPECT_EQ(m_layer->GetDrawCall(0)->m_blendMode, VERTBATCHBLENDMODE_ADD);
}

// A triangle list swaps the last two corners: 0, 2, 1. A strip names the new vertex first and then
// the two before it, so 5 vertices make (2, 0, 1), (3, 1, 2) and (4, 2, 3). A fan repeats vertex
// 0. A polyline repeats its inner points, turning 4 points into 3 segments with none back to the
// start.
TEST_F(VertBatchLayerTest, ListOperationsWriteTheirIndexPatterns)
{
    struct Case
    {
        char const* m_name;
        int m_count;
        std::vector<u16> m_indices;
        bool m_lines;
    };
    Case const cases[] = {
        // Leftover vertices are stored but not indexed.
        {"triangles", 7, {0, 2, 1, 3, 5, 4}, false},
        {"strip", 5, {2, 0, 1, 3, 1, 2, 4, 2, 3}, false},
        {"fan", 5, {0, 1, 2, 0, 2, 3, 0, 3, 4}, false},
        {"lines", 4, {0, 1, 2, 3}, true},
        {"polyline", 4, {0, 1, 1, 2, 2, 3}, true},
    };
    for (Case const& entry : cases)
    {
        // Starts the case at vertex 0 with no calls; otherwise counts and indices would run on
        // from the case before.
        m_batch.Clear();
        std::vector<VertBatchVertex> const points = Points(entry.m_count);
        std::string const name = entry.m_name;
        if (name == "triangles")
            m_layer->AddTriangles(points.data(), entry.m_count, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
        else if (name == "strip")
            m_layer->AddTriStrip(points.data(), entry.m_count, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
        else if (name == "fan")
            m_layer->AddTriFan(points.data(), entry.m_count, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
        else if (name == "lines")
            m_layer->AddLines(points.data(), entry.m_count, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
        else
            m_layer->AddLinesInternal(points.data(), entry.m_count, nullptr, nullptr, nullptr,
                                      VERTBATCHBLENDMODE_ALPHA, 0, false);
        ASSERT_EQ(m_layer->GetDrawCallCount(), 1u) << entry.m_name;
        EXPECT_EQ(m_layer->GetDrawCall(0)->m_indices, entry.m_indices) << entry.m_name;
        EXPECT_EQ(m_layer->GetDrawCall(0)->m_lines, entry.m_lines) << entry.m_name;
        EXPECT_EQ(m_batch.GetUsedVertexCount(), entry.m_count) << entry.m_name;
    }
}

// The quad in layer 0 takes vertices 0 to 3 of the shared store, so the triangle in layer 1 starts
// at 4. The test checks base plus index, which holds however the 4 is split between them.
TEST_F(VertBatchLayerTest, IndicesFollowTheVerticesAlreadyInTheBatch)
{
    AddQuad(nullptr);
    std::vector<VertBatchVertex> const points = Points(3);
    m_batch.GetLayer(1)->AddTriangles(points.data(), 3, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    DrawCall const* call = m_batch.GetLayer(1)->GetDrawCall(0);
    EXPECT_EQ(call->m_baseVertex + call->m_indices[0], 4u);
    EXPECT_EQ(m_layer->GetDrawCall(0)->m_indices, (std::vector<u16>{0, 2, 1, 0, 3, 2}));
}

// A strip or fan needs three vertices for its first triangle. The refusal leaves neither a call
// nor stored vertices behind.
TEST_F(VertBatchLayerTest, TooFewVerticesAddNothing)
{
    std::vector<VertBatchVertex> const points = Points(2);
    m_layer->AddTriStrip(points.data(), 2, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    m_layer->AddTriFan(points.data(), 2, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    m_layer->AddTriangles(points.data(), 0, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    EXPECT_EQ(m_layer->GetDrawCallCount(), 0u);
    EXPECT_EQ(m_batch.GetUsedVertexCount(), 0);
}

// Four vertices allow indices 0 to 3, so the 4 in the second array makes the whole addition fail.
// Its valid indices and its vertices are dropped too: the counts stay at 6 and 4.
TEST_F(VertBatchLayerTest, IndexedTrianglesRejectIndicesPastTheirVertices)
{
    std::vector<VertBatchVertex> const points = Points(4);
    unsigned short const good[] = {0, 1, 2, 2, 3, 0};
    m_layer->AddIndexedTriangles(points.data(), 4, good, 6, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    unsigned short const bad[] = {0, 1, 4};
    m_layer->AddIndexedTriangles(points.data(), 4, bad, 3, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    ASSERT_EQ(m_layer->GetDrawCallCount(), 1u);
    EXPECT_EQ(m_layer->GetDrawCall(0)->m_indices, (std::vector<u16>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(m_batch.GetUsedVertexCount(), 4);
}

TEST_F(VertBatchLayerTest, TransformMovesOnlyThePositions)
{
    _Matrix44<float> move;
    // Elements 12 and 13 hold the shift in x and y; the rest keeps its default, which leaves a
    // position as it is. Point 1 thus goes from (1, 0) to (11, 20).
    move.m[12] = 10.0f;
    move.m[13] = 20.0f;
    std::vector<VertBatchVertex> points = Points(3);
    points[1].u = 0.5f;
    m_layer->AddTriangles(points.data(), 3, nullptr, nullptr, &move, VERTBATCHBLENDMODE_ALPHA, 0);
    VertBatchVertex const* stored = m_batch.GetVertices();
    EXPECT_EQ(stored[1].x, 11.0f);
    EXPECT_EQ(stored[1].y, 20.0f);
    EXPECT_EQ(stored[1].u, 0.5f);
    EXPECT_EQ(stored[1].r, 255.0f);
}

// Eight segments take a centre and nine rim vertices, 10 in total. The ninth rim vertex repeats
// the first, up to float rounding, to close the circle, so the fan has 8 triangles and 24 indices.
TEST_F(VertBatchLayerTest, CircleIsAFanOfItsSegments)
{
    m_layer->AddCircle(_Vector3<float>(5, 5, 0), 2.0f, 8, nullptr, Colour::Red, nullptr, nullptr,
                       VERTBATCHBLENDMODE_ALPHA, 0);
    EXPECT_EQ(m_batch.GetUsedVertexCount(), 10);
    ASSERT_EQ(m_layer->GetDrawCallCount(), 1u);
    EXPECT_EQ(m_layer->GetDrawCall(0)->m_indices.size(), 24u);
    VertBatchVertex const* stored = m_batch.GetVertices();
    EXPECT_EQ(stored[0].x, 5.0f);
    EXPECT_EQ(stored[0].nz, 1.0f);
    EXPECT_EQ(stored[0].u, 0.5f);
    EXPECT_FLOAT_EQ(stored[1].x, 7.0f);
    EXPECT_NEAR(stored[9].x, stored[1].x, 1e-4f);
    EXPECT_NEAR(stored[9].y, stored[1].y, 1e-4f);
    EXPECT_EQ(stored[3].r, 255.0f);
    EXPECT_EQ(stored[3].g, 0.0f);

    // A negative count, and one whose vertices lie far beyond the capacity of 20000, must add
    // nothing. Three indices for each of 2000000000 segments would not even fit a 32-bit int.
    m_layer->AddCircle(_Vector3<float>(5, 5, 0), 2.0f, -3, nullptr, Colour::Red, nullptr, nullptr,
                       VERTBATCHBLENDMODE_ALPHA, 0);
    m_layer->AddCircle(_Vector3<float>(5, 5, 0), 2.0f, 2000000000, nullptr, Colour::Red, nullptr, nullptr,
                       VERTBATCHBLENDMODE_ALPHA, 0);
    EXPECT_EQ(m_batch.GetUsedVertexCount(), 10);
}

// A thick line of n vertices makes n - 2 triangles: 3 points give 6 vertices, 4 triangles and 12
// indices. A turn of 90 degrees still gets by with two vertices at the corner, while turns that
// nearly double back add four more, 10 in total.
TEST_F(VertBatchLayerTest, ThickLineVertexCounts)
{
    struct Case
    {
        char const* m_name;
        std::vector<_Vector2<float> > m_points;
        int m_vertices;
    };
    Case const cases[] = {
        {"no points", {}, 0},
        {"one point", {{0, 0}}, 0},
        {"one segment", {{0, 0}, {10, 0}}, 4},
        {"collinear", {{0, 0}, {10, 0}, {20, 0}}, 6},
        {"right angle", {{0, 0}, {10, 0}, {10, 10}}, 6},
        {"sharp turn", {{0, 0}, {10, 0}, {0, 2}}, 10},
        {"sharp turn the other way", {{0, 0}, {10, 0}, {0, -2}}, 10},
    };
    for (Case const& entry : cases)
    {
        m_batch.Clear();
        m_layer->AddThickLine(entry.m_points.data(), static_cast<unsigned int>(entry.m_points.size()), 1.0f,
                              Colour::White, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
        EXPECT_EQ(m_batch.GetUsedVertexCount(), entry.m_vertices) << entry.m_name;
        // Guarded because 0 - 2 cast to unsigned would be a huge number.
        unsigned int const triangles = entry.m_vertices >= 3 ? static_cast<unsigned int>(entry.m_vertices - 2) : 0;
        unsigned int const indices = m_layer->GetDrawCallCount() == 0 ? 0 : m_layer->GetDrawCall(0)->m_indices.size();
        EXPECT_EQ(indices, triangles * 3) << entry.m_name;
    }
}

TEST_F(VertBatchLayerTest, ThickLineSidesAndWidth)
{
    _Vector2<float> const points[] = {{0, 0}, {10, 0}, {20, 0}};
    m_layer->AddThickLine(points, 3, 2.0f, Colour::White, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    VertBatchVertex const* stored = m_batch.GetVertices();
    // Along +x the "+" side is (0, -width): twice the width across, left side v = 1.
    float const expected[6][3] = {{0, -2, 1}, {0, 2, 0}, {10, -2, 1}, {10, 2, 0}, {20, -2, 1}, {20, 2, 0}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(stored[i].x, expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(stored[i].y, expected[i][1], 1e-5f) << i;
        EXPECT_EQ(stored[i].v, expected[i][2]) << i;
        EXPECT_EQ(stored[i].z, 0.0f) << i;
    }
}

// Corners run from (left, high) over (right, high) and (right, low) to (left, low). Snapping turns
// 9.5 into floor(10.0) = 10 and -0.5 into floor(0.0) = 0, so the unit quad stays one unit wide.
TEST_F(VertBatchLayerTest, QuadCornersRotationAndSnapping)
{
    m_layer->AddQuadEx(_Vector3<float>(10, 0, 3), _Vector2<float>(1, 1), 0.0f, nullptr, Colour(0x80102030u), nullptr,
                       nullptr, 0.1f, 0.2f, 0.3f, 0.4f, _Vector2<float>(5, 5), VERTBATCHBLENDMODE_ALPHA, 0, true);
    VertBatchVertex const* stored = m_batch.GetVertices();
    // Corners at x 9.5 and 10.5, y -0.5 and 0.5, snapped with floor(v + 0.5); the pivot has no
    // effect without a rotation.
    float const expected[4][2] = {{10, 1}, {11, 1}, {11, 0}, {10, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(stored[i].x, expected[i][0]) << i;
        EXPECT_EQ(stored[i].y, expected[i][1]) << i;
        EXPECT_EQ(stored[i].z, 3.0f);
    }
    EXPECT_EQ(stored[2].u, 0.3f);
    EXPECT_EQ(stored[2].v, 0.4f);
    // Channels are stored as floats from 0 to 255: 0x80102030 has red 0x10 = 16 and alpha 0x80 =
    // 128.
    EXPECT_EQ(stored[0].r, 16.0f);
    EXPECT_EQ(stored[0].a, 128.0f);
    EXPECT_EQ(m_layer->GetDrawCall(0)->m_indices, (std::vector<u16>{0, 2, 1, 0, 3, 2}));

    m_batch.Clear();
    // The angle is in degrees, and a quarter turn takes (x, y) to (-y, x).
    m_layer->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(2, 2), 90.0f, nullptr, Colour::White, nullptr,
                       nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_ALPHA, 0, false);
    // (-1, 1) turns to (-1, -1).
    EXPECT_NEAR(m_batch.GetVertices()[0].x, -1.0f, 1e-5f);
    EXPECT_NEAR(m_batch.GetVertices()[0].y, -1.0f, 1e-5f);
}

// An empty layer collides with nothing, and one far hull does not change that. A hull from 5 to 20
// overlaps the probe's 0 to 10 and does.
TEST_F(VertBatchLayerTest, HullCollisions)
{
    QuoinUI::Clipping::UIConvexHull probe;
    QuoinUI::Clipping::SetConvexHullFromRectangle(VantleRectangleT<float>(0, 0, 10, 10), probe);
    EXPECT_FALSE(m_layer->CollidesWithHull(probe));

    std::vector<QuoinUI::Clipping::UIConvexHull> far(9);
    for (QuoinUI::Clipping::UIConvexHull& hull : far)
    {
        QuoinUI::Clipping::SetConvexHullFromRectangle(VantleRectangleT<float>(100, 100, 110, 110), hull);
    }
    m_layer->AddHull(far[0]);
    EXPECT_FALSE(m_layer->CollidesWithHull(probe));
    QuoinUI::Clipping::UIConvexHull near;
    QuoinUI::Clipping::SetConvexHullFromRectangle(VantleRectangleT<float>(5, 5, 20, 20), near);
    m_layer->AddHull(near);
    EXPECT_TRUE(m_layer->CollidesWithHull(probe));

    m_layer->Clear();
    // None of these nine hulls touches the probe, yet the layer reports a collision, where one
    // such hull did not. With this many the answer is no longer exact, so true has to be read as a
    // possible collision.
    for (QuoinUI::Clipping::UIConvexHull const& hull : far)
    {
        m_layer->AddHull(hull);
    }
    EXPECT_TRUE(m_layer->CollidesWithHull(probe));
}

// An addition goes in whole or not at all. With 8 of 10 vertices used, 3 more would make 11 and a
// quad 12, so both are dropped, while 2 would fit exactly. The first list makes two triangles, 6
// indices; its last two vertices are stored without being indexed.
TEST_F(VertBatchLayerTest, AdditionsBeyondTheCapacityAreDropped)
{
    VertBatchBase small(64, 64, 10, 1, 0);
    small.SetNumLayers(1);
    VertBatchLayer* layer = small.GetLayer(0);
    std::vector<VertBatchVertex> const points = Points(8);
    layer->AddTriangles(points.data(), 8, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    layer->AddTriangles(points.data(), 3, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    layer->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(2, 2), 0.0f, nullptr, Colour::White, nullptr, nullptr,
                     0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_ALPHA, 0, false);
    EXPECT_EQ(small.GetUsedVertexCount(), 8);
    EXPECT_EQ(layer->GetDrawCall(0)->m_indices.size(), 6u);
    EXPECT_FALSE(small.CanAddVertices(3));
    EXPECT_TRUE(small.CanAddVertices(2));
    // Clear resets the use count but keeps the peak, and it empties the batch's layers of their
    // calls too.
    small.Clear();
    EXPECT_EQ(small.GetUsedVertexCount(), 0);
    EXPECT_EQ(small.GetPeakVertexCount(), 8);
    EXPECT_EQ(layer->GetDrawCallCount(), 0u);
}

TEST_F(VertBatchLayerTest, CallsOfTheNextFrameStartFresh)
{
    FakeContainer const textured(SmartPtr<Texture>(new FakeTexture()));
    for (int i = 0; i < 3; ++i)
    {
        AddQuad(&textured, 7);
    }
    std::vector<VertBatchVertex> const points = Points(4);
    m_layer->AddLines(points.data(), 4, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ADD, 2);
    // Nothing is drawn in this test, so these two are set by hand to values that would show if a
    // call of the next frame kept them.
    m_layer->GetDrawCall(0)->m_firstIndex = 40;
    m_layer->GetDrawCall(0)->m_drawCount = 3;
    m_batch.Clear();

    // The next frame's calls carry nothing over from the calls the Clear removed.
    m_layer->AddTriangles(points.data(), 3, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    AddQuad(nullptr, 1);
    ASSERT_EQ(m_layer->GetDrawCallCount(), 2u);
    DrawCall const* triangle = m_layer->GetDrawCall(0);
    EXPECT_EQ(triangle->m_indices, (std::vector<u16>{0, 2, 1}));
    EXPECT_EQ(triangle->m_texture, nullptr);
    EXPECT_EQ(triangle->m_sortKey, 0);
    EXPECT_EQ(triangle->m_blendMode, VERTBATCHBLENDMODE_ALPHA);
    EXPECT_FALSE(triangle->m_lines);
    EXPECT_EQ(triangle->m_firstIndex, 0u);
    EXPECT_EQ(triangle->m_drawCount, 0);
    EXPECT_EQ(triangle->m_baseVertex, 0u);
    DrawCall const* quad = m_layer->GetDrawCall(1);
    // The triangle holds vertices 0 to 2, so the quad's call starts at 3 and its indices begin
    // again at 0.
    EXPECT_EQ(quad->m_baseVertex, 3u);
    EXPECT_EQ(quad->m_indices, (std::vector<u16>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(quad->m_sortKey, 1);
}

class LargeVertBatchLayerTest : public VertBatchLayerTest
{
protected:
    // The test adds 131 fans of 1000 vertices, more than the usual 20000 could hold.
    LargeVertBatchLayerTest() : VertBatchLayerTest(140000) {}
};

TEST_F(LargeVertBatchLayerTest, PassingSixteenBitVertexNumbersStartsANewDrawCall)
{
    // Fans of 1000 vertices: the 66th would reach past vertex 65535 of the first call.
    std::vector<VertBatchVertex> const fan = Points(1000);
    for (int i = 0; i < 131; ++i)
    {
        m_layer->AddTriFan(fan.data(), 1000, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    }
    EXPECT_EQ(m_batch.GetUsedVertexCount(), 131000);
    // The first 65 fans fill vertices 0 to 64999, and the 66th would end at 65999. A new call
    // therefore starts at 65000 and takes the next 65; the last fan starts a third at 130000. A
    // fan of 1000 vertices has 998 triangles, hence 65 * 998 * 3 indices.
    ASSERT_EQ(m_layer->GetDrawCallCount(), 3u);
    EXPECT_EQ(m_layer->GetDrawCall(0)->m_baseVertex, 0u);
    EXPECT_EQ(m_layer->GetDrawCall(1)->m_baseVertex, 65000u);
    EXPECT_EQ(m_layer->GetDrawCall(2)->m_baseVertex, 130000u);
    EXPECT_EQ(m_layer->GetDrawCall(0)->m_indices.size(), 65u * 998u * 3u);
    ExpectIndicesInRange();
    // Every fan's indices start at its own centre vertex.
    DrawCall const* second = m_layer->GetDrawCall(1);
    EXPECT_EQ(second->m_indices.front(), 0u);
    EXPECT_EQ(second->m_indices.back(), 64999u);
}

} // namespace VertBatchLayerTestLocal

namespace VertBatchLayerTestLocal
{
// The wide quad spans x -1 to 1, the narrow one -0.5 to 0.5 and the other call's quad 0.5 to 1.5.
// Laid apart, the wide quad is cut by the last one alone and ends at 0.5. As they come, the narrow
// one hides the middle too, so what shows ends at -0.5.
TEST_F(VertBatchLayerTest, QuadsLaidApartAreCutOnlyUnderOtherOpaqueQuads)
{
    // A wide quad and a narrow one over its middle in one call, then another call's quad over
    // the wide one's right end. Laid apart, the narrow quad is taken as cut by its owner already.
    struct Case
    {
        char const* m_name;
        bool m_laidApart;
        float m_wideRight;
    };
    Case const cases[] = {
        {"laid apart", true, 0.5f},
        {"laid as they come", false, -0.5f},
    };
    for (Case const& c : cases)
    {
        m_batch.Clear();
        // Full-alpha white without a texture, so the quads count as opaque under alpha blending
        // and can hide others.
        auto add = [&](float x, float width, int sortKey) {
            m_layer->AddQuadEx(_Vector3<float>(x, 0, 0), _Vector2<float>(width, 2), 0.0f, nullptr, Colour::White,
                               nullptr, nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_ALPHA, sortKey,
                               false);
        };
        add(0.0f, 2.0f, 0);
        add(0.0f, 1.0f, 0);
        if (c.m_laidApart)
        {
            m_layer->MarkLaidApart(0);
        }
        add(1.0f, 1.0f, 1);
        m_batch.CutHiddenQuads();
        DrawCall const* call = m_layer->GetDrawCall(0);
        // The cut leaves the index count alone here: still 12 for two quads, the first 6 being the
        // wide one's.
        ASSERT_EQ(call->m_indices.size(), 12u) << c.m_name;
        float right = -1.0e9f;
        for (size_t corner = 0; corner < 6; ++corner)
        {
            right = std::max(right, m_batch.GetVertices()[call->m_baseVertex + call->m_indices[corner]].x);
        }
        EXPECT_EQ(right, c.m_wideRight) << c.m_name;
    }
}
} // namespace VertBatchLayerTestLocal
