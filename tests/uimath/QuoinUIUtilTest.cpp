/*
 * Fixes the exact results of the UI maths helpers, edge cases included. The tween tests come first
 * and treat the tween factor as the share of the remaining distance covered in one sixtieth of a
 * second. After them come comparisons, wrapping, rounding, unit conversion, number text and path
 * scanning, and last the layout of a vertex and the size of an interned name. The tests call free
 * functions with fixed inputs and keep no state between them, so they can run in any order.
 */
#include "uimath/QuoinUIUtil.h"

#include "renderer/2D/vertex/VertBatchVertex.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cmath>
#include <limits>

namespace QuoinUIUtilTestLocal
{
using namespace Vantle;
using namespace Vantle::QuoinUIUtil;

const float kFrame = 1.0f / 60.0f;

TEST(QuoinUIUtilTest, TweenFloatFollowsTheFrameSteps)
{
    struct Case
    {
        float m_dt;
        float m_expected;
    };
    // A partial step takes its share of what the next whole step would cover: after 5, the next
    // step is 2.5, and half of that gives 6.25. In the last row the extra time would add about
    // 0.0075, well above the 1e-4 tolerance, so the test notices if the snap to one frame is lost.
    Case const cases[] = {
        {kFrame, 5.0f},            // one step covers half the distance
        {2.0f / 60.0f, 7.5f},      // two whole steps
        {1.5f / 60.0f, 6.25f},     // a whole step and half of the next
        {0.0f, 0.0f},              // no time, no movement
        {-1.0f, 0.0f},             // nor for a negative time
        {kFrame + 0.00005f, 5.0f}, // close enough to one frame takes the single step
    };
    for (Case const& entry : cases)
    {
        EXPECT_NEAR(TweenWithDT(0.0f, 10.0f, 0.5f, entry.m_dt), entry.m_expected, 1e-4f) << entry.m_dt;
    }
}

TEST(QuoinUIUtilTest, TweenIsIndependentOfTheFrameRate)
{
    // Each step leaves three quarters of the distance, so both ways arrive at 10 * (1 - 0.75^4),
    // about 6.836.
    float stepped = 0.0f;
    for (int frame = 0; frame < 4; ++frame)
    {
        stepped = TweenWithDT(stepped, 10.0f, 0.25f, kFrame);
    }
    EXPECT_NEAR(TweenWithDT(0.0f, 10.0f, 0.25f, 4.0f / 60.0f), stepped, 1e-5f);
}

TEST(QuoinUIUtilTest, TweenWithAHugeFrameTimeEnds)
{
    // Past about 2 to the 18 seconds, subtracting a frame no longer changes a float, so a
    // step-by-step walk would never end.
    EXPECT_FLOAT_EQ(TweenWithDT(0.0f, 10.0f, 0.5f, 1.0e9f), 10.0f);
    // A factor of 2 overshoots and swings between 0 and 2 for good. Either value is accepted,
    // since an infinite time has no last step to decide between them.
    float const endless = TweenWithDT(0.0f, 1.0f, 2.0f, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(endless == 0.0f || endless == 2.0f);
}

TEST(QuoinUIUtilTest, TweenIntegersRoundHalfAwayFromZero)
{
    // The exact results are 0.4, 1.5 and -1.5, which become 0, 2 and -2. The unsigned overshoot
    // further down would be 1 + 2 * -2 = -3 and is held at 0.
    EXPECT_EQ(TweenWithDT(0, 1, 0.4f, kFrame), 0);
    EXPECT_EQ(TweenWithDT(0, 3, 0.5f, kFrame), 2);
    EXPECT_EQ(TweenWithDT(0, -3, 0.5f, kFrame), -2);
    EXPECT_EQ(TweenWithDT(0u, 3u, 0.5f, kFrame), 2u);
    // Overshooting below zero stays within the unsigned range.
    EXPECT_EQ(TweenWithDT(1u, 3u, -2.0f, kFrame), 0u);
}

TEST(QuoinUIUtilTest, TweenColourWorksPerChannel)
{
    Colour const from(0x00000000u);
    Colour const to(0xFF0A1403u); // alpha 255, red 10, green 20, blue 3
    Colour const result = TweenWithDT(from, to, 0.5f, kFrame);
    EXPECT_EQ(result.GetAlpha(), 128); // 127.5 rounds away from zero
    EXPECT_EQ(result.GetRed(), 5);
    EXPECT_EQ(result.GetGreen(), 10);
    EXPECT_EQ(result.GetBlue(), 2); // 1.5 rounds to 2
}

TEST(QuoinUIUtilTest, TweenVectorsAndRotationsWorkPerComponent)
{
    _Vector3<float> const v = TweenWithDT(_Vector3<float>(0, 2, 4), _Vector3<float>(10, 2, 0), 0.5f, kFrame);
    // Halves of these inputs are exact in floating point, so plain equality is enough here and for
    // the other two types.
    EXPECT_EQ(v, _Vector3<float>(5, 2, 2));
    ComponentRotation const r =
        TweenWithDT(ComponentRotation(0, 0, 90), ComponentRotation(10, 0, 0), 0.5f, kFrame);
    EXPECT_EQ(r, ComponentRotation(5, 0, 45));
    _Vector4<float> const w = TweenWithDT(_Vector4<float>(0, 0, 0, 8), _Vector4<float>(2, 4, 6, 0), 0.5f, kFrame);
    EXPECT_EQ(w, _Vector4<float>(1, 2, 3, 4));
}

TEST(QuoinUIUtilTest, TimeToTweenTargetCountsFrames)
{
    // The distance left goes 5, 2.5, 1.25, 0.625, dropping below the tolerance of 1 on the fourth
    // frame. The next checks give -1 for a negative tolerance, 0 for a start already close enough
    // and -1 for a factor too small to make progress.
    EXPECT_FLOAT_EQ(CalculateTimeToTweenTarget(0.0f, 10.0f, 0.5f, 1.0f), 4.0f / 60.0f);
    EXPECT_EQ(CalculateTimeToTweenTarget(0.0f, 10.0f, 0.5f, -1.0f), -1.0f);
    EXPECT_EQ(CalculateTimeToTweenTarget(9.5f, 10.0f, 0.5f, 1.0f), 0.0f);
    EXPECT_EQ(CalculateTimeToTweenTarget(0.0f, 10.0f, 0.00005f, 1.0f), -1.0f);
    // A tolerance of 0 is never met: the walk gives up after 1024 frames.
    EXPECT_NEAR(CalculateTimeToTweenTarget(0.0f, 10.0f, 0.5f, 0.0f), 1024.0f / 60.0f, 1e-3f);
}

TEST(QuoinUIUtilTest, ComparisonsAreStrictAndRejectNaN)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // A value exactly at the tolerance already has a sign. In the same way, FloatsEqual below
    // rejects a difference of exactly 0.5 with a tolerance of 0.5.
    EXPECT_EQ(FloatSign(0.5f, 0.5f), 1);
    EXPECT_EQ(FloatSign(-0.5f, 0.5f), -1);
    EXPECT_EQ(FloatSign(0.49f, 0.5f), 0);
    EXPECT_EQ(CompareFloats(1.0f, 3.0f, 0.1f), -1);
    EXPECT_TRUE(FloatsEqual(1.0f, 1.00005f, 0.0001f));
    EXPECT_FALSE(FloatsEqual(1.0f, 1.5f, 0.5f));
    // Comparisons with NaN are false, so NaN never counts as equal or as zero, not even against
    // itself.
    EXPECT_FALSE(FloatsEqual(nan, nan, 1.0f));
    EXPECT_FALSE(FloatZero(nan, 1.0f));
    EXPECT_TRUE(Vector3Uniform(_Vector3<float>(2, 2.00001f, 2), 0.0001f));
    EXPECT_FALSE(Vector3Uniform(_Vector3<float>(2, 2, 3), 0.0001f));
    EXPECT_FALSE(Vector2Equal(_Vector2<float>(1, 2), _Vector2<float>(1, 2.1f), 0.0001f));
}

TEST(QuoinUIUtilTest, WrapAndClamp)
{
    // The float version brings negatives into the range, -1 becoming 3. The int version keeps the
    // sign of the remainder, so -1 stays -1, and a limit of 0 returns the value unchanged.
    EXPECT_FLOAT_EQ(Wrap(-1.0f, 4.0f), 3.0f);
    EXPECT_FLOAT_EQ(Wrap(9.0f, 4.0f), 1.0f);
    EXPECT_EQ(Wrap(7, 0), 7);
    EXPECT_EQ(Wrap(7, 5), 2);
    EXPECT_EQ(Wrap(-1, 5), -1);
    // The plain remainder of INT_MIN by -1 is undefined in C++, so this pair needs an answer of
    // its own.
    EXPECT_EQ(Wrap(INT_MIN, -1), 0);
    EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Clamp(_Vector2<float>(-1, 0.5f), _Vector2<float>(0, 0), _Vector2<float>(1, 1)),
              _Vector2<float>(0, 0.5f));
    EXPECT_EQ(Min(3, -2, 8, 1), -2.0f);
    EXPECT_EQ(Max(3, -2, 8, 1), 8.0f);
}

TEST(QuoinUIUtilTest, RoundingGoesHalfAwayFromZero)
{
    struct Case
    {
        float m_in;
        float m_out;
    };
    // Both rounding functions are held to the same table, so they must agree on these values.
    Case const cases[] = {
        {0.5f, 1.0f}, {-0.5f, -1.0f}, {1.49f, 1.0f}, {-1.49f, -1.0f}, {2.5f, 3.0f},
        // Just below a half: a float sum would round this up.
        {0.49999997f, 0.0f},
        // Beyond the int range the value is already whole and comes back unchanged.
        {1.0e12f, 1.0e12f}, {-1.0e12f, -1.0e12f},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(Roundf(entry.m_in), entry.m_out) << entry.m_in;
        EXPECT_EQ(RoundToNearestPixel(entry.m_in), entry.m_out) << entry.m_in;
    }
    _Vector4<float> const rounded = RoundOff(_Vector4<float>(1.234f, -1.235f, 0.5f, 2.0f), 2);
    EXPECT_FLOAT_EQ(rounded.x, 1.23f);
    EXPECT_FLOAT_EQ(rounded.y, -1.24f);
    EXPECT_FLOAT_EQ(rounded.z, 0.5f);
    EXPECT_FLOAT_EQ(rounded.w, 2.0f);
}

TEST(QuoinUIUtilTest, MillisecondConversionsRoundAndSaturate)
{
    EXPECT_EQ(SecondsToMillis(1.5f), 1500u);
    EXPECT_EQ(SecondsToMillis(0.0004f), 0u);
    // Half a millisecond rounds up to 1. Negative times and NaN give 0, and a time too long for 32
    // bits stops at the largest value instead of wrapping.
    EXPECT_EQ(SecondsToMillis(0.0005f), 1u);
    EXPECT_EQ(SecondsToMillis(-3.0f), 0u);
    EXPECT_EQ(SecondsToMillis(1.0e10f), 0xFFFFFFFFu);
    EXPECT_EQ(SecondsToMillis(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_FLOAT_EQ(MillisToSeconds(1500u), 1.5f);
}

TEST(QuoinUIUtilTest, NextPow2)
{
    // Powers of two map to themselves and 0 stays 0. Above 0x80000000 the next power does not fit
    // in 32 bits, and the result is 0.
    unsigned int const cases[][2] = {{5, 8}, {8, 8}, {1, 1}, {0, 0}, {3, 4}, {0x80000000u, 0x80000000u},
                                     {0x80000001u, 0}};
    for (auto const& entry : cases)
    {
        EXPECT_EQ(NextPow2(entry[0]), entry[1]) << entry[0];
    }
}

TEST(QuoinUIUtilTest, PackedFloatTextDropsTrailingZeroes)
{
    struct Case
    {
        float m_value;
        unsigned int m_decimals;
        char const* m_text;
    };
    // The zeros of "100" and "10" belong to the whole part and must stay. The decimal point goes
    // when nothing is left behind it.
    Case const cases[] = {
        {0.25f, 5, "0.25"}, {3.0f, 5, "3"}, {100.0f, 0, "100"}, {-1.5f, 3, "-1.5"}, {10.0f, 2, "10"},
    };
    for (Case const& entry : cases)
    {
        char buffer[32];
        unsigned int const length = CreatePackedFloatStr(buffer, sizeof(buffer), entry.m_value, entry.m_decimals);
        EXPECT_STREQ(buffer, entry.m_text);
        // The returned length leaves out the terminator.
        EXPECT_EQ(length, std::strlen(entry.m_text)) << entry.m_text;
    }
}

TEST(QuoinUIUtilTest, TrimTrailingZeroesStaysInsideTheBuffer)
{
    char text[] = {'1', '.', '5', '0', '0', '0', 'X'}; // no terminator anywhere
    EXPECT_EQ(TrimTrailingZeroes(text, 6), 3u);        // cut to "1.500", then trimmed
    EXPECT_STREQ(text, "1.5");
    EXPECT_EQ(text[6], 'X');

    char whole[] = "2.00000";
    EXPECT_EQ(TrimTrailingZeroes(whole, sizeof(whole)), 1u);
    EXPECT_STREQ(whole, "2");

    char noPoint[] = "100";
    EXPECT_EQ(TrimTrailingZeroes(noPoint, sizeof(noPoint)), 3u);
    EXPECT_STREQ(noPoint, "100");

    char small[8];
    // Eight bytes hold seven characters and the terminator, so the text is cut after "12345.6". It
    // is not rounded to the shorter length, which would end in 7.
    EXPECT_EQ(CreatePackedFloatStr(small, sizeof(small), 12345.678f, 5), 7u);
    EXPECT_STREQ(small, "12345.6");
}

TEST(QuoinUIUtilTest, PathScanning)
{
    for (char const separator : {'.', ':', '@', '^'})
    {
        EXPECT_TRUE(IsComponentPathSeparator(separator)) << separator;
    }
    EXPECT_FALSE(IsComponentPathSeparator('/'));
    // Starting on a separator skips the whole run of them, so index 1 gives "b", while index 0
    // starts on a letter and returns everything. An index at the length or beyond it gives empty
    // text.
    EXPECT_STREQ(GetPathSubString(AsciiString("a..b"), 1)._GetPtr(), "b");
    EXPECT_STREQ(GetPathSubString(AsciiString("a..b"), 0)._GetPtr(), "a..b");
    EXPECT_STREQ(GetPathSubString(AsciiString("a..b"), 4)._GetPtr(), "");
    EXPECT_STREQ(GetPathSubString(AsciiString("a..b"), 40)._GetPtr(), "");
}

TEST(QuoinUIUtilTest, InitVertBatchVertexPutsTheColourBeforeTheNormal)
{
    VertBatchVertex vertex;
    // The arguments pass the normal before the colour, but the values are numbered by their place
    // in memory: position 1 to 3, UV 4 and 5, colour 6 to 9, normal 10 to 12.
    InitVertBatchVertex(vertex, _Vector3<float>(1, 2, 3), _Vector2<float>(4, 5), _Vector3<float>(10, 11, 12),
                        _Vector4<float>(6, 7, 8, 9));
    // Reads the vertex as twelve floats in a row, which relies on its members having no padding
    // between them.
    float const* fields = &vertex.x;
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(fields[i], static_cast<float>(i + 1)) << i;
    }
}

TEST(QuoinUIUtilTest, InternedNamesAreOnePointer)
{
    QuoinUI::Internal::IDStringAbstract name;
    // Eight bytes is one pointer on a 64-bit target. The name reports no allocation of its own, so
    // the second size is 0.
    EXPECT_EQ(GetMemoryFootprint(name), 8u);
    EXPECT_EQ(GetMemoryAllocationsSize(name), 0u);
}

} // namespace QuoinUIUtilTestLocal
