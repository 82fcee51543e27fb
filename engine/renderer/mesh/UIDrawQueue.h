#pragma once

#include "renderer/2D/VertBatchBlendMode.h"
#include "renderer/2D/VertBatchBuffer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <vector>

namespace Vantle
{

class DrawEffectContainer;
class GameTextureContainer;
class VertBatchLayer;

namespace QuoinUI
{

/// A UI component's triangles, kept between geometry changes and added to a batch layer every
/// frame. Triangles are gathered into runs of one texture and blend mode; consecutive additions
/// that share both join one run, so the layer receives as few additions as possible.
class UIDrawQueue
{
public:
    /// One triangle, its three corners in order.
    struct Triangle
    {
        VertBatchVertex m_vertices[3];
    };

    /// Triangles drawn with one texture and blend mode.
    struct Run
    {
        int m_firstVertex;
        int m_vertexCount;
        /// Not owned: the component that queued the run keeps the texture.
        const GameTextureContainer* m_texture;
        VertBatchBlendMode m_blend;
    };

    UIDrawQueue();

    /// No runs, no vertices.
    void Clear();
    /// Queues the fan as triangles (0, k + 1, k + 2); a fan of fewer than three vertices queues
    /// nothing.
    void QueueDrawTriFan(const VertBatchBuffer& fan, const GameTextureContainer* texture, VertBatchBlendMode blend);
    /// Queues the triangles' corners in order; an empty list queues nothing.
    void QueueDrawTriBuffer(const std::vector<Triangle>& triangles, const GameTextureContainer* texture,
                            VertBatchBlendMode blend);
    /// Closes the run of the vertices added since the last one closed: the last run grows when
    /// it has the same texture and blend mode, else a new run starts.
    void EndAdd(const GameTextureContainer* texture, VertBatchBlendMode blend);
    /// Adds every run's triangles to the layer, in queue order, with the effect (may be null).
    void Draw(VertBatchLayer* layer, DrawEffectContainer* effect) const;
    /// True when nothing is queued.
    bool IsEmpty() const { return m_runs.empty(); }

    const std::vector<Run>& GetRuns() const { return m_runs; }
    const VertBatchBuffer& GetVertices() const { return m_vertices; }

private:
    /// Marks where the run being added starts, unless one is already open.
    void BeginAdd();

    std::vector<Run> m_runs;
    VertBatchBuffer m_vertices;
    int m_addStart;
    bool m_adding;
};

static_assert(sizeof(UIDrawQueue::Triangle) == 144, "a queued triangle is three batch vertices");

} // namespace QuoinUI
} // namespace Vantle
