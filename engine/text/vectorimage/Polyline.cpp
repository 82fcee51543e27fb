/*
 * Keeps a stored box around a list of points and sends the points to a renderer as one path.
 * Drawing passes the stored box along without recomputing it, so UpdateBounds has to run after the
 * points change.
 */
#include "text/vectorimage/Polyline.h"

#include "text/vectorimage/Bounds.h"
#include "text/vectorimage/IRenderer.h"

namespace Vantle
{
namespace VectorImageDOM
{

void Polyline::UpdateBounds()
{
    m_bounds = VantleRectangleT<float>();
    if (m_points.empty())
    {
        return;
    }
    // The box starts as the first point alone, so nothing but the points decides its extent.
    m_bounds = Bounds::OfPoints(m_points.front(), m_points.front());
    for (_Vector2<float> const& point : m_points)
    {
        Bounds::Extend(m_bounds, point);
    }
}

void Polyline::Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const
{
    SubmitStateAndPointList(state, renderer, false);
}

void Polyline::SubmitStateAndPointList(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer,
                                       bool closed) const
{
    if (m_points.size() < 2)
    {
        return;
    }
    renderer.BeginShape(MergedState(state), m_bounds);
    renderer.MoveTo(m_points.front());
    for (size_t i = 1; i < m_points.size(); ++i)
    {
        renderer.LineTo(m_points[i]);
    }
    if (closed)
    {
        renderer.ClosePath();
    }
    else
    {
        renderer.EndPath();
    }
    renderer.DrawPath();
}

} // namespace VectorImageDOM
} // namespace Vantle
