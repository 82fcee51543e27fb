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
const int kMaxFrame = 512;
const int kMaxFrames = 256;
const int kMaxColumns = 64;
const int kMaxSheet = 2048;
const int kChannels = 4;
const float kMaxChannel = 255.0f;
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

/// Colour and coverage of one pixel of a frame; (x, y) from the frame's centre, t in [0, 1] the
/// frame's place in the animation.
Rgba Shade(SheetStyle const& style, float x, float y, float t)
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
    case SheetStyle::KIND_TURRET:
    {
        float const recoil = half * 0.2f * (1.0f - t);
        float const base = std::hypot(x, y) - half * 0.55f;
        float const barrel =
            RoundedBox(x - (half * 0.45f - recoil), y, half * 0.45f, half * 0.14f, half * 0.05f);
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
                           {"streak", SheetStyle::KIND_STREAK}};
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
                Rgba const shade = Shade(style, fx, fy, t);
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
