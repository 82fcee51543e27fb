/*
 * Turns the cell values of a touch heat map into RGBA pixels and draws them as one textured quad.
 * Draw creates the texture when there is none, renders it again when it is new or marked dirty,
 * and then submits the four corners. A rendering measures the value range first, because both the
 * cells and the legend take their colours from it, then writes the cells, the optional legend and
 * the optional glow in that order. Setting another map drops the texture, so the next Draw builds
 * one of the right size.
 */
#include "ui/heatmaps/HeatMapTextureContainer.h"

#include "core/math/Matrix44.h"
#include "renderer/Texture.h"
#include "renderer/Texture2D.h"
#include "renderer/2D/VertBatchBlendMode.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureInfo.h"
#include "ui/heatmaps/TouchHeatMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantle
{
namespace QuoinUI
{
namespace Analytics
{

namespace
{

/// The range of a rendering is at least this wide, so a flat map still has a ramp.
const float kMinValueRange = 0.1f;
/// Heat pixels take alphas from this up, legend pixels from one less, so they can be told apart.
const i32 kHeatAlphaBase = 127;
// With this base the legend's alphas run from 126 to 254, while heat runs from 127 to 255.
const i32 kLegendAlphaBase = 126;
/// The alpha range above the base that the heat fills.
const float kAlphaSpan = 128.0f;
/// The legend's margin at both sides, its rows above the bottom edge and its height.
const u32 kLegendMargin = 6;
// Counted from the bottom edge to the legend's first row: in a map 100 cells high the legend fills
// rows 84 to 89.
const u32 kLegendBottomOffset = 16;
const u32 kLegendRows = 6;
/// Only pixels at least this opaque, and channels at least this bright, glow.
const i32 kGlowThreshold = 128;
/// A glow reaches at least this far, else it is not drawn.
const i32 kMinGlowRadius = 2;
const u32 kBytesPerPixel = 4;
/// Uploaded without mipmaps, scaled to a power of two.
const unsigned kNoMipMaps = 1;

// One colour of the heat ramp, at a position between 0 (coldest) and 1 (hottest).
struct RampStop
{
    float m_position;
    Colour m_colour;
};

const u32 kRampStopCount = 5;

// Positions must rise strictly from 0 to 1, because GetHeatColour searches them in order and
// divides by the gap between two neighbours.
RampStop const* GetRamp()
{
    // Built on first use: the darkened blue is computed from the engine's colour.
    static const RampStop s_ramp[kRampStopCount] = {
        {0.0f, Colour::Black},
        {0.02f, Colour::Blue.GetDarker().GetDarker()},
        {0.5f, Colour::Green},
        {0.65f, Colour::Yellow},
        {1.0f, Colour::White},
    };
    return s_ramp;
}

u8 ClampChannel(i32 value)
{
    return static_cast<u8>(std::clamp(value, 0, 255));
}

// Fraction 0 gives start and 1 gives end. The result is truncated, so halfway from 0 to 255 is
// 127.
i32 InterpolateChannel(u8 start, u8 end, float fraction)
{
    float const from = static_cast<float>(start);
    float const to = static_cast<float>(end);
    return static_cast<i32>(to - (to - from) * (1.0f - fraction));
}

// Writes the bytes in the order red, green, blue, alpha. The colour's alpha is squeezed into the
// range above the base: with base 127, alpha 0 becomes 127, 2 becomes 128 and 255 becomes 255.
void WritePixel(u8* pixel, Colour const& colour, i32 alphaBase)
{
    pixel[0] = colour.GetRed();
    pixel[1] = colour.GetGreen();
    pixel[2] = colour.GetBlue();
    pixel[3] = ClampChannel(static_cast<i32>(static_cast<float>(colour.GetAlpha()) / 255.0f * kAlphaSpan) + alphaBase);
}

// Truncates towards zero, so faint glow amounts die out completely instead of lingering at 1.
i32 Scale(i32 amount, float factor)
{
    return static_cast<i32>(static_cast<float>(amount) * factor);
}

} // namespace

// The dirty flag can start at 0 because Draw renders a newly created texture anyway.
HeatMapTextureContainer::HeatMapTextureContainer()
    : GameTextureContainer(PREFERREDBLEND_ALPHA, KIND_UPLOADABLE), m_minValue(0.0f), m_maxValue(kMinValueRange),
      m_dirty(0), m_glowEnabled(1), m_glowRadius(kDefaultGlowRadius), m_legendEnabled(0), m_heatMap(nullptr)
{
}

HeatMapTextureContainer::~HeatMapTextureContainer() = default;

// Setting the same map again keeps the texture, so changed values inside that map show only once
// the dirty flag is set.
void HeatMapTextureContainer::SetHeatMap(TouchHeatMap const* heatMap)
{
    if (heatMap == m_heatMap)
        return;
    m_heatMap = heatMap;
    m_texture = SmartPtr<Texture2D>();
    m_source = SmartPtr<MemoryBlockTextureSource>();
    m_dirty = 1;
}

// Null until a Draw has created the texture, and again after the map is changed.
SmartPtr<Texture> HeatMapTextureContainer::GetUploadableTexture() const
{
    return SmartPtr<Texture>(m_texture);
}

// The size in map cells, which can differ from the size of the texture once that is scaled to a
// power of two.
unsigned int HeatMapTextureContainer::GetWidth() const
{
    return m_heatMap != nullptr ? m_heatMap->GetBufferWidth() : 0;
}

unsigned int HeatMapTextureContainer::GetHeight() const
{
    return m_heatMap != nullptr ? m_heatMap->GetBufferHeight() : 0;
}

void HeatMapTextureContainer::Draw(VertBatchLayer* layer, VantleRectangleT<float> const& rect)
{
    if (m_heatMap == nullptr || layer == nullptr)
        return;
    bool created = false;
    if (!m_texture)
    {
        InitHeatMapTexture();
        // Creation can fail, for instance when the map has no buffer. Nothing is drawn then, and
        // the next Draw tries again.
        if (!m_texture)
            return;
        created = true;
    }
    // A new texture holds only zeroes, so it must be rendered even when nothing marked it dirty.
    if (created || m_dirty != 0)
    {
        RenderHeatMapTexture();
        m_dirty = 0;
    }
    VertBatchVertex corners[4];
    // Each row is x, y, u, v. The corners go round the edge from the top left, as a triangle fan
    // needs, and v = 0 at the top puts map row 0 there.
    float const positions[4][4] = {
        {rect.left, rect.top, 0.0f, 0.0f},
        {rect.right, rect.top, 1.0f, 0.0f},
        {rect.right, rect.bottom, 1.0f, 1.0f},
        {rect.left, rect.bottom, 0.0f, 1.0f},
    };
    for (u32 index = 0; index < 4; ++index)
    {
        VertBatchVertex& vertex = corners[index];
        vertex.x = positions[index][0];
        vertex.y = positions[index][1];
        vertex.z = 0.0f;
        vertex.u = positions[index][2];
        vertex.v = positions[index][3];
        vertex.r = 255.0f;
        vertex.g = 255.0f;
        vertex.b = 255.0f;
        vertex.a = 255.0f;
        vertex.nx = 0.0f;
        vertex.ny = 0.0f;
        vertex.nz = 1.0f;
    }
    layer->AddTriFan(corners, 4, this, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
}

// Creates the source and texture at one pixel per cell, filled with zeroes. RenderHeatMapTexture
// writes the real pixels afterwards through the kept m_source. An early return leaves m_texture as
// it was, which is how Draw notices the failure.
void HeatMapTextureContainer::InitHeatMapTexture()
{
    if (m_heatMap == nullptr || m_heatMap->GetBuffer() == nullptr)
        return;
    u32 const width = m_heatMap->GetBufferWidth();
    u32 const height = m_heatMap->GetBufferHeight();
    // The description holds 16-bit sizes; maps are far smaller, but a loaded file may not be.
    if (width > 0xFFFFu || height > 0xFFFFu)
        return;
    u32 const byteSize = width * height * kBytesPerPixel;
    std::vector<u8> zeroed(byteSize, 0);
    AsciiString name("HeatMap_");
    name.Append(m_heatMap->GetName());
    TextureInfo::DataInfo info;
    info.pixelFormat = GetAtlasPixelFormat(ATLAS_TEXTURE_MODE_RGBA8);
    info.type = TextureInfo::TEXTURE_TYPE_2D;
    info.width = static_cast<u16>(width);
    info.height = static_cast<u16>(height);
    info.layers = 1;
    info.mipmaps = 1;
    info.originalWidth = width;
    info.originalHeight = height;
    m_source = SmartPtr<MemoryBlockTextureSource>(new MemoryBlockTextureSource(info, zeroed.data(), byteSize, true, name));
    m_texture = Texture2D::Load(SmartPtr<TextureSource>(m_source), kNoMipMaps, Texture::POW2_SCALE, false);
}

void HeatMapTextureContainer::RenderHeatMapTexture()
{
    if (!m_source || m_heatMap == nullptr)
        return;
    // The lock must stay in scope until the pixels are written, since the pointer below comes from
    // it.
    MemoryBlockTextureSource::EditLock lock = m_source->LockForEdit();
    if (m_texture)
        m_texture->ReleaseCache();
    u8* pixels = static_cast<u8*>(lock.GetData());
    if (pixels == nullptr)
        return;
    RenderHeatMapPixels(pixels, m_heatMap->GetCellCount() * kBytesPerPixel);
}

// Maps a value to a ramp colour whose alpha also grows with the heat. With a range of 0 to 10, the
// value 5.75 is heat 0.575; that lies between green at 0.5 and yellow at 0.65, so the colour is
// halfway between them and the alpha is 146.
Colour HeatMapTextureContainer::GetHeatColour(float value) const
{
    // Not-a-number is caught first because std::clamp would pass it through unchanged.
    float const clamped = std::isnan(value) ? m_minValue : std::clamp(value, m_minValue, m_maxValue);
    float const range = m_maxValue - m_minValue;
    // Written as a negation so that a range that is not a number also ends here. The result is
    // black with alpha 0.
    if (!(range > 0.0f))
        return Colour(Colour::Black.GetARGB() & 0x00FFFFFFu);
    float heat = (clamped - m_minValue) / range;
    // Values a damaged file may hold (not a number, infinite ranges) show as the coldest colour.
    if (!std::isfinite(heat))
        heat = 0.0f;
    RampStop const* ramp = GetRamp();
    u32 stop = 0;
    // Finds the first stop at or above the heat. The bound keeps the index on the last stop at
    // most.
    while (stop + 1 < kRampStopCount && ramp[stop].m_position < heat)
        ++stop;
    // The small addend keeps a product that lands just below a whole number from being truncated
    // one step too low.
    i32 const alpha = static_cast<i32>(heat * 255.0f + 0.001f);
    Colour const& end = ramp[stop].m_colour;
    // Only the coldest heat stops here; there is no earlier stop to blend from.
    if (stop == 0)
        return Colour((static_cast<u32>(ClampChannel(alpha)) << 24) | (end.GetARGB() & 0x00FFFFFFu));
    Colour const& start = ramp[stop - 1].m_colour;
    float const fraction = (heat - ramp[stop - 1].m_position) / (ramp[stop].m_position - ramp[stop - 1].m_position);
    u32 const red = ClampChannel(InterpolateChannel(start.GetRed(), end.GetRed(), fraction));
    u32 const green = ClampChannel(InterpolateChannel(start.GetGreen(), end.GetGreen(), fraction));
    u32 const blue = ClampChannel(InterpolateChannel(start.GetBlue(), end.GetBlue(), fraction));
    return Colour((static_cast<u32>(ClampChannel(alpha)) << 24) | (red << 16) | (green << 8) | blue);
}

// Fills the caller's buffer, which must hold four bytes per cell; a smaller one is left untouched.
// It also sets m_minValue and m_maxValue, so the range has to be settled before any call to
// GetHeatColour.
void HeatMapTextureContainer::RenderHeatMapPixels(u8* pixels, u32 byteSize)
{
    if (m_heatMap == nullptr || pixels == nullptr)
        return;
    u32 const width = m_heatMap->GetBufferWidth();
    u32 const height = m_heatMap->GetBufferHeight();
    // Multiplied in 64 bits, because a large map could wrap a 32-bit product and pass the check.
    if (static_cast<u64>(width) * height * kBytesPerPixel > byteSize)
        return;
    float const* buffer = m_heatMap->GetBuffer();
    u32 const cells = m_heatMap->GetCellCount();
    m_minValue = -1.0f;
    m_maxValue = -1.0f;
    if (cells != 0)
    {
        m_minValue = *std::min_element(buffer, buffer + cells);
        m_maxValue = *std::max_element(buffer, buffer + cells);
    }
    // A map with 3 in every cell gets the range 3 to 3.1, so all its cells show as coldest. For
    // very large values the addition can be lost to float rounding, and GetHeatColour then meets a
    // range of 0.
    if (m_maxValue < m_minValue + kMinValueRange)
        m_maxValue = m_minValue + kMinValueRange;
    for (u32 y = 0; y < height; ++y)
    {
        for (u32 x = 0; x < width; ++x)
            WritePixel(pixels + (static_cast<size_t>(y) * width + x) * kBytesPerPixel,
                       GetHeatColour(m_heatMap->GetBufferValue(x, y)), kHeatAlphaBase);
    }
    // The legend comes before the glow, so its bright pixels glow as well and nearby heat can
    // shine onto it.
    if (m_legendEnabled == 1)
        RenderLegend(pixels, width, height);
    if (m_glowEnabled == 1 && m_glowRadius >= kMinGlowRadius)
        RenderGlow(pixels, width, height);
}

// Draws the ramp from lowest to highest value as a horizontal bar over the heat pixels. A map
// narrower than 13 or lower than 16 cells gets none, which also keeps the unsigned subtractions
// below from wrapping.
void HeatMapTextureContainer::RenderLegend(u8* pixels, u32 width, u32 height) const
{
    if (width < 2 * kLegendMargin + 1 || height < kLegendBottomOffset)
        return;
    float const span = static_cast<float>(width - 2 * kLegendMargin);
    for (u32 x = kLegendMargin; x + kLegendMargin < width; ++x)
    {
        // Starts at 0 and stops just short of 1: at width 112 the span is 100 and the last column,
        // 105, gives 0.99.
        float const e = static_cast<float>(x - kLegendMargin) / span;
        Colour const colour = GetHeatColour((1.0f - e) * m_minValue + e * m_maxValue);
        for (u32 row = 0; row < kLegendRows; ++row)
        {
            u32 const y = height - kLegendBottomOffset + row;
            WritePixel(pixels + (static_cast<size_t>(y) * width + x) * kBytesPerPixel, colour, kLegendAlphaBase);
        }
    }
}

// Adds light to a pixel while keeping its hue: when a channel passes 255, all three shrink by the
// same factor. Adding (100, 50, 0) to (200, 100, 0) gives (300, 150, 0), which becomes (255, 127,
// 0). Alpha takes the larger of the two values instead of the sum.
void HeatMapTextureContainer::AddToPixel(u8* pixel, i32 red, i32 green, i32 blue, i32 alpha)
{
    i32 sums[3] = {pixel[0] + red, pixel[1] + green, pixel[2] + blue};
    // Ties go to red, then green: the first largest wins.
    i32 largest = sums[0];
    if (sums[1] > largest)
        largest = sums[1];
    if (sums[2] > largest)
        largest = sums[2];
    if (largest > 255)
    {
        float const factor = 255.0f / static_cast<float>(largest);
        for (i32& sum : sums)
            sum = static_cast<i32>(static_cast<float>(sum) * factor);
    }
    pixel[0] = ClampChannel(sums[0]);
    pixel[1] = ClampChannel(sums[1]);
    pixel[2] = ClampChannel(sums[2]);
    pixel[3] = static_cast<u8>(std::max<i32>(pixel[3], ClampChannel(alpha)));
}

// Blurs in two passes, along rows into m_scratch and then along columns back into the pixels, so
// the cost grows with the radius and not with its square. The scratch buffer also keeps the first
// pass from picking up glow it has just written.
void HeatMapTextureContainer::RenderGlow(u8* pixels, u32 width, u32 height)
{
    size_t const byteSize = static_cast<size_t>(width) * height * kBytesPerPixel;
    if (m_scratch.size() != byteSize)
        m_scratch.assign(byteSize, 0);
    else
        std::fill(m_scratch.begin(), m_scratch.end(), 0);
    i32 const radius = m_glowRadius;
    // Light falls off linearly with distance: a radius of 4 gives the factors 0.75, 0.5, 0.25 and
    // 0.
    float const step = 1.0f / static_cast<float>(radius);
    // Horizontal spread of the bright part of every hot pixel into the scratch buffer.
    for (u32 y = 0; y < height; ++y)
    {
        for (u32 x = 0; x < width; ++x)
        {
            u8 const* pixel = pixels + (static_cast<size_t>(y) * width + x) * kBytesPerPixel;
            i32 const alpha = pixel[3];
            if (alpha < kGlowThreshold)
                continue;
            // Runs from 1/128 at alpha 128 to 1 at alpha 255, so hotter pixels shine more
            // strongly.
            float const weight = static_cast<float>(alpha - kHeatAlphaBase) / kAlphaSpan;
            i32 amounts[4];
            for (u32 channel = 0; channel < 3; ++channel)
            {
                // Only the part of a channel above 127 spreads. A red of 255 leaves 128, and at
                // alpha 191 the weight of 0.5 turns that into 64.
                i32 const excess = pixel[channel] >= kGlowThreshold ? pixel[channel] - kHeatAlphaBase : 0;
                amounts[channel] = static_cast<i32>(weight * static_cast<float>(excess));
            }
            amounts[3] = alpha - kHeatAlphaBase;
            u8* row = m_scratch.data() + static_cast<size_t>(y) * width * kBytesPerPixel;
            AddToPixel(row + static_cast<size_t>(x) * kBytesPerPixel, amounts[0], amounts[1], amounts[2], amounts[3]);
            for (i32 k = 1; k <= radius; ++k)
            {
                float const factor = 1.0f - step * static_cast<float>(k);
                i32 const scaled[4] = {Scale(amounts[0], factor), Scale(amounts[1], factor), Scale(amounts[2], factor),
                                       Scale(amounts[3], factor)};
                // Once everything is truncated to 0 there is nothing to add, so this only saves
                // work.
                if (scaled[0] == 0 && scaled[1] == 0 && scaled[2] == 0 && scaled[3] == 0)
                    continue;
                if (x + k < width)
                    AddToPixel(row + (static_cast<size_t>(x) + k) * kBytesPerPixel, scaled[0], scaled[1], scaled[2], scaled[3]);
                // Compared as signed 64-bit, because the unsigned x minus k would wrap at the left
                // edge instead of going negative.
                if (static_cast<i64>(x) - k >= 0)
                    AddToPixel(row + (static_cast<size_t>(x) - k) * kBytesPerPixel, scaled[0], scaled[1], scaled[2], scaled[3]);
            }
        }
    }
    // Vertical spread of the scratch buffer into the texture.
    for (u32 y = 0; y < height; ++y)
    {
        for (u32 x = 0; x < width; ++x)
        {
            u8 const* glow = m_scratch.data() + (static_cast<size_t>(y) * width + x) * kBytesPerPixel;
            // Glow without colour is not spread, even if its alpha is above 0.
            if (glow[0] == 0 && glow[1] == 0 && glow[2] == 0)
                continue;
            // The glow's alpha is 128 at most and AddToPixel keeps the larger one, so it can lift
            // only the faintest pixels; elsewhere the glow changes colour alone.
            AddToPixel(pixels + (static_cast<size_t>(y) * width + x) * kBytesPerPixel, glow[0], glow[1], glow[2], glow[3]);
            for (i32 k = 1; k <= radius; ++k)
            {
                float const factor = 1.0f - step * static_cast<float>(k);
                i32 const scaled[4] = {Scale(glow[0], factor), Scale(glow[1], factor), Scale(glow[2], factor),
                                       Scale(glow[3], factor)};
                if (y + k < height)
                    AddToPixel(pixels + ((static_cast<size_t>(y) + k) * width + x) * kBytesPerPixel, scaled[0], scaled[1],
                               scaled[2], scaled[3]);
                if (static_cast<i64>(y) - k >= 0)
                    AddToPixel(pixels + ((static_cast<size_t>(y) - k) * width + x) * kBytesPerPixel, scaled[0], scaled[1],
                               scaled[2], scaled[3]);
            }
        }
    }
}

} // namespace Analytics
} // namespace QuoinUI
} // namespace Vantle
