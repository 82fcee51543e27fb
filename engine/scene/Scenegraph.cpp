#include "scene/Scenegraph.h"

namespace Vantle
{
namespace Renderer
{

Scenegraph::Scenegraph() = default;

Scenegraph::~Scenegraph() = default;

void Scenegraph::StartNewFrame()
{
    m_solidList.Clear();
    m_alphaList.Clear();
}

void Scenegraph::CopyDrawSurfaceToScene(DrawSurface_Ref const& surface)
{
    if (surface.isAlpha)
    {
        m_alphaList.AddDrawSurfaceByMakingACopy(surface);
    }
    else
    {
        m_solidList.AddDrawSurfaceByMakingACopy(surface);
    }
}

} // namespace Renderer
} // namespace Vantle
