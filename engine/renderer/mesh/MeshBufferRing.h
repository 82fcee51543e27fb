#pragma once

#include "renderer/DeviceResource.h"

namespace Vantle
{

class DisplayManager;

/// The GL vertex buffers that immediate draws upload into, used in turn so that each draw fills
/// a buffer the GPU is not reading. The buffers are made on first use and made again after a
/// device loss, which forgets them (they died with the context). Render thread only.
class MeshBufferRing : public DeviceResource<DisplayManager>
{
public:
    static constexpr int kBufferCount = 50;

    MeshBufferRing();
    /// Leaves the GL names alone: at exit the context may already be gone.
    ~MeshBufferRing() override;

    /// Makes the buffers unless they exist.
    void EnsureCreated();
    bool IsCreated() const { return m_created; }
    /// The buffer the next upload goes into; 0 before the buffers exist.
    unsigned int GetCurrentBuffer() const { return m_created ? m_buffers[m_next] : 0u; }
    /// Moves on to the next buffer; after the last comes the first.
    void Advance();
    /// Index of the buffer the next upload goes into, 0 .. kBufferCount - 1.
    int GetNextIndex() const { return m_next; }
    /// The GL name of one buffer of the ring; 0 before the buffers exist or out of range.
    unsigned int GetBufferName(int index) const;

    void DeviceLost(DisplayManager* device) override;

private:
    unsigned int m_buffers[kBufferCount];
    int m_next;
    bool m_created;
};

} // namespace Vantle
