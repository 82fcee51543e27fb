#pragma once

#include "core/base/Types.h"
#include "renderer/DeviceResource.h"
#include "scene/BinModelFile.h"
#include "scene/materials/HazelandMaterial.h"

#include <vector>

namespace Vantle
{

class DisplayManager;
struct GameBinModel_DrawSurf;

/// Draws one surface of a static model. Transparent geometry needs no sorting while drawing: the
/// index buffer holds the mesh's triangles in eight orders, one per view octant, and the draw
/// takes the order of the surface's octant.
class Hazeland_CoreMaterial_Static : public HazelandMaterial, public DeviceResource<DisplayManager>
{
public:
    /// One static vertex as the GPU reads it: 48 bytes of floats.
    struct VertexFormat
    {
        void Eat(BinModelFile::BinModelFileMesh::Vertex const& source);

        float position[3];
        float normal[3];
        float colour[4];
        float uv[2];
    };

    /// A copy of source, with its textures, not yet loaded.
    explicit Hazeland_CoreMaterial_Static(RendererMaterial const& source);

    /// Draws through RenderVantleMaterial while the scenegraph draws static models.
    void Render(RenderPass pass, Renderer::Scenegraph* scenegraph, Renderer::DrawSurface_Ref* surface) override;
    void CalculateShaderDefines() override;

    /// The surface drawn; not owned: its model owns both the surface and this material.
    void SetDrawSurface(GameBinModel_DrawSurf* surface) { m_drawSurface = surface; }
    GameBinModel_DrawSurf* GetDrawSurface() const { return m_drawSurface; }

    /// Uploads the mesh on first use, then draws the triangle order of the surface's octant.
    virtual void RenderVantleMaterial(RenderPass pass, Renderer::Scenegraph* scenegraph, Renderer::DrawSurface_Ref* surface);

    /// Forgets the programs and marks the buffers as not made: both are made again at the next draw.
    void DeviceLost(DisplayManager* device) override;

    std::vector<VertexFormat> const& GetStagedVertices() const { return m_stagedVertices; }

protected:
    /// The surface's mesh in its model file; null without a surface.
    BinModelFile::BinModelFileMesh* GetMesh() const;
    void CreateBuffers(Renderer::Scenegraph* scenegraph, RenderPass pass);

    GameBinModel_DrawSurf* m_drawSurface;
    std::vector<VertexFormat> m_stagedVertices;
};

static_assert(sizeof(Hazeland_CoreMaterial_Static::VertexFormat) == 48, "the static GPU vertex is 48 bytes");

} // namespace Vantle
