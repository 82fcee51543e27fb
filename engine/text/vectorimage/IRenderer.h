#pragma once

#include "core/math/VantleRectangleT.h"
#include "text/vectorimage/DrawStateContainer.h"
#include "text/vectorimage/IPathAcceptor.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// Draws the shapes of a document as they are told to it.
class IRenderer : public IPathAcceptor
{
public:
    /// Starts a new path for a shape with this accumulated state and bounds box.
    virtual void BeginShape(DrawStateContainer<Utility::ValueOnly> const& state, VantleRectangleT<float> const& bounds) = 0;
    /// Fills and strokes the path collected since BeginShape.
    virtual void DrawPath() = 0;
    /// Fills and strokes an ellipse.
    virtual void DrawEllipse(DrawStateContainer<Utility::ValueOnly> const& state, _Vector2<float> centre, float rx,
                             float ry) = 0;
};

} // namespace VectorImageDOM
} // namespace Vantle
