#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/text/AsciiString.h"
#include "scene/BinModelFile.h"
#include "scene/RendererMaterial.h"
#include "scene/SceneAABB.h"

#include <vector>

namespace Vantle
{
namespace Renderer
{
class Scenegraph;
}

class GameBinModel;

/// One mesh of a static model instance as the scenegraph draws it.
struct GameBinModel_DrawSurf
{
    /// The instance that holds it; it lives exactly as long as that instance.
    GameBinModel* owner = nullptr;
    int meshIndex = 0;
    AsciiString name;
    /// The instance's own copy of the mesh's material.
    RendererMaterial material;
    /// The shader material the 3D scene creates for this surface; it reads `material`.
    SmartPtr<RendererMaterial> coreMaterial;
    Renderer::SceneAABB bounds;
    Renderer::SceneAABB localBounds;
    _Matrix44<float> sceneMatrix = _Matrix44<float>::Identity;
    /// A disabled surface is not drawn.
    bool enabled = true;
    /// Passed to the scenegraph's wireframe pass.
    bool wireframe = false;
};

/// A drawable instance of a loaded static model file: many instances may share one file.
class GameBinModel : public virtual ReferenceCounter
{
public:
    /// One draw surface per mesh of the file, in mesh order.
    explicit GameBinModel(SmartPtr<BinModelFile> const& modelFile);
    ~GameBinModel() override;

    /// Hands every enabled surface to the scenegraph when visible and in the layer (-1: every
    /// layer). Each surface must have been given its core material first.
    void Render(Renderer::Scenegraph* scenegraph, int layer);

    /// Render calls that passed the visibility and layer tests.
    u32 m_renderCount;
    bool m_visible;
    AsciiString m_name;
    /// The crowd the 3D world scene draws the model in; empty: drawn on its own.
    AsciiString m_crowdName;
    /// Scene layer the instance belongs to.
    int m_layer;
    SmartPtr<BinModelFile> m_modelFile;
    /// The world matrix of every surface.
    _Matrix44<float> m_transform;
    std::vector<GameBinModel_DrawSurf> m_drawSurfaces;
};

} // namespace Vantle
