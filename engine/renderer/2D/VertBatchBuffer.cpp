/*
 * Appends vertices to an owned array that is copied into a larger one when it is full.
 */
#include "renderer/2D/VertBatchBuffer.h"

#include <algorithm>

namespace Vantle
{

VertBatchBuffer::VertBatchBuffer() : m_vertices(), m_count(0), m_capacity(0)
{
}

void VertBatchBuffer::Reserve(u32 n)
{
    if (m_capacity >= n)
    {
        return;
    }
    std::unique_ptr<VertBatchVertex[]> vertices(new VertBatchVertex[n]);
    std::copy(m_vertices.get(), m_vertices.get() + m_count, vertices.get());
    m_vertices = std::move(vertices);
    m_capacity = n;
}

void VertBatchBuffer::PushVertex(VertBatchVertex const& vertex)
{
    // A push past the capacity copies what is there, so callers that know their size reserve
    // first.
    if (m_count == m_capacity)
    {
        Reserve(m_count + 1);
    }
    m_vertices[m_count] = vertex;
    ++m_count;
}

} // namespace Vantle
