// The formatted text: placeholders filled from three parameter groups, shown as strings, integers
// or grouped decimals.
#include "ui/UITestSupport.h"

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/textformat/ComponentTextFormat.h"

#include <string>

using namespace Vantle;
using VisualTestSupport::SetProperty;

namespace
{

class ComponentTextFormatTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_text = MakeUnder<ComponentTextFormat>(MakeScreen("format"), "label");
    }

    ComponentTextFormat* m_text = nullptr;
};

// A placeholder is read as a number and written back from it when out of range, so "{007}" becomes
// "{7}" and "{3:pad}" loses its suffix. "{:}" counts as index 0, whereas "{}" is copied as it
// stands. Digits too long for a number are kept exactly. In "{{0}}" the outer braces are copied
// and the inner placeholder is filled.
TEST(ComponentTextFormatPatternTest, PlaceholdersFillAsTheRulesSay)
{
    std::string const values[ComponentTextFormat::kParameterCount] = {"A", "B", "C"};
    struct Case
    {
        char const* m_pattern;
        char const* m_result;
    } const cases[] = {
        {"{0} of {1}", "A of B"},
        {"{3}", "{3}"},
        {"{1:x}", "B"},
        {"{:}", "A"},
        {"{}", "{}"},
        {"{a}{2}", "{a}C"},
        {"{007}", "{7}"},
        {"{00}", "A"},
        {"{99999999999999999999}", "{99999999999999999999}"},
        {"{3:pad}", "{3}"},
        // Unclosed braces at the end are copied and the scan never reads past the pattern.
        {"{", "{"},
        {"{1", "{1"},
        {"{1:", "{1:"},
        {"x{0", "x{0"},
        {"{{0}}", "{A}"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.m_result, ComponentTextFormat::FillPattern(c.m_pattern, values)) << c.m_pattern;
}

// One component serves all the cases, so each sets all three param0 properties, or values from the
// case before would leak in. 1234.567 at one place shows 1,234.5, cut and not rounded to .6.
TEST_F(ComponentTextFormatTest, ParametersShowAsTheirValueTypeSays)
{
    struct Case
    {
        char const* m_text;
        char const* m_valueType;
        int m_decimals;
        char const* m_shown;
    } const cases[] = {
        {"3", "", -1, "3 of 10"},
        {"3", "Standard", -1, "3 of 10"},
        {"1234567", "Integer", -1, "1,234,567 of 10"},
        {"1234.5", "Decimal", 2, "1,234.50 of 10"},
        {"1234.567", "Decimal", 1, "1,234.5 of 10"},
        {"abc", "Other", -1, "abc of 10"},
    };
    SetProperty(m_text, "text", AsciiString("{0} of {1}"));
    SetProperty(m_text, "param1text", AsciiString("10"));
    for (Case const& c : cases)
    {
        SetProperty(m_text, "param0text", AsciiString(c.m_text));
        SetProperty(m_text, "param0valueType", AsciiString(c.m_valueType));
        SetProperty(m_text, "param0decimalPlaces", c.m_decimals);
        EXPECT_EQ(c.m_shown, m_text->GetString()) << c.m_text << " " << c.m_valueType;
    }
}

TEST_F(ComponentTextFormatTest, AParameterChangeAfterLoadingRebuildsTheText)
{
    SetProperty(m_text, "text", AsciiString("Level {2}"));
    SetProperty(m_text, "param2text", AsciiString("4"));
    m_text->FinishLoading(true);
    m_text->PostUpdate();
    // Loading and one update have to clear the flag first; otherwise the check after the change
    // could pass on leftover state.
    EXPECT_FALSE(m_text->IsTextDirty());
    SetProperty(m_text, "param2text", AsciiString("5"));
    EXPECT_TRUE(m_text->IsTextDirty() || m_text->IsRebuildPending());
    // The new value is readable at once, without another PostUpdate.
    EXPECT_EQ("Level 5", m_text->GetString());
}

} // namespace
