#pragma once

#include "text/vectorimage/BasicRenderable.h"

#include <vector>

namespace Vantle
{
namespace VectorImageDOM
{

/// An open run of straight segments through a list of points.
class Polyline : public BasicRenderable
{
public:
    explicit Polyline(Document* document) : BasicRenderable(document) {}

    std::vector<_Vector2<float>>& GetPoints() { return m_points; }
    std::vector<_Vector2<float>> const& GetPoints() const { return m_points; }
    /// Recomputes the stored bounds from the points (no points: no bounds).
    void UpdateBounds();

    /// The stored box.
    VantleRectangleT<float> GetBounds() const override { return m_bounds; }
    bool IsOfType(int type) const override { return type == RENDERABLETYPE_POLYLINE; }
    void Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const override;

protected:
    /// Tells the renderer the points with this accumulated state, then ends the path open or
    /// closed and draws it; with fewer than two points nothing reaches the renderer.
    void SubmitStateAndPointList(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer,
                                 bool closed) const;

private:
    VantleRectangleT<float> m_bounds;
    std::vector<_Vector2<float>> m_points;
};

} // namespace VectorImageDOM
} // namespace Vantle
