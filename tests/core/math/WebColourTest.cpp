/*
 * Checks the two directions of the web colour table: text to entry number, and entry number to a
 * 32-bit value with alpha in the top byte. Text that matches no name gives 140, one past the last
 * colour, so callers can tell a miss from any real entry.
 */
#include "core/math/WebColour.h"

#include <gtest/gtest.h>

TEST(WebColourTest, ParseIgnoresCaseButMatchesWholeText)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // Blue and BlueViolet share a beginning but are separate entries, and Blu or a stray space is
    // a miss, so neither prefix matching nor trimming would pass.
    const Case cases[] = {
        {"cornflowerblue", 17},
        {"CORNFLOWERBLUE", 17},
        {"CornflowerBlue", 17},
        {"AliceBlue", 0},
        {"yellowgreen", 139},
        {"Blue", 9},
        {"BlueViolet", 10},
        {"Grey", 140},          // only the Gray spellings are named
        {"RebeccaPurple", 140},
        {"Blue ", 140},
        {" Blue", 140},
        {"Blu", 140},
        {"", 140},
        {nullptr, 140},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Vantle::WebColour::Parse(c.text)) << (c.text != nullptr ? c.text : "(null)");
    }
}

TEST(WebColourTest, ToARGBGivesCssValuesWithOpaqueAlpha)
{
    using namespace Vantle::WebColour;
    struct Case
    {
        Type type;
        u32 argb;
    };
    // The last three rows are not colours. They give opaque white, so values below and above the
    // table must both be caught.
    const Case cases[] = {
        {WEBCOLOUR_ALICE_BLUE, 0xFFF0F8FFu},
        {WEBCOLOUR_DARK_GOLDEN_ROD, 0xFFB8860Bu},
        {WEBCOLOUR_GRAY, 0xFF808080u},
        {WEBCOLOUR_GREEN, 0xFF008000u},
        {WEBCOLOUR_LIME, 0xFF00FF00u},
        {WEBCOLOUR_YELLOW_GREEN, 0xFF9ACD32u},
        {WEBCOLOUR_BLACK, 0xFF000000u},
        {WEBCOLOUR_NONE, 0xFFFFFFFFu},
        {static_cast<Type>(-1), 0xFFFFFFFFu},
        {static_cast<Type>(500), 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.argb, ToARGB(c.type)) << static_cast<int>(c.type);
    }
}

TEST(WebColourTest, EveryEntryIsOpaqueAndNumberedInOrder)
{
    using namespace Vantle::WebColour;
    // Fixed numbers near the start, in the middle and at the end reveal a shifted table: one more
    // name ahead of Gray would turn 50 into 51.
    EXPECT_EQ(7, WEBCOLOUR_BLACK);
    EXPECT_EQ(50, WEBCOLOUR_GRAY);
    EXPECT_EQ(139, WEBCOLOUR_YELLOW_GREEN);
    for (int i = 0; i < WEBCOLOUR_NONE; ++i)
    {
        EXPECT_EQ(0xFF000000u, ToARGB(static_cast<Type>(i)) & 0xFF000000u) << i;
    }
}
