// The on-screen keyboard: the editing sequence of typed keys, selections, marked text and the
// return key, reported to the field once per edit with positions in UTF-16 units; and the view
// moved to keep the field above the keyboard.
#include "ui/keyboard/IKeyboardResponder.h"
#include "ui/keyboard/Keyboard.h"
#include "ui/keyboard/KeyboardIPhone.h"
#include "ui/keyboard/TextInputField.h"
#include "ui/keyboard/VantleViewKeyboardExtensionImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Vantle;
typedef VantleViewKeyboardExtensionImpl::Range Range;

// The largest unsigned value, expected at both ends of a region when there is no composition.
const unsigned kNoPosition = static_cast<unsigned>(-1);

/// Keeps every report the keyboard makes.
class RecordingField : public TextInputField
{
public:
    struct Report
    {
        std::string m_text;
        TextRegion m_selection;
        TextRegion m_composition;
    };

    // Stores the report and then passes it to the base class, so the field still reacts as usual
    // and tests can compare its text with what was reported.
    void KeyboardUpdate(std::string const& text, TextRegion const& selection, TextRegion const& composition) override
    {
        m_reports.push_back(Report{text, selection, composition});
        TextInputField::KeyboardUpdate(text, selection, composition);
    }

    std::vector<Report> m_reports;
};

// Plays the view. It remembers whether it is first responder and the last centre it was given, and
// answers with a fixed size of 300 by 400 points at 2 pixels per point.
class RecordingResponder : public IKeyboardResponder
{
public:
    void BecomeFirstResponder() override { m_firstResponder = true; }
    void ResignFirstResponder() override { m_firstResponder = false; }
    float GetViewBoundsHeight() const override { return 400.0f; }
    _Vector2<float> GetViewFrameSize() const override { return _Vector2<float>(300.0f, 400.0f); }
    float GetViewContentScaleFactor() const override { return 2.0f; }
    void SetViewCenter(_Vector2<float> const& centre) override { m_centre = centre; }

    bool m_firstResponder = false;
    _Vector2<float> m_centre = _Vector2<float>(0.0f, 0.0f);
};

// Connects a field, the shared keyboard and an extension whose responder is the recorder above.
// The responder is declared before the extension, which is given its address.
class KeyboardTest : public ::testing::Test
{
protected:
    KeyboardTest() : m_extension(Platform(), &m_responder) {}

    void SetUp() override
    {
        // The extension has to be the main instance before the field is activated, because
        // activation shows the keyboard through it.
        Platform()->SetMainInstance(&m_extension);
        m_field.AddSubmitListener(TextInputField::Listener([this](TextInputField*) { ++m_submits; }));
        m_field.ActivateField();
    }

    void TearDown() override
    {
        // Deactivation comes first, while the extension is still registered. The registration is
        // then cleared because the shared keyboard outlives this fixture's extension.
        m_field.DeactivateField();
        Platform()->SetMainInstance(nullptr);
    }

    // The cast is unchecked, so these tests need the shared keyboard to be a KeyboardIPhone.
    static KeyboardIPhone* Platform() { return static_cast<KeyboardIPhone*>(Keyboard::GetInstance()); }

    size_t Reports() const { return m_field.m_reports.size(); }
    // Needs at least one report, since back() on an empty vector is undefined. Tests type
    // something before they call it.
    RecordingField::Report const& Last() const { return m_field.m_reports.back(); }

    RecordingResponder m_responder;
    VantleViewKeyboardExtensionImpl m_extension;
    RecordingField m_field;
    int m_submits = 0;
};

void ExpectRegion(TextInputField::TextRegion const& region, unsigned start, unsigned end, char const* what)
{
    EXPECT_EQ(start, region.m_start) << what;
    EXPECT_EQ(end, region.m_end) << what;
}

TEST_F(KeyboardTest, ActivatingAFieldShowsTheKeyboardWithoutAReport)
{
    EXPECT_TRUE(m_field.IsActive());
    EXPECT_TRUE(Keyboard::GetInstance()->IsKeyboardShown());
    EXPECT_TRUE(m_responder.m_firstResponder);
    EXPECT_EQ(VantleViewKeyboardExtensionImpl::kReturnKeyDone, m_extension.GetReturnKeyType());
    // Becoming active changes no text, so the field hears nothing until the first edit.
    EXPECT_EQ(0u, Reports());
}

TEST_F(KeyboardTest, EachKeystrokeReportsOnceAndAWordBreakEndsTheComposition)
{
    char const* const letters[] = {"a", "b", "c"};
    for (char const* letter : letters)
    {
        // Counting before and after catches both a missing report and a doubled one for the same
        // key.
        size_t const before = Reports();
        m_extension.InsertText(letter);
        EXPECT_EQ(before + 1, Reports()) << letter;
    }
    EXPECT_EQ("abc", Last().m_text);
    ExpectRegion(Last().m_selection, 3, 3, "selection after c");
    // The region's end is exclusive: 0 to 3 covers all three letters of the word being composed.
    ExpectRegion(Last().m_composition, 0, 3, "composition after c");
    m_extension.InsertText(" ");
    // Three letters and one space make four reports, so ending the composition does not send a
    // report of its own.
    EXPECT_EQ(4u, Reports());
    EXPECT_EQ("abc ", m_field.GetText());
    ExpectRegion(Last().m_selection, 4, 4, "selection after space");
    ExpectRegion(Last().m_composition, kNoPosition, kNoPosition, "composition after space");
}

TEST_F(KeyboardTest, ReturnCompletesTheInputOnceWithoutALineBreak)
{
    m_extension.InsertText("hi");
    // The return key arrives as ordinary inserted text. It submits and closes the field, and the
    // line feed does not enter the text.
    m_extension.InsertText("\n");
    EXPECT_EQ("hi", m_field.GetText());
    EXPECT_EQ(1, m_submits);
    EXPECT_FALSE(m_field.IsActive());
    EXPECT_FALSE(m_responder.m_firstResponder);
    EXPECT_FALSE(Keyboard::GetInstance()->IsKeyboardShown());
    // The keyboard's own hide notification arrives afterwards and submits nothing more.
    m_extension.KeyboardWillHide();
    EXPECT_EQ(1, m_submits);
}

TEST_F(KeyboardTest, TextWithALineFeedSetByCodeHidesTheKeyboardWithoutSubmitting)
{
    // The line feed is dropped and the two parts are joined. It closes the field like the return
    // key does, but the submit count stays at 0.
    m_field.SetText("one\ntwo");
    EXPECT_FALSE(m_field.IsActive());
    EXPECT_FALSE(m_responder.m_firstResponder);
    EXPECT_EQ(0, m_submits);
    EXPECT_EQ("onetwo", m_extension.GetTextUtf8());
}

TEST_F(KeyboardTest, TypingOverASelectionReplacesItInOneReport)
{
    m_extension.InsertText("ab ");
    // The range is a start and a length within the marked text, not within the field. Marked text
    // begins at 3, after "ab ", so start 0 and length 2 select 3 to 5.
    m_extension.SetMarkedText("xy", Range{0, 2});
    EXPECT_EQ("ab xy", m_field.GetText());
    ExpectRegion(Last().m_selection, 3, 5, "marked selection");
    ExpectRegion(Last().m_composition, 3, 5, "marked composition");
    size_t const before = Reports();
    // Removing the selected "xy" and inserting "z" count as one edit. The caret lands at 3 + 1 =
    // 4.
    m_extension.InsertText("z");
    EXPECT_EQ(before + 1, Reports());
    EXPECT_EQ("ab z", m_field.GetText());
    ExpectRegion(Last().m_selection, 4, 4, "after typing");
}

TEST_F(KeyboardTest, DeletingAtTheStartChangesNothingAndReportsNothing)
{
    m_extension.DeleteBackward();
    EXPECT_EQ(0u, Reports());
    EXPECT_EQ("", m_extension.GetTextUtf8());
    m_extension.InsertText("ab");
    m_extension.DeleteBackward();
    // One report for the insertion and one for the deletion. The earlier delete in the empty field
    // added none.
    EXPECT_EQ(2u, Reports());
    EXPECT_EQ("a", m_field.GetText());
    ExpectRegion(Last().m_selection, 1, 1, "after delete");
}

TEST_F(KeyboardTest, PositionsCountUtf16UnitsAndADeleteTakesAWholeCharacter)
{
    // U+00E9 is two UTF-8 bytes and one unit; U+1F600 four bytes and two units.
    m_extension.InsertText("a\xC3\xA9\xF0\x9F\x98\x80");
    // One unit for the letter, one for U+00E9 and two for U+1F600 put the caret at 4, although the
    // text is seven bytes long.
    ExpectRegion(Last().m_selection, 4, 4, "after typing");
    // Both units of U+1F600 go at once, taking the caret from 4 to 2. Removing one would leave
    // half a surrogate pair.
    m_extension.DeleteBackward();
    EXPECT_EQ("a\xC3\xA9", m_field.GetText());
    ExpectRegion(Last().m_selection, 2, 2, "after delete");
}

TEST_F(KeyboardTest, MarkedTextIsReplacedInPlaceWhileComposing)
{
    m_extension.InsertText("x ");
    m_extension.SetMarkedText("n", Range{1, 0});
    // Replaces the marked "n" instead of adding to it. Composition starts at 2, after "x ", and
    // the caret at offset 2 in the marked text becomes 4 in the field.
    m_extension.SetMarkedText("ni", Range{2, 0});
    EXPECT_EQ("x ni", m_field.GetText());
    ExpectRegion(Last().m_composition, 2, 4, "composing");
    ExpectRegion(Last().m_selection, 4, 4, "caret in the marked text");
    // The new text is three UTF-8 bytes but a single UTF-16 unit, so the composition shrinks from
    // 2 to 4 down to 2 to 3.
    m_extension.SetMarkedText("\xE4\xBD\xA0", Range{1, 0});
    EXPECT_EQ("x \xE4\xBD\xA0", m_field.GetText());
    ExpectRegion(Last().m_composition, 2, 3, "converted");
    m_extension.UnmarkText();
    Range marked;
    EXPECT_FALSE(m_extension.GetMarkedTextRange(marked));
}

TEST_F(KeyboardTest, ReplacingARangeMovesTheCaretWithTheText)
{
    m_extension.InsertText("hello world");
    // The caret stood at 11, behind the replaced range. Five units go and two come in, so it moves
    // to 11 - 5 + 2 = 8.
    m_extension.ReplaceRange(0, 5, "hi");
    EXPECT_EQ("hi world", m_field.GetText());
    ExpectRegion(Last().m_selection, 8, 8, "caret after the replaced range");
    // A range outside the text is clamped, never read past its end.
    m_extension.ReplaceRange(50, 60, nullptr);
    EXPECT_EQ("hi world", m_extension.GetTextUtf8());
}

TEST_F(KeyboardTest, DeactivatingTheFieldHidesTheKeyboard)
{
    // Closing the field from code is not a submission, unlike the return key.
    m_field.DeactivateField();
    EXPECT_FALSE(m_field.IsActive());
    EXPECT_FALSE(m_responder.m_firstResponder);
    EXPECT_FALSE(Keyboard::GetInstance()->IsKeyboardShown());
    EXPECT_EQ(0, m_submits);
}

// The field's bottom edge is in pixels while the keyboard height and the expected centre are in
// points, so the comparison has to go through the view's scale.
struct ViewCase
{
    char const* m_name;
    int m_fieldBottomPixels;
    float m_keyboardHeight;
    float m_centreY;
};

TEST_F(KeyboardTest, TheViewMovesUpByExactlyTheCoveredAmount)
{
    // The view is 400 points high at 2 pixels per point; its resting centre is at y 200.
    ViewCase const cases[] = {
        {"above the keyboard", 600, 80.0f, 200.0f},
        {"covered by 50 points", 600, 150.0f, 150.0f},
        {"keyboard hidden", 780, 0.0f, 200.0f},
        {"negative height is no keyboard", 780, -30.0f, 200.0f},
    };
    for (ViewCase const& view : cases)
    {
        m_field.SetPosition(VantleRectangleT<int>(0, 0, 100, view.m_fieldBottomPixels));
        // For the covered case, 600 pixels are 300 points and the keyboard's top is at 400 - 150 =
        // 250. The field is covered by 50 points, so the centre goes from 200 to 150. The next
        // case must bring it back to 200, which shows that the move starts from the resting centre
        // and does not add up over calls.
        Platform()->MoveGLViewToFitKeyboard(&m_responder, view.m_keyboardHeight);
        EXPECT_EQ(150.0f, m_responder.m_centre.x) << view.m_name;
        EXPECT_EQ(view.m_centreY, m_responder.m_centre.y) << view.m_name;
    }
}

struct MoveCase
{
    i64 m_position;
    // A plain int, so the table can also hold 7, a direction that leaves the position where it is.
    int m_direction;
    i64 m_offset;
    i64 m_expected;
};

TEST_F(KeyboardTest, PositionsMoveAlongAndAcrossLines)
{
    // Lines: "ab" (0-1), "cde" (3-5), "f" (7). A keyboard that was never shown keeps line breaks.
    VantleViewKeyboardExtensionImpl lines(nullptr, nullptr);
    lines.SetKeyboardText("ab\rcde\rf");
    // Moves across lines keep the column: position 1 is column 1 of "ab", and one line down that
    // is 3 + 1 = 4. A negative offset reverses the direction, so down by -1 from 4 gives 1. Going
    // up from the first line, moving by 0 and starting at 20, beyond the text, return the position
    // unchanged.
    MoveCase const cases[] = {
        {4, VantleViewKeyboardExtensionImpl::DIRECTION_RIGHT, 2, 6},
        {4, VantleViewKeyboardExtensionImpl::DIRECTION_LEFT, 2, 2},
        {4, VantleViewKeyboardExtensionImpl::DIRECTION_RIGHT, -1, 3},
        {1, VantleViewKeyboardExtensionImpl::DIRECTION_DOWN, 1, 4},
        {4, VantleViewKeyboardExtensionImpl::DIRECTION_UP, 1, 1},
        {1, VantleViewKeyboardExtensionImpl::DIRECTION_UP, 1, 1},
        {4, VantleViewKeyboardExtensionImpl::DIRECTION_DOWN, -1, 1},
        {4, 7, 3, 4},
        {4, VantleViewKeyboardExtensionImpl::DIRECTION_DOWN, 0, 4},
        {20, VantleViewKeyboardExtensionImpl::DIRECTION_DOWN, 1, 20},
    };
    for (MoveCase const& move : cases)
        EXPECT_EQ(move.m_expected, lines.PositionFromPosition(move.m_position, move.m_direction, move.m_offset))
            << move.m_position << " " << move.m_direction << " " << move.m_offset;
    // The end is exclusive, so 3 to 6 takes units 3, 4 and 5 and leaves out the line break at 6.
    EXPECT_EQ("cde", lines.TextInRange(3, 6));
    // A range wholly before the text gives an empty string.
    EXPECT_EQ("", lines.TextInRange(-5, -1));
}

} // namespace
