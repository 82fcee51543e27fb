/*
 * Edits a UTF-16 copy of the active field's text on behalf of the system keyboard. Each edit
 * converts its input, changes the text, moves the selection and composition to match, and asks for
 * an update inside a Begin/End bracket; the outermost End sends one report to the engine keyboard.
 * Text set by the engine takes the same conversion but asks for no report. A line break completes
 * the input once ShowKeyboard has set the Done return key, and the keyboard is then hidden after
 * the bracket has closed, so that the field still receives the last edit.
 */
#include "ui/keyboard/VantleViewKeyboardExtensionImpl.h"

#include "ui/keyboard/IKeyboardResponder.h"
#include "ui/keyboard/KeyboardIPhone.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>

namespace Vantle
{

namespace
{

typedef VantleViewKeyboardExtensionImpl::Range Range;

/// The default return key breaks lines instead of completing the input.
const int kReturnKeyDefault = 0;
/// The text starts with room for this many units.
const size_t kInitialTextCapacity = 100;
/// Lines of the text end at carriage returns.
const char16_t kLineSeparator = 13;
/// Carets past this cannot be reported as 32-bit positions.
const i64 kMaxCaret = INT32_MAX;

Range MakeRange(i64 location, i64 length)
{
    Range range;
    range.m_location = location;
    range.m_length = length;
    return range;
}

const Range kNoRange = MakeRange(-1, 0);

// Lengths and positions must be taken from the converted text: an emoji of four UTF-8 bytes
// becomes two units. ICU puts U+FFFD in place of malformed bytes.
std::u16string ToUtf16(char const* text)
{
    icu::UnicodeString const converted = icu::UnicodeString::fromUTF8(icu::StringPiece(text));
    return std::u16string(converted.getBuffer(), static_cast<size_t>(converted.length()));
}

std::string ToUtf8(std::u16string const& text)
{
    std::string converted;
    icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(converted);
    return converted;
}

// Line feed to carriage return, next line, and the Unicode line and paragraph separators.
bool IsNewline(char16_t unit)
{
    return (unit >= 0x000A && unit <= 0x000D) || unit == 0x0085 || unit == 0x2028 || unit == 0x2029;
}

/// Whitespace, a line break or punctuation ends a word.
bool IsWordBreak(char16_t unit)
{
    // Tab is tested by value because its Unicode category is control, not space.
    if (unit == 0x0009 || IsNewline(unit))
        return true;
    int8_t const type = u_charType(unit);
    if (type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR)
        return true;
    // Tests one unit at a time. Half of a surrogate pair has the surrogate category, so an emoji
    // does not end a word.
    return u_ispunct(unit) != 0;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

/// A range reported to the engine: (start, end), or (-1, -1) when absent.
void ReportedEnds(Range const& range, int& start, int& end)
{
    // Turns a location and length into a start and end: (3, 2) becomes 3 and 5, and the absent
    // range (-1, 0) becomes -1 and -1.
    start = static_cast<int>(static_cast<i32>(range.m_location));
    end = static_cast<int>(static_cast<i32>(range.m_location + range.m_length));
}

} // namespace

// Starts with the default return key, so line breaks are kept and complete nothing until
// ShowKeyboard switches to Done.
VantleViewKeyboardExtensionImpl::VantleViewKeyboardExtensionImpl(KeyboardIPhone* keyboard, IKeyboardResponder* target)
    : m_keyboard(keyboard), m_target(target), m_shouldKeyboardBeShown(false), m_hasSubmitted(false),
      m_hasInitialized(false), m_delayUpdateKeyboardCount(0), m_wasUpdateKeyboardDelayed(false),
      m_composeRange(kNoRange), m_selectRange(MakeRange(0, 0)), m_keyboardType(0), m_keyboardAppearance(0),
      m_returnKeyType(kReturnKeyDefault), m_hasMarkedTextRange(false)
{
    m_text.reserve(kInitialTextCapacity);
    UpdateMarkedRangeProperty();
}

void VantleViewKeyboardExtensionImpl::ShowKeyboard(int systemKeyboardType)
{
    // The platform layer delivers the keyboard's notifications once it takes input.
    m_hasInitialized = true;
    m_keyboardType = systemKeyboardType;
    m_returnKeyType = kReturnKeyDone;
    // Set before the target is asked to become first responder, since CanBecomeFirstResponder
    // answers from this flag.
    m_shouldKeyboardBeShown = true;
    // A return key press from the previous session must not submit the new field when the keyboard
    // goes away.
    m_hasSubmitted = false;
    if (m_target != nullptr)
        m_target->BecomeFirstResponder();
}

void VantleViewKeyboardExtensionImpl::HideKeyboard()
{
    m_shouldKeyboardBeShown = false;
    if (m_target != nullptr)
        m_target->ResignFirstResponder();
    // This reads m_hasSubmitted and drops the active field, so callers set the flag and deliver
    // their last report before hiding.
    if (m_keyboard != nullptr)
        m_keyboard->Internal_KeyboardHidden();
}

void VantleViewKeyboardExtensionImpl::SetKeyboardText(std::string const& text)
{
    std::u16string const converted = ToUtf16(text.c_str());
    BeginDelayUpdateKeyboard();
    // Checked on the raw text, because FixInputString removes the line breaks this looks for.
    bool const complete = InputComplete(&converted);
    m_text = FixInputString(converted);
    m_composeRange = kNoRange;
    m_selectRange = MakeRange(static_cast<i64>(m_text.size()), 0);
    UpdateMarkedRangeProperty();
    // Nothing in this bracket asks for an update, so the engine does not get its own text back as
    // an edit.
    EndDelayUpdateKeyboard();
    if (complete)
        HideKeyboard();
}

void VantleViewKeyboardExtensionImpl::EndDelayUpdateKeyboard()
{
    --m_delayUpdateKeyboardCount;
    // Only the outermost bracket reports. Typing over a selection asks for two updates, one for
    // the erase and one for the insert, yet the field sees a single change.
    if (m_delayUpdateKeyboardCount == 0 && m_wasUpdateKeyboardDelayed)
        UpdateKeyboard();
}

void VantleViewKeyboardExtensionImpl::UpdateKeyboard()
{
    if (m_delayUpdateKeyboardCount > 0)
    {
        m_wasUpdateKeyboardDelayed = true;
        return;
    }
    m_wasUpdateKeyboardDelayed = false;
    // The count stays raised during the report, so an edit made from inside the callback, such as
    // a listener setting the text, cannot start a nested report.
    ++m_delayUpdateKeyboardCount;
    int selectionStart = 0;
    int selectionEnd = 0;
    int compositionStart = 0;
    int compositionEnd = 0;
    ReportedEnds(m_selectRange, selectionStart, selectionEnd);
    ReportedEnds(m_composeRange, compositionStart, compositionEnd);
    // A negative location means no composition whatever the length says, so both ends are forced
    // to -1.
    if (m_composeRange.m_location < 0)
    {
        compositionStart = -1;
        compositionEnd = -1;
    }
    if (m_keyboard != nullptr)
    {
        std::string const text = ToUtf8(m_text);
        m_keyboard->Internal_Update(text.c_str(), selectionStart, selectionEnd, compositionStart, compositionEnd);
    }
    // Drops requests made during the callback; they would otherwise cause another report at the
    // next End.
    m_wasUpdateKeyboardDelayed = false;
    --m_delayUpdateKeyboardCount;
}

bool VantleViewKeyboardExtensionImpl::InputComplete(std::u16string const* text) const
{
    if (text == nullptr || m_returnKeyType == kReturnKeyDefault)
        return false;
    return std::any_of(text->begin(), text->end(), IsNewline);
}

// Strips only carriage returns and line feeds. The other breaks that InputComplete recognises,
// such as U+2028, stay in the text. With the Done key "ab\r\n" becomes "ab".
std::u16string VantleViewKeyboardExtensionImpl::FixInputString(std::u16string const& text) const
{
    if (m_returnKeyType == kReturnKeyDefault)
        return text;
    std::u16string fixed;
    fixed.reserve(text.size());
    for (char16_t unit : text)
    {
        if (unit != u'\r' && unit != u'\n')
            fixed.push_back(unit);
    }
    return fixed;
}

// Searches backwards through [start, end) and returns the position just after the last break, or
// -1 when there is none or the span is empty. For "go home" over 0 to 7 the space at 2 gives 3,
// the start of the last word.
i64 VantleViewKeyboardExtensionImpl::GetLastWordBreakPos(i64 start, i64 end) const
{
    end = std::min(end, static_cast<i64>(m_text.size()));
    start = std::max<i64>(start, 0);
    if (start >= end)
        return -1;
    for (i64 index = end - 1; index >= start; --index)
    {
        if (IsWordBreak(m_text[static_cast<size_t>(index)]))
            return index + 1;
    }
    return -1;
}

size_t VantleViewKeyboardExtensionImpl::ClampLocation(i64 location) const
{
    return static_cast<size_t>(std::clamp<i64>(location, 0, static_cast<i64>(m_text.size())));
}

void VantleViewKeyboardExtensionImpl::Erase(i64 location, i64 length)
{
    size_t const start = ClampLocation(location);
    // The ends are clamped separately, so a span that begins before the text loses only its
    // outside part: (-2, 3) erases just the first unit.
    size_t const end = ClampLocation(location + std::max<i64>(length, 0));
    m_text.erase(start, end - start);
}

void VantleViewKeyboardExtensionImpl::InsertText(char const* text)
{
    BeginDelayUpdateKeyboard();
    // The composition goes on growing only if it ends exactly at the caret; otherwise a new one
    // starts there. With "go ho", composition (3, 2) and caret 5, typing "m" extends it to (3, 3).
    if (m_composeRange.m_location < 0 || m_composeRange.m_length == 0 || m_composeRange.End() != m_selectRange.m_location)
        m_composeRange = MakeRange(m_selectRange.m_location, 0);
    if (m_selectRange.m_length != 0)
    {
        Erase(m_selectRange.m_location, m_selectRange.m_length);
        m_selectRange.m_length = 0;
        UpdateKeyboard();
    }
    bool complete = false;
    if (text != nullptr)
    {
        std::u16string const converted = ToUtf16(text);
        complete = InputComplete(&converted);
        // The caret and the composition advance by the cleaned length, since the removed line
        // breaks never enter the text.
        std::u16string const cleaned = FixInputString(converted);
        size_t const caret = ClampLocation(m_selectRange.m_location);
        m_text.insert(caret, cleaned);
        m_selectRange.m_location = static_cast<i64>(caret + cleaned.size());
        m_composeRange.m_length += static_cast<i64>(cleaned.size());
        UpdateKeyboard();
    }
    i64 const breakPosition = GetLastWordBreakPos(m_composeRange.m_location, m_composeRange.End());
    if (breakPosition >= 0)
    {
        i64 const end = m_composeRange.End();
        // Keeps only the word after the last break. Typing a space after "go home" puts the break
        // at the composition's end, so nothing is left and the composition ends.
        m_composeRange = end > breakPosition ? MakeRange(breakPosition, end - breakPosition) : kNoRange;
    }
    UpdateMarkedRangeProperty();
    EndDelayUpdateKeyboard();
    if (complete)
    {
        // The bracket has closed, so the field already has the final text. The flag must be set
        // before hiding, because that is when the engine keyboard reads it to submit.
        m_hasSubmitted = true;
        HideKeyboard();
    }
}

void VantleViewKeyboardExtensionImpl::DeleteBackward()
{
    BeginDelayUpdateKeyboard();
    if (m_selectRange.m_length != 0)
    {
        Erase(m_selectRange.m_location, m_selectRange.m_length);
        m_selectRange.m_length = 0;
        UpdateKeyboard();
    }
    else if (m_selectRange.m_location >= 1 && m_selectRange.m_location < kMaxCaret)
    {
        // Clamped before the text is indexed, since the stored caret can lie past the end of the
        // text.
        i64 const caret = static_cast<i64>(ClampLocation(m_selectRange.m_location));
        // A character outside the basic plane is two units: both go, or the text would hold half
        // a character.
        i64 count = 1;
        if (caret >= 2 && IsLowSurrogate(m_text[static_cast<size_t>(caret - 1)]) &&
            IsHighSurrogate(m_text[static_cast<size_t>(caret - 2)]))
            count = 2;
        m_selectRange.m_location = caret - count;
        Erase(m_selectRange.m_location, count);
        UpdateKeyboard();
    }
    i64 const caret = m_selectRange.m_location;
    // The composition is rebuilt from the text before the caret. Deleting the "m" of "go hom"
    // leaves caret 5 and a break at 3, giving (3, 2); "ho" alone has no break and gives no
    // composition.
    i64 const breakPosition = m_text.empty() ? -1 : GetLastWordBreakPos(0, caret);
    if (breakPosition >= 0 && breakPosition < static_cast<i64>(m_text.size()))
        m_composeRange = MakeRange(breakPosition, caret - breakPosition);
    else
        m_composeRange = kNoRange;
    UpdateMarkedRangeProperty();
    EndDelayUpdateKeyboard();
}

void VantleViewKeyboardExtensionImpl::ReplaceNSRange(Range const& range, std::u16string const* text)
{
    BeginDelayUpdateKeyboard();
    if (range.m_length != 0)
        Erase(range.m_location, range.m_length);
    // A null text is a plain deletion: the ranges shrink around the span and nothing can complete
    // the input.
    if (text == nullptr)
    {
        AdjustRanges(range, 0);
        UpdateKeyboard();
        EndDelayUpdateKeyboard();
        return;
    }
    bool const complete = InputComplete(text);
    std::u16string const cleaned = FixInputString(*text);
    // The span is already erased, so its location is clamped against the shortened text.
    m_text.insert(ClampLocation(range.m_location), cleaned);
    // The ranges must move by what was really inserted, which is the cleaned length and not that
    // of the incoming text.
    AdjustRanges(range, static_cast<i64>(cleaned.size()));
    UpdateKeyboard();
    EndDelayUpdateKeyboard();
    // Completes without submitting: only typing the return key submits.
    if (complete)
        HideKeyboard();
}

void VantleViewKeyboardExtensionImpl::AdjustRanges(Range const& modified, i64 newLength)
{
    BeginDelayUpdateKeyboard();
    AdjustRange(m_composeRange, modified, newLength);
    AdjustRange(m_selectRange, modified, newLength);
    UpdateMarkedRangeProperty();
    EndDelayUpdateKeyboard();
}

// Moves a range to follow an edit that replaced the modified span with newLength units. Replacing
// (3, 2) by five units gives a delta of 3: a range (8, 2) behind it moves to (11, 2), and a range
// equal to the span grows to (3, 5). An absent range stays absent.
void VantleViewKeyboardExtensionImpl::AdjustRange(Range& range, Range const& modified, i64 newLength)
{
    if (range.m_location < 0)
        return;
    // In 32-bit arithmetic, as the positions are reported.
    i32 const location = static_cast<i32>(range.m_location);
    i32 const end = static_cast<i32>(range.m_location + range.m_length);
    i32 const modifiedStart = static_cast<i32>(modified.m_location);
    i32 const modifiedEnd = static_cast<i32>(modified.m_location + modified.m_length);
    i32 const newCount = static_cast<i32>(newLength);
    i32 const delta = newCount - static_cast<i32>(modified.m_length);
    // The comparison is strict, so an insertion exactly at a caret leaves the caret in front of
    // the new text. SetMarkedText relies on this.
    i32 const newStart = location > modifiedEnd ? location + delta : std::min(location, modifiedStart);
    i32 newEnd = end;
    if (end > modifiedEnd)
        newEnd = end + delta;
    else if (end > modifiedStart)
        newEnd = modifiedStart + newCount;
    range = MakeRange(newStart, static_cast<i64>(newEnd) - newStart);
}

void VantleViewKeyboardExtensionImpl::SetMarkedText(char const* text, Range const& selectedRange)
{
    BeginDelayUpdateKeyboard();
    std::u16string const converted = text != nullptr ? ToUtf16(text) : std::u16string();
    std::u16string const* marked = text != nullptr ? &converted : nullptr;
    if (m_composeRange.m_location >= 0 && m_composeRange.m_length != 0)
    {
        ReplaceNSRange(m_composeRange, marked);
    }
    else
    {
        // With no composition to replace, the selected text is kept and the marked text goes in
        // after it.
        m_selectRange.m_location += m_selectRange.m_length;
        m_selectRange.m_length = 0;
        ReplaceNSRange(MakeRange(m_selectRange.m_location, 0), marked);
        // The caret did not move with the insertion, so it still gives the start of the marked
        // text.
        m_composeRange = MakeRange(m_selectRange.m_location, 0);
    }
    m_composeRange.m_length = static_cast<i64>(FixInputString(converted).size());
    // Replaces the selection that ReplaceNSRange adjusted. The keyboard counts from the start of
    // the marked text: composition at 3 with selection (2, 0) puts the caret at 5.
    m_selectRange = MakeRange(m_composeRange.m_location + selectedRange.m_location, selectedRange.m_length);
    UpdateMarkedRangeProperty();
    UpdateKeyboard();
    EndDelayUpdateKeyboard();
}

// The text stays and becomes ordinary text. No update is requested here, so by itself this sends
// no report.
void VantleViewKeyboardExtensionImpl::UnmarkText()
{
    BeginDelayUpdateKeyboard();
    m_composeRange = kNoRange;
    UpdateMarkedRangeProperty();
    EndDelayUpdateKeyboard();
}

void VantleViewKeyboardExtensionImpl::ReplaceRange(i64 start, i64 end, char const* text)
{
    BeginDelayUpdateKeyboard();
    std::u16string const converted = text != nullptr ? ToUtf16(text) : std::u16string();
    ReplaceNSRange(MakeRange(start, end - start), text != nullptr ? &converted : nullptr);
    EndDelayUpdateKeyboard();
}

std::string VantleViewKeyboardExtensionImpl::TextInRange(i64 start, i64 end) const
{
    size_t const from = ClampLocation(start);
    // Reversed ends give an empty string; without the maximum the unsigned subtraction below would
    // wrap.
    size_t const to = std::max(from, ClampLocation(end));
    return ToUtf8(m_text.substr(from, to - from));
}

// Looks back for the separator before the position. In "ab\rcd" position 4 gives 3, and position
// 2, on the separator itself, still belongs to the line starting at 0.
i64 VantleViewKeyboardExtensionImpl::GetLineStart(i64 position) const
{
    size_t const end = ClampLocation(position);
    for (size_t index = end; index > 0; --index)
    {
        if (m_text[index - 1] == kLineSeparator)
            return static_cast<i64>(index);
    }
    return 0;
}

// The start of the line after the position, or the text length when there is no further line. A
// position at or past the end comes back unchanged, so callers that loop must stop at the length.
i64 VantleViewKeyboardExtensionImpl::GetNextLineStart(i64 position) const
{
    i64 const length = static_cast<i64>(m_text.size());
    if (position >= length)
        return position;
    size_t const found = m_text.find(kLineSeparator, ClampLocation(position));
    return found == std::u16string::npos ? length : static_cast<i64>(found) + 1;
}

i64 VantleViewKeyboardExtensionImpl::PositionFromPosition(i64 position, int direction, i64 offset) const
{
    if (offset == 0 || direction < DIRECTION_RIGHT || direction > DIRECTION_DOWN)
        return position;
    // A negative offset is the same move in the opposite direction, so the code below handles
    // positive counts only.
    if (offset < 0)
    {
        offset = -offset;
        if (direction == DIRECTION_RIGHT || direction == DIRECTION_LEFT)
            direction = direction == DIRECTION_RIGHT ? DIRECTION_LEFT : DIRECTION_RIGHT;
        else
            direction = direction == DIRECTION_UP ? DIRECTION_DOWN : DIRECTION_UP;
    }
    // Sideways moves are not clamped to the text.
    if (direction == DIRECTION_RIGHT)
        return position + offset;
    if (direction == DIRECTION_LEFT)
        return position - offset;
    i64 const length = static_cast<i64>(m_text.size());
    i64 const lineStart = GetLineStart(position);
    // The distance from the line start is carried over to the target line. In "abc\rdef\rghi"
    // position 1 moves down one line to 4 + 1 = 5.
    if (direction == DIRECTION_DOWN)
    {
        if (position < 0 || position >= length)
            return position;
        i64 next = position;
        for (i64 step = 0; step < offset && next >= 0 && next < length; ++step)
            next = GetNextLineStart(next);
        if (next < length)
            return next + (position - lineStart);
        // The steps ran out of lines, so the move ends on the last one: three lines down from 1 in
        // that text gives 8 + 1 = 9.
        return GetLineStart(length) + (position - lineStart);
    }
    if (lineStart == 0)
        return position;
    i64 previous = lineStart;
    // One before a line's start is the separator that closes the previous line, so each step finds
    // that line's start. From 9 the line start 8 leads to 4, and the result is 5.
    for (i64 step = 0; step < offset && previous > 0; ++step)
        previous = GetLineStart(previous - 1);
    return previous + (position - lineStart);
}

// The values -1, 0 and 1 match those of NSComparisonResult.
int VantleViewKeyboardExtensionImpl::ComparePosition(i64 first, i64 second)
{
    if (first < second)
        return -1;
    return first > second ? 1 : 0;
}

bool VantleViewKeyboardExtensionImpl::PositionWithinRange(i64 start, i64 end, int direction, i64& position)
{
    if (direction == DIRECTION_RIGHT || direction == DIRECTION_DOWN)
    {
        position = end;
        return true;
    }
    if (direction == DIRECTION_LEFT || direction == DIRECTION_UP)
    {
        position = start;
        return true;
    }
    // The position is left untouched when the direction is unknown.
    return false;
}

Range VantleViewKeyboardExtensionImpl::CharacterRangeByExtendingPosition(i64 position, int direction) const
{
    i64 const length = static_cast<i64>(m_text.size());
    if (direction == DIRECTION_RIGHT || direction == DIRECTION_DOWN)
        return MakeRange(position, length - position);
    if (direction == DIRECTION_LEFT || direction == DIRECTION_UP)
        return MakeRange(0, position);
    return MakeRange(position, 0);
}

void VantleViewKeyboardExtensionImpl::TextFieldDidEndEditing(char const* text)
{
    if (text != nullptr)
        m_text = ToUtf16(text);
    HideKeyboard();
}

bool VantleViewKeyboardExtensionImpl::ShouldChangeCharactersInRange(Range const& range, char const* text)
{
    size_t const before = m_text.size();
    std::u16string const converted = text != nullptr ? ToUtf16(text) : std::u16string();
    ReplaceNSRange(range, text != nullptr ? &converted : nullptr);
    // Compares lengths only: replacing "ab" with "cd" changes the text but answers false.
    return m_text.size() != before;
}

bool VantleViewKeyboardExtensionImpl::TextFieldShouldClear()
{
    m_text.clear();
    return true;
}

bool VantleViewKeyboardExtensionImpl::TextFieldShouldReturn()
{
    // Only records the return key. The field is submitted when the keyboard is hidden and the
    // engine keyboard reads this flag.
    m_hasSubmitted = true;
    return true;
}

void VantleViewKeyboardExtensionImpl::KeyboardWillShow(float keyboardHeight)
{
    if (m_keyboard == nullptr)
        return;
    m_keyboard->SetKeyboardShown(true);
    m_keyboard->MoveGLViewToFitKeyboard(m_target, keyboardHeight);
}

void VantleViewKeyboardExtensionImpl::KeyboardWillHide()
{
    if (m_keyboard == nullptr)
        return;
    // Comes before the move because it clears the active field; without a field the view goes back
    // to its resting centre.
    m_keyboard->Internal_KeyboardHidden();
    m_keyboard->MoveGLViewToFitKeyboard(m_target, 0.0f);
}

std::string VantleViewKeyboardExtensionImpl::GetTextUtf8() const
{
    return ToUtf8(m_text);
}

bool VantleViewKeyboardExtensionImpl::GetMarkedTextRange(Range& range) const
{
    range = m_markedTextRange;
    return m_hasMarkedTextRange;
}

// Refreshes the copy that GetMarkedTextRange hands out, so it must follow each change of the
// composition. Only the location decides: an empty composition at a valid position still counts as
// marked.
void VantleViewKeyboardExtensionImpl::UpdateMarkedRangeProperty()
{
    m_hasMarkedTextRange = m_composeRange.m_location != -1;
    m_markedTextRange = m_hasMarkedTextRange ? m_composeRange : MakeRange(0, 0);
}

} // namespace Vantle
