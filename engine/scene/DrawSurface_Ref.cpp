/*
 * Builds a surface for one frame from a material's current state and works out which pre-sorted
 * triangle order it draws with. ForMaterial leaves sortOctant at 0; CalculateSorting sets it later
 * and relies on world and mirrored being filled in.
 */
#include "scene/DrawSurface_Ref.h"

#include "scene/RendererMaterial.h"
#include "scene/Scenegraph.h"

namespace Vantle
{
namespace Renderer
{

DrawSurface_Ref::DrawSurface_Ref()
    : isAlpha(false), mirrored(false), material(nullptr), world(_Matrix44<float>::Identity), sortOctant(0),
      culled(false), wireframe(false)
{
}

DrawSurface_Ref::~DrawSurface_Ref() = default;

DrawSurface_Ref DrawSurface_Ref::ForMaterial(RendererMaterial* material, SceneAABB const& aabb,
                                             _Matrix44<float> const& world, bool wireframe)
{
    DrawSurface_Ref surface;
    surface.isAlpha = material->NeedsAlphaThisFrame();
    // Surfaces that write depth take the reversed triangle order.
    surface.mirrored = material->CanUseDepthWritesThisFrame();
    surface.aabb = aabb;
    surface.material = material;
    surface.world = world;
    surface.wireframe = wireframe;
    return surface;
}

void DrawSurface_Ref::CalculateSorting(Scenegraph* scenegraph)
{
    _Vector3<float> const& view = scenegraph->GetViewDirection();
    // Each dot product measures the view direction along one model axis, a row of world. If the
    // first row is (0, 0, 1), a view of (0, 0, 1) gives local.x = 1.
    _Vector3<float> local(view.Dot(_Vector3<float>(world[0], world[1], world[2])),
                          view.Dot(_Vector3<float>(world[4], world[5], world[6])),
                          view.Dot(_Vector3<float>(world[8], world[9], world[10])));
    if (mirrored)
    {
        local = -local;
    }
    sortOctant = Scenegraph::GetSortAxisForVector(local);
}

} // namespace Renderer
} // namespace Vantle
