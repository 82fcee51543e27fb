/*
 * Turns points, ready-made segments and rectangles into line-list vertices at the end of the
 * caller's vector. Each method only appends, so several shapes can share one vector and be drawn
 * together. Because a line list shares no vertices between segments, a point where two segments
 * meet is written twice.
 */
#include "ui/debug/UIEditorDraw.h"

#include "core/math/Colour.h"
#include "core/math/Vector4.h"
#include "uimath/UIConvexHull.h"

namespace Vantle
{

namespace
{

void SetColour(VertBatchVertex& vertex, _Vector4<float> const& colour)
{
    vertex.r = colour.x;
    vertex.g = colour.y;
    vertex.b = colour.z;
    vertex.a = colour.w;
}

VertBatchVertex MakeVertex(float x, float y, _Vector4<float> const& colour)
{
    // Starting from the hull's default vertex gives defined values to the fields that are not set
    // here.
    VertBatchVertex vertex = QuoinUI::Clipping::UIConvexHull::s_defaultVertex;
    vertex.x = x;
    vertex.y = y;
    SetColour(vertex, colour);
    return vertex;
}

} // namespace

void UIEditorDraw::AddLineStrip(VertBatchVertex const* points, u32 count, Colour const& colour,
                                std::vector<VertBatchVertex>& out)
{
    if (points == nullptr || count < 2)
        return;
    _Vector4<float> const rgba = colour.AsVector4();
    // Three points make two segments, so 2 * (3 - 1) = 4 vertices. The check above keeps `count -
    // 1` from wrapping.
    out.reserve(out.size() + 2 * static_cast<size_t>(count - 1));
    for (u32 index = 0; index + 1 < count; ++index)
    {
        // Copies are recoloured, so the caller's points keep their own colours.
        VertBatchVertex start = points[index];
        VertBatchVertex end = points[index + 1];
        SetColour(start, rgba);
        SetColour(end, rgba);
        out.push_back(start);
        out.push_back(end);
    }
}

void UIEditorDraw::AddLineList(VertBatchVertex const* vertices, u32 count, std::vector<VertBatchVertex>& out)
{
    if (vertices == nullptr)
        return;
    out.insert(out.end(), vertices, vertices + count);
}

void UIEditorDraw::AddRectangle(VantleRectangleT<float> const& rect, Colour const& colour,
                                std::vector<VertBatchVertex>& out)
{
    _Vector4<float> const rgba = colour.AsVector4();
    float const left = rect.left;
    float const top = rect.top;
    float const right = rect.right;
    float const bottom = rect.bottom;
    // Each corner appears twice, as the end of one edge and the start of the next.
    VertBatchVertex const corners[8] = {
        MakeVertex(left, top, rgba),     MakeVertex(left, bottom, rgba), MakeVertex(left, bottom, rgba),
        MakeVertex(right, bottom, rgba), MakeVertex(right, bottom, rgba), MakeVertex(right, top, rgba),
        MakeVertex(right, top, rgba),    MakeVertex(left, top, rgba),
    };
    out.insert(out.end(), corners, corners + 8);
}

} // namespace Vantle
