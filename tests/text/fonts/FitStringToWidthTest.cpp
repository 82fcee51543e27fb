/*
 * Checks how one line is split off the front of a text for a given width. The text goes in through
 * the line argument, which comes back holding the fitted line, while a second string receives what
 * remains. The returned count covers the characters used up, including a skipped blank or line
 * feed, so a caller can repeat the call on the remainder and keep its position in the text. The
 * tests take widths from the font's own measurements, so they hold no fixed pixel values.
 */
#include "text/fonts/BakedStringTTF.h"

#include "text/fonts/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Vantle;

namespace FitStringToWidthTestLocal
{

class FitStringToWidthTest : public LayoutTestSupport::LayoutFixture
{
protected:
    struct Fit
    {
        AsciiString line;
        AsciiString rest;
        float width = 0.0f;
        bool forced = false;
        int count = 0;
    };

    // Runs one split and gathers its outputs. A maximum width of -1 is used by the tests that want
    // line feeds alone to end a line.
    Fit FitText(char const* text, int maxWidth)
    {
        Fit fit;
        fit.line = AsciiString(text);
        BakedStringTTF::FitStringToWidth(m_font, fit.line, fit.rest, kSize, 0, maxWidth, &fit.width, &fit.forced,
                                         &fit.count, nullptr, 0);
        return fit;
    }
};

TEST_F(FitStringToWidthTest, BreaksAtTheLastBlankAndSkipsIt)
{
    // The width has room for "hello w" but not for "hello wo", so the break has to go back to the
    // blank.
    Fit const fit = FitText("hello world", WidthHolding(Measure("hello w"), Measure("hello wo")));
    EXPECT_STREQ("hello", fit.line._GetPtr());
    EXPECT_STREQ("world", fit.rest._GetPtr());
    // Five letters and the skipped blank make 6, although the blank is in neither string and not
    // in the measured width.
    EXPECT_EQ(6, fit.count);
    EXPECT_FALSE(fit.forced);
    EXPECT_FLOAT_EQ(Measure("hello"), fit.width);
}

TEST_F(FitStringToWidthTest, WordWiderThanTheWidthIsCutAndMarkedForced)
{
    Fit const fit = FitText("abcdefgh", WidthHolding(Measure("abc"), Measure("abcd")));
    EXPECT_STREQ("abc", fit.line._GetPtr());
    EXPECT_STREQ("defgh", fit.rest._GetPtr());
    // There is no blank to go back to, so the word is cut after the third letter. Nothing is
    // skipped, and the count equals the line's length.
    EXPECT_TRUE(fit.forced);
    EXPECT_EQ(3, fit.count);
}

TEST_F(FitStringToWidthTest, LeadingLineFeedIsALineOfItsOwn)
{
    Fit const fit = FitText("\nabc", -1);
    // A leading line feed stays in the line instead of leaving it empty, so a blank line still
    // shows as content.
    EXPECT_STREQ("\n", fit.line._GetPtr());
    EXPECT_STREQ("abc", fit.rest._GetPtr());
    EXPECT_EQ(1, fit.count);
}

TEST_F(FitStringToWidthTest, LineFeedEndsTheLineAndIsSkipped)
{
    Fit const fit = FitText("ab\ncd", -1);
    EXPECT_STREQ("ab", fit.line._GetPtr());
    EXPECT_STREQ("cd", fit.rest._GetPtr());
    // Two letters plus the line feed that was skipped.
    EXPECT_EQ(3, fit.count);
}

TEST_F(FitStringToWidthTest, FirstCharacterWiderThanTheWidthKeepsTheWholeText)
{
    Fit const fit = FitText("Wide words", 1);
    // Not even the first letter fits. The whole text comes back as a forced line, so a caller that
    // repeats the call still finishes.
    EXPECT_STREQ("Wide words", fit.line._GetPtr());
    EXPECT_TRUE(fit.rest.IsEmpty());
    EXPECT_TRUE(fit.forced);
    EXPECT_EQ(10, fit.count);
}

TEST_F(FitStringToWidthTest, ZeroAndNegativeWidthsTerminate)
{
    for (int width : {0, -5, -1000})
    {
        Fit const fit = FitText("ab cd", width);
        EXPECT_FALSE(fit.line.IsEmpty()) << width;
        // The remainder must be shorter than the 5 characters put in; otherwise a loop over the
        // remainder would never end.
        EXPECT_LT(fit.rest.GetLength(), 5u) << width;
    }
}

TEST_F(FitStringToWidthTest, EmptyTextAndTrailingLineFeedStayWhole)
{
    Fit const empty = FitText("", 50);
    EXPECT_TRUE(empty.line.IsEmpty());
    EXPECT_TRUE(empty.rest.IsEmpty());
    EXPECT_EQ(0, empty.count);

    Fit const trailing = FitText("abc\n", -1);
    // With nothing after it, the line feed remains part of the line, unlike the one between "ab"
    // and "cd".
    EXPECT_STREQ("abc\n", trailing.line._GetPtr());
    EXPECT_TRUE(trailing.rest.IsEmpty());
}

TEST_F(FitStringToWidthTest, IdeographsBreakBetweenEachOtherButNotBeforeAFullStop)
{
    // Three ideographs and a full stop; the font draws a missing-glyph box for each.
    char const* const text = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x82";
    // Each of these characters takes three bytes in UTF-8, so a break may fall only at a multiple
    // of three bytes.
    float const two = Measure("\xE6\x97\xA5\xE6\x9C\xAC");
    float const three = Measure("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    Fit const atTwo = FitText(text, WidthHolding(two, three));
    EXPECT_STREQ("\xE6\x97\xA5\xE6\x9C\xAC", atTwo.line._GetPtr());
    EXPECT_FALSE(atTwo.forced);

    // Room for three: the full stop may not begin a line, so the third ideograph goes with it.
    Fit const atThree = FitText(text, WidthHolding(three, Measure(text)));
    // Three ideographs would fit, but the line gives one up so that the remainder does not begin
    // with the full stop.
    EXPECT_STREQ("\xE6\x97\xA5\xE6\x9C\xAC", atThree.line._GetPtr());
    EXPECT_STREQ("\xE8\xAA\x9E\xE3\x80\x82", atThree.rest._GetPtr());
}

TEST_F(FitStringToWidthTest, RepeatedFittingConsumesEveryCharacterOnce)
{
    char const* const text = "one two\n\nthree-four fiveandsix";
    AsciiString remaining(text);
    int consumed = 0;
    int lines = 0;
    // The limit of 100 lines turns a split that makes no progress into a failed check instead of
    // an endless loop.
    while (!remaining.IsEmpty() && lines < 100)
    {
        AsciiString line = remaining;
        AsciiString rest;
        int count = 0;
        BakedStringTTF::FitStringToWidth(m_font, line, rest, kSize, 0, int(Measure("three")), nullptr, nullptr,
                                         &count, nullptr, consumed);
        consumed += count;
        remaining = rest;
        ++lines;
    }
    EXPECT_TRUE(remaining.IsEmpty());
    // Skipped blanks and line feeds are counted too, so the sum is the full length of the text,
    // 30.
    EXPECT_EQ(int(std::strlen(text)), consumed);
}

} // namespace FitStringToWidthTestLocal
