/*
 * Checks the pixel effects applied to rendered glyphs: edge search, brush kernel, stroke, blur,
 * inner glow, mask and bevel. A test draws a filled rectangle into a buffer of 16-bit samples,
 * with coverage in the high byte and 255 in the low byte, runs an effect on it in place, and reads
 * coverages back at chosen pixels. The edge list and the brush are tested on their own, while the
 * effects run within a fixture that also loads a real font.
 */
#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontTestSupport.h"
#include "text/fonts/PixelList.h"
#include "text/fonts/SubPixelCircleBrush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Vantle;

// A sample buffer with a filled square, as glyph rendering hands it to the effects.
class SampleImage
{
public:
    // Starts with coverage 0 and low byte 255 in the whole buffer, the state that empty pixels
    // must also have after an effect.
    SampleImage(u32 width, u32 height) : m_width(width), m_height(height), m_samples(width * height, 0x00FF) {}

    // Right and bottom are exclusive: Fill(2, 2, 7, 7, 255) covers 2 to 6, a 5 by 5 square. There
    // is no bounds check, so the rectangle must lie within the image.
    void Fill(u32 left, u32 top, u32 right, u32 bottom, u32 coverage)
    {
        for (u32 y = top; y < bottom; ++y)
        {
            for (u32 x = left; x < right; ++x)
            {
                // Coverage must be 0 to 255 to fit the high byte; 128 gives 128 * 256 + 255 =
                // 0x80FF.
                m_samples[y * m_width + x] = u16(coverage * 256 + 255);
            }
        }
    }
    u32 At(u32 x, u32 y) const { return m_samples[y * m_width + x] >> 8; }
    u32 Total() const
    {
        u32 total = 0;
        for (u16 sample : m_samples)
        {
            total += sample >> 8;
        }
        return total;
    }
    // Tells whether an effect kept the sample format, since At and Total drop the low byte and
    // would not notice.
    bool LowBytesAll255() const
    {
        for (u16 sample : m_samples)
        {
            if ((sample & 0xFF) != 0xFF)
            {
                return false;
            }
        }
        return true;
    }

    u32 m_width;
    u32 m_height;
    std::vector<u16> m_samples;
};

class GlyphEffectsTest : public FontTestSupport::FontFixture
{
protected:
    void SetUp() override
    {
        // The base set-up must come first: it creates the folder AddFont copies into and starts
        // the interface Load uses.
        FontFixture::SetUp();
        AddFont("fonts/effects.ttf", "aerobi.ttf");
        m_font = Load("fonts/effects.ttf");
        ASSERT_NE(nullptr, m_font);
    }

    // Obtained from the font system and not deleted here; the base TearDown shuts that system
    // down.
    FontCacheObjectTTF* m_font = nullptr;
};

TEST(PixelListTest, EdgePixelsAreTheRingOfASolidSquareOffTheBorder)
{
    SampleImage image(9, 9);
    image.Fill(2, 2, 7, 7, 255);
    // A partly covered pixel inside counts too; one on the outermost column never does.
    image.Fill(4, 4, 5, 5, 128);
    image.Fill(0, 4, 1, 5, 255);
    PixelList edges;
    edges.FindEdgePixels(image.m_samples.data(), image.m_width, image.m_height);
    // The 5 by 5 square has 25 - 9 = 16 ring pixels, and the partly covered centre makes 17. The
    // centre's fully covered neighbours stay out of the list.
    ASSERT_EQ(17u, edges.GetCount());
    EXPECT_EQ(2, edges[0].m_x);
    EXPECT_EQ(2, edges[0].m_y);
    EXPECT_EQ(0xFFFF, edges[0].m_sample);
    bool centre = false;
    for (u32 i = 0; i < edges.GetCount(); ++i)
    {
        EXPECT_NE(0, edges[i].m_x);
        centre = centre || (edges[i].m_x == 4 && edges[i].m_y == 4);
    }
    EXPECT_TRUE(centre);
}

TEST(SubPixelCircleBrushTest, KernelIsSolidAtTheCentreAndFadesToTheRim)
{
    SubPixelCircleBrush brush;
    brush.SetRadius(3);
    // 255 >> 2 = 63 is the kernel level for a fully covered pixel.
    u32 const fullLevel = 255 >> 2;
    EXPECT_EQ(255, brush.KernelAt(fullLevel, 0, 0));
    EXPECT_EQ(0, brush.KernelAt(fullLevel, -3, -3));
    // d = 1 - 248/255 against a reach of 2, raised to the power 3.
    float const d = 1.0f - 248.0f / 255.0f;
    // d is about 0.027, so the value is 0.986 cubed times 255, about 244.6, cut to 244.
    EXPECT_EQ(u8(std::pow(1.0f - d / 2.0f, 3.0f) * 255.0f), brush.KernelAt(fullLevel, 1, 0));
    // Level 0 has no offset: one step away is half the reach, (1 - 1/2)^3.
    EXPECT_EQ(u8(0.125f * 255.0f), brush.KernelAt(0, 1, 0));
}

TEST_F(GlyphEffectsTest, StrokeWidensTheShapeByTheBrush)
{
    SampleImage image(20, 20);
    // Covers 8 to 11 in both directions, so (9, 9) lies inside the ring of edge pixels and has to
    // keep its full coverage.
    image.Fill(8, 8, 12, 12, 255);
    m_font->BuildStrokes(image.m_samples.data(), image.m_width, image.m_height, 2);
    EXPECT_TRUE(image.LowBytesAll255());
    EXPECT_EQ(255u, image.At(9, 9));
    // One pixel out from the square's edge is inside the stroke, four out is not.
    EXPECT_GT(image.At(7, 9), 0u);
    EXPECT_EQ(0u, image.At(4, 9));
    EXPECT_EQ(0u, image.At(0, 0));
}

TEST_F(GlyphEffectsTest, BlurSpreadsCoverageSymmetricallyWithoutGainingAny)
{
    SampleImage image(15, 15);
    // A single full pixel makes the total 255, so the sum afterwards shows what the blur lost.
    // Some loss is accepted, down to just above 200, but no gain.
    image.Fill(7, 7, 8, 8, 255);
    m_font->BuildBlur(image.m_samples.data(), image.m_width, image.m_height, 2);
    EXPECT_TRUE(image.LowBytesAll255());
    EXPECT_LT(image.At(7, 7), 255u);
    EXPECT_GT(image.At(7, 7), image.At(8, 7));
    EXPECT_EQ(image.At(6, 7), image.At(8, 7));
    EXPECT_EQ(image.At(7, 6), image.At(7, 8));
    // Three pixels from the source, which is outside the radius of 2.
    EXPECT_EQ(0u, image.At(10, 7));
    EXPECT_LE(image.Total(), 255u);
    EXPECT_GT(image.Total(), 200u);
}

TEST_F(GlyphEffectsTest, BlurOfRadiusZeroLeavesTheGlyphAsItIs)
{
    SampleImage image(6, 6);
    image.Fill(2, 2, 4, 4, 200);
    std::vector<u16> const before = image.m_samples;
    m_font->BuildBlur(image.m_samples.data(), image.m_width, image.m_height, 0);
    // Compares whole samples, so the low bytes must be unchanged too.
    EXPECT_EQ(before, image.m_samples);
}

TEST_F(GlyphEffectsTest, InnerGlowStaysInsideAndIsStrongestAtTheEdge)
{
    SampleImage image(20, 20);
    // The square spans 4 to 15. (2, 10) is outside it, and (10, 10) is at least 5 pixels from its
    // edge pixels, beyond the glow's radius of 2.
    image.Fill(4, 4, 16, 16, 255);
    m_font->BuildInnerGlow(image.m_samples.data(), image.m_width, image.m_height, 2);
    EXPECT_EQ(0u, image.At(2, 10));
    EXPECT_EQ(0u, image.At(10, 10));
    EXPECT_GT(image.At(4, 10), image.At(6, 10));
}

TEST_F(GlyphEffectsTest, MaskMultipliesCoverages)
{
    std::vector<u16> samples = {u16(255 * 256 + 255), u16(128 * 256 + 255), u16(255 * 256 + 255)};
    std::vector<u16> const mask = {u16(0 * 256 + 255), u16(255 * 256 + 255), u16(51 * 256 + 255)};
    FontCacheObjectTTF::BuildMask(samples.data(), mask.data(), 3, 1);
    EXPECT_EQ(0x00FF, samples[0]);
    EXPECT_EQ(128 * 256 + 255, samples[1]);
    // Repeats the product in float, 1 * 51 / 255 * 255, so that cutting to an integer rounds the
    // same way as the expected result.
    EXPECT_EQ(u32(255.0f / 255.0f * (51.0f / 255.0f) * 255.0f) * 256 + 255, samples[2]);
}

TEST_F(GlyphEffectsTest, BevelLightsOneSideOfTheEdgeAndNeverAddsCoverage)
{
    SampleImage image(24, 24);
    image.Fill(4, 4, 20, 20, 255);
    // BuildBevel overwrites its input, so a copy is kept for comparison and as the start of the
    // second run.
    SampleImage const before = image;
    FontCacheObjectTTF::EffectSettings const bevel = FontCacheObjectTTF::EffectSettings::Bevel(4, 5, 0, 0.5f);
    m_font->BuildBevel(image.m_samples.data(), image.m_width, image.m_height, bevel.m_bevel);
    EXPECT_TRUE(image.LowBytesAll255());
    u32 lit = 0;
    for (u32 y = 0; y < image.m_height; ++y)
    {
        for (u32 x = 0; x < image.m_width; ++x)
        {
            EXPECT_LE(image.At(x, y), before.At(x, y));
            lit += image.At(x, y) > 0;
        }
    }
    EXPECT_GT(lit, 0u);
    // Deep inside, beyond the bevel's depth, nothing is drawn.
    EXPECT_EQ(0u, image.At(12, 12));
    // With the light from direction 0 the lit side is one pair of opposite edges, not both.
    bool const leftLit = image.At(5, 12) > 0;
    bool const rightLit = image.At(18, 12) > 0;
    EXPECT_NE(leftLit, rightLit);

    // The turned light of the second bevel layer lights the other side.
    SampleImage turned = before;
    // 3.14159 is half a turn in radians, so the results for the two columns must swap.
    FontCacheObjectTTF::EffectSettings const opposite =
        FontCacheObjectTTF::EffectSettings::Bevel(4, 5, 3.14159f, 0.5f);
    m_font->BuildBevel(turned.m_samples.data(), turned.m_width, turned.m_height, opposite.m_bevel);
    EXPECT_EQ(leftLit, turned.At(18, 12) > 0);
    EXPECT_EQ(rightLit, turned.At(5, 12) > 0);
}
