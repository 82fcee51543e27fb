/*
 * Collects triangles in one shared vertex list and describes them with runs, each a contiguous
 * range of that list. Both queue methods take the same path: BeginAdd records the current vertex
 * count, the corners are pushed, and EndAdd turns the growth into a run. Draw only reads, so the
 * same content can be drawn again until Clear empties it.
 */
#include "renderer/mesh/UIDrawQueue.h"

#include "renderer/2D/VertBatchLayer.h"

namespace Vantle
{
namespace QuoinUI
{

namespace
{
namespace UIDrawQueueLocal
{
const u32 kFanMinimum = 3;
const u32 kCornersPerTriangle = 3;
// Runs keep no transform and share the layer's first sort key.
const int kSortKey = 0;
} // namespace UIDrawQueueLocal
} // namespace

UIDrawQueue::UIDrawQueue() : m_addStart(0), m_adding(false)
{
}

void UIDrawQueue::Clear()
{
    m_runs.clear();
    m_vertices = VertBatchBuffer();
    m_addStart = 0;
    m_adding = false;
}

void UIDrawQueue::BeginAdd()
{
    // An addition that is already open keeps its start, so its earlier vertices still count when
    // EndAdd closes it.
    if (m_adding)
    {
        return;
    }
    m_adding = true;
    m_addStart = static_cast<int>(m_vertices.GetCount());
}

void UIDrawQueue::QueueDrawTriFan(const VertBatchBuffer& fan, const GameTextureContainer* texture,
                                  VertBatchBlendMode blend)
{
    // Fewer than three vertices make no triangle; queuing them would leave an empty run that
    // makes the queue look as if it held something to draw.
    const u32 count = fan.GetCount();
    if (count < UIDrawQueueLocal::kFanMinimum)
    {
        return;
    }
    BeginAdd();
    const VertBatchVertex* vertices = fan.GetVertices();
    m_vertices.Reserve(m_vertices.GetCount() + (count - 2) * UIDrawQueueLocal::kCornersPerTriangle);
    // A fan of n vertices gives n - 2 triangles: five vertices become (0,1,2), (0,2,3), (0,3,4),
    // nine corners in all. The test adds to k instead of subtracting from the unsigned count.
    for (u32 k = 0; k + 2 < count; ++k)
    {
        m_vertices.PushVertex(vertices[0]);
        m_vertices.PushVertex(vertices[k + 1]);
        m_vertices.PushVertex(vertices[k + 2]);
    }
    EndAdd(texture, blend);
}

void UIDrawQueue::QueueDrawTriBuffer(const std::vector<Triangle>& triangles, const GameTextureContainer* texture,
                                     VertBatchBlendMode blend)
{
    if (triangles.empty())
    {
        return;
    }
    BeginAdd();
    m_vertices.Reserve(m_vertices.GetCount() +
                       static_cast<u32>(triangles.size()) * UIDrawQueueLocal::kCornersPerTriangle);
    for (const Triangle& triangle : triangles)
    {
        for (const VertBatchVertex& corner : triangle.m_vertices)
        {
            m_vertices.PushVertex(corner);
        }
    }
    EndAdd(texture, blend);
}

void UIDrawQueue::EndAdd(const GameTextureContainer* texture, VertBatchBlendMode blend)
{
    const int added = static_cast<int>(m_vertices.GetCount()) - m_addStart;
    // Only the last run is compared, so textures A, B, A make three runs and the draw order is
    // kept. Growing the count is enough because the new vertices directly follow that run's own:
    // six vertices and then six more with the same texture and blend mode give one run of twelve.
    if (!m_runs.empty() && m_runs.back().m_texture == texture && m_runs.back().m_blend == blend)
    {
        m_runs.back().m_vertexCount += added;
    }
    else
    {
        m_runs.push_back(Run{m_addStart, added, texture, blend});
    }
    m_adding = false;
    m_addStart = static_cast<int>(m_vertices.GetCount());
}

void UIDrawQueue::Draw(VertBatchLayer* layer, DrawEffectContainer* effect) const
{
    if (layer == nullptr || m_runs.empty() || m_vertices.GetCount() == 0)
    {
        return;
    }
    for (const Run& run : m_runs)
    {
        layer->AddTriangles(m_vertices.GetVertices() + run.m_firstVertex, run.m_vertexCount, run.m_texture, effect,
                            nullptr, run.m_blend, UIDrawQueueLocal::kSortKey);
    }
}

} // namespace QuoinUI
} // namespace Vantle
