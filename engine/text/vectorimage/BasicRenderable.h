#pragma once

#include "text/vectorimage/IRenderable.h"

namespace Vantle
{
namespace VectorImageDOM
{

/// What every element shares: its document and its own draw state.
class BasicRenderable : public IRenderable
{
public:
    /// Hands the new element to the document, which owns it from then on (unless the element is
    /// the document itself).
    explicit BasicRenderable(Document* document);
    BasicRenderable(BasicRenderable const&) = delete;
    BasicRenderable& operator=(BasicRenderable const&) = delete;

    VantleRectangleT<float> GetTransformedBounds() const override;
    DrawStateContainer<Utility::ValueAndFlag>& GetDrawState() override { return m_drawState; }
    DrawStateContainer<Utility::ValueAndFlag> const& GetDrawState() const override { return m_drawState; }
    Document* GetDocument() override { return m_document; }

protected:
    /// A copy of the accumulated state with this element's own state merged into it.
    DrawStateContainer<Utility::ValueOnly> MergedState(DrawStateContainer<Utility::ValueOnly> const& state) const;

private:
    /// The owner; it outlives every element it holds.
    Document* m_document;
    DrawStateContainer<Utility::ValueAndFlag> m_drawState;
};

} // namespace VectorImageDOM
} // namespace Vantle
