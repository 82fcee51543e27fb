#pragma once

#include "text/vectorimage/BasicRenderable.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// A straight line; only ever stroked.
class Line : public BasicRenderable
{
public:
    Line(Document* document, _Vector2<float> start, _Vector2<float> end)
        : BasicRenderable(document), m_start(start), m_end(end)
    {
    }

    VantleRectangleT<float> GetBounds() const override;
    bool IsOfType(int type) const override { return type == RENDERABLETYPE_LINE; }
    /// Never filled; an inherited stroke of none still strokes it in the colour the stroke
    /// colouring holds, while the line's own stroke of none hides it.
    void Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const override;

private:
    _Vector2<float> m_start;
    _Vector2<float> m_end;
};

} // namespace VectorImageDOM
} // namespace Vantle
