/*
 * Draws a line segment as a two-point path, after adjusting the inherited state so that the line
 * is stroked rather than filled.
 */
#include "text/vectorimage/Line.h"

#include "text/vectorimage/Bounds.h"
#include "text/vectorimage/IRenderer.h"

namespace Vantle
{
namespace VectorImageDOM
{

VantleRectangleT<float> Line::GetBounds() const
{
    return Bounds::OfPoints(m_start, m_end);
}

void Line::Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const
{
    DrawStateContainer<Utility::ValueOnly> inherited = state;
    // These changes go into the inherited copy before the merge, so whatever the line sets itself,
    // a stroke of none included, still wins.
    inherited.fill.mode = ColouringMode::COLOURINGMODE_NONE;
    if (inherited.stroke.mode == ColouringMode::COLOURINGMODE_NONE)
    {
        inherited.stroke.mode = ColouringMode::COLOURINGMODE_SOLID;
    }
    const DrawStateContainer<Utility::ValueOnly> merged = MergedState(inherited);
    renderer.BeginShape(merged, GetBounds());
    renderer.MoveTo(m_start);
    renderer.LineTo(m_end);
    renderer.EndPath();
    renderer.DrawPath();
}

} // namespace VectorImageDOM
} // namespace Vantle
