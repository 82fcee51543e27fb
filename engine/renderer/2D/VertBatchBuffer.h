#pragma once

#include "core/base/Types.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <memory>

namespace Vantle
{

// A growable array of batch vertices that grows to exactly what is asked for.
class VertBatchBuffer
{
public:
    VertBatchBuffer();

    /// Room for n vertices; the used ones are kept.
    void Reserve(u32 n);
    /// Appends one vertex, growing by exactly one slot when full.
    void PushVertex(VertBatchVertex const& vertex);
    /// Forgets the used vertices and keeps the room, so a buffer rebuilt every frame allocates once.
    void Clear() { m_count = 0; }

    VertBatchVertex const* GetVertices() const { return m_vertices.get(); }
    /// The used vertices, to be rewritten in place (no more than the count).
    VertBatchVertex* GetWritableVertices() { return m_vertices.get(); }
    u32 GetCount() const { return m_count; }
    u32 GetCapacity() const { return m_capacity; }

private:
    std::unique_ptr<VertBatchVertex[]> m_vertices;
    u32 m_count;
    u32 m_capacity;
};

} // namespace Vantle
