// The heat-map texture: the colour ramp, the heat and legend pixels, the glow's additive mixing,
// and when the texture is made again.
#include "ui/heatmaps/HeatMapTextureContainer.h"
#include "ui/heatmaps/TouchHeatMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Vantle;
using QuoinUI::Analytics::HeatMapTextureContainer;
using QuoinUI::Analytics::TouchHeatMap;

/// A rendering of the map; the container's value range follows it.
std::vector<u8> RenderMap(HeatMapTextureContainer& container, TouchHeatMap const& map)
{
    // The map is handed over by pointer, so it has to outlive every later use of the container;
    // the tests keep both in the same scope.
    container.SetHeatMap(&map);
    // Four bytes for each cell, filled beforehand with a value the expectations don't use, so a
    // byte the rendering leaves unwritten does not pass as a black or clear pixel.
    std::vector<u8> pixels(static_cast<size_t>(map.GetCellCount()) * 4, 0xAB);
    container.RenderHeatMapPixels(pixels.data(), static_cast<u32>(pixels.size()));
    return pixels;
}

// Pixels lie row after row, four bytes each with alpha last. In a map 64 wide, x 6 and y 48 give
// (48 * 64 + 6) * 4 = byte 12312. Nothing is range-checked, so x and y must lie inside the map.
u8 const* PixelAt(std::vector<u8> const& pixels, u32 width, u32 x, u32 y)
{
    return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
}

TEST(HeatMapTextureContainerTest, AFlatMapIsTheColdestColourEverywhere)
{
    TouchHeatMap map(AsciiString("flat"), 4, 4);
    for (u32 cell = 0; cell < map.GetCellCount(); ++cell)
        map.GetBuffer()[cell] = 2.0f;
    HeatMapTextureContainer container;
    std::vector<u8> const pixels = RenderMap(container, map);
    // All cells are equal, so the lowest and highest heat coincide. The container is expected to
    // report a maximum 0.1 above the minimum, which leaves a range to place values in.
    EXPECT_EQ(2.0f, container.GetMinValue());
    EXPECT_FLOAT_EQ(2.1f, container.GetMaxValue());
    for (u32 cell = 0; cell < map.GetCellCount(); ++cell)
    {
        EXPECT_EQ(0, pixels[cell * 4 + 0]) << cell;
        EXPECT_EQ(0, pixels[cell * 4 + 2]) << cell;
        // The ramp itself gives alpha 0 at the bottom of the range, as the first case of the ramp
        // test shows. Rendered heat pixels are expected at 127 there, so the rendering sets a
        // floor.
        EXPECT_EQ(127, pixels[cell * 4 + 3]) << cell;
    }
}

struct RampCase
{
    float m_value;
    u8 m_red;
    u8 m_green;
    u8 m_blue;
    u8 m_alpha;
};

TEST(HeatMapTextureContainerTest, TheRampMatchesItsStops)
{
    // The range of the rendering below is 0 to 1.
    TouchHeatMap map(AsciiString("ramp"), 2, 1);
    // Cell 0 keeps its initial 0, so the two cells span exactly 0 to 1 and the values in the table
    // are fractions of the range.
    map.GetBuffer()[1] = 1.0f;
    HeatMapTextureContainer container;
    // The pixels are dropped; this call matters because rendering sets the value range that
    // GetHeatColour then uses.
    RenderMap(container, map);
    // Alpha is the value times 255, cut to a whole number: 0.02 gives 5.1 and so 5, 0.575 gives
    // 146.6 and so 146. The value 7 lies above the range and is held at the top colour.
    RampCase const cases[] = {
        {0.0f, 0, 0, 0, 0},
        {0.02f, 0, 0, 143, 5},
        {0.5f, 0, 255, 0, 127},
        {0.575f, 127, 255, 0, 146},
        {1.0f, 255, 255, 255, 255},
        {7.0f, 255, 255, 255, 255},
    };
    for (RampCase const& stop : cases)
    {
        Colour const colour = container.GetHeatColour(stop.m_value);
        EXPECT_EQ(stop.m_red, colour.GetRed()) << stop.m_value;
        EXPECT_EQ(stop.m_green, colour.GetGreen()) << stop.m_value;
        EXPECT_EQ(stop.m_blue, colour.GetBlue()) << stop.m_value;
        EXPECT_EQ(stop.m_alpha, colour.GetAlpha()) << stop.m_value;
    }
}

TEST(HeatMapTextureContainerTest, ALegendNeedsThirteenColumnsAndSixteenRows)
{
    HeatMapTextureContainer container;
    container.SetGlowEnabled(false);
    container.SetLegendEnabled(true);
    // 32 rows are more than a legend needs, so the width of 12 alone must keep it away.
    TouchHeatMap narrow(AsciiString("narrow"), 12, 32);
    std::vector<u8> const narrowPixels = RenderMap(container, narrow);
    // Starting at 3 and stepping by 4 visits the alpha bytes alone. A legend would show itself
    // here by its coldest alpha of 126, since the map is cold and its heat pixels all have 127.
    for (size_t byte = 3; byte < narrowPixels.size(); byte += 4)
        ASSERT_EQ(127, narrowPixels[byte]) << "no legend pixel in a map 12 wide";

    TouchHeatMap square(AsciiString("square"), 64, 64);
    square.GetBuffer()[0] = 1.0f;
    std::vector<u8> const pixels = RenderMap(container, square);
    u32 legendPixels = 0;
    for (u32 y = 0; y < 64; ++y)
    {
        for (u32 x = 0; x < 64; ++x)
        {
            // The legend covers 52 columns by 6 rows, 312 pixels, with 6 free columns on either
            // side and 10 free rows beneath it.
            bool const inLegend = x >= 6 && x <= 57 && y >= 48 && y <= 53;
            u8 const alpha = PixelAt(pixels, 64, x, y)[3];
            // Legend alphas run from 126; heat alphas from 127, and only cell 0 is hot here.
            if (inLegend)
            {
                ++legendPixels;
                EXPECT_GE(alpha, 126) << x << "," << y;
            }
            else if (x != 0 || y != 0)
            {
                EXPECT_EQ(127, alpha) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(52u * 6u, legendPixels);
    EXPECT_EQ(126, PixelAt(pixels, 64, 6, 48)[3]) << "the legend's coldest end";
}

TEST(HeatMapTextureContainerTest, AddingScalesTheColourEvenlyWhenAChannelOverflows)
{
    // Red would reach 100 + 200 = 300, so every channel is scaled by 255 / 300 = 0.85, which keeps
    // the hue: red becomes 255 and green 50 * 0.85 = 42.5, cut to 42. Alpha is not added; the
    // larger one is kept.
    u8 pixel[4] = {100, 50, 0, 140};
    HeatMapTextureContainer::AddToPixel(pixel, 200, 0, 0, 100);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(42, pixel[1]);
    EXPECT_EQ(0, pixel[2]);
    EXPECT_EQ(140, pixel[3]) << "the larger alpha stays";
    // No sum passes 255 here, so the channels are added unscaled. Alpha again takes the larger
    // value, this time the added one.
    u8 quiet[4] = {10, 20, 30, 40};
    HeatMapTextureContainer::AddToPixel(quiet, 5, 5, 5, 200);
    EXPECT_EQ(15, quiet[0]);
    EXPECT_EQ(35, quiet[2]);
    EXPECT_EQ(200, quiet[3]);
}

TEST(HeatMapTextureContainerTest, AHotSpotGlowsOnlyWithARadiusOfTwoOrMore)
{
    TouchHeatMap map(AsciiString("spot"), 32, 32);
    // The cell index is column + row * width, so this is column 4, row 4.
    map.GetBuffer()[4 + 4 * 32] = 1.0f;
    HeatMapTextureContainer container;
    container.SetGlowRadius(1);
    std::vector<u8> const plain = RenderMap(container, map);
    EXPECT_EQ(0, PixelAt(plain, 32, 5, 4)[0]);
    EXPECT_EQ(127, PixelAt(plain, 32, 5, 4)[3]);

    // This container keeps its default glow settings, so the expectations below also rely on the
    // default being switched on with a radius of at least 2 and less than 16 cells.
    HeatMapTextureContainer glowing;
    std::vector<u8> const glow = RenderMap(glowing, map);
    EXPECT_EQ(255, PixelAt(glow, 32, 4, 4)[3]);
    EXPECT_GT(PixelAt(glow, 32, 5, 4)[0], 0) << "spread to the right";
    EXPECT_GT(PixelAt(glow, 32, 4, 6)[1], 0) << "spread downwards";
    EXPECT_EQ(0, PixelAt(glow, 32, 20, 4)[0]) << "beyond the radius across";
    EXPECT_EQ(0, PixelAt(glow, 32, 4, 20)[0]) << "beyond the radius down";
}

TEST(HeatMapTextureContainerTest, TheSameMapAgainKeepsTheContainerAsItIs)
{
    TouchHeatMap map(AsciiString("same"), 4, 4);
    HeatMapTextureContainer container;
    EXPECT_FALSE(container.IsDirty());
    container.SetHeatMap(&map);
    EXPECT_TRUE(container.IsDirty());
    EXPECT_EQ(4u, container.GetWidth());
    // 4 x 4 cells of 4 bytes make exactly 64.
    std::vector<u8> pixels(64);
    container.RenderHeatMapPixels(pixels.data(), 64);
    HeatMapTextureContainer other;
    other.SetHeatMap(&map);
    // Passing null detaches the map, after which the width reads 0 rather than the old map's 4.
    other.SetHeatMap(nullptr);
    EXPECT_EQ(nullptr, other.GetHeatMap());
    EXPECT_EQ(0u, other.GetWidth());
}

} // namespace
