/*
 * Tests the queue that gathers interface triangles before they are handed to a vertex batch layer.
 * Fans and triangle lists are both stored as plain triangles in one vertex buffer, and runs mark
 * which stretch of it shares a texture and blend mode. Drawing turns each run into a draw call on
 * the layer. Vertices are recognised by their x value alone, so the expected order can be written
 * as a short list of numbers.
 */
#include "renderer/mesh/UIDrawQueue.h"

#include "renderer/2D/GameTextureContainer.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace UIDrawQueueTestLocal
{
using namespace Vantle;
using QuoinUI::UIDrawQueue;

// The queue and the batches only compare texture containers, never touch a GPU.
class FakeContainer : public GameTextureContainer
{
public:
    // Queue and batch tell containers apart by address, so two identical fakes still count as
    // different textures. The size of 1 and the empty texture only satisfy the interface.
    FakeContainer() : GameTextureContainer(PREFERREDBLEND_ALPHA, KIND_UPLOADABLE) {}
    SmartPtr<Texture> GetUploadableTexture() const override { return SmartPtr<Texture>(); }
    unsigned int GetHeight() const override { return 1; }
    unsigned int GetWidth() const override { return 1; }
};

/// A fan of n vertices whose x is the vertex's number.
VertBatchBuffer Fan(unsigned int n, float offset = 0.0f)
{
    VertBatchBuffer fan;
    for (unsigned int i = 0; i < n; ++i)
    {
        // The offset keeps a second fan apart from the first: Fan(3, 20) has x values 20, 21 and
        // 22.
        fan.PushVertex({offset + static_cast<float>(i), 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0});
    }
    return fan;
}

std::vector<float> Xs(const VertBatchBuffer& buffer)
{
    std::vector<float> xs;
    for (u32 i = 0; i < buffer.GetCount(); ++i)
    {
        xs.push_back(buffer.GetVertices()[i].x);
    }
    return xs;
}

class UIDrawQueueTest : public ::testing::Test
{
protected:
    FakeContainer m_textureA;
    FakeContainer m_textureB;
    UIDrawQueue m_queue;
};

TEST_F(UIDrawQueueTest, FanOfFiveBecomesThreeTrianglesAroundItsFirstVertex)
{
    m_queue.QueueDrawTriFan(Fan(5), &m_textureA, VERTBATCHBLENDMODE_ALPHA);
    // Each triangle takes vertex 0 and two neighbours, so n vertices give n - 2 triangles: five
    // give three, stored as nine vertices with the shared ones repeated.
    EXPECT_EQ(Xs(m_queue.GetVertices()), (std::vector<float>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    ASSERT_EQ(m_queue.GetRuns().size(), 1u);
    EXPECT_EQ(m_queue.GetRuns()[0].m_firstVertex, 0);
    EXPECT_EQ(m_queue.GetRuns()[0].m_vertexCount, 9);
    EXPECT_FALSE(m_queue.IsEmpty());
}

TEST_F(UIDrawQueueTest, ConsecutiveAdditionsJoinARunOnlyWithTheSameTextureAndBlend)
{
    struct Addition
    {
        const GameTextureContainer* texture;
        VertBatchBlendMode blend;
    };
    struct Case
    {
        std::vector<Addition> additions;
        // Expected vertex count of each run, in order; {6} means two fans of three were joined,
        // {3, 3} that they stayed apart.
        std::vector<int> runCounts;
    };
    const Case kCases[] = {
        {{{&m_textureA, VERTBATCHBLENDMODE_ALPHA}, {&m_textureA, VERTBATCHBLENDMODE_ALPHA}}, {6}},
        {{{&m_textureA, VERTBATCHBLENDMODE_ALPHA}, {&m_textureA, VERTBATCHBLENDMODE_ADD}}, {3, 3}},
        {{{&m_textureA, VERTBATCHBLENDMODE_ALPHA}, {&m_textureB, VERTBATCHBLENDMODE_ALPHA}}, {3, 3}},
        {{{nullptr, VERTBATCHBLENDMODE_NONE}, {nullptr, VERTBATCHBLENDMODE_NONE}}, {6}},
        // Only the last run grows: a texture seen earlier starts a run of its own.
        {{{&m_textureA, VERTBATCHBLENDMODE_ALPHA},
          {&m_textureB, VERTBATCHBLENDMODE_ALPHA},
          {&m_textureA, VERTBATCHBLENDMODE_ALPHA}},
         {3, 3, 3}},
    };
    for (const Case& c : kCases)
    {
        // The cases share the fixture's queue, so leftovers of the previous case would otherwise
        // join or precede this one's runs.
        m_queue.Clear();
        for (const Addition& addition : c.additions)
        {
            m_queue.QueueDrawTriFan(Fan(3), addition.texture, addition.blend);
        }
        std::vector<int> counts;
        int next = 0;
        for (const UIDrawQueue::Run& run : m_queue.GetRuns())
        {
            counts.push_back(run.m_vertexCount);
            // Runs must follow each other without gaps or overlap, each starting where the last
            // one ended, and together cover the whole buffer, as the total below confirms.
            EXPECT_EQ(run.m_firstVertex, next);
            next += run.m_vertexCount;
        }
        EXPECT_EQ(counts, c.runCounts);
        EXPECT_EQ(static_cast<int>(m_queue.GetVertices().GetCount()), next);
    }
}

TEST_F(UIDrawQueueTest, TriangleListsKeepTheirCornersInOrderAndJoinFans)
{
    std::vector<UIDrawQueue::Triangle> triangles(2);
    for (int t = 0; t < 2; ++t)
    {
        for (int corner = 0; corner < 3; ++corner)
        {
            // Numbers the corners 10 to 15 across both triangles: triangle 1, corner 2 gets 10 + 3
            // + 2 = 15. Starting at 10 keeps them apart from the fan's 0 to 2.
            triangles[t].m_vertices[corner] = {static_cast<float>(10 + 3 * t + corner), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0};
        }
    }
    m_queue.QueueDrawTriFan(Fan(3), &m_textureA, VERTBATCHBLENDMODE_ALPHA);
    m_queue.QueueDrawTriBuffer(triangles, &m_textureA, VERTBATCHBLENDMODE_ALPHA);
    EXPECT_EQ(Xs(m_queue.GetVertices()), (std::vector<float>{0, 1, 2, 10, 11, 12, 13, 14, 15}));
    // The kind of addition does not split a run: three fan vertices and six list vertices share
    // one, as texture and blend match.
    ASSERT_EQ(m_queue.GetRuns().size(), 1u);
    EXPECT_EQ(m_queue.GetRuns()[0].m_vertexCount, 9);
}

TEST_F(UIDrawQueueTest, AdditionsWithoutTrianglesQueueNothing)
{
    // A triangle needs three vertices, so these fans must add neither vertices nor an empty run
    // that would make the queue look filled.
    for (unsigned int n : {0u, 1u, 2u})
    {
        m_queue.QueueDrawTriFan(Fan(n), &m_textureA, VERTBATCHBLENDMODE_ALPHA);
    }
    m_queue.QueueDrawTriBuffer(std::vector<UIDrawQueue::Triangle>(), &m_textureA, VERTBATCHBLENDMODE_ALPHA);
    EXPECT_TRUE(m_queue.IsEmpty());
    EXPECT_EQ(m_queue.GetVertices().GetCount(), 0u);
}

TEST_F(UIDrawQueueTest, ClearEmptiesTheQueueForANewFill)
{
    m_queue.QueueDrawTriFan(Fan(4), &m_textureA, VERTBATCHBLENDMODE_ALPHA);
    m_queue.Clear();
    EXPECT_TRUE(m_queue.IsEmpty());
    EXPECT_EQ(m_queue.GetVertices().GetCount(), 0u);
    m_queue.QueueDrawTriFan(Fan(3, 7.0f), &m_textureB, VERTBATCHBLENDMODE_ADD);
    ASSERT_EQ(m_queue.GetRuns().size(), 1u);
    // Positions count from 0 again after a clear; a stale start of 6 from the earlier fan would
    // point past the new vertices.
    EXPECT_EQ(m_queue.GetRuns()[0].m_firstVertex, 0);
    EXPECT_EQ(Xs(m_queue.GetVertices()), (std::vector<float>{7, 8, 9}));
}

TEST_F(UIDrawQueueTest, DrawAddsEachRunToTheLayerWithItsTextureAndBlend)
{
    VertBatchBase batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    m_queue.QueueDrawTriFan(Fan(5), &m_textureA, VERTBATCHBLENDMODE_ALPHA);
    m_queue.QueueDrawTriFan(Fan(3, 20.0f), &m_textureB, VERTBATCHBLENDMODE_ADD);
    m_queue.Draw(layer, nullptr);

    // Nine vertices from the fan of five plus three from the second fan.
    EXPECT_EQ(batch.GetUsedVertexCount(), 12);
    ASSERT_EQ(layer->GetDrawCallCount(), 2u);
    const VertBatchLayer::DrawCall* first = layer->GetDrawCall(0);
    const VertBatchLayer::DrawCall* second = layer->GetDrawCall(1);
    EXPECT_EQ(first->m_texture, &m_textureA);
    EXPECT_EQ(first->m_blendMode, VERTBATCHBLENDMODE_ALPHA);
    // The fan was already split up in the queue, so there is one index for each of the run's nine
    // vertices.
    EXPECT_EQ(first->m_indices.size(), 9u);
    EXPECT_EQ(first->m_sortKey, 0);
    EXPECT_EQ(first->m_effect, nullptr);
    EXPECT_EQ(second->m_texture, &m_textureB);
    EXPECT_EQ(second->m_blendMode, VERTBATCHBLENDMODE_ADD);
    EXPECT_EQ(second->m_indices.size(), 3u);
}

TEST_F(UIDrawQueueTest, EmptyQueueOrNoLayerAddsNothing)
{
    VertBatchBase batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    m_queue.Draw(batch.GetLayer(0), nullptr);
    EXPECT_EQ(batch.GetLayer(0)->GetDrawCallCount(), 0u);
    m_queue.QueueDrawTriFan(Fan(3), &m_textureA, VERTBATCHBLENDMODE_ALPHA);
    // A null layer is accepted even with triangles waiting, and the batch's vertex count stays at
    // 0.
    m_queue.Draw(nullptr, nullptr);
    EXPECT_EQ(batch.GetUsedVertexCount(), 0);
}

} // namespace UIDrawQueueTestLocal
