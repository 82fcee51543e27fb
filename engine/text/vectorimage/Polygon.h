#pragma once

#include "text/vectorimage/Polyline.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// A closed run of straight segments through a list of points.
class Polygon : public Polyline
{
public:
    explicit Polygon(Document* document) : Polyline(document) {}

    bool IsOfType(int type) const override { return type == RENDERABLETYPE_POLYGON || Polyline::IsOfType(type); }
    void Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const override;
};

} // namespace VectorImageDOM
} // namespace Vantle
