#pragma once

#include "core/base/Types.h"
#include "renderer/DeviceResource.h"
#include "renderer/shaders/DefineList.h"
#include "scene/materials/HazelandMaterial.h"
#include "scene/skinned/SkinModelFile.h"

#include <vector>

namespace Vantle
{

class DisplayManager;
class GameSkinModel_DrawSurf;

/// Draws one surface of a skinned model, skinned on the GPU from up to three bone influences per
/// vertex, one bone palette per sub-mesh. The scene makes one per surface, copying the surface's
/// material. The crowd material derives from it: it builds its own defines through
/// CalculateShaderDefines and feeds its own uniforms through SetExtraUniforms.
class GameScene_Hazeland_CoreMaterial_Skinmodel : public HazelandMaterial, public DeviceResource<DisplayManager>
{
public:
    /// One skinned vertex as the GPU reads it: 96 bytes of floats.
    struct VertexFormat
    {
        /// Fills the vertex from a model vertex: its first three influences (zero when fewer),
        /// bone indices as floats.
        void Eat(SkinModelFile::SkinModelFileMesh::SkinModelVertex const& source);

        float position[3];
        float padding0;
        float normal[3];
        float padding1;
        float weights[3];
        float padding2;
        float bones[3];
        float padding3;
        float colour[4];
        float uv[2];
        float padding4[2];
    };

    /// A copy of source, with its textures, not yet loaded.
    explicit GameScene_Hazeland_CoreMaterial_Skinmodel(RendererMaterial const& source);

    /// Draws through RenderVantleMaterial while the scenegraph draws skinned models.
    void Render(RenderPass pass, Renderer::Scenegraph* scenegraph, Renderer::DrawSurface_Ref* surface) override;
    /// Each pass's defines from the bone counts, textures and lighting the material has.
    void CalculateShaderDefines() override;

    /// Influences per vertex of the surface's mesh: 0 draws the mesh unskinned.
    void SetBonesUsed(u32 count) { m_bonesUsed = count; }
    u32 GetBonesUsed() const { return m_bonesUsed; }
    /// The surface drawn; not owned: its model owns both the surface and this material.
    void SetDrawSurface(GameSkinModel_DrawSurf* surface) { m_drawSurface = surface; }
    GameSkinModel_DrawSurf* GetDrawSurface() const { return m_drawSurface; }

    /// Uploads the mesh on first use, then draws every sub-mesh with its bone palette.
    virtual void RenderVantleMaterial(RenderPass pass, Renderer::Scenegraph* scenegraph, Renderer::DrawSurface_Ref* surface);

    /// Forgets the programs and deletes the buffers: both are made again at the next draw.
    void DeviceLost(DisplayManager* device) override;

    std::vector<VertexFormat> const& GetStagedVertices() const { return m_stagedVertices; }

protected:
    /// For a derived resource: levelsBelow construction levels register after this one.
    GameScene_Hazeland_CoreMaterial_Skinmodel(RendererMaterial const& source, unsigned levelsBelow);

    /// One pass's define list, in order.
    void BuildPassDefines(RenderPass pass, DefineList& defines);
    /// The surface's mesh in its model file; null without a surface.
    SkinModelFile::SkinModelFileMesh* GetMesh() const;
    /// First call: uploads vertices and indices and builds the programs; first wireframe call:
    /// the line indices. Counts the data the draw uses.
    void CreateBuffers(Renderer::Scenegraph* scenegraph, RenderPass pass);

    /// With the fragment counter on, counts what one bone batch draws: its triangles skinned by
    /// the palette (paletteSize matrices), through the surface's world and the scene's camera.
    void CountFragments(SkinModelFile::SkinModelFileMesh const& mesh, BoneBatch const& batch,
                        _Matrix44<float> const* palette, std::size_t paletteSize, _Matrix44<float> const& world,
                        Renderer::Scenegraph* scenegraph);

    GameSkinModel_DrawSurf* m_drawSurface;
    /// Kept after upload.
    std::vector<VertexFormat> m_stagedVertices;
    /// Room for the counter's skinned positions, three floats a vertex.
    std::vector<float> m_skinnedPositions;
    u32 m_bonesUsed;
};

static_assert(sizeof(GameScene_Hazeland_CoreMaterial_Skinmodel::VertexFormat) == 96, "the skinned GPU vertex is 96 bytes");

} // namespace Vantle
