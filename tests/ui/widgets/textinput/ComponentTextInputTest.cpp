// The text input's entered text and the script callback that clears it, on a small screen with a
// text input and a plain button.
#include "ui/UITestSupport.h"

#include "core/math/Colour.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/textinput/ComponentTextInput.h"
#include "ui/widgets/textinput/TextInputCallbacks.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::Params;
using UITestSupport::UIFixture;

namespace
{

class ComponentTextInputTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("signin");
        m_input = static_cast<ComponentTextInput*>(ComponentTextInput::GetTypeInfoStatic().CreateNew());
        m_input->SetId(AsciiString("name"));
        m_screen->AddChild(m_input, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        Make("button", m_screen);
    }

    Component* m_screen = nullptr;
    ComponentTextInput* m_input = nullptr;
};

TEST_F(ComponentTextInputTest, ClearTextInputEmptiesOnlyTextInputs)
{
    struct Case
    {
        char const* m_target;
        UIMessageResponse::UIMessageResponse m_result;
        char const* m_textAfter;
    } const cases[] = {
        {"name", UIMessageResponse::Continue, ""},
        {"button", UIMessageResponse::Abort, "typed"},
        {"missing", UIMessageResponse::Abort, "typed"},
    };
    UICallback_ClearTextInput clear;
    for (Case const& c : cases)
    {
        m_input->SetRealText("typed");
        EXPECT_EQ(c.m_result, clear.Call(m_screen, Params({c.m_target}))) << c.m_target;
        EXPECT_EQ(c.m_textAfter, m_input->GetString()) << c.m_target;
    }
    EXPECT_EQ(0x10001u, clear.NumParams());
}

TEST_F(ComponentTextInputTest, AClearedInputShowsItsDefaultTextInTheUnfocusedColour)
{
    VisualTestSupport::SetProperty(m_input, "text", AsciiString("typed"));
    VisualTestSupport::SetProperty(m_input, "defaultText", AsciiString("Your name"));
    VisualTestSupport::SetProperty(m_input, "unfocusColour", Colour(0xFF808080u));
    m_input->SetRealText("typed");
    m_input->ClearText();
    EXPECT_EQ("", m_input->GetString());
    EXPECT_STREQ("Your name", VisualTestSupport::GetProperty<AsciiString>(m_input, "text")._GetPtr());
    EXPECT_NE(Colour(0xFF808080u).GetARGB(), VisualTestSupport::GetProperty<Colour>(m_input, "colour").GetARGB())
        << "only with \"useFocusColours\"";
    VisualTestSupport::SetProperty(m_input, "useFocusColours", true);
    m_input->ClearText();
    EXPECT_EQ(Colour(0xFF808080u).GetARGB(), VisualTestSupport::GetProperty<Colour>(m_input, "colour").GetARGB());
    VisualTestSupport::SetProperty(m_input, "defaultText", AsciiString());
    m_input->ClearText();
    EXPECT_STREQ("", VisualTestSupport::GetProperty<AsciiString>(m_input, "text")._GetPtr());
}

TEST_F(ComponentTextInputTest, TheLimitCountsCharactersNotBytes)
{
    VisualTestSupport::SetProperty(m_input, "charsLimitEnabled", true);
    VisualTestSupport::SetProperty(m_input, "charsLimit", 3);
    m_input->SetRealText("\xC3\xA9t\xC3\xA9s");
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", m_input->GetString());
    VisualTestSupport::SetProperty(m_input, "charsLimit", -2);
    m_input->SetRealText("abc");
    EXPECT_EQ("", m_input->GetString()) << "a negative limit counts as 0";
}

TEST_F(ComponentTextInputTest, LoadingSeedsTheEnteredTextFromText)
{
    VisualTestSupport::SetProperty(m_input, "text", AsciiString("seed"));
    m_input->FinishLoading(true);
    EXPECT_EQ("seed", m_input->GetString());
}

} // namespace
