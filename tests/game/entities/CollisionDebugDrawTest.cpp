/*
 * Checks that a collision circle puts vertices in the batch while its own debug switch is on and
 * none while it is off, and that they land on the effects layer. The fixture lends one drawer to
 * the shapes and one vertex batch to the entity links, both through static setters, and the test
 * reads the vertices back from that batch.
 */
#include "game/entities/CollisionDebugDraw.h"

#include "game/base/GamePropertyEnums.h"
#include "game/entities/EntityGameLinks.h"
#include "gamecore/shapes/ColCircle.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
namespace CollisionDebugDrawTestLocal
{
const int kBatchVertices = 4096;
const int kLayers = 12;

/// The drawer lent to the shapes, over a batch of the entities' layers.
class CollisionDebugDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_batch = std::make_unique<Vantle::VertBatchBase>(64, 64, kBatchVertices, 1, 0);
        m_batch->Init();
        m_batch->SetNumLayers(kLayers);
        EntityGameLinks::SetVertBatch(m_batch.get());
        Vantle::ICollisionDebugDraw::SetInstance(&m_draw);
    }

    void TearDown() override
    {
        // Both globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        Vantle::ICollisionDebugDraw::SetInstance(nullptr);
        EntityGameLinks::SetVertBatch(nullptr);
    }

    int DrawCalls(int layer) const { return static_cast<int>(m_batch->GetLayer(layer)->GetDrawCallCount()); }

    CollisionDebugDraw m_draw;
    std::unique_ptr<Vantle::VertBatchBase> m_batch;
};

TEST_F(CollisionDebugDrawTest, AShapeWhoseDebugDrawIsOnIsARingOnTheEffectsLayer)
{
    Vantle::ColCircle circle(_Vector2<float>(100.0f, -40.0f), 30.0f);
    circle.DrawDebug();
    EXPECT_EQ(0, m_batch->GetUsedVertexCount()) << "the switch is off";

    circle.TurnOnDebugDraw(nullptr);
    circle.DrawDebug();
    ASSERT_GT(m_batch->GetUsedVertexCount(), 0);
    for (int layer = 0; layer < kLayers; ++layer)
    {
        EXPECT_EQ(layer == DRAWLAYER_EFFECTS ? 1 : 0, DrawCalls(layer) > 0 ? 1 : 0) << "layer " << layer;
    }
    // Every corner lies on the ring, within the line's thickness of the radius.
    Vantle::VertBatchVertex const* vertices = m_batch->GetVertices();
    for (int i = 0; i < m_batch->GetUsedVertexCount(); ++i)
    {
        // The centre is (100, -40), so y + 40 is the offset from it: a corner at (130, -40) gives
        // 30.
        float const distance = std::hypot(vertices[i].x - 100.0f, vertices[i].y + 40.0f);
        EXPECT_NEAR(30.0f, distance, 3.0f) << "vertex " << i;
    }

    // Without this the first ring's vertices would still be counted below.
    m_batch->Clear();
    circle.TurnOffDebugDraw(nullptr);
    circle.DrawDebug();
    EXPECT_EQ(0, m_batch->GetUsedVertexCount());
}

} // namespace CollisionDebugDrawTestLocal
} // namespace
