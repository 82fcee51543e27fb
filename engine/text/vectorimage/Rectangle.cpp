/*
 * Traces the box as one closed path along the top, right, bottom and left, with a quarter arc at
 * each corner when both radii are non-zero.
 */
#include "text/vectorimage/Rectangle.h"

#include "text/vectorimage/IRenderer.h"

#include <algorithm>

namespace Vantle
{
namespace VectorImageDOM
{

void Rectangle::Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const
{
    typedef _Vector2<float> V;
    const float left = m_box.left;
    const float top = m_box.top;
    const float right = m_box.right;
    const float bottom = m_box.bottom;
    renderer.BeginShape(MergedState(state), m_box);
    if (m_rx == 0 || m_ry == 0)
    {
        renderer.MoveTo(V(left, top));
        renderer.LineTo(V(right, top));
        renderer.LineTo(V(right, bottom));
        renderer.LineTo(V(left, bottom));
    }
    else
    {
        // The limit keeps neighbouring arcs from overlapping: in a box 10 wide and 4 high with
        // radii 3 and 3, r stays 3 and q becomes 2, so the straight left and right sides shrink to
        // nothing.
        const float r = std::min(m_rx, (right - left) / 2);
        const float q = std::min(m_ry, (bottom - top) / 2);
        const V radii(r, q);
        renderer.MoveTo(V(left, top + q));
        renderer.EllipseTo(radii, 0, false, true, V(left + r, top));
        renderer.LineTo(V(right - r, top));
        renderer.EllipseTo(radii, 0, false, true, V(right, top + q));
        renderer.LineTo(V(right, bottom - q));
        renderer.EllipseTo(radii, 0, false, true, V(right - r, bottom));
        renderer.LineTo(V(left + r, bottom));
        renderer.EllipseTo(radii, 0, false, true, V(left, bottom - q));
    }
    // Closing supplies the left side in both branches.
    renderer.ClosePath();
    renderer.DrawPath();
}

} // namespace VectorImageDOM
} // namespace Vantle
