#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"
#include "renderer/DeviceResource.h"

#include <memory>
#include <vector>

namespace Vantle
{

class DisplayManager;
class Texture;
class TextureAtlas;
class VertBatchTexture;

// The 2D geometry of a frame: one vertex array, allocated once at its maximum size, shared by
// layers of draw calls. Owners add geometry to layers, draw them and Clear before the next
// frame's geometry.
class VertBatchBase : public DeviceResource<DisplayManager>
{
public:
    /// A batch of at most maxVertices vertices. The atlas arguments size the batch's texture
    /// atlas.
    VertBatchBase(u16 atlasWidth, u16 atlasHeight, int maxVertices, unsigned int atlasMultiplier,
                  unsigned int atlasPadding);
    ~VertBatchBase() override;

    /// Makes the batch's own empty texture, allocates the vertex array and resets the counts.
    void Init();
    /// Makes the batch's atlas (pages of full-colour texels, never saved when full); does
    /// nothing when the batch has one.
    void CreateTextureAtlas(u16 atlasWidth, u16 atlasHeight, unsigned int atlasMultiplier,
                            unsigned int atlasPadding);
    TextureAtlas* GetTextureAtlas() const { return m_textureAtlas.Get(); }
    /// The batch's own texture, made empty with the batch.
    SmartPtr<VertBatchTexture> const& GetVertBatchTexture() const { return m_vertBatchTexture; }
    /// Creates or destroys layers so that there are n.
    void SetNumLayers(int n);
    int GetNumLayers() const { return static_cast<int>(m_layers.size()); }
    /// Whether the owner draws the layers one after another in index order through the same
    /// matrices, so that what an opaque quad of one layer hides in earlier layers is cut away
    /// at the upload as within a layer. Off: each layer is cut on its own.
    void SetLayersDrawnInOrder(bool inOrder) { m_layersDrawnInOrder = inOrder; }
    bool GetLayersDrawnInOrder() const { return m_layersDrawnInOrder; }
    /// Areas, in the batch's coordinates, that something drawn after the batch's layers covers
    /// with whole colour whatever lies below (a 3D model drawn over the UI, say): at the upload
    /// what the layers put under them is cut away as under an opaque quad of a later layer.
    /// Kept until set again; empty by default.
    void SetCoveredAfterwards(std::vector<VantleRectangleT<float> > const& areas) { m_coveredAfterwards = areas; }
    std::vector<VantleRectangleT<float> > const& GetCoveredAfterwards() const { return m_coveredAfterwards; }
    /// Cuts away what opaque quads and the areas covered afterwards hide
    /// (VertBatchLayer::CutHiddenQuads), layer by layer or across the layers as
    /// SetLayersDrawnInOrder says.
    void CutHiddenQuads();
    /// The debug-layer mode the UI sets on its batches for the debug views; kept, not drawn.
    void SetDebugLayerMode(bool on) { m_debugLayerMode = on; }
    bool GetDebugLayerMode() const { return m_debugLayerMode; }
    /// Null out of range.
    VertBatchLayer* GetLayer(int index) const;
    /// used + n fits the capacity.
    bool CanAddVertices(int n) const;
    /// Clears every layer and the vertices; the peak stays, the counters restart.
    void Clear();
    /// "VertBatch(0x...)" with the batch's address, made on first use.
    AsciiString const& GetProfilingName();

    /// Takes count vertex slots at the end of the array; returns the first one's number.
    u32 AllocateVertices(int count);
    VertBatchVertex* GetVertices() { return m_vertices.get(); }
    VertBatchVertex const* GetVertices() const { return m_vertices.get(); }
    int GetUsedVertexCount() const { return m_usedVertices; }
    int GetMaxVertices() const { return m_maxVertices; }
    int GetPeakVertexCount() const { return m_peakVertices; }
    _Vector2<float> const& GetFallbackUV() const { return m_fallbackUV; }
    /// Set by every addition, cleared by the upload.
    bool IsDirty() const { return m_dirty; }
    void SetDirty() { m_dirty = true; }
    /// Drawing and upload figures since the last Clear.
    int GetTrianglesDrawn() const { return m_trianglesDrawn; }
    int GetIndicesDrawn() const { return m_indicesDrawn; }
    int GetDrawCallsMade() const { return m_drawCallsMade; }
    int GetProgramSwitches() const { return m_programSwitches; }
    /// Bytes the GL vertex and index buffers hold, both pairs together.
    int GetVertexBufferBytes() const { return m_vertexBufferBytes; }
    int GetIndexBufferBytes() const { return m_indexBufferBytes; }
    int GetVertexBytesUploaded() const { return m_vertexBytesUploaded; }
    int GetIndexBytesUploaded() const { return m_indexBytesUploaded; }
    int GetVertexUploads() const { return m_vertexUploads; }
    int GetIndexUploads() const { return m_indexUploads; }

    /// A batch's buffers are quick to make again.
    float DeviceResetGetTimeEstimate() override;

    /// Uploads when dirty and binds the buffers, before a layer's first draw call.
    virtual void BeginRenderingDrawLayer() {}
    virtual void EndRenderingDrawLayer() {}
    /// Draws one call with the texture (null for none).
    virtual void DrawADrawCall(VertBatchLayer::DrawCall*, Texture*) {}
    virtual void DeleteVBOS() {}
    virtual void RebuildVBO() {}

protected:
    int m_trianglesDrawn = 0;
    int m_indicesDrawn = 0;
    int m_drawCallsMade = 0;
    int m_programSwitches = 0;
    int m_vertexBufferBytes = 0;
    int m_indexBufferBytes = 0;
    int m_vertexBytesUploaded = 0;
    int m_indexBytesUploaded = 0;
    int m_vertexUploads = 0;
    int m_indexUploads = 0;
    _Vector2<float> m_fallbackUV;
    SmartPtr<TextureAtlas> m_textureAtlas;
    SmartPtr<VertBatchTexture> m_vertBatchTexture;
    std::vector<std::unique_ptr<VertBatchLayer> > m_layers;
    bool m_dirty = false;
    bool m_debugLayerMode = false;
    bool m_layersDrawnInOrder = false;
    std::vector<VantleRectangleT<float> > m_coveredAfterwards;
    std::unique_ptr<VertBatchVertex[]> m_vertices;
    int m_usedVertices = 0;
    int m_maxVertices;
    int m_peakVertices = 0;
    std::vector<u16> m_indexArray;
    AsciiString m_profilingName;
};

} // namespace Vantle
