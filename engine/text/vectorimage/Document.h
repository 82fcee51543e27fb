#pragma once

#include "core/text/AsciiString.h"
#include "text/vectorimage/GeometryGroup.h"

#include <map>
#include <memory>
#include <vector>

namespace Vantle
{
namespace VectorImageDOM
{

class ComplexPaintMethod;

/// A vector image: the root group, the gradients and elements registered by id, and the view
/// rectangle. It owns every element and paint method made for it.
class Document : public GeometryGroup
{
public:
    Document();
    ~Document() override;

    /// Registers a paint method under an id, replacing any earlier one; the document owns it
    /// (and keeps owning one that a later method replaced).
    void SetPaintMethod(AsciiString const& id, ComplexPaintMethod* method);
    /// The paint method registered under the id, or null; an unknown id is left in the table
    /// with no method.
    ComplexPaintMethod* GetPaintMethod(AsciiString const& id);
    /// The registry reference for the id, created empty when missing.
    Utility::PropagatableReference<IRenderable>& GetNamedRenderable(AsciiString const& id);
    /// Names an element, unless an element already holds the id (the first one keeps it).
    void SetNamedRenderable(AsciiString const& id, IRenderable* element);

    /// Takes ownership of an element made for this document (called by its constructor).
    void AdoptElement(IRenderable* element);

    /// All 0 when there is none.
    VantleRectangleT<float> const& GetViewRectangle() const { return m_viewRectangle; }
    void SetViewRectangle(VantleRectangleT<float> const& rectangle) { m_viewRectangle = rectangle; }

    /// The view rectangle when it is set; else the children's bounds with left and top raised
    /// to at least 0.
    VantleRectangleT<float> GetBounds() const override;
    bool IsOfType(int type) const override
    {
        return type == RENDERABLETYPE_DOCUMENT || type == RENDERABLETYPE_GEOMETRYGROUP;
    }

private:
    std::map<AsciiString, ComplexPaintMethod*> m_paintMethods;
    std::map<AsciiString, Utility::PropagatableReference<IRenderable>> m_namedRenderables;
    std::vector<std::unique_ptr<IRenderable>> m_elements;
    std::vector<std::unique_ptr<ComplexPaintMethod>> m_ownedPaintMethods;
    VantleRectangleT<float> m_viewRectangle;
};

} // namespace VectorImageDOM
} // namespace Vantle
