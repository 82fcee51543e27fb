/*
 * Computes an ellipse's box and hands the ellipse to the renderer in a single call, without
 * building a path.
 */
#include "text/vectorimage/Ellipse.h"

#include "text/vectorimage/IRenderer.h"

namespace Vantle
{
namespace VectorImageDOM
{

VantleRectangleT<float> Ellipse::GetBounds() const
{
    return VantleRectangleT<float>(m_centre.x - m_radii.x, m_centre.y - m_radii.y, m_centre.x + m_radii.x,
                                   m_centre.y + m_radii.y);
}

void Ellipse::Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const
{
    // Written as a negated test so that a NaN radius, which fails both comparisons, is rejected
    // too.
    if (!(m_radii.x > 0 && m_radii.y > 0))
    {
        return;
    }
    renderer.DrawEllipse(MergedState(state), m_centre, m_radii.x, m_radii.y);
}

} // namespace VectorImageDOM
} // namespace Vantle
