#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

class IKeyboardResponder;
class KeyboardIPhone;

/// The game view's side of the system keyboard: it keeps the text being edited, the caret or
/// selection and the composition (the marked text, or the word typed since the last word break),
/// applies the keyboard's edits and reports each change to the engine keyboard once, at the end
/// of the outermost update bracket. Every position and length counts UTF-16 units of the text;
/// texts arrive and leave as UTF-8. Main thread only.
class VantleViewKeyboardExtensionImpl
{
public:
    /// A span of the text; a location of -1 means none.
    struct Range
    {
        i64 m_location = 0;
        i64 m_length = 0;
        i64 End() const { return m_location + m_length; }
    };

    /// The return key type that completes the input instead of breaking the line.
    static constexpr int kReturnKeyDone = 9;
    /// Directions of the position messages.
    enum Direction : int
    {
        DIRECTION_RIGHT = 2,
        DIRECTION_LEFT = 3,
        DIRECTION_UP = 4,
        DIRECTION_DOWN = 5,
    };

    /// Both links are not owned and outlive the extension.
    VantleViewKeyboardExtensionImpl(KeyboardIPhone* keyboard, IKeyboardResponder* target);

    // What the engine sends.

    /// Brings the keyboard up for that system keyboard type, with the return key set to Done.
    void ShowKeyboard(int systemKeyboardType);
    /// Takes the keyboard down and tells the engine.
    void HideKeyboard();
    /// Replaces the whole text, caret at its end; no update is reported. A line break in it
    /// completes the input.
    void SetKeyboardText(std::string const& text);
    bool GetHasSubmitted() const { return m_hasSubmitted; }
    bool CanBecomeFirstResponder() const { return m_shouldKeyboardBeShown; }

    // What the keyboard sends. A null text stands for none.

    bool HasText() const { return !m_text.empty(); }
    /// A typed text at the caret, replacing the selection.
    void InsertText(char const* text);
    /// Deletes the selection, else the character before the caret.
    void DeleteBackward();
    /// Replaces the composition (or inserts at the caret) with marked text; the selection is
    /// relative to the marked text.
    void SetMarkedText(char const* text, Range const& selectedRange);
    void UnmarkText();
    void ReplaceRange(i64 start, i64 end, char const* text);
    /// The range's text as UTF-8; positions are clamped to the text.
    std::string TextInRange(i64 start, i64 end) const;
    static i64 PositionFromPosition(i64 position, i64 offset) { return position + offset; }
    i64 PositionFromPosition(i64 position, int direction, i64 offset) const;
    static int ComparePosition(i64 first, i64 second);
    static i64 OffsetFromPosition(i64 from, i64 to) { return to - from; }
    /// The range's end for right and down, its start for left and up; false otherwise.
    static bool PositionWithinRange(i64 start, i64 end, int direction, i64& position);
    /// From the position to the text's end (right, down), from the start to the position (left,
    /// up), else empty at the position.
    Range CharacterRangeByExtendingPosition(i64 position, int direction) const;
    /// The position at the end of the text.
    i64 ClosestPositionToPoint() const { return static_cast<i64>(m_text.size()); }
    /// The text field finished editing with this text.
    void TextFieldDidEndEditing(char const* text);
    /// Applies the change; answers whether the text length changed.
    bool ShouldChangeCharactersInRange(Range const& range, char const* text);
    bool TextFieldShouldClear();
    bool TextFieldShouldReturn();

    // The keyboard's notifications.

    /// The keyboard is coming up with that height in points.
    void KeyboardWillShow(float keyboardHeight);
    void KeyboardWillHide();

    // State, for the platform layer and for tests.

    std::string GetTextUtf8() const;
    Range const& GetComposeRange() const { return m_composeRange; }
    Range const& GetSelectRange() const { return m_selectRange; }
    /// The marked text range: the composition, or false when there is none.
    bool GetMarkedTextRange(Range& range) const;
    int GetKeyboardType() const { return m_keyboardType; }
    int GetReturnKeyType() const { return m_returnKeyType; }

private:
    void BeginDelayUpdateKeyboard() { ++m_delayUpdateKeyboardCount; }
    void EndDelayUpdateKeyboard();
    void UpdateKeyboard();
    bool InputComplete(std::u16string const* text) const;
    std::u16string FixInputString(std::u16string const& text) const;
    i64 GetLastWordBreakPos(i64 start, i64 end) const;
    void ReplaceNSRange(Range const& range, std::u16string const* text);
    void AdjustRanges(Range const& modified, i64 newLength);
    static void AdjustRange(Range& range, Range const& modified, i64 newLength);
    void UpdateMarkedRangeProperty();
    /// Removes the span, clamped to the text.
    void Erase(i64 location, i64 length);
    /// The location clamped to the text.
    size_t ClampLocation(i64 location) const;
    i64 GetLineStart(i64 position) const;
    i64 GetNextLineStart(i64 position) const;

    /// Not owned.
    KeyboardIPhone* m_keyboard;
    /// Not owned.
    IKeyboardResponder* m_target;
    bool m_shouldKeyboardBeShown;
    bool m_hasSubmitted;
    bool m_hasInitialized;
    int m_delayUpdateKeyboardCount;
    bool m_wasUpdateKeyboardDelayed;
    Range m_composeRange;
    Range m_selectRange;
    std::u16string m_text;
    int m_keyboardType;
    [[maybe_unused]] int m_keyboardAppearance;
    int m_returnKeyType;
    bool m_hasMarkedTextRange;
    Range m_markedTextRange;
};

} // namespace Vantle
