#pragma once

#include "scene/DrawList.h"

namespace Vantle
{
namespace Renderer
{

/// Collects, each frame, the draw surfaces the 3D models of one world scene hand it: solid
/// surfaces and alpha surfaces in lists of their own.
class Scenegraph
{
public:
    Scenegraph();
    virtual ~Scenegraph();

    /// Empties both lists for a new frame.
    void StartNewFrame();
    /// Adds a copy of the surface to the alpha list when it is alpha, else to the solid list.
    void CopyDrawSurfaceToScene(DrawSurface_Ref const& surface);

    DrawList const& GetSolidList() const { return m_solidList; }
    DrawList const& GetAlphaList() const { return m_alphaList; }

private:
    DrawList m_solidList;
    DrawList m_alphaList;
};

} // namespace Renderer
} // namespace Vantle
