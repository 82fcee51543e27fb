#pragma once

#include "text/vectorimage/BasicRenderable.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// An ellipse (or a circle) given by its centre and radii.
class Ellipse : public BasicRenderable
{
public:
    Ellipse(Document* document, _Vector2<float> centre, _Vector2<float> radii)
        : BasicRenderable(document), m_centre(centre), m_radii(radii)
    {
    }

    /// Centre ± radii.
    VantleRectangleT<float> GetBounds() const override;
    bool IsOfType(int type) const override { return type == RENDERABLETYPE_ELLIPSE; }
    /// Drawn only when both radii are greater than 0.
    void Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const override;

    _Vector2<float> GetCentre() const { return m_centre; }
    _Vector2<float> GetRadii() const { return m_radii; }

private:
    _Vector2<float> m_centre;
    _Vector2<float> m_radii;
};

} // namespace VectorImageDOM
} // namespace Vantle
