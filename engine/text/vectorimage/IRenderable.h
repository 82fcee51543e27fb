#pragma once

#include "core/math/VantleRectangleT.h"
#include "text/vectorimage/DrawStateContainer.h"

namespace Vantle
{
namespace VectorImageDOM
{

class Document;
class IRenderer;

enum RenderableType
{
    RENDERABLETYPE_DOCUMENT = 0,
    RENDERABLETYPE_GEOMETRYGROUP = 1,
    RENDERABLETYPE_ELLIPSE = 2,
    RENDERABLETYPE_LINE = 3,
    RENDERABLETYPE_PATH = 4,
    RENDERABLETYPE_POLYGON = 5,
    RENDERABLETYPE_POLYLINE = 6,
    RENDERABLETYPE_RECTANGLE = 7,
};

/// An element of a vector-image document.
class IRenderable
{
public:
    virtual ~IRenderable() = default;

    /// In the element's own units; all 0 means no bounds.
    virtual VantleRectangleT<float> GetBounds() const = 0;
    /// The bounds after the element's own transform.
    virtual VantleRectangleT<float> GetTransformedBounds() const = 0;
    /// The element's own draw state.
    virtual DrawStateContainer<Utility::ValueAndFlag>& GetDrawState() = 0;
    virtual Document* GetDocument() = 0;
    /// True for the type codes this element answers to (RenderableType).
    virtual bool IsOfType(int type) const = 0;
    /// Merges the element's own state into a copy of `state` and tells the renderer its shapes.
    virtual void Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const = 0;
    virtual DrawStateContainer<Utility::ValueAndFlag> const& GetDrawState() const = 0;
};

} // namespace VectorImageDOM
} // namespace Vantle
