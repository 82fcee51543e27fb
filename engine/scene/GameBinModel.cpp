/*
 * Makes a drawable instance of a model file and submits its surfaces to the scenegraph. The
 * constructor copies each mesh's material, boxes and matrix into a surface of its own, so
 * instances of one file can differ in material; Render passes a pending material change on to
 * coreMaterial and then hands the surface over.
 */
#include "scene/GameBinModel.h"

#include "scene/DrawSurface_Ref.h"
#include "scene/Scenegraph.h"

namespace
{
namespace GameBinModelLocal
{
const int kAllLayers = -1;
} // namespace GameBinModelLocal
} // namespace

namespace Vantle
{

GameBinModel::GameBinModel(SmartPtr<BinModelFile> const& modelFile)
    : m_renderCount(0), m_visible(true), m_layer(0), m_modelFile(modelFile), m_transform(_Matrix44<float>::Identity)
{
    u32 const meshCount = m_modelFile->GetMeshCount();
    m_drawSurfaces.resize(meshCount);
    for (u32 i = 0; i < meshCount; ++i)
    {
        BinModelFile::BinModelFileMesh const* mesh = m_modelFile->GetMesh(i);
        GameBinModel_DrawSurf& surface = m_drawSurfaces[i];
        mesh->m_material.MemberCopyTo(surface.material, true);
        surface.owner = this;
        surface.sceneMatrix = mesh->m_sceneMatrix;
        // The boxes are copied now, so moving the file's meshes by TranslateVertsBySceneMatrix
        // afterwards does not change them here.
        surface.bounds = mesh->m_bounds;
        surface.localBounds = mesh->m_localBounds;
        surface.meshIndex = int(i);
        surface.name = mesh->m_name;
    }
}

GameBinModel::~GameBinModel() = default;

void GameBinModel::Render(Renderer::Scenegraph* scenegraph, int layer)
{
    // Layer -1 matches whatever m_layer is, but a hidden model is skipped even then.
    if (!m_visible || (layer != GameBinModelLocal::kAllLayers && layer != m_layer))
    {
        return;
    }
    for (GameBinModel_DrawSurf& surface : m_drawSurfaces)
    {
        if (!surface.enabled)
        {
            continue;
        }
        if (surface.material.IsDirty() && surface.coreMaterial)
        {
            // A change to the instance's material after the scene made its shader material
            // (a colour, an alpha) reaches the shader material before it draws.
            surface.material.MemberCopyTo(*surface.coreMaterial, false);
            surface.coreMaterial->RefreshShaders(true, false);
            // Clearing the flag keeps the copy and refresh to one run per change.
            surface.material.SetDirty(false);
        }
        scenegraph->CopyDrawSurfaceToScene(Renderer::DrawSurface_Ref::ForMaterial(
            surface.coreMaterial.Get(), surface.bounds, m_transform, surface.wireframe));
    }
    ++m_renderCount;
}

} // namespace Vantle
