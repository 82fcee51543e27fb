#pragma once

#include "renderer/2D/VertBatchBase.h"

namespace Vantle
{

// The OpenGL ES 2 batch: uploads the whole batch once after every change, alternating between
// two buffer pairs so the GPU may still read the previous upload, and draws each call with one
// glDrawElements.
class VertBatch_GLES2 : public VertBatchBase
{
public:
    VertBatch_GLES2(u16 atlasWidth, u16 atlasHeight, int maxVertices, unsigned int atlasMultiplier,
                    unsigned int atlasPadding);
    ~VertBatch_GLES2() override;

    void DeviceLost(DisplayManager* display) override;
    void BeginRenderingDrawLayer() override;
    void EndRenderingDrawLayer() override;
    void DrawADrawCall(VertBatchLayer::DrawCall* call, Texture* texture) override;
    /// Deletes both buffer pairs; the next upload makes them again.
    void DeleteVBOS() override;
    /// Uploads the vertices and every layer's indices when the batch changed.
    void RebuildVBO() override;
    /// The engine frame of the last upload.
    u64 GetLastUploadFrame() const { return m_lastUploadFrame; }

private:
    void BindEffect(DrawEffectContainer* effect, Texture* texture, std::vector<int>& units);

    unsigned int m_vertexBuffers[2];
    unsigned int m_indexBuffers[2];
    u32 m_vertexBufferSizes[2];
    u32 m_indexBufferSizes[2];
    int m_currentPair;
    bool m_buffersCreated;
    bool m_buffersBound;
    u64 m_lastUploadFrame;
};

} // namespace Vantle
