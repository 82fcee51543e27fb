/*
 * Paints a square window frame as RGBA bytes and writes the matching nine-cell segmentation as XML
 * text. Each pixel's colour comes from its signed distance to the rounded outline, which decides
 * both how much of it is covered and whether border or fill shows. Painting and segmentation do
 * not validate the style themselves, so Check has to accept it first. Both must be given the same
 * style, since the cuts are placed from the same size and corner that shape the picture.
 */
#include "tools/texturetool/FramePainter.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

namespace
{
namespace FramePainterLocal
{
const int kMinSize = 8;
const int kMaxSize = 1024;
const int kChannels = 4;
const float kMaxChannel = 255.0f;
const float kHalfPixel = 0.5f;
/// Where red, green, blue and alpha sit in a 0xAARRGGBB colour.
const int kShifts[kChannels] = {16, 8, 0, 24};

float Channel(u32 colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFFu);
}

/// How far the point lies outside the rounded rectangle that fills the picture; negative inside.
float SignedDistance(float x, float y, float size, float radius)
{
    // Symmetry folds the picture into one quadrant. With size 64 and radius 8 the centre gives dx
    // = dy = -24, so the result is -24 - 8 = -32, its depth below the nearest edge.
    float const half = size * 0.5f;
    float const dx = std::fabs(x - half) - (half - radius);
    float const dy = std::fabs(y - half) - (half - radius);
    float const outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}
} // namespace FramePainterLocal
} // namespace

// The error text is written only on failure. Keeping the border within the corner also keeps it
// out of the stretched middle cell.
bool FramePainter::Check(FrameStyle const& style, std::string& error)
{
    using namespace FramePainterLocal;
    if (style.size < kMinSize || style.size > kMaxSize)
        error = "the size must be " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) + " pixels";
    else if (style.border < 0 || style.corner < style.border)
        error = "the border must be 0 or more and no wider than the corner";
    else if (2 * style.corner >= style.size)
        error = "two corners must leave at least one pixel of the size between them";
    else
        return true;
    return false;
}

std::vector<u8> FramePainter::Paint(FrameStyle const& style)
{
    using namespace FramePainterLocal;
    int const size = style.size;
    float const extent = static_cast<float>(size);
    float const radius = static_cast<float>(style.corner);
    float const border = static_cast<float>(style.border);
    std::vector<u8> pixels(static_cast<size_t>(size) * size * kChannels, 0);
    for (int y = 0; y < size; ++y)
    {
        float const centreY = static_cast<float>(y) + kHalfPixel;
        // The fill shades over the inside of the border only, so the middle cell carries all of it.
        float const shade = std::clamp((centreY - border) / std::max(extent - 2.0f * border, 1.0f), 0.0f, 1.0f);
        for (int x = 0; x < size; ++x)
        {
            float const distance = SignedDistance(static_cast<float>(x) + kHalfPixel, centreY, extent, radius);
            float const coverage = std::clamp(kHalfPixel - distance, 0.0f, 1.0f);
            // With a border of 2, straight-edge pixels at distances -0.5 and -1.5 give 0 and the
            // one at -2.5 gives 1, so exactly two are border. A zero border is handled apart, or
            // its colour would bleed into the smoothed corners.
            float const inner = style.border == 0 ? 1.0f : std::clamp(-distance - border + kHalfPixel, 0.0f, 1.0f);
            u8* out = &pixels[(static_cast<size_t>(y) * size + x) * kChannels];
            for (int c = 0; c < kChannels; ++c)
            {
                float const fill = Channel(style.topColour, kShifts[c]) +
                                   (Channel(style.bottomColour, kShifts[c]) - Channel(style.topColour, kShifts[c])) * shade;
                float value = Channel(style.borderColour, kShifts[c]) +
                              (fill - Channel(style.borderColour, kShifts[c])) * inner;
                // Coverage scales alpha alone, so a half-covered edge pixel keeps its full colour.
                if (c == kChannels - 1)
                    value *= coverage;
                // Rounded to the nearest byte; 255.5 still truncates to 255.
                out[c] = static_cast<u8>(std::clamp(value, 0.0f, kMaxChannel) + kHalfPixel);
            }
        }
    }
    return pixels;
}

std::string FramePainter::GetSegmentationMeta(FrameStyle const& style)
{
    int const s = style.size;
    int const c = style.corner;
    // The same cuts serve both axes because the picture is square: size 64 and corner 8 give 0, 8,
    // 56, 64.
    int const columns[4] = {0, c, s - c, s};
    // Row by row, matching the cell arithmetic below: cell 5 is "r", column 2 and row 1, spanning
    // 56 to 64 across and 8 to 56 down.
    char const* const names[9] = {"tl", "t", "tr", "l", "m", "r", "bl", "b", "br"};
    std::string meta = "<segmentationmeta>\n  <segmentation>\n";
    meta += "    <w l=\"0\" t=\"0\" r=\"" + std::to_string(s) + "\" b=\"" + std::to_string(s) + "\"/>\n";
    for (int cell = 0; cell < 9; ++cell)
    {
        int const column = cell % 3;
        int const row = cell / 3;
        meta += std::string("    <") + names[cell] + " l=\"" + std::to_string(columns[column]) + "\" t=\"" +
                std::to_string(columns[row]) + "\" r=\"" + std::to_string(columns[column + 1]) + "\" b=\"" +
                std::to_string(columns[row + 1]) + "\"/>\n";
    }
    meta += "  </segmentation>\n</segmentationmeta>\n";
    return meta;
}

} // namespace Vantle
