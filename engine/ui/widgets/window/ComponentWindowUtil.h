#pragma once

#include "core/text/AsciiString.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector4.h"

class TiXmlElement;

namespace Vantle
{

class UIComponentTransform;
class VertBatchBuffer;
class VertBatchVertex;

namespace QuoinUI
{
namespace Clipping
{
class UIConvexHull;
}
} // namespace QuoinUI

/// How a nine-patch image is cut: the whole image and its nine cells, as integer pixel rectangles.
struct ComponentSegmentation
{
    enum Cell : unsigned int
    {
        SEGMENT_WHOLE = 0,
        SEGMENT_TOPLEFT,
        SEGMENT_TOP,
        SEGMENT_TOPRIGHT,
        SEGMENT_LEFT,
        SEGMENT_MIDDLE,
        SEGMENT_RIGHT,
        SEGMENT_BOTTOMLEFT,
        SEGMENT_BOTTOM,
        SEGMENT_BOTTOMRIGHT,
        SEGMENT_COUNT
    };

    /// A 32 by 32 image cut after pixels 15 and 16 on each axis: one-pixel edges and middle.
    ComponentSegmentation();

    /// The cells' names in the meta file, in cell order.
    static char const* const s_cellNames[SEGMENT_COUNT];

    VantleRectangleT<int> m_rects[SEGMENT_COUNT];
};

/// The nine-patch work that needs no window: the meta file, the process-wide cache of the files
/// read, the texture-coordinate arithmetic and the clipped quads of the cells.
class ComponentWindowUtil
{
public:
    /// A position segmentation followed by a texture-coordinate segmentation.
    struct SegmentationPair
    {
        ComponentSegmentation m_position;
        ComponentSegmentation m_uv;
    };

    /// Reads the "l", "t", "r", "b" attributes as atoi does; a missing attribute reads as 0.
    static void ParseRectangle(TiXmlElement const& element, VantleRectangleT<int>& rect);
    /// Reads each child named after a cell (any case) into its rectangle; the last one wins.
    static void ParseSegmentation(TiXmlElement const& element, ComponentSegmentation& segmentation);
    /// Both outputs start as the default; true when the file has its "segmentation" element.
    static bool LoadSegmentation(AsciiString const& fileName, ComponentSegmentation& position,
                                 ComponentSegmentation& uv);
    /// Parses a meta document already in memory, as LoadSegmentation does a file.
    static bool ParseSegmentationDocument(char const* text, unsigned long length, ComponentSegmentation& position,
                                          ComponentSegmentation& uv);

    /// The cached pair of the file name, or null; valid while the entry is not replaced or erased.
    static SegmentationPair const* GetSegmentationPair(AsciiString const& fileName);
    static void SetSegmentationPair(AsciiString const& fileName, SegmentationPair const& pair);
    static void EraseSegmentationPair(AsciiString const& fileName);
    /// The cached pair, else the file read now (and cached only when it was readable).
    static void GetSegmentation(AsciiString const& fileName, ComponentSegmentation& position,
                                ComponentSegmentation& uv);

    /// The cell's texture coordinates: its place within the whole rectangle, mapped onto the UV
    /// bounds from uvOrigin over uvSize.
    static VantleRectangleT<float> GetAdjustedUVRect(VantleRectangleT<int> const& whole, VantleRectangleT<int> const& cell,
                                                     _Vector2<float> const& uvOrigin, _Vector2<float> const& uvSize);
    /// Appends the rectangle's four corners clockwise from the top-left when it has positive
    /// width and height and count + 4 fits the capacity; count grows by 4 in either case.
    static void SetVerticesFromRectangle(VantleRectangleT<float> const& rect, VantleRectangleT<float> const& uv,
                                         _Vector4<float> const& colour, VertBatchVertex* vertices,
                                         unsigned int capacity, unsigned int& count);
    /// Fills the buffer with the cell's screen-space fan clipped by the hull; empty when fewer
    /// than three vertices remain.
    static void CalculateClippedVertexBuffer(VantleRectangleT<float> const& rect, VantleRectangleT<float> const& uv,
                                             UIComponentTransform const& transform,
                                             QuoinUI::Clipping::UIConvexHull const& clip, VertBatchBuffer& buffer,
                                             _Vector4<float> const& colour);
};

} // namespace Vantle
