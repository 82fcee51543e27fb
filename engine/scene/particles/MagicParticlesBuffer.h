#pragma once

#include "renderer/2D/vertex/VertBatchVertex.h"
#include "renderer/DeviceResource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantle
{

class DisplayManager;

/// A fixed number of particle quads on their way to the GL: the vertices written by Draw, the
/// index array shared by every batch and its two GL buffers.
class MagicParticlesBuffer : public DeviceResource<DisplayManager>
{
public:
    /// Vertex indices are 16-bit, so no more quads than this fit.
    static constexpr uint32_t kMaxQuadCapacity = 16384;

    /// `quadCapacity` is capped at kMaxQuadCapacity.
    explicit MagicParticlesBuffer(uint32_t quadCapacity);
    ~MagicParticlesBuffer() override;

    /// Builds the index array again and makes both GL buffers (replacing earlier ones), uploading
    /// the indices once.
    void GenBuffers();

    void DeviceLost(DisplayManager* device) override;
    void DeviceReset(DisplayManager* device) override;
    float DeviceResetGetTimeEstimate() override;

    uint32_t GetCapacity() const { return m_capacity; }

    /// Quads written since the last flush.
    uint32_t m_queuedQuads = 0;
    /// Quad i owns vertices 4i to 4i+3.
    std::vector<VertBatchVertex> m_vertices;
    unsigned int m_indexBuffer = 0;
    unsigned int m_vertexBuffer = 0;
    /// 4i, 4i+1, 4i+2, 4i+2, 4i+3, 4i for quad i.
    std::unique_ptr<uint16_t[]> m_indices;

private:
    void BuildIndices();
    void DeleteBuffers();

    uint32_t m_capacity;
};

} // namespace Vantle
