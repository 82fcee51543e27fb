#include "text/vectorimage/BasicRenderable.h"

#include "text/vectorimage/Document.h"

#include <algorithm>

namespace Vantle
{
namespace VectorImageDOM
{

BasicRenderable::BasicRenderable(Document* document) : m_document(document)
{
    if (document != nullptr && static_cast<IRenderable*>(document) != static_cast<IRenderable*>(this))
    {
        document->AdoptElement(this);
    }
}

DrawStateContainer<Utility::ValueOnly> BasicRenderable::MergedState(DrawStateContainer<Utility::ValueOnly> const& state) const
{
    DrawStateContainer<Utility::ValueOnly> merged = state;
    m_drawState.MergeInto(merged);
    return merged;
}

VantleRectangleT<float> BasicRenderable::GetTransformedBounds() const
{
    VantleRectangleT<float> box = GetBounds();
    if (!m_drawState.transformSet)
    {
        return box;
    }
    Matrix2x3 const& m = m_drawState.transform;
    // Per output axis: the translation plus, per input axis, the smaller or larger product of
    // the matrix entry with the box's low and high value.
    auto axis = [&box](float fromX, float fromY, float translation, float& low, float& high) {
        const float x0 = fromX * box.left;
        const float x1 = fromX * box.right;
        const float y0 = fromY * box.top;
        const float y1 = fromY * box.bottom;
        low = translation + std::min(x0, x1) + std::min(y0, y1);
        high = translation + std::max(x0, x1) + std::max(y0, y1);
    };
    VantleRectangleT<float> result;
    axis(m.a, m.c, m.e, result.left, result.right);
    axis(m.b, m.d, m.f, result.top, result.bottom);
    return result;
}

} // namespace VectorImageDOM
} // namespace Vantle
