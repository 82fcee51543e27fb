#pragma once

#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <vector>

class Colour;

namespace Vantle
{

/// Line geometry for the UI's debug outlines, appended to a caller's vertex list that is drawn
/// as a line list (every two vertices form a segment).
class UIEditorDraw
{
public:
    /// One segment per pair of consecutive points, both copies taking the colour; fewer than two
    /// points add nothing.
    static void AddLineStrip(VertBatchVertex const* points, u32 count, Colour const& colour,
                             std::vector<VertBatchVertex>& out);
    /// The vertices as they are.
    static void AddLineList(VertBatchVertex const* vertices, u32 count, std::vector<VertBatchVertex>& out);
    /// The four edges: left (top to bottom), bottom (left to right), right (bottom to top), top
    /// (right to left).
    static void AddRectangle(VantleRectangleT<float> const& rect, Colour const& colour,
                             std::vector<VertBatchVertex>& out);
};

} // namespace Vantle
