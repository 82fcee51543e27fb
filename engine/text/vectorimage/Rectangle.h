#pragma once

#include "text/vectorimage/BasicRenderable.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// A box, with rounded corners when both corner radii are non-zero.
class Rectangle : public BasicRenderable
{
public:
    Rectangle(Document* document, VantleRectangleT<float> const& box, float rx, float ry)
        : BasicRenderable(document), m_box(box), m_rx(rx), m_ry(ry)
    {
    }

    VantleRectangleT<float> GetBounds() const override { return m_box; }
    bool IsOfType(int type) const override { return type == RENDERABLETYPE_RECTANGLE; }
    /// Corner radii are limited to half the box's width and height.
    void Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const override;

private:
    VantleRectangleT<float> m_box;
    float m_rx;
    float m_ry;
};

} // namespace VectorImageDOM
} // namespace Vantle
