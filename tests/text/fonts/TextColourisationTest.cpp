/*
 * Runs marked-up text through ParseAndUpdateText and checks two results: the text left in the
 * string once the tags are gone, and the styles the table then reports for single character
 * indices. The lookups answer from the last parse, so each test parses before it asks. The shared
 * fixture registers one main font, variants of it with style suffixes, and a font outside the
 * fonts folder, and the tests on style letters and font tags depend on exactly which of these
 * files exist. Number tags are covered by a table of cases, while fonts, named styles and ad hoc
 * styles have tests of their own.
 */
#include "text/fonts/TextColourisation.h"

#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/FontTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace Vantle;

typedef BakedStringTTF::TextColourisation TextColourisation;

// The style a character is expected to end up with.
struct CharacterStyle
{
    // Counts characters of the stripped text, not bytes: in the last markup case the first
    // character takes two bytes, and index 1 is the one after it.
    int m_index;
    bool m_coloured;
    // Compared only when m_coloured is true, so uncoloured entries simply hold 0.
    u32 m_argb;
    // Change in size collected from signed tags such as <+10>. 0 also stands for a character
    // without a style.
    int m_sizeChange;
    bool m_pointSizeSet;
    // Must be 0 when m_pointSizeSet is false, because the test then compares it with 0.
    int m_pointSize;
};

struct ParseCase
{
    char const* m_input;
    char const* m_output;
    // May be empty, and then only the output text is checked, as for "a<b".
    std::vector<CharacterStyle> m_styles;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a case by
// its input, instead of dumping the bytes of the struct.
void PrintTo(ParseCase const& parseCase, std::ostream* out)
{
    *out << '"' << parseCase.m_input << '"';
}

const u32 kRed = 0xFFFF0000u;

class TextColourisationTest : public FontTestSupport::FontFixture
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        AddFont("fonts/aerobi.ttf", "aerobi.ttf");
        // The suffixes _i, _iu and _b are what the style letters resolve to. There is deliberately
        // no _bu file, since the test for a missing variant uses the tag <bu>.
        AddFont("fonts/aerobi_i.ttf", "arabic.ttf");
        AddFont("fonts/aerobi_iu.ttf", "bicubik.ttf");
        AddFont("fonts/aerobi_b.ttf", "gangofchinese.ttf");
        AddFont("fonts/other.ttf", "arabic.ttf");
        // This font is registered but lies outside fonts/, so a tag that fails to open it fails
        // because of its path and not because the file is missing.
        AddFont("secrets/outside.ttf", "arabic.ttf");
        m_font = Load("fonts/aerobi.ttf");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // m_font without checking it again.
        ASSERT_NE(nullptr, m_font);
    }

    FontCacheObjectTTF* m_font = nullptr;
};

// The fixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MarkupParseTest : public TextColourisationTest, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(MarkupParseTest, TagsAreRemovedAndStylesRecordedPerCharacter)
{
    ParseCase const& parseCase = GetParam();
    TextColourisation table;
    AsciiString text(parseCase.m_input);
    // The string is edited in place, so from here on text holds the output and the indices refer
    // to that.
    table.ParseAndUpdateText(text, m_font);
    EXPECT_EQ(std::string(parseCase.m_output), std::string(text._GetPtr()));
    for (CharacterStyle const& expected : parseCase.m_styles)
    {
        Colour colour;
        EXPECT_EQ(expected.m_coloured, table.GetColourOverrideForCharacter(expected.m_index, colour))
            << expected.m_index;
        if (expected.m_coloured)
        {
            EXPECT_EQ(expected.m_argb, colour.GetARGB()) << expected.m_index;
        }
        int pointSize = 0;
        EXPECT_EQ(expected.m_pointSizeSet, table.GetPointSizeForCharacter(expected.m_index, pointSize));
        EXPECT_EQ(expected.m_pointSize, expected.m_pointSizeSet ? pointSize : 0);
        TextColourisation::FontStyle const* const style = table.GetStyleForCharacter(expected.m_index);
        // A missing style counts as no size change, so a case with 0 accepts both a null style and
        // one that leaves the size alone.
        EXPECT_EQ(expected.m_sizeChange, style != nullptr ? style->m_sizeChange : 0) << expected.m_index;
    }
}

// Colour parts keep their low eight bits and missing ones are 0: <256, -1 ,  7> gives 00, FF, 07
// and <1,2> gives 01, 02, 00, with alpha FF. Signed numbers add up through nested tags, so
// <+10><+10>x</>y gives 20 for x and 10 for y. An unsigned number sets the point size instead.
// Values too large for an int stop at its limits, and so does the sum of two huge negative
// changes. A closing tag with nothing open is removed and has no other effect.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupParseTest,
    ::testing::Values(
        ParseCase{"A<255,0,0>BC</>D", "ABCD",
                  {{0, false, 0, 0, false, 0}, {1, true, kRed, 0, false, 0}, {2, true, kRed, 0, false, 0},
                   {3, false, 0, 0, false, 0}}},
        ParseCase{"<1,2>x", "x", {{0, true, 0xFF010200u, 0, false, 0}}},
        ParseCase{"<256, -1 ,  7>x", "x", {{0, true, 0xFF00FF07u, 0, false, 0}}},
        ParseCase{"<,>x", "x", {{0, true, 0xFF000000u, 0, false, 0}}},
        ParseCase{"<+10><+10>x</>y</>z", "xyz",
                  {{0, false, 0, 20, false, 0}, {1, false, 0, 10, false, 0}, {2, false, 0, 0, false, 0}}},
        ParseCase{"<-10>x", "x", {{0, false, 0, -10, false, 0}}},
        ParseCase{"<18>x<+5>y", "xy", {{0, false, 0, 0, true, 18}, {1, false, 0, 5, true, 18}}},
        ParseCase{"<255,0,0><+20>x</>y", "xy", {{0, true, kRed, 20, false, 0}, {1, true, kRed, 0, false, 0}}},
        ParseCase{"<99999999999>x", "x", {{0, false, 0, 0, true, 2147483647}}},
        ParseCase{"<-99999999999><-2147483648>x", "x", {{0, false, 0, -2147483647 - 1, false, 0}}},
        ParseCase{"a>b", "a>b", {{1, false, 0, 0, false, 0}}},
        ParseCase{"a<b", "a", {}},
        ParseCase{"<a<b>c>z", "z", {{0, false, 0, 0, false, 0}}},
        ParseCase{"x</></>y", "xy", {{0, false, 0, 0, false, 0}, {1, false, 0, 0, false, 0}}},
        ParseCase{"<>x", "x", {{0, false, 0, 0, false, 0}}},
        ParseCase{"\xC3\xA9<255,0,0>\xE2\x82\xAC!", "\xC3\xA9\xE2\x82\xAC!",
                  {{0, false, 0, 0, false, 0}, {1, true, kRed, 0, false, 0}, {2, true, kRed, 0, false, 0}}}));

TEST_F(TextColourisationTest, AnEmptyTextIsLeftAlone)
{
    TextColourisation table;
    AsciiString text;
    table.ParseAndUpdateText(text, m_font);
    EXPECT_TRUE(text.IsEmpty());
}

// The comparison is case-sensitive: "colourise" with a small c is not the mode name, and a text
// that matches neither of the two names gives OFF.
TEST_F(TextColourisationTest, ModeNamesMapExactly)
{
    struct Case
    {
        char const* m_text;
        TextColourisation::ColourisationMode m_mode;
    };
    Case const cases[] = {{"Colourise", TextColourisation::COLOURISATIONMODE_COLOURISE},
                          {"StripTagsOnly", TextColourisation::COLOURISATIONMODE_STRIPTAGSONLY},
                          {"colourise", TextColourisation::COLOURISATIONMODE_OFF},
                          {"", TextColourisation::COLOURISATIONMODE_OFF},
                          {"Off", TextColourisation::COLOURISATIONMODE_OFF}};
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.m_mode, TextColourisation::StringToEnum(c.m_text)) << c.m_text;
    }
}

// Neither the order nor the case of the letters matters: "ui" reaches the _iu file and "B" the _b
// file.
TEST_F(TextColourisationTest, StyleLettersPickTheFontFileWithThatSuffix)
{
    struct Case
    {
        char const* m_tag;
        char const* m_file;
    };
    Case const cases[] = {{"i", "fonts/aerobi_i.ttf"}, {"ui", "fonts/aerobi_iu.ttf"}, {"B", "fonts/aerobi_b.ttf"}};
    for (Case const& c : cases)
    {
        TextColourisation table;
        // The x before the tag is character 0 and must stay without a style; the y after it is
        // character 1 and carries the font.
        AsciiString text("x<");
        text.Append(c.m_tag);
        text.Append(">y");
        table.ParseAndUpdateText(text, m_font);
        TextColourisation::FontStyle const* const style = table.GetStyleForCharacter(1);
        ASSERT_NE(nullptr, style) << c.m_tag;
        ASSERT_NE(nullptr, style->m_font) << c.m_tag;
        EXPECT_EQ(AsciiString(c.m_file), style->m_font->GetFileName());
        // The variant has to come from the display group of the font passed to the parse, not from
        // some other group.
        EXPECT_EQ(m_font->GetDisplayGroup(), style->m_font->GetDisplayGroup());
        EXPECT_EQ(nullptr, table.GetStyleForCharacter(0));
    }
}

TEST_F(TextColourisationTest, AStyleLetterWithoutItsFileKeepsTheCurrentFont)
{
    TextColourisation table;
    AsciiString text("<bu>x");
    table.ParseAndUpdateText(text, m_font);
    TextColourisation::FontStyle const* const style = table.GetStyleForCharacter(0);
    ASSERT_NE(nullptr, style);
    // The style is still recorded, but a null font in it means that the tag chose none, so the
    // current font stays in use.
    EXPECT_EQ(nullptr, style->m_font);
}

TEST_F(TextColourisationTest, AFontTagOpensOnlyBundleFonts)
{
    // Gives a loadable font a second name, so that the headline.ttf case can show that a font tag
    // does not open a font by its alias.
    Fonts()->AddFontAlias("fonts/other.ttf", "Headline");
    struct Case
    {
        char const* m_text;
        bool m_opens;
    };
    // Letter case is ignored, but the path must stay below fonts/ after its ".." parts are
    // followed: fonts/../secrets/outside.ttf begins with the right folder and still leaves it. The
    // missing.ttf case has an acceptable path and fails only because no such font was added.
    Case const cases[] = {
        {"<fonts/other.ttf>x", true},
        {"<FONTS/Other.TTF>x", true},
        {"<headline.ttf>x", false},
        {"<secrets/outside.ttf>x", false},
        {"<fonts/../secrets/outside.ttf>x", false},
        {"<../secrets/outside.ttf>x", false},
        {"<fonts/sub/../../secrets/outside.ttf>x", false},
        {"<fonts/missing.ttf>x", false},
    };
    for (Case const& c : cases)
    {
        TextColourisation table;
        AsciiString text(c.m_text);
        table.ParseAndUpdateText(text, m_font);
        EXPECT_EQ(std::string("x"), std::string(text._GetPtr()));
        TextColourisation::FontStyle const* const style = table.GetStyleForCharacter(0);
        // A refused font tag is still removed from the text and still records a style; only its
        // font is null.
        ASSERT_NE(nullptr, style) << c.m_text;
        EXPECT_EQ(c.m_opens, style->m_font != nullptr) << c.m_text;
    }
    // Beyond giving no font to the style, the refused tags must not have loaded the file into the
    // cache either.
    EXPECT_EQ(nullptr, Fonts()->GetDisplayGroup("")->GetCacheFont("secrets/outside.ttf"));
}

TEST_F(TextColourisationTest, BundleFontNamesStayInsideTheFontFolder)
{
    struct Case
    {
        char const* m_name;
        bool m_allowed;
    };
    // Only the name is judged, so fonts/a.ttf passes although the fixture never adds it. Blanks at
    // the ends, letter case and a "." part are accepted; a bare folder, a leading slash or a drive
    // prefix is not.
    Case const cases[] = {
        {"fonts/aerobi.ttf", true},     {"Fonts/AeroBI.ttf", true},     {" fonts/a.ttf ", true},
        {"fonts/sub/a.ttf", true},      {"fonts/./a.ttf", true},        {"fonts/", false},
        {"fonts", false},               {"a.ttf", false},               {"/fonts/a.ttf", false},
        {"\\fonts\\a.ttf", false},      {"fonts/../a.ttf", false},      {"../fonts/a.ttf", false},
        {"fonts/x/../../a.ttf", false}, {"c:/fonts/a.ttf", false},      {"", false},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.m_allowed, TextColourisation::IsBundleFontName(c.m_name)) << c.m_name;
    }
}

TEST_F(TextColourisationTest, NamedStylesMatchExactlyAndDoNotInherit)
{
    TextColourisation::NamedStyleList named(2);
    named[0].first = "title";
    named[0].second.m_colour = Colour(0xFF00FF00u);
    named[0].second.m_colourSet = true;
    // Names the font without loading it; the parse resolves it to m_font, as the checks below
    // show.
    named[0].second.m_pendingFontName = "fonts/other.ttf";
    named[1].first = "Loud";
    named[1].second.m_sizeChange = 50;
    TextColourisation table(&named);
    // The tag's blanks and letter case are dropped before the lookup, so < Title > finds "title".
    // The stored name is compared as it is, so no tag can reach "Loud".
    AsciiString text("<255,0,0>a< Title >b</>c<loud>d");
    table.ParseAndUpdateText(text, m_font);
    ASSERT_EQ(std::string("abcd"), std::string(text._GetPtr()));

    Colour colour;
    ASSERT_TRUE(table.GetColourOverrideForCharacter(1, colour));
    EXPECT_EQ(0xFF00FF00u, colour.GetARGB());
    TextColourisation::FontStyle const* const titled = table.GetStyleForCharacter(1);
    ASSERT_NE(nullptr, titled->m_font);
    EXPECT_EQ(AsciiString("fonts/other.ttf"), titled->m_font->GetFileName());
    // The parse works on the caller's own list and not on a copy: once the font is resolved, the
    // pending name there is cleared.
    EXPECT_TRUE(named[0].second.m_pendingFontName.IsEmpty());
    // The </> ends only the title style, so c falls back to the red tag that is still open.
    ASSERT_TRUE(table.GetColourOverrideForCharacter(2, colour));
    EXPECT_EQ(kRed, colour.GetARGB());
    // "loud" is not "Loud": an ad hoc tag that changes nothing, over the red run.
    TextColourisation::FontStyle const* const quiet = table.GetStyleForCharacter(3);
    ASSERT_NE(nullptr, quiet);
    EXPECT_EQ(0, quiet->m_sizeChange);
    EXPECT_TRUE(quiet->m_colourSet);
}

TEST_F(TextColourisationTest, WithoutNamedStylesTagsStillStripAndAdHocStylesApply)
{
    TextColourisation table;
    // With no list to search, <title> is just an unknown tag that gets removed, while <+30> needs
    // no list and still applies.
    AsciiString text("<title>a<+30>b");
    table.ParseAndUpdateText(text, m_font);
    EXPECT_EQ(std::string("ab"), std::string(text._GetPtr()));
    EXPECT_EQ(30, table.GetStyleForCharacter(1)->m_sizeChange);
}

TEST_F(TextColourisationTest, AdHocStylesAreMadeOnceAndReparsingReplacesCharacterStyles)
{
    TextColourisation table;
    TextColourisation::FontStyle const& first = table.GetOrCreateAdhocFontStyle("+15", m_font);
    // Comparing addresses shows that the second request returns the stored style itself and not an
    // equal copy.
    EXPECT_EQ(&first, &table.GetOrCreateAdhocFontStyle("+15", m_font));
    EXPECT_EQ(15, first.m_sizeChange);

    AsciiString text("<+15>ab");
    table.ParseAndUpdateText(text, m_font);
    EXPECT_NE(nullptr, table.GetStyleForCharacter(1));
    AsciiString plain("ab");
    // Parsing again with the same table must drop the styles of the previous text, or character 1
    // would keep the +15 it had there.
    table.ParseAndUpdateText(plain, m_font);
    EXPECT_EQ(nullptr, table.GetStyleForCharacter(1));
}
