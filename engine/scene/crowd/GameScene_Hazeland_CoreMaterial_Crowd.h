#pragma once

#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "renderer/shaders/DefineList.h"
#include "scene/materials/GameScene_Hazeland_CoreMaterial_Skinmodel.h"

namespace Vantle
{

class DisplayManager;
class SkinModelBatchBase;

/// Draws one crowd batch with one draw call: the skinned-model scene material built with a crowd
/// define, fed the batch's vertices (baked frames blended by "IN_scene_lerp", or static meshes)
/// and its instances' model matrices as "IN_bone_mats". A rebuilt batch is uploaded into the other
/// buffer of a pair, so the GPU may still read the previous one. The scene makes one per batch.
class GameScene_Hazeland_CoreMaterial_Crowd : public GameScene_Hazeland_CoreMaterial_Skinmodel
{
public:
    /// The define of a batch of skinned surfaces and of a batch of static ones.
    static char const* const kCrowdDefine;
    static char const* const kCrowdSimpleDefine;

    /// A copy of source, with its textures, not yet loaded.
    explicit GameScene_Hazeland_CoreMaterial_Crowd(RendererMaterial const& source);
    ~GameScene_Hazeland_CoreMaterial_Crowd() override;

    /// Rebuilds and uploads the batch when it changed, counts its buffer memory and draws it.
    void Render(RenderPass pass, Renderer::Scenegraph* scenegraph, Renderer::DrawSurface_Ref* surface) override;
    /// Deletes both buffer pairs.
    void DeleteVBO() override;
    /// Each pass's defines, sorted and each once, with the crowd define of the batch's kind.
    void CalculateShaderDefines() override;
    /// One draw of everything the batch wrote, once its buffers exist.
    void RenderVantleMaterial(RenderPass pass, Renderer::Scenegraph* scenegraph, Renderer::DrawSurface_Ref* surface) override;
    /// The buffers and programs died with the context: the batch is uploaded and the programs
    /// loaded again at the next draw.
    void DeviceLost(DisplayManager* device) override;

    /// The batch drawn; not owned: the batch owns this material and unlinks itself when it goes.
    void SetBatch(SkinModelBatchBase* batch) { m_batch = batch; }
    SkinModelBatchBase* GetBatch() const { return m_batch; }
    /// Which buffer of each pair the last upload went to, 0 or 1.
    u32 GetCurrentBuffer() const { return m_currentBuffer; }
    /// Bytes last uploaded to vertex and index buffer i of the pairs.
    u32 GetVertexBufferBytes(u32 i) const { return m_vertexBufferBytes[i & 1]; }
    u32 GetIndexBufferBytes(u32 i) const { return m_indexBufferBytes[i & 1]; }

protected:
    /// "IN_scene_lerp": the batch's frame fraction.
    void SetExtraUniforms(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph,
                          Renderer::DrawSurface_Ref* surface) override;
    /// The absolute fractional parts of the UV scroll.
    _Vector2<float> GetUVOffset() const override;

private:
    /// Generates what buffers are missing and uploads the batch's data into the current pair.
    void UploadBatch(Renderer::Scenegraph* scenegraph);
    void DrawSkinned(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph);
    void DrawStatic(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph);
    /// "IN_bone_mats" when the program has it; false when it has not.
    bool UploadInstanceMatrices(ShaderVariant const& variant);

    SkinModelBatchBase* m_batch;
    unsigned int m_vertexBuffers[2];
    unsigned int m_indexBuffers[2];
    /// The pair member the last rebuild went to.
    u32 m_currentBuffer;
    u32 m_vertexBufferBytes[2];
    u32 m_indexBufferBytes[2];
};

} // namespace Vantle
