#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

/// How a window frame looks: a square picture holding a rounded rectangle with a border of one
/// colour around a fill that shades from its top colour to its bottom one. Colours are 0xAARRGGBB.
struct FrameStyle
{
    int size = 0;
    int corner = 0;
    int border = 0;
    u32 borderColour = 0;
    u32 topColour = 0;
    u32 bottomColour = 0;
};

/// Draws window frames and the segmentation that cuts them into nine cells: each corner cell
/// holds a whole rounded corner, so the edges and the middle stretch without bending it.
class FramePainter
{
public:
    /// Whether the style can be drawn and cut: a size of 8 to 1024 pixels, a border no wider
    /// than the corner and corners that leave at least one pixel of edge between them.
    static bool Check(FrameStyle const& style, std::string& error);
    /// The picture's pixels, bytes red, green, blue, alpha, top row first; edges are smoothed
    /// over one pixel and the outside is transparent.
    static std::vector<u8> Paint(FrameStyle const& style);
    /// The segmentation meta document of the picture.
    static std::string GetSegmentationMeta(FrameStyle const& style);
};

} // namespace Vantle
