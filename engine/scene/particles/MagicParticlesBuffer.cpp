/*
 * Holds the vertices and indices for a fixed number of quads, together with the GL names used to
 * draw them. The index array is built at construction, while GenBuffers makes the GL buffers on
 * request or after a device reset. A name of 0 means there is no buffer, which lets loss and
 * destruction share one cleanup.
 */
#include "scene/particles/MagicParticlesBuffer.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace Vantle
{

namespace
{

const float kDeviceResetSeconds = 0.0001f;
const uint32_t kVerticesPerQuad = 4;
const uint32_t kIndicesPerQuad = 6;

} // namespace

// The cap gives 16384 x 4 = 65536 vertices, whose last index, 65535, just fits 16 bits. The
// vertices are initialised before m_capacity, so the cap is worked out separately for each.
MagicParticlesBuffer::MagicParticlesBuffer(uint32_t quadCapacity)
    : m_vertices(std::size_t(std::min(quadCapacity, kMaxQuadCapacity)) * kVerticesPerQuad, VertBatchVertex{}),
      m_capacity(std::min(quadCapacity, kMaxQuadCapacity))
{
    // The batch path needs only the indices; the GL buffers wait for the first immediate draw.
    BuildIndices();
    Register();
}

MagicParticlesBuffer::~MagicParticlesBuffer()
{
    ReleaseDeviceResource();
    DeleteBuffers();
}

void MagicParticlesBuffer::BuildIndices()
{
    std::unique_ptr<uint16_t[]> indices(new uint16_t[std::size_t(m_capacity) * kIndicesPerQuad]);
    for (uint32_t quad = 0; quad < m_capacity; ++quad)
    {
        uint16_t const first = static_cast<uint16_t>(quad * kVerticesPerQuad);
        // Two triangles share the quad's diagonal: quad 2 starts at vertex 8 and gets 8, 9, 10 and
        // 10, 11, 8.
        uint16_t* out = &indices[std::size_t(quad) * kIndicesPerQuad];
        out[0] = first;
        out[1] = static_cast<uint16_t>(first + 1);
        out[2] = static_cast<uint16_t>(first + 2);
        out[3] = static_cast<uint16_t>(first + 2);
        out[4] = static_cast<uint16_t>(first + 3);
        out[5] = first;
    }
    m_indices = std::move(indices);
}

void MagicParticlesBuffer::GenBuffers()
{
    BuildIndices();
    DeleteBuffers();
    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    m_indexBuffer = names[0];
    m_vertexBuffer = names[1];
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_capacity) * kIndicesPerQuad * sizeof(uint16_t), m_indices.get(),
                 GL_STATIC_DRAW);
    // While an index buffer is bound, GL reads an index pointer as an offset into it, so it is
    // unbound for draws from plain memory.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MagicParticlesBuffer::DeleteBuffers()
{
    if (m_indexBuffer == 0 && m_vertexBuffer == 0)
    {
        return;
    }
    GLuint const names[2] = {m_indexBuffer, m_vertexBuffer};
    glDeleteBuffers(2, names);
    m_indexBuffer = 0;
    m_vertexBuffer = 0;
}

void MagicParticlesBuffer::DeviceLost(DisplayManager*)
{
    DeleteBuffers();
}

void MagicParticlesBuffer::DeviceReset(DisplayManager*)
{
    GenBuffers();
}

float MagicParticlesBuffer::DeviceResetGetTimeEstimate()
{
    return kDeviceResetSeconds;
}

} // namespace Vantle
