#include "tools/texturetool/SheetPainter.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

namespace
{
namespace SheetPainterLocal
{
const int kMinFrame = 4;
const int kMaxFrame = 1024;
const int kMaxFrames = 256;
const int kMaxColumns = 64;
const int kMaxSheet = 2048;
const int kChannels = 4;
const float kMaxChannel = 255.0f;
/// Armour plates: the rim band's width and the rivets' place and size as shares of half the
/// frame, and the half width of the seams and edge lines in pixels.
const float kArmourBand = 0.34f;
const float kArmourRivetOffset = 0.42f;
const float kArmourRivetSize = 0.07f;
const float kArmourSeam = 1.0f;
const float kArmourEdge = 1.0f;
const float kPi = 3.14159265f;
/// Where red, green, blue and alpha sit in a 0xAARRGGBB colour.
const int kShifts[kChannels] = {16, 8, 0, 24};

struct Rgba
{
    float c[kChannels];
};

Rgba FromColour(u32 colour)
{
    Rgba rgba;
    for (int channel = 0; channel < kChannels; ++channel)
    {
        rgba.c[channel] = static_cast<float>((colour >> kShifts[channel]) & 0xFFu);
    }
    return rgba;
}

Rgba Mix(Rgba const& a, Rgba const& b, float t)
{
    Rgba result;
    for (int channel = 0; channel < kChannels; ++channel)
    {
        result.c[channel] = a.c[channel] + (b.c[channel] - a.c[channel]) * t;
    }
    return result;
}

/// Coverage of a shape edge at signed distance d (negative inside), smoothed over one pixel.
float Cover(float d)
{
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float RoundedBox(float x, float y, float halfWidth, float halfHeight, float radius)
{
    float const dx = std::fabs(x) - (halfWidth - radius);
    float const dy = std::fabs(y) - (halfHeight - radius);
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - radius;
}

/// A repeatable value in [0, 1) for a lattice cell and a seed.
float CellNoise(int x, int y, int seed)
{
    u32 h = static_cast<u32>(x) * 374761393u + static_cast<u32>(y) * 668265263u + static_cast<u32>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

/// Distance from (x, y) to the segment from a to b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    float const dx = bx - ax;
    float const dy = by - ay;
    float const length = dx * dx + dy * dy;
    float const t = length > 0.0f ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

/// Distance to a jagged crack of `steps` segments from the centre outwards, chosen by `seed`.
float CrackDistance(float x, float y, float reach, int seed, int steps)
{
    float best = 1.0e9f;
    float px = 0.0f;
    float py = 0.0f;
    float angle = CellNoise(seed, 0, 7) * 2.0f * kPi;
    for (int step = 0; step < steps; ++step)
    {
        angle += (CellNoise(seed, step, 11) - 0.5f) * 1.4f;
        float const length = reach / static_cast<float>(steps) * (0.6f + 0.8f * CellNoise(seed, step, 13));
        float const nx = px + std::cos(angle) * length;
        float const ny = py + std::sin(angle) * length;
        best = std::min(best, SegmentDistance(x, y, px, py, nx, ny));
        px = nx;
        py = ny;
    }
    return best;
}

/// The score glyphs as 5 by 7 pixel letters, top row first, the leftmost pixel in bit 4.
const int kGlyphColumns = 5;
const int kGlyphRows = 7;
const int kGlyphCount = 12;
const u8 kGlyphBits[kGlyphCount][kGlyphRows] = {
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
    {0x1E, 0x01, 0x01, 0x0E, 0x01, 0x01, 0x1E}, // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}, // $
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}, // ,
};

bool GlyphPixel(int glyph, int column, int row)
{
    if (column < 0 || column >= kGlyphColumns || row < 0 || row >= kGlyphRows)
    {
        return false;
    }
    return (kGlyphBits[glyph][row] >> (kGlyphColumns - 1 - column) & 1) != 0;
}

/// Distance from (x, y) to the nearest lit pixel of the glyph, in glyph pixels; 0 inside one.
float GlyphDistance(int glyph, float x, float y)
{
    float best = 1.0e9f;
    int const column = static_cast<int>(std::floor(x));
    int const row = static_cast<int>(std::floor(y));
    for (int dy = -1; dy <= 1; ++dy)
    {
        for (int dx = -1; dx <= 1; ++dx)
        {
            if (!GlyphPixel(glyph, column + dx, row + dy))
            {
                continue;
            }
            float const left = static_cast<float>(column + dx);
            float const top = static_cast<float>(row + dy);
            float const ox = std::max({left - x, 0.0f, x - (left + 1.0f)});
            float const oy = std::max({top - y, 0.0f, y - (top + 1.0f)});
            best = std::min(best, std::hypot(ox, oy));
        }
    }
    return best;
}

/// Colour and coverage of one pixel of a frame; (x, y) from the frame's centre, t in [0, 1] the
/// frame's place in the animation.
Rgba Shade(SheetStyle const& style, float x, float y, float t, int frame)
{
    Rgba const first = FromColour(style.colour);
    Rgba const second = FromColour(style.secondColour);
    float const halfWidth = static_cast<float>(style.frameWidth) * 0.5f;
    float const halfHeight = static_cast<float>(style.frameHeight) * 0.5f;
    float const half = std::min(halfWidth, halfHeight);
    Rgba colour = first;
    float cover = 0.0f;
    switch (style.kind)
    {
    case SheetStyle::KIND_BODY:
    {
        float const d = RoundedBox(x, y, half - 1.0f, half - 1.0f, half * 0.35f);
        float const border = half * 0.18f;
        float const glow = 0.25f + 0.25f * std::sin(t * 2.0f * kPi);
        float const centre = 1.0f - std::min(std::hypot(x, y) / half, 1.0f);
        colour = Mix(first, Mix(first, Rgba{{255.0f, 255.0f, 255.0f, 255.0f}}, glow), centre);
        colour = Mix(colour, second, Cover(-d - border));
        colour = Mix(second, colour, Cover(d + border));
        cover = Cover(d);
        break;
    }
    case SheetStyle::KIND_ARMOUR:
    {
        // Plates over the rim of a body plate of the same frame size: they cover its border and
        // leave the segment's colour showing in the middle.
        float const d = RoundedBox(x, y, half - 1.0f, half - 1.0f, half * 0.35f);
        float const band = half * kArmourBand;
        float const inner = d + band;
        Rgba const white{{255.0f, 255.0f, 255.0f, 255.0f}};
        // Light from the top left: plates are brighter there and darker towards the bottom right.
        float const light = std::clamp(0.5f - (x + y) / (4.0f * half), 0.0f, 1.0f);
        colour = Mix(Mix(first, second, 0.35f), Mix(first, white, 0.45f), light);
        // Seams split the rim into four corner plates; the plates' outer and inner edges are dark.
        float const seam = std::min(std::fabs(x), std::fabs(y)) - kArmourSeam;
        colour = Mix(colour, second, Cover(seam));
        colour = Mix(colour, second, Cover(-d - kArmourEdge));
        colour = Mix(colour, second, Cover(inner - kArmourEdge));
        // Two rivets on each side, bright heads with a dark ring.
        float const track = half - 1.0f - band * 0.5f;
        float const offset = half * kArmourRivetOffset;
        float const rivetRadius = std::max(half * kArmourRivetSize, 1.5f);
        float rivet = 1.0e9f;
        for (float along : {-1.0f, 1.0f})
        {
            for (float side : {-1.0f, 1.0f})
            {
                rivet = std::min(rivet, std::hypot(x - along * offset, y - side * track));
                rivet = std::min(rivet, std::hypot(x - side * track, y - along * offset));
            }
        }
        colour = Mix(colour, second, Cover(rivet - rivetRadius - 0.8f));
        colour = Mix(colour, Mix(first, white, 0.7f), Cover(rivet - rivetRadius + 0.6f));
        // The later frames lie over a damaged body: the plates are scratched.
        if (t > 0.5f)
        {
            float const scratch = CrackDistance(x, y, half * 1.1f, frame + 11, 4);
            colour = Mix(colour, Mix(second, white, 0.25f), Cover(scratch - 0.6f) * 0.8f);
        }
        cover = Cover(d) * Cover(-inner);
        break;
    }
    case SheetStyle::KIND_TURRET:
    {
        float const recoil = half * 0.2f * (1.0f - t);
        float const base = std::hypot(x, y) - half * 0.55f;
        // The barrel points up the sheet: a sprite's forward is its art's +y, the sheet's top.
        float const barrel =
            RoundedBox(x, y + (half * 0.45f - recoil), half * 0.14f, half * 0.45f, half * 0.05f);
        float const d = std::min(base, barrel);
        colour = base < barrel ? first : second;
        cover = Cover(d);
        break;
    }
    case SheetStyle::KIND_BURST:
    {
        float const radius = half * (0.2f + 0.75f * t);
        float const r = std::hypot(x, y);
        colour = Mix(first, second, std::min(r / std::max(radius, 1.0f), 1.0f));
        cover = Cover(r - radius) * (1.0f - 0.85f * t);
        break;
    }
    case SheetStyle::KIND_ROOF:
    {
        float const d = RoundedBox(x, y, halfWidth - 1.0f, halfHeight - 1.0f, half * 0.08f);
        float const parapet = half * 0.1f;
        // The parapet round the edge in the second colour, the slab inside in the first.
        colour = Mix(second, first, Cover(d + parapet));
        // Two rooftop boxes and a skylight.
        float const box = std::min(RoundedBox(x + half * 0.35f, y + half * 0.3f, half * 0.18f, half * 0.14f, 1.0f),
                                   RoundedBox(x - half * 0.3f, y + half * 0.35f, half * 0.12f, half * 0.12f, 1.0f));
        colour = Mix(colour, Mix(second, Rgba{{200.0f, 200.0f, 200.0f, 255.0f}}, 0.5f), Cover(box));
        float const skylight = RoundedBox(x, y - half * 0.3f, half * 0.3f, half * 0.12f, 1.0f);
        colour = Mix(colour, Rgba{{120.0f, 170.0f, 210.0f, 255.0f}}, Cover(skylight) * 0.8f);
        // Later frames: soot and holes spreading from a few points.
        if (t > 0.0f)
        {
            float soot = 0.0f;
            for (int spot = 0; spot < 3; ++spot)
            {
                float const sx = (CellNoise(spot, frame, 3) - 0.5f) * halfWidth * 1.4f;
                float const sy = (CellNoise(spot, frame, 5) - 0.5f) * halfHeight * 1.4f;
                float const r = std::hypot(x - sx, y - sy);
                soot = std::max(soot, std::clamp(1.0f - r / (half * (0.25f + 0.45f * t)), 0.0f, 1.0f));
            }
            colour = Mix(colour, Rgba{{30.0f, 26.0f, 24.0f, 255.0f}}, soot * 0.9f);
            float const crack = CrackDistance(x, y, half * (0.6f + 0.5f * t), frame, 6);
            colour = Mix(colour, Rgba{{10.0f, 10.0f, 10.0f, 255.0f}}, Cover(crack - 1.0f - 2.0f * t));
        }
        cover = Cover(d);
        break;
    }
    case SheetStyle::KIND_CRACKS:
    {
        float crack = 1.0e9f;
        int const cracks = 2 + static_cast<int>(t * 3.0f);
        for (int index = 0; index < cracks; ++index)
        {
            crack = std::min(crack, CrackDistance(x, y, half * (0.5f + 0.4f * t), frame * 8 + index, 5));
        }
        float const width = 1.0f + 1.5f * t;
        colour = Mix(first, second, std::clamp(crack / (width * 3.0f), 0.0f, 1.0f));
        cover = std::max(Cover(crack - width), 0.45f * Cover(crack - width * 3.0f));
        break;
    }
    case SheetStyle::KIND_GROUND:
    {
        // Blocks of a quarter of the frame's shorter side between roads, one road crossing the middle.
        float const block = std::max(std::min(halfWidth, halfHeight) * 0.5f, 16.0f);
        float const road = block * 0.22f;
        float const period = block + road;
        auto place = [period](float value) {
            float const wrapped = std::fmod(value, period);
            return wrapped < 0.0f ? wrapped + period : wrapped;
        };
        float const u = place(x);
        float const v = place(y);
        float const edgeU = std::min(u, period - u);
        float const edgeV = std::min(v, period - v);
        bool const onRoad = edgeU < road * 0.5f || edgeV < road * 0.5f;
        if (onRoad)
        {
            colour = second;
            // Dashed lane markings along the middle of the roads.
            bool const alongX = edgeV < road * 0.5f && edgeV < 1.0f && std::fmod(std::fabs(x), 24.0f) < 12.0f;
            bool const alongY = edgeU < road * 0.5f && edgeU < 1.0f && std::fmod(std::fabs(y), 24.0f) < 12.0f;
            if (alongX || alongY)
            {
                colour = Rgba{{230.0f, 220.0f, 150.0f, 255.0f}};
            }
        }
        else
        {
            // A kerb of lighter pavement, then the block's own shade, varied a little per block.
            float const kerb = std::min(edgeU, edgeV) - road * 0.5f;
            int const cellX = static_cast<int>(std::floor(x / period));
            int const cellY = static_cast<int>(std::floor(y / period));
            float const vary = 0.85f + 0.3f * CellNoise(cellX, cellY, 1);
            colour = first;
            for (int channel = 0; channel < 3; ++channel)
            {
                colour.c[channel] *= vary;
            }
            colour = Mix(Mix(first, Rgba{{255.0f, 255.0f, 255.0f, 255.0f}}, 0.35f), colour, std::clamp(kerb / 4.0f, 0.0f, 1.0f));
        }
        cover = 1.0f;
        break;
    }
    case SheetStyle::KIND_GLYPHS:
    {
        if (frame >= kGlyphCount)
        {
            break;
        }
        // The letter fills most of the frame, a glyph pixel a little under a seventh of it tall.
        float const unit = std::min(static_cast<float>(style.frameWidth) / (kGlyphColumns + 1.0f),
                                    static_cast<float>(style.frameHeight) / (kGlyphRows + 1.0f));
        float const distance = GlyphDistance(frame, x / unit + kGlyphColumns * 0.5f, y / unit + kGlyphRows * 0.5f) * unit;
        float const outline = unit * 0.35f;
        colour = Mix(first, second, std::clamp(distance, 0.0f, 1.0f));
        cover = Cover(distance - outline);
        break;
    }
    case SheetStyle::KIND_CROSSHAIR:
    {
        // The glow rises to its height halfway through the frames and falls back, so a looping
        // animation pulses without a jump.
        float const glow = std::sin(t * kPi);
        float const r = std::hypot(x, y);
        float const ringWidth = half * (0.07f + 0.03f * glow);
        float const ring = std::fabs(r - half * 0.7f) - ringWidth;
        float const tickWidth = half * 0.05f;
        float const inner = half * 0.28f;
        float const outer = half * 0.92f;
        float const ticks = std::min(std::max(std::fabs(x) - tickWidth, std::max(std::fabs(y) - outer, inner - std::fabs(y))),
                                     std::max(std::fabs(y) - tickWidth, std::max(std::fabs(x) - outer, inner - std::fabs(x))));
        float const shape = std::min(ring, ticks);
        float const outline = half * 0.06f;
        Rgba const lit = Mix(first, Rgba{{255.0f, 255.0f, 255.0f, first.c[3]}}, 0.45f * glow);
        colour = Mix(second, lit, Cover(shape));
        cover = Cover(shape - outline);
        break;
    }
    case SheetStyle::KIND_STREAK:
    {
        // Across the ribbon (u along x): opaque in the middle, clear at both edges.
        float const across = std::fabs(x) / halfWidth;
        colour = Mix(first, second, across);
        cover = std::clamp(1.0f - across * across, 0.0f, 1.0f);
        break;
    }
    }
    colour.c[3] *= cover;
    return colour;
}
} // namespace SheetPainterLocal
} // namespace

bool SheetPainter::FindKind(std::string const& name, SheetStyle::Kind& kind)
{
    struct Named
    {
        char const* name;
        SheetStyle::Kind kind;
    };
    Named const kinds[] = {{"body", SheetStyle::KIND_BODY},
                           {"turret", SheetStyle::KIND_TURRET},
                           {"burst", SheetStyle::KIND_BURST},
                           {"streak", SheetStyle::KIND_STREAK},
                           {"roof", SheetStyle::KIND_ROOF},
                           {"cracks", SheetStyle::KIND_CRACKS},
                           {"ground", SheetStyle::KIND_GROUND},
                           {"glyphs", SheetStyle::KIND_GLYPHS},
                           {"armour", SheetStyle::KIND_ARMOUR},
                           {"crosshair", SheetStyle::KIND_CROSSHAIR}};
    for (Named const& entry : kinds)
    {
        if (name == entry.name)
        {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

int SheetPainter::GetHeight(SheetStyle const& style)
{
    int const rows = style.columns > 0 ? (style.frames + style.columns - 1) / style.columns : 0;
    return rows * style.frameHeight;
}

bool SheetPainter::Check(SheetStyle const& style, std::string& error)
{
    using namespace SheetPainterLocal;
    if (style.frameWidth < kMinFrame || style.frameWidth > kMaxFrame || style.frameHeight < kMinFrame ||
        style.frameHeight > kMaxFrame)
        error = "a frame must be " + std::to_string(kMinFrame) + " to " + std::to_string(kMaxFrame) + " pixels each way";
    else if (style.frames < 1 || style.frames > kMaxFrames)
        error = "a sheet holds 1 to " + std::to_string(kMaxFrames) + " frames";
    else if (style.columns < 1 || style.columns > kMaxColumns)
        error = "a sheet has 1 to " + std::to_string(kMaxColumns) + " columns";
    else if (GetWidth(style) > kMaxSheet || GetHeight(style) > kMaxSheet)
        error = "the sheet must fit in " + std::to_string(kMaxSheet) + " pixels each way";
    else
        return true;
    return false;
}

std::vector<u8> SheetPainter::Paint(SheetStyle const& style)
{
    using namespace SheetPainterLocal;
    int const width = GetWidth(style);
    int const height = GetHeight(style);
    std::vector<u8> pixels(static_cast<size_t>(width) * height * kChannels, 0);
    for (int frame = 0; frame < style.frames; ++frame)
    {
        int const left = (frame % style.columns) * style.frameWidth;
        int const top = (frame / style.columns) * style.frameHeight;
        float const t = style.frames > 1 ? static_cast<float>(frame) / static_cast<float>(style.frames - 1) : 0.0f;
        for (int y = 0; y < style.frameHeight; ++y)
        {
            for (int x = 0; x < style.frameWidth; ++x)
            {
                float const fx = static_cast<float>(x) + 0.5f - static_cast<float>(style.frameWidth) * 0.5f;
                float const fy = static_cast<float>(y) + 0.5f - static_cast<float>(style.frameHeight) * 0.5f;
                Rgba const shade = Shade(style, fx, fy, t, frame);
                u8* pixel = &pixels[(static_cast<size_t>(top + y) * width + left + x) * kChannels];
                for (int channel = 0; channel < kChannels; ++channel)
                {
                    pixel[channel] = static_cast<u8>(std::clamp(shade.c[channel], 0.0f, kMaxChannel) + 0.5f);
                }
            }
        }
    }
    return pixels;
}

} // namespace Vantle
