/*
 * Draws a stored path by replaying its commands into the renderer between the start of a shape and
 * its drawing.
 */
#include "text/vectorimage/Path.h"

#include "text/vectorimage/IRenderer.h"

namespace Vantle
{
namespace VectorImageDOM
{

void Path::Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const
{
    renderer.BeginShape(MergedState(state), GetBounds());
    m_commands.Replay(renderer);
    renderer.EndPath();
    renderer.DrawPath();
}

} // namespace VectorImageDOM
} // namespace Vantle
