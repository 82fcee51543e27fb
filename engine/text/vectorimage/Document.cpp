/*
 * Keeps the tables that tie ids to gradients and elements, and owns the objects behind them.
 * Looking up an element id creates an empty entry that a later registration fills, so a reference
 * may come before its target.
 */
#include "text/vectorimage/Document.h"

#include "text/vectorimage/Bounds.h"
#include "text/vectorimage/ComplexPaintMethod.h"

#include <algorithm>

namespace Vantle
{
namespace VectorImageDOM
{

// The base constructor skips adoption for the document itself; the element list is not yet
// constructed at that point.
Document::Document() : GeometryGroup(this)
{
}

Document::~Document() = default;

void Document::SetPaintMethod(AsciiString const& id, ComplexPaintMethod* method)
{
    m_paintMethods[id] = method;
    // One method may be registered under several ids; a second owning pointer to it would delete
    // it twice.
    if (method != nullptr &&
        std::none_of(m_ownedPaintMethods.begin(), m_ownedPaintMethods.end(),
                     [method](std::unique_ptr<ComplexPaintMethod> const& owned) { return owned.get() == method; }))
    {
        m_ownedPaintMethods.emplace_back(method);
    }
}

ComplexPaintMethod* Document::GetPaintMethod(AsciiString const& id)
{
    return m_paintMethods[id];
}

Utility::PropagatableReference<IRenderable>& Document::GetNamedRenderable(AsciiString const& id)
{
    auto inserted = m_namedRenderables.try_emplace(id);
    if (inserted.second)
    {
        inserted.first->second.MarkAsRegistryEntry();
    }
    return inserted.first->second;
}

void Document::SetNamedRenderable(AsciiString const& id, IRenderable* element)
{
    Utility::PropagatableReference<IRenderable>& entry = GetNamedRenderable(id);
    if (entry.Resolve() == nullptr)
    {
        entry.SetTarget(element);
    }
}

void Document::AdoptElement(IRenderable* element)
{
    m_elements.emplace_back(element);
}

VantleRectangleT<float> Document::GetBounds() const
{
    if (!Bounds::IsNone(m_viewRectangle))
    {
        return m_viewRectangle;
    }
    VantleRectangleT<float> box = GeometryGroup::GetBounds();
    // Children spanning -5 to 20 give 0 to 20.
    box.left = std::max(box.left, 0.0f);
    box.top = std::max(box.top, 0.0f);
    return box;
}

} // namespace VectorImageDOM
} // namespace Vantle
