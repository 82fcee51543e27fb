/*
 * Rebuilds a tinted copy of a convex hull's vertices, leaving the hull itself untouched. Both the
 * update flag and the old buffer are reset before the early return, so a hidden or invalid hull
 * cannot leave stale vertices behind.
 */
#include "renderer/mesh/UIVertexBufferHandler.h"

#include "uimath/UIConvexHull.h"

namespace Vantle
{

namespace
{
namespace UIVertexBufferHandlerLocal
{
const float kChannelFactor = 1.0f / 255.0f;
} // namespace UIVertexBufferHandlerLocal
} // namespace

UIVertexBufferHandler::UIVertexBufferHandler() : m_updateNeeded(0)
{
}

void UIVertexBufferHandler::UpdateFromHull(const QuoinUI::Clipping::UIConvexHull& hull, const Colour& colour)
{
    m_updateNeeded = 0;
    m_buffer = VertBatchBuffer();
    if (!hull.IsValid() || colour.GetAlpha() == 0)
    {
        return;
    }
    const float red = colour.GetRed() * UIVertexBufferHandlerLocal::kChannelFactor;
    const float green = colour.GetGreen() * UIVertexBufferHandlerLocal::kChannelFactor;
    const float blue = colour.GetBlue() * UIVertexBufferHandlerLocal::kChannelFactor;
    const float alpha = colour.GetAlpha() * UIVertexBufferHandlerLocal::kChannelFactor;
    const unsigned int count = hull.GetVertexCount();
    const VertBatchVertex* vertices = hull.GetVertexConstPtr();
    m_buffer.Reserve(count);
    // Counting from count down to 1 and reading i - 1 keeps the unsigned index from wrapping below
    // zero. Four vertices are pushed as 3, 2, 1, 0, which reverses the winding.
    for (unsigned int i = count; i > 0; --i)
    {
        VertBatchVertex vertex = vertices[i - 1];
        vertex.r *= red;
        vertex.g *= green;
        vertex.b *= blue;
        vertex.a *= alpha;
        m_buffer.PushVertex(vertex);
    }
}

} // namespace Vantle
