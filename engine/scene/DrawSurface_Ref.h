#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "scene/OmniLight.h"
#include "scene/SceneAABB.h"

#include <vector>

namespace Vantle
{
class RendererMaterial;

namespace Renderer
{
class Scenegraph;

/// One surface a model hands the scenegraph for this frame.
class DrawSurface_Ref
{
public:
    DrawSurface_Ref();
    DrawSurface_Ref(DrawSurface_Ref const&) = default;
    DrawSurface_Ref& operator=(DrawSurface_Ref const&) = default;
    virtual ~DrawSurface_Ref();

    /// A model's surface drawn with material this frame: it goes to the alpha list when the
    /// material needs alpha now and, when the material writes depth, takes the reversed triangle
    /// order. The material is not owned and must not be null.
    static DrawSurface_Ref ForMaterial(RendererMaterial* material, SceneAABB const& aabb, _Matrix44<float> const& world,
                                       bool wireframe);

    /// Picks the view octant, in the surface's own axes, that selects its pre-sorted triangle
    /// order.
    virtual void CalculateSorting(Scenegraph* scenegraph);

    /// The surface goes to the alpha list.
    bool isAlpha;
    /// The sort direction is negated: the surface takes the reversed triangle order.
    bool mirrored;
    /// Model-space box of the surface.
    SceneAABB aabb;
    /// Not owned: the model that handed the surface keeps it alive for the frame.
    RendererMaterial* material;
    /// Model-to-world transform (points as row vectors).
    _Matrix44<float> world;
    /// View octant 0-7.
    u32 sortOctant;
    /// Excluded from this frame's passes.
    bool culled;
    /// Drawn in the wireframe pass.
    bool wireframe;
    /// This frame's copies of the omni lights touching the surface, highest priority first.
    std::vector<SmartPtr<OmniLight>> lights;
};

} // namespace Renderer
} // namespace Vantle
