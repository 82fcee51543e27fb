#include "scene/DrawSurface_Ref.h"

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

} // namespace Renderer
} // namespace Vantle
