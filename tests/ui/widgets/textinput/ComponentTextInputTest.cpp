// The text input's entered text and the script callback that clears it, on a small screen with a
// text input and a plain button.
#include "ui/UITestSupport.h"

#include "core/math/Colour.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/keyboard/Keyboard.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/textinput/ComponentTextInput.h"
#include "ui/widgets/textinput/TextInputCallbacks.h"

#include <cctype>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::Params;
using UITestSupport::UIFixture;

namespace
{

// Builds an input that is not yet loaded, so a test can write properties first and call
// FinishLoading itself when it needs the loaded state. The editing tests further down extend this
// fixture.
class ComponentTextInputTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("signin");
        // CreateNew returns a more general type, hence the cast. The id set next is what the
        // callback test uses to find the input.
        m_input = static_cast<ComponentTextInput*>(ComponentTextInput::GetTypeInfoStatic().CreateNew());
        m_input->SetId(AsciiString("name"));
        m_screen->AddChild(m_input, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        // A component that exists but is not a text input, for the callback's wrong-type case.
        Make("button", m_screen);
    }

    Component* m_screen = nullptr;
    ComponentTextInput* m_input = nullptr;
};

TEST_F(ComponentTextInputTest, ClearTextInputEmptiesOnlyTextInputs)
{
    // A target of the wrong type and a target that does not exist end alike: the callback answers
    // Abort and the input keeps its text.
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
        // Typed again for each row, because the first row empties the input and the later rows
        // must show that the text survives.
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
    m_input->FinishLoading(true);
    m_input->SetRealText("typed");
    // After this the real text and the shown text differ: GetString() is empty while the "text"
    // property holds the default text. Code that wants the user's entry must therefore read
    // GetString().
    m_input->ClearText();
    EXPECT_EQ("", m_input->GetString());
    EXPECT_STREQ("Your name", VisualTestSupport::GetProperty<AsciiString>(m_input, "text")._GetPtr());
    EXPECT_NE(Colour(0xFF808080u).GetARGB(), VisualTestSupport::GetProperty<Colour>(m_input, "colour").GetARGB())
        << "only with \"useFocusColours\"";
    VisualTestSupport::SetProperty(m_input, "useFocusColours", true);
    // Set to white first, so the grey read below can come only from the ClearText call and not
    // from an earlier write.
    VisualTestSupport::SetProperty(m_input, "colour", Colour(0xFFFFFFFFu));
    m_input->ClearText();
    EXPECT_EQ(Colour(0xFF808080u).GetARGB(), VisualTestSupport::GetProperty<Colour>(m_input, "colour").GetARGB());
    // With no default text either, clearing leaves the "text" property empty instead of keeping
    // the former default.
    VisualTestSupport::SetProperty(m_input, "defaultText", AsciiString());
    m_input->ClearText();
    EXPECT_STREQ("", VisualTestSupport::GetProperty<AsciiString>(m_input, "text")._GetPtr());
}

TEST_F(ComponentTextInputTest, TheLimitCountsCharactersNotBytes)
{
    VisualTestSupport::SetProperty(m_input, "charsLimitEnabled", true);
    VisualTestSupport::SetProperty(m_input, "charsLimit", 3);
    // These are 6 bytes but 4 characters, as each accented letter takes two bytes in UTF-8. A
    // limit of 3 keeps the first three characters, which are 5 bytes; a byte limit would have cut
    // after the "t".
    m_input->SetRealText("\xC3\xA9t\xC3\xA9s");
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", m_input->GetString());
    VisualTestSupport::SetProperty(m_input, "charsLimit", -2);
    m_input->SetRealText("abc");
    EXPECT_EQ("", m_input->GetString()) << "a negative limit counts as 0";
}

TEST_F(ComponentTextInputTest, LoadingSeedsTheEnteredTextFromText)
{
    // Before loading, "text" is just a property; FinishLoading copies it into the real text that
    // GetString() returns.
    VisualTestSupport::SetProperty(m_input, "text", AsciiString("seed"));
    m_input->FinishLoading(true);
    EXPECT_EQ("seed", m_input->GetString());
}

} // namespace

namespace
{

using VisualTestSupport::GetProperty;
using VisualTestSupport::SetProperty;

/// A loaded input that counts its edit, finished and submit events and the global edit reports.
class TextInputEditingTest : public ComponentTextInputTest
{
protected:
    // The base SetUp must come first because it creates m_input. Loading is left to the tests, so
    // their properties can be written before it.
    void SetUp() override
    {
        ComponentTextInputTest::SetUp();
        m_input->GetTextInputEditedEvent().AddListener([this](Component*) { ++m_edited; });
        m_input->GetTextInputFinishedEditEvent().AddListener([this](Component*) { ++m_finished; });
        m_input->GetTextInputSubmittedEvent().AddListener([this](Component*) { ++m_submitted; });
        // Kept in a member because TearDown has to pass the same delegate to Remove.
        m_globalEdit = UserInterfaceManager::TextInputListeners::DelegateType([this](Component*) { ++m_globalEdited; });
        Manager().GetTextInputEditedListeners().Add(m_globalEdit);
    }

    void TearDown() override
    {
        // The delegate captures this fixture, and the manager's list is not part of it. Left in
        // the list, it could be called after the fixture is gone. Focus and field are released
        // next, while m_input still exists, so the shared keyboard does not carry an active field
        // into the next test.
        Manager().GetTextInputEditedListeners().Remove(m_globalEdit);
        if (m_input->HasFocus())
            m_input->DropFocus();
        m_input->GetField().DeactivateField();
        ComponentTextInputTest::TearDown();
    }

    /// What the keyboard reports after an edit: the text with the caret at its end.
    static void KeyboardTyped(std::string const& text)
    {
        // size() counts bytes. The tests pass plain ASCII here, so bytes and characters agree.
        const unsigned end = static_cast<unsigned>(text.size());
        Keyboard::GetInstance()->KeyboardUpdate(text, end, end, end, end);
    }

    UserInterfaceManager::TextInputListeners::DelegateType m_globalEdit;
    int m_edited = 0;
    int m_globalEdited = 0;
    int m_finished = 0;
    int m_submitted = 0;
};

TEST_F(TextInputEditingTest, EachChangeOfTheRealTextIsReportedOnce)
{
    m_input->FinishLoading(true);
    // KeyboardUpdate names no field, so this one must be the active field for the keyboard rows to
    // reach it.
    m_input->GetField().ActivateField();
    SetProperty(m_input, "charsLimitEnabled", true);
    SetProperty(m_input, "charsLimit", 4);
    // The rows depend on their order, since each starts from the text the one before left. In the
    // fourth row the keyboard sends "abcdef", which is cut back to the "abcd" already there, and
    // one report is still expected. In the fifth the keyboard sends exactly the current text, and
    // none is.
    struct Case
    {
        char const* m_what;
        bool m_fromKeyboard;
        char const* m_text;
        char const* m_result;
        int m_reports;
    } const cases[] = {
        {"code", false, "abc", "abc", 1},
        {"code, same text", false, "abc", "abc", 0},
        {"keyboard", true, "abcd", "abcd", 1},
        {"keyboard, cut by the limit", true, "abcdef", "abcd", 1},
        {"keyboard, only the selection moved", true, "abcd", "abcd", 0},
        {"code, cut by the limit", false, "vwxyz", "vwxy", 1},
    };
    for (Case const& c : cases)
    {
        // Both counters add up over the whole test, so they restart for each row.
        m_edited = 0;
        m_globalEdited = 0;
        if (c.m_fromKeyboard)
            KeyboardTyped(c.m_text);
        else
            m_input->SetRealText(c.m_text);
        EXPECT_EQ(c.m_result, m_input->GetString()) << c.m_what;
        // The keyboard's field must hold the cut text as well, or the next key press would bring
        // back the characters beyond the limit.
        EXPECT_EQ(c.m_result, m_input->GetField().GetText()) << c.m_what;
        EXPECT_EQ(c.m_reports, m_edited) << c.m_what;
        EXPECT_EQ(c.m_reports, m_globalEdited) << c.m_what;
    }
}

TEST_F(TextInputEditingTest, TheLimitKeepsWholeCharactersAndNeverRestoresCutText)
{
    m_input->FinishLoading(true);
    // The limit is set while still switched off, so all four characters are stored at first.
    SetProperty(m_input, "charsLimit", 3);
    // Two two-byte characters, then two one-byte ones.
    m_input->SetRealText("\xC3\xA9\xC3\xA8" "ab");
    SetProperty(m_input, "charsLimitEnabled", true);
    // Three characters remain, 5 bytes in all. The literal is split before "a" because a hex
    // escape would otherwise take that letter as another digit.
    EXPECT_EQ("\xC3\xA9\xC3\xA8" "a", m_input->GetString()) << "turning the limit on applies it at once";
    // Raising the limit does not bring back the "b": cut text is dropped, not hidden.
    SetProperty(m_input, "charsLimit", 10);
    EXPECT_EQ("\xC3\xA9\xC3\xA8" "a", m_input->GetString());
    SetProperty(m_input, "charsLimit", -5);
    EXPECT_EQ("", m_input->GetString());
}

TEST_F(TextInputEditingTest, TextSetListenersShapeTheTextOnce)
{
    m_input->FinishLoading(true);
    m_input->GetField().ActivateField();
    int calls = 0;
    m_input->GetTextSetListeners().Add(
        ComponentTextInput::TextSetListeners::DelegateType([&calls](ComponentTextInput*, std::string const&, std::string& text) {
            ++calls;
            // The listener changes the text in place through its reference. The cast to unsigned
            // char is required because toupper is undefined for negative char values.
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }));
    KeyboardTyped("abc");
    EXPECT_EQ("ABC", m_input->GetString());
    EXPECT_EQ("ABC", m_input->GetField().GetText()) << "the shaped text goes back to the keyboard";
    // Writing the shaped text back to the field must not count as a new edit; otherwise the
    // listener would run again on its own result.
    EXPECT_EQ(1, calls);
    EXPECT_EQ(1, m_edited);
}

TEST_F(TextInputEditingTest, TheShownStringIsDefaultMaskedOrPlain)
{
    SetProperty(m_input, "defaultText", AsciiString("Your name"));
    m_input->FinishLoading(true);
    EXPECT_EQ("Your name", m_input->GetDisplayedString()) << "empty and unfocused";
    // Focus alone hides the default text, so the user starts from an empty line.
    m_input->RequestFocus();
    ASSERT_TRUE(m_input->HasFocus());
    EXPECT_EQ("", m_input->GetDisplayedString()) << "empty but focused";
    // Three characters, one of them three bytes long.
    m_input->SetRealText("a\xE2\x82\xAC" "b");
    EXPECT_EQ("a\xE2\x82\xAC" "b", m_input->GetDisplayedString());
    SetProperty(m_input, "maskText", true);
    // One star for each character, not for each byte: the text has 5 bytes but 3 characters.
    EXPECT_EQ("***", m_input->GetDisplayedString());
    EXPECT_EQ("a\xE2\x82\xAC" "b", m_input->GetString()) << "the real text is never masked";
}

TEST_F(TextInputEditingTest, FocusRaisesTheKeyboardAndItsLossFinishesTheEdit)
{
    SetProperty(m_input, "KeyboardTypePreference", AsciiString("EmailAddress"));
    SetProperty(m_input, "focusColour", Colour(0xFF00FF00u));
    SetProperty(m_input, "unfocusColour", Colour(0xFF808080u));
    SetProperty(m_input, "useFocusColours", true);
    SetProperty(m_input, "unfocusAlign", AsciiString("CenterLeft"));
    m_input->FinishLoading(true);
    // The preference is a name in the data; loading turns it into the field's keyboard type.
    EXPECT_EQ(KEYBOARDTYPE_EMAILADDRESS, m_input->GetField().GetType());
    EXPECT_EQ(0xFF808080u, GetProperty<Colour>(m_input, "colour").GetARGB());
    // Selecting the box does several things at once: it takes focus, activates the field, places
    // it at the widget's screen bounds and applies the focused colour.
    m_input->TextboxSelected();
    ASSERT_TRUE(m_input->HasFocus());
    EXPECT_TRUE(m_input->GetField().IsActive());
    EXPECT_EQ(m_input->GetField().GetPosition().left, static_cast<int>(m_input->GetScreenBounds().left));
    EXPECT_EQ(0xFF00FF00u, GetProperty<Colour>(m_input, "colour").GetARGB());
    Keyboard::GetInstance()->KeyboardSubmit();
    EXPECT_EQ(1, m_submitted);
    m_input->DropFocus();
    EXPECT_FALSE(m_input->GetField().IsActive());
    // Submitting and then losing focus give one finished event together, not one each.
    EXPECT_EQ(1, m_finished);
    EXPECT_STREQ("CenterLeft", GetProperty<AsciiString>(m_input, "alignment")._GetPtr());
    EXPECT_EQ(0xFF808080u, GetProperty<Colour>(m_input, "colour").GetARGB()) << "empty again: the unfocused colour";
}

TEST_F(TextInputEditingTest, TheCaretBlinksOnceASecondAndShowsAtOnceWhenItMoves)
{
    // The caret is an ordinary child found by its id during loading, so it must be added before
    // FinishLoading.
    ComponentQuad* caret = MakeUnder<ComponentQuad>(m_input, "caret");
    m_input->FinishLoading(true);
    ASSERT_EQ(caret, m_input->GetCaret());
    EXPECT_FALSE(caret->IsEnabled());
    m_input->TextboxSelected();
    m_input->SetRealText("abc");
    m_input->GetField().SetCaretPosition(3);
    const float frame = 1.0f / 60.0f;
    m_input->Update(frame);
    EXPECT_TRUE(caret->IsEnabled()) << "a moved caret shows at once";
    int shown = 0;
    // Sixty frames are one second. Half of them are 30, and the tolerance of one covers a switch
    // that falls on either side of a frame.
    for (int i = 0; i < 60; ++i)
    {
        m_input->Update(frame);
        shown += caret->IsEnabled() ? 1 : 0;
    }
    EXPECT_NEAR(30, shown, 1) << "shown for half of each second";
    m_input->DropFocus();
    // The caret is checked after one more Update, the step that shows and hides it.
    m_input->Update(frame);
    EXPECT_FALSE(caret->IsEnabled());
}

TEST_F(TextInputEditingTest, AnInputWithoutACaretChildEditsAndUpdates)
{
    m_input->FinishLoading(true);
    EXPECT_EQ(nullptr, m_input->GetCaret());
    m_input->TextboxSelected();
    KeyboardTyped("hello");
    // 90 frames are one and a half seconds, long enough to pass several blink switches with no
    // caret to switch.
    for (int i = 0; i < 90; ++i)
        m_input->Update(1.0f / 60.0f);
    EXPECT_EQ("hello", m_input->GetString());
    EXPECT_TRUE(m_input->GetField().IsActive());
}

TEST_F(TextInputEditingTest, TheCaretMovesOnlyWhileTheFieldIsActive)
{
    m_input->FinishLoading(true);
    m_input->SetRealText("abc");
    m_input->GetField().SetCaretPosition(2);
    // The move to 2 was ignored because the field is inactive, so the caret is still at 0.
    EXPECT_EQ(0u, m_input->GetField().GetCaretPosition());
    m_input->GetField().ActivateField();
    m_input->GetField().SetCaretPosition(2);
    EXPECT_EQ(2u, m_input->GetField().GetCaretPosition());
}

TEST(ComponentTextInputCaretTest, ATapPicksTheNearestGlyphBoundary)
{
    // Glyphs at 0..10, 10..20 and 20..30: centres 5, 15 and 25.
    std::vector<float> const lefts = {0.0f, 10.0f, 20.0f};
    std::vector<float> const widths = {10.0f, 10.0f, 10.0f};
    // The index is a gap between glyphs, from 0 before the first to 3 after the last. 14 lies left
    // of the second centre and gives 1, while 16 lies right of it and gives 2. On an exact centre
    // the first glyph gives the gap to its right (5 gives 1), the later ones the gap to their left
    // (15 gives 1, 25 gives 2). Positions outside the text are held to the ends.
    struct Case
    {
        float m_x;
        unsigned m_index;
    } const cases[] = {{-3.0f, 0}, {4.9f, 0}, {5.0f, 1}, {14.0f, 1}, {15.0f, 1}, {16.0f, 2}, {25.0f, 2}, {40.0f, 3}};
    for (Case const& c : cases)
        EXPECT_EQ(c.m_index, ComponentTextInput::CaretIndexAt(c.m_x, lefts, widths)) << c.m_x;
    // With no glyphs there is a single gap, whatever the position.
    EXPECT_EQ(0u, ComponentTextInput::CaretIndexAt(12.0f, {}, {}));
}

} // namespace
