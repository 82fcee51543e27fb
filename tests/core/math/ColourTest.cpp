/*
 * Pins down Colour's packed ARGB word and the conversions in and out of it. A Colour is built from
 * a packed word, a float vector or a web colour, and reading it back as a word lets one hex
 * literal check all four channels. Float channels run from 0 to 255, not 0 to 1, and the expected
 * values fix where fractions are dropped, rounded or clamped.
 */
#include "core/math/Colour.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

TEST(ColourTest, PackedWordIsStoredBlueGreenRedAlpha)
{
    // Each channel has its own value, so a swap would show. The word reads alpha 0x80, red 0x11,
    // green 0x22, blue 0x33, and a little-endian machine stores its lowest byte, blue, first.
    const Colour colour(0x80112233u);
    ASSERT_EQ(4u, sizeof(Colour));
    u8 bytes[4];
    std::memcpy(bytes, &colour, sizeof(bytes));
    EXPECT_EQ(0x33, bytes[0]);
    EXPECT_EQ(0x22, bytes[1]);
    EXPECT_EQ(0x11, bytes[2]);
    EXPECT_EQ(0x80, bytes[3]);
    EXPECT_EQ(0x11, colour.GetRed());
    EXPECT_EQ(0x22, colour.GetGreen());
    EXPECT_EQ(0x33, colour.GetBlue());
    EXPECT_EQ(0x80, colour.GetAlpha());
    EXPECT_EQ(0x80112233u, colour.PlatformColour());
}

TEST(ColourTest, NamedConstants)
{
    struct Case
    {
        Colour colour;
        u32 argb;
    };
    const Case cases[] = {
        {Colour::Black, 0xFF000000u},   {Colour::White, 0xFFFFFFFFu}, {Colour::Red, 0xFFFF0000u},
        {Colour::Green, 0xFF00FF00u},   {Colour::Blue, 0xFF0000FFu},  {Colour::Yellow, 0xFFFFFF00u},
        {Colour::Magenta, 0xFFFF00FFu}, {Colour::Cyan, 0xFF00FFFFu},  {Colour_White, 0xFFFFFFFFu},
        {Colour_Yellow, 0xFFFFFF00u},   {Colour_Magenta, 0xFFFF00FFu},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.argb, c.colour.GetARGB());
    }
}

TEST(ColourTest, AsVector4GivesRedGreenBlueAlphaOnByteScale)
{
    EXPECT_EQ(_Vector4<float>(17.0f, 34.0f, 51.0f, 128.0f), Colour(0x80112233u).AsVector4());
    EXPECT_EQ(_Vector4<float>(255.0f, 255.0f, 0.0f, 255.0f), Colour::Yellow.AsVector4());
}

TEST(ColourTest, FromVectorTruncatesAndClamps)
{
    struct Case
    {
        _Vector4<float> rgba;
        u32 argb;
    };
    // Fractions are cut off, not rounded: 127.9 gives 127, or 0x7F. 1e20 and the infinities fit no
    // integer, so clamping must come before the conversion, and NaN has to end up as 0.
    const Case cases[] = {
        {{300.0f, -5.0f, 127.9f, 255.0f}, 0xFFFF007Fu},
        {{0.99f, 254.999f, -0.5f, 1e20f}, 0xFF00FE00u},
        {{NAN, INFINITY, -INFINITY, 64.0f}, 0x4000FF00u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.argb, Colour(c.rgba).GetARGB());
    }
}

TEST(ColourTest, RoundTripThroughVector)
{
    // Floats hold whole numbers from 0 to 255 exactly, so truncation on the way back loses
    // nothing.
    const Colour colour(0x7F01FE80u);
    EXPECT_EQ(colour, Colour(colour.AsVector4()));
}

TEST(ColourTest, LerpReachesFirstColourAtOne)
{
    struct Case
    {
        Colour a;
        Colour b;
        float t;
        u32 argb;
    };
    // The factor weighs the first colour: a channel, alpha included, is b - (b - a) * t with the
    // fraction dropped. Black and white at 0.25 give 255 - 63.75 = 191.25, so 191 or 0xBF.
    const Case cases[] = {
        {Colour::Black, Colour::White, 0.25f, 0xFFBFBFBFu},
        {Colour::Black, Colour::White, 0.0f, 0xFFFFFFFFu},
        {Colour::Black, Colour::White, 1.0f, 0xFF000000u},
        {Colour(0x00000000u), Colour(0xFF000000u), 0.5f, 0x7F000000u},
        // 100 - (100 - 30) * 0.5 = 65 in one channel, 10 - (10 - 200) * 0.5 = 105 in another.
        {Colour(0xFF1EC800u), Colour(0xFF640A00u), 0.5f, 0xFF416900u},
        // Factors outside [0, 1] clamp at the channel ends.
        {Colour::Black, Colour::White, 2.0f, 0xFF000000u},
        {Colour::Black, Colour::White, -1.0f, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.argb, Colour::Lerp(c.a, c.b, c.t).GetARGB()) << "t " << c.t;
        EXPECT_EQ(c.argb, c.a.Lerp(c.b, c.t).GetARGB()) << "t " << c.t;
    }
}

TEST(ColourTest, GetDarkerRoundsHalfUpAndKeepsAlpha)
{
    struct Case
    {
        u32 argb;
        u32 darker;
    };
    const Case cases[] = {
        {0xFF808080u, 0xFF606060u}, // 128 * 0.75 = 96
        {0x40FFFFFFu, 0x40BFBFBFu}, // 191.25 + 0.5 truncates to 191
        {0xFF020100u, 0xFF020100u}, // 1.5 + 0.5 = 2; 0.75 + 0.5 = 1
        {0x00030503u, 0x00020402u}, // 2.25 -> 2; 3.75 + 0.5 = 4.25 -> 4
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.darker, Colour(c.argb).GetDarker().GetARGB());
    }
}

TEST(ColourTest, FromWebColour)
{
    EXPECT_EQ(0xFF6495EDu, Colour(Vantle::WebColour::WEBCOLOUR_CORNFLOWER_BLUE).GetARGB());
    // This entry becomes opaque white, not a transparent colour.
    EXPECT_EQ(Colour::White, Colour(Vantle::WebColour::WEBCOLOUR_NONE));
}
