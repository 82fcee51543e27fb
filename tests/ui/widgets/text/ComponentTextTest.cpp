/*
 * These tests check what ComponentText computes from its properties, such as formatted numbers,
 * alignment flags, font size and string table name. The fixture tests attach a text to the shared
 * m_screen, set properties by name and read the result back through getters, so values pass
 * through the same lookup by name in both directions. The table tests instead feed rows of input
 * and expected output to a single function or property. Where a result depends on loading or on a
 * frame, Load and then RunFrame must come before the check.
 */
#include "ui/widgets/text/ComponentText.h"

#include "gamecore/EntityRegistry.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/ComponentScreen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace ComponentTextTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// Text components under the visual tests' screen, without fonts: what they resolve, how they
// format numbers and align, and what they clamp sizes to.
class ComponentTextTest : public VisualFixture
{
protected:
    // Creates the text through its type info and sets the id before attaching it. With a null
    // parent the text stays outside any screen, and the caller has to destroy it.
    ComponentText* MakeText(char const* id, Component* parent)
    {
        // The cast has no runtime check; it holds because the type info asked is ComponentText's
        // own.
        ComponentText* text = static_cast<ComponentText*>(ComponentText::GetTypeInfoStatic().CreateNew());
        text->SetId(AsciiString(id));
        if (parent != nullptr)
            parent->AddChild(text, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return text;
    }
};

TEST_F(ComponentTextTest, ANewComponentHasTheDocumentedDefaults)
{
    ComponentText* text = MakeText("text", m_screen);
    EXPECT_EQ(std::string("< use parent screen >"), GetProperty<AsciiString>(text, "stringtable")._GetPtr());
    EXPECT_TRUE(GetProperty<bool>(text, "confineToWidth"));
    EXPECT_EQ(1, GetProperty<int>(text, "maxLines"));
    EXPECT_FLOAT_EQ(1.0f, GetProperty<float>(text, "fontSize"));
    EXPECT_EQ(153, GetProperty<int>(text, "MaxArcDegrees"));
    EXPECT_EQ(-1, GetProperty<int>(text, "decimalPlaces"));
    // 15 is centred both ways: 3 across plus 12 down, the value the alignment table below also
    // expects for centreCentre.
    EXPECT_EQ(15, int(text->GetAlignmentFlags()));
    EXPECT_TRUE(text->IsRebuildPending());
}

struct NumberCase
{
    char const* m_text;
    char const* m_valueType;
    // -1 leaves the number of places unset, which gives a Decimal six places. Integer ignores the
    // field: "1000" with 2 still gives "1,000".
    int m_decimals;
    char const* m_expected;
};

// Cases print as their values, so test names stay the same from run to run.
void PrintTo(NumberCase const& c, std::ostream* out)
{
    *out << '"' << c.m_text << "\" as " << c.m_valueType << " with " << c.m_decimals;
}

class NumberFormatTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberFormatTest, FormatsAsTheValueTypeAsks)
{
    NumberCase const& c = GetParam();
    std::string result;
    ComponentText::ConvertStringToDesiredType(c.m_text, AsciiString(c.m_valueType), c.m_decimals, result);
    EXPECT_EQ(std::string(c.m_expected), result);
}

// An Integer must parse as a whole, so "12.5" gives 0 and not 12, while outer blanks, a plus sign
// and a 0x prefix are accepted. Decimals are cut, not rounded: 0.126 at two places gives 0.12, and
// -1234567.25 at one place gives -1,234,567.2. Text that is no number becomes zero with the places
// asked for. Type names are case-sensitive, so "integer" passes its text through unchanged, as any
// unknown type does.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormatTest,
    ::testing::Values(NumberCase{"1234567", "Integer", -1, "1,234,567"}, NumberCase{"-12345", "Integer", -1, "-12,345"},
                      NumberCase{"999", "Integer", -1, "999"}, NumberCase{"1000", "Integer", 2, "1,000"},
                      NumberCase{"12.5", "Integer", -1, "0"}, NumberCase{"twelve", "Integer", -1, "0"},
                      NumberCase{" +42\t", "Integer", -1, "42"}, NumberCase{"0x10", "Integer", -1, "16"},
                      NumberCase{"1234.5", "Decimal", 2, "1,234.50"},
                      NumberCase{"1234.5", "Decimal", -1, "1,234.500000"}, NumberCase{"1234.5", "Decimal", 0, "1,234"},
                      NumberCase{"0.126", "Decimal", 2, "0.12"}, NumberCase{"-0.5", "Decimal", 1, "-0.5"},
                      NumberCase{"-1234567.25", "Decimal", 1, "-1,234,567.2"},
                      NumberCase{"nothing", "Decimal", 2, "0.00"}, NumberCase{"2.5", "Decimal", 8, "2.50000000"},
                      NumberCase{"1234567", "integer", -1, "1234567"}, NumberCase{"1234567", "Standard", -1, "1234567"},
                      NumberCase{"1234567", "", -1, "1234567"}, NumberCase{"1234567", "Money", 2, "1234567"}));

// Going back to Standard brings out the raw "1234.5", which shows that formatting does not
// overwrite the stored text.
TEST_F(ComponentTextTest, TheShownStringIsFormattedByItsValueType)
{
    ComponentText* text = MakeText("text", m_screen);
    SetProperty(text, "text", AsciiString("1234.5"));
    SetProperty(text, "valueType", AsciiString("Decimal"));
    SetProperty(text, "decimalPlaces", 2);
    EXPECT_EQ("1,234.50", text->GetString());
    SetProperty(text, "valueType", AsciiString("Standard"));
    EXPECT_EQ("1234.5", text->GetString());
}

struct AlignmentCase
{
    char const* m_alignment;
    bool m_autoWidth;
    bool m_autoHeight;
    // A sum of bits: 1 is left, 2 right, 4 top and 8 bottom. Both bits of an axis together mean
    // centred, so CenterRight is 12 + 2 = 14. TextBox has a bit of its own, 0x20.
    int m_expected;
};

// Must stay in the namespace of AlignmentCase, because GoogleTest finds it by argument-dependent
// lookup and would otherwise print the raw bytes, pointers included.
void PrintTo(AlignmentCase const& c, std::ostream* out)
{
    *out << '"' << c.m_alignment << '"' << (c.m_autoWidth ? " auto-width" : "") << (c.m_autoHeight ? " auto-height" : "");
}

// VisualFixture already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second copy of that base.
class AlignmentTest : public VisualFixture, public ::testing::WithParamInterface<AlignmentCase>
{
};

TEST_P(AlignmentTest, AlignmentWordsMapToTheirFlags)
{
    AlignmentCase const& c = GetParam();
    ComponentText* text = static_cast<ComponentText*>(ComponentText::GetTypeInfoStatic().CreateNew());
    m_screen->AddChild(text, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    SetProperty(text, "autoSizeWidthToText", c.m_autoWidth);
    SetProperty(text, "autoSizeHeightToText", c.m_autoHeight);
    SetProperty(text, "alignment", AsciiString(c.m_alignment));
    EXPECT_EQ(c.m_expected, int(text->GetAlignmentFlags())) << c.m_alignment;
}

// Case does not matter, and letters after a recognised word are ignored, so "TopLeftish" is still
// 5. An unknown word falls back to 15. An auto-sized axis loses its own alignment: width goes to
// left, turning BottomRight from 10 into 9, and height goes to top, turning it into 6. With both
// set, the result is 5 whichever of these words was given.
INSTANTIATE_TEST_SUITE_P(
    Table, AlignmentTest,
    ::testing::Values(AlignmentCase{"TopLeft", false, false, 5}, AlignmentCase{"CenterRight", false, false, 14},
                      AlignmentCase{"BottomCenter", false, false, 11}, AlignmentCase{"TextBox", false, false, 0x20},
                      AlignmentCase{"LEFT", false, false, 1}, AlignmentCase{"top", false, false, 4},
                      AlignmentCase{"centreCentre", false, false, 15}, AlignmentCase{"TopLeftish", false, false, 5},
                      AlignmentCase{"Sideways", false, false, 15}, AlignmentCase{"", false, false, 15},
                      AlignmentCase{"BottomRight", true, false, 9}, AlignmentCase{"BottomRight", false, true, 6},
                      AlignmentCase{"CenterCenter", true, true, 5}, AlignmentCase{"BottomRight", true, true, 5}));

struct SizeCase
{
    float m_size;
    std::vector<float> m_allowed;
    float m_expected;
};

void PrintTo(SizeCase const& c, std::ostream* out)
{
    *out << c.m_size << " among " << c.m_allowed.size() << " sizes";
}

class ClosestSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(ClosestSizeTest, TheNearestAllowedSizeWinsAndTiesGoToTheLaterEntry)
{
    SizeCase const& c = GetParam();
    EXPECT_FLOAT_EQ(c.m_expected, ComponentText::GetClosestAllowedFontSize(c.m_size, c.m_allowed));
}

// 13 is one away from both 12 and 14, so the order of the list decides, and sorting it first would
// break the second row. 20 lies 8, 2 and 16 from its three candidates and takes 18. An empty list
// returns the size unchanged, and a size below the smallest entry is raised to it.
INSTANTIATE_TEST_SUITE_P(Table, ClosestSizeTest,
                         ::testing::Values(SizeCase{13.0f, {12.0f, 14.0f}, 14.0f}, SizeCase{13.0f, {14.0f, 12.0f}, 12.0f},
                                           SizeCase{13.0f, {}, 13.0f}, SizeCase{20.0f, {12.0f, 18.0f, 36.0f}, 18.0f},
                                           SizeCase{30.0f, {12.0f, 18.0f, 36.0f}, 36.0f},
                                           SizeCase{2.0f, {12.0f, 18.0f}, 12.0f}));

// The fontSize property keeps the requested 13 while the clamped size follows the screen's list.
// The tie between 12 and 14 goes to 14, the later entry.
TEST_F(ComponentTextTest, TheScreensAllowedSizesClampTheFontSize)
{
    SetProperty(m_screen, "allowedFontSizes", AsciiString("12, 14"));
    ComponentText* text = MakeText("text", m_screen);
    SetProperty(text, "fontSize", 13.0f);
    Load();
    EXPECT_FLOAT_EQ(14.0f, text->GetClampedFontSize());
    SetProperty(m_screen, "allowedFontSizes", AsciiString(""));
    EXPECT_FLOAT_EQ(13.0f, text->GetClampedFontSize());
    // The screen tells its texts, so the next update hands the box the new size.
    EXPECT_TRUE(text->IsTextDirty());
}

TEST_F(ComponentTextTest, AScreenParsesItsAllowedSizesSkippingJunkAndRepeats)
{
    std::vector<float> sizes;
    // The first 24 stays and the second is dropped, along with the word, the zero and the
    // negative. The remaining sizes keep their written order, which matters because ties are
    // settled by position.
    ComponentScreen::ParseAllowedFontSizes(AsciiString(" 24, 12,abc, 24 ,0, -3, 18\r\n"), sizes);
    EXPECT_EQ((std::vector<float>{24.0f, 12.0f, 18.0f}), sizes);
    // The vector still holds three sizes here, so the empty result shows that the parser clears
    // its output first.
    ComponentScreen::ParseAllowedFontSizes(AsciiString(" \t\r\n"), sizes);
    EXPECT_TRUE(sizes.empty());
}

TEST_F(ComponentTextTest, MarginsLargerThanTheBoxLeaveOneUnit)
{
    ComponentText* text = MakeText("text", m_screen);
    SetProperty(text, "height", 10.0f);
    SetProperty(text, "marginsTop", 8);
    SetProperty(text, "marginsBottom", 8);
    // 10 - 8 - 8 would be -6; the height is held at 1 instead.
    EXPECT_FLOAT_EQ(1.0f, text->GetTextBoxHeight());
    SetProperty(text, "autoSizeHeightToText", true);
    // With auto height the -1 is a marker and not a length, and the minimum of 1 does not apply to
    // it.
    EXPECT_FLOAT_EQ(-1.0f, text->GetTextBoxHeight());
}

TEST_F(ComponentTextTest, AKeyWithoutATableShowsItself)
{
    // Outside any screen "< use parent screen >" stays that name and finds no table.
    ComponentText* loose = MakeText("loose", nullptr);
    SetProperty(loose, "text", AsciiString("MENU_LOADING"));
    SetProperty(loose, "localiseText", true);
    // With localising on and no table found, the key itself is returned, so a missing translation
    // stays visible.
    EXPECT_EQ("MENU_LOADING", loose->GetString());
    EXPECT_EQ(std::string("< use parent screen >"),
              ComponentText::GetResolvedStringTableName(loose, ComponentText::s_tableNameUseParent)._GetPtr());
    // This text has no parent, so the test destroys it itself.
    GameCore::DestroyEntity(loose);
}

// An empty name and the parent-screen marker, in any case, both resolve to the screen's table. Any
// other name is returned as given, even though the screen has a table set.
TEST_F(ComponentTextTest, TheTableNameComesFromTheScreen)
{
    ComponentText* text = MakeText("text", m_screen);
    SetProperty(m_screen, "stringtable", AsciiString("Menus"));
    EXPECT_EQ(std::string("Menus"), ComponentText::GetResolvedStringTableName(text, AsciiString())._GetPtr());
    EXPECT_EQ(std::string("Menus"),
              ComponentText::GetResolvedStringTableName(text, AsciiString("< USE PARENT SCREEN >"))._GetPtr());
    EXPECT_EQ(std::string("Other"), ComponentText::GetResolvedStringTableName(text, AsciiString("Other"))._GetPtr());
}

// Content such as text and valueType stays out of a style, and so does width, so sharing a style
// leaves each component's wording and width its own.
TEST_F(ComponentTextTest, StylesCarryLooksButNotTheText)
{
    ComponentText* text = MakeText("text", m_screen);
    EXPECT_TRUE(text->IsPropertyIncludedInStyle(AsciiString("fontName")));
    EXPECT_TRUE(text->IsPropertyIncludedInStyle(AsciiString("strokeColour")));
    EXPECT_TRUE(text->IsPropertyIncludedInStyle(AsciiString("colour")));
    EXPECT_FALSE(text->IsPropertyIncludedInStyle(AsciiString("text")));
    EXPECT_FALSE(text->IsPropertyIncludedInStyle(AsciiString("valueType")));
    EXPECT_FALSE(text->IsPropertyIncludedInStyle(AsciiString("width")));
}

TEST_F(ComponentTextTest, AMissingFontLeavesNoBlockAndTriesAgainLater)
{
    ComponentText* text = MakeText("text", m_screen);
    SetProperty(text, "fontName", AsciiString("fonts/none-such.ttf"));
    SetProperty(text, "text", AsciiString("Hello"));
    Load();
    // The frame gives the component its chance to build, so BOXSTATE_NONE afterwards comes from
    // the missing font and not from a build that had yet to start. Code that uses the box must
    // accept null.
    RunFrame();
    EXPECT_EQ(ComponentText::BOXSTATE_NONE, text->GetBoxState());
    EXPECT_EQ(nullptr, text->GetBakedStringBox());
}

TEST_F(ComponentTextTest, TheAlignmentListOffersTheTenWordsTheParserReadsForAnySpellingOfItsSource)
{
    ComponentText* text = MakeText("text", m_screen);
    std::vector<AsciiString> names;
    ASSERT_TRUE(text->GetDropDownSourceEntries(text, AsciiString("TEXTALIGNMENT"), names));
    // ASSERT stops the test here, since front() and back() on an empty vector would be undefined.
    ASSERT_EQ(10u, names.size());
    EXPECT_STREQ("TopLeft", names.front()._GetPtr());
    EXPECT_STREQ("TextBox", names.back()._GetPtr());

    // Each word must be one the parser understands, and no two may mean the same.
    std::set<int> flags;
    for (AsciiString const& name : names)
    {
        SetProperty(text, "alignment", name);
        // An unknown word would give 15, so two of them, or one beside a centred entry, would
        // merge in the set and leave fewer than ten.
        flags.insert(int(text->GetAlignmentFlags()));
    }
    EXPECT_EQ(10u, flags.size());

    std::vector<AsciiString> none;
    // A source that is not known returns false and leaves the list untouched.
    EXPECT_FALSE(text->GetDropDownSourceEntries(text, AsciiString("fontName"), none));
    EXPECT_TRUE(none.empty());
}

} // namespace ComponentTextTestLocal
