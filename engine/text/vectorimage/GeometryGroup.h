#pragma once

#include "text/vectorimage/BasicRenderable.h"
#include "text/vectorimage/PropagatableReference.h"

#include <vector>

namespace Vantle
{
namespace VectorImageDOM
{

/// A group of elements drawn in order with the group's state.
class GeometryGroup : public BasicRenderable
{
public:
    explicit GeometryGroup(Document* document) : BasicRenderable(document) {}

    /// Appends a child: a direct reference for an element just made, a registry reference for
    /// an element named by id (which may be registered later).
    void AddRenderable(Utility::PropagatableReference<IRenderable> child);
    /// Forgets every child (the document still owns them).
    void ClearChildren() { m_children.clear(); }
    std::vector<Utility::PropagatableReference<IRenderable>> const& GetChildren() const { return m_children; }

    /// The join of the children's transformed bounds.
    VantleRectangleT<float> GetBounds() const override;
    bool IsOfType(int type) const override { return type == RENDERABLETYPE_GEOMETRYGROUP; }
    void Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const override;

private:
    /// Not owned: the document owns every element.
    std::vector<Utility::PropagatableReference<IRenderable>> m_children;
};

} // namespace VectorImageDOM
} // namespace Vantle
