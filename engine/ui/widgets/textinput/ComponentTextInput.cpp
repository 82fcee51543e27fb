/*
 * Joins the focus, touch and keyboard events of an editable line to the text held in m_field.
 * Keyboard edits enter at KeyboardTextCallback and code edits at SetRealText; both pass the text
 * through the listeners and the limit, and report it through TriggerOnTextInputEdited. Gained
 * focus or a released touch leads to TextboxSelected, lost focus to TextboxDeselected. In Update
 * the blink step settles m_caretVisible, then the placement step scrolls the text and moves the
 * caret quad, so their order matters. Glyph positions come from the baked text box, which may be
 * null or have no lines.
 */
#include "ui/widgets/textinput/ComponentTextInput.h"

#include "core/text/Utf8.h"
#include "gamecore/EntityRegistry.h"
#include "text/fonts/BakedStringTTF.h"
#include "text/fonts/GlyphTTF.h"
#include "text/layout/BakedStringBox.h"
#include "text/layout/FancyBakedString.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/quad/ComponentQuad.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Vantle
{

namespace
{
namespace TextInputLocal
{
const u32 kTextInputCategoryBits = 1;
const Colour kWhite(0xFFFFFFFFu);
/// The blink phase an edit or the start of editing sets: the caret shows 0.08 s later.
const float kCaretPhaseAfterEdit = 0.42f;
/// A caret that moved shows at once: half way through the one-second cycle.
const float kCaretPhaseAfterMove = 0.5f;
// With the cycle below, the caret is hidden for phases from 0 up to 0.5 and shown from 0.5 up to
// 1, half a second each.
const float kCaretVisibleFrom = 0.5f;
const float kBlinkCycle = 1.0f;
/// The caret is kept between these fractions of the visible width.
const float kScrollZoneLow = 0.2f;
const float kScrollZoneHigh = 0.8f;
// The distance from either zone limit to the edge of the visible width, so that the pull reaches 1
// at the edge: (0.2 - 0) / 0.2 = 1 on the left, (0.8 - 1) / 0.2 = -1 on the right. A changed zone
// limit needs a matching change here.
const float kScrollZoneWidth = 0.2f;
/// Units per second at the edge of the scroll zone's squared speed curve.
const float kScrollSpeed = 240.0f;
const float kScrollLimit = 1000000.0f;
// Both caret factors multiply the line spacing: a spacing of 20 gives a caret 24 high with an
// origin y of 2.
const float kCaretHeightFactor = 1.2f;
const float kCaretOriginFactor = 0.1f;
// Differences up to this size leave the caret quad's properties unwritten, so a resting caret
// causes no property changes.
const float kPlacementTolerance = 0.001f;
// PickCaretPos passes this index when LastLineGlyphs gives null. A list that exists but is empty
// gives index 0 instead.
const unsigned kNoGlyphList = 2147483647u;
char const* const kCaretId = "caret";
char const* const kCentreAlignment = "CenterCenter";

/// The text cut after its `limit`-th UTF-8 character, byte for byte.
std::string CutToCharacters(std::string const& text, int limit)
{
    // The decoder moves the cursor past one whole character, so the cut cannot fall inside a
    // multi-byte one: "aéb" with a limit of 2 keeps the 3 bytes of "aé". A limit of 0 gives an
    // empty text.
    char const* cursor = text.c_str();
    for (int count = 0; count < limit; ++count)
    {
        // A decoded 0 is the end of the string, met before the limit was used up, so the text is
        // short enough to return whole.
        if (utf8::decode_next_unicode_character(&cursor) == 0)
            return text;
    }
    return text.substr(0, static_cast<size_t>(cursor - text.c_str()));
}

/// The number of UTF-8 characters of the text.
size_t CountCharacters(std::string const& text)
{
    // Counts characters and not bytes, so that a masked letter stored in two bytes shows as one
    // asterisk.
    char const* cursor = text.c_str();
    size_t count = 0;
    while (utf8::decode_next_unicode_character(&cursor) != 0)
        ++count;
    return count;
}

/// The glyphs of the box's last line, or null when the box has no lines.
std::vector<std::unique_ptr<GlyphTTF>> const* LastLineGlyphs(BakedStringBox* box)
{
    // The returned list belongs to the box's line; callers read it at once and do not keep the
    // pointer.
    if (box == nullptr || box->GetLines().empty() || box->GetLines().back() == nullptr)
        return nullptr;
    BakedStringTTF* main = box->GetLines().back()->GetMain();
    return main != nullptr ? &main->GetGlyphs() : nullptr;
}

// Because floor rounds down, a negative value also lands between 0 and the period: with a period
// of 1, 1.25 gives 0.25 and -0.25 gives 0.75. The period must not be zero.
float Wrap(float value, float period)
{
    return (value / period - std::floor(value / period)) * period;
}
} // namespace TextInputLocal
} // namespace

UIComponentTypeInfo& ComponentTextInput::GetTypeInfoStatic()
{
    // Built on the first call, whether that comes from the registration below or from elsewhere.
    // Evaluating the arguments calls ComponentText::GetTypeInfoStatic, so the parent's type info
    // exists before this one.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTextInput"), QuoinUI::GenerateCustomTypeId(),
                                          TextInputLocal::kTextInputCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentText::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_textInputTypeRegistration = ComponentTextInput::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTextInput::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTextInput>(ComponentTextInput::GetTypeInfoStatic());
}

ComponentTextInput::ComponentTextInput()
    : m_textInputEdited(this, AsciiString("OnTextInputEdited")),
      m_textInputFinishedEdit(this, AsciiString("OnTextInputFinishedEdit")),
      m_textInputSubmitted(this, AsciiString("OnTextInputSubmitted")), m_caret(nullptr), m_caretLookedUp(false), m_writingField(false),
      m_caretBlinkPhase(0.0f), m_caretVisible(false), m_lastCaretIndex(-1), m_autoScrolling(false),
      m_touchSelecting(false), m_lastTouch(0.0f, 0.0f)
{
    using TextInputLocal::kWhite;
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_maskText, "maskText", false);
    RegisterProperty(m_scrollOffset, "scrollOffset", 0.0f);
    RegisterProperty(m_unfocusColour, "unfocusColour", kWhite);
    RegisterProperty(m_focusColour, "focusColour", kWhite);
    RegisterProperty(m_unfocusAlign, "unfocusAlign", AsciiString());
    RegisterProperty(m_defaultTextProperty, "defaultText", AsciiString());
    RegisterProperty(m_useFocusColours, "useFocusColours", false);
    RegisterProperty(m_charsLimitEnabled, "charsLimitEnabled", false);
    RegisterProperty(m_charsLimit, "charsLimit", 0);
    RegisterProperty(m_keyboardTypePreference, "KeyboardTypePreference", AsciiString());
    RegisterDerivedEvent(m_textInputEdited);
    RegisterDerivedEvent(m_textInputFinishedEdit);
    RegisterDerivedEvent(m_textInputSubmitted);
    // The input listens to its own focus events, so focus requested by code and focus taken by a
    // touch go through the same handlers.
    GetOnFocusGainedEvent().AddListener(UIEvent<bool&>::Listener(this, &ComponentTextInput::FocusGainedHandler));
    GetOnFocusLostEvent().AddListener(UIEvent<bool&>::Listener(this, &ComponentTextInput::FocusLostHandler));
    m_field.AddChangeListener(TextInputField::Listener(this, &ComponentTextInput::KeyboardTextCallback));
    m_field.AddSubmitListener(TextInputField::Listener(this, &ComponentTextInput::KeyboardSubmitCallback));
}

ComponentTextInput::~ComponentTextInput() = default;

// ---------------------------------------------------------------------------------------------
// The text.

std::string ComponentTextInput::GetString()
{
    return m_field.GetText();
}

std::string ComponentTextInput::GetDisplayedString()
{
    // The default text is translated and never masked. An empty input with the focus shows
    // nothing, so typing starts in a blank line.
    if (!HasFocus() && m_field.GetText().empty())
        return TranslateString(m_defaultText, GetNamedProperty<bool>(this, "localiseText"));
    if (!m_maskText.first->GetCachedValue())
        return m_field.GetText();
    return std::string(TextInputLocal::CountCharacters(m_field.GetText()), '*');
}

void ComponentTextInput::SetRealText(std::string const& text)
{
    std::string working = text;
    // Done before the early return below, because a keyboard edit has already changed the field
    // when it arrives here and would compare as equal.
    MarkTextDirty();
    // Stored text passes through here again on loading and when the limit changes, so a listener
    // that adds something each time would make the text grow.
    m_textSetListeners.Dispatch(this, text, working);
    // The limit is applied after the listeners, so nothing they add can exceed it. A negative
    // limit counts as 0 and empties the text.
    if (m_charsLimitEnabled.first->GetCachedValue())
        working = TextInputLocal::CutToCharacters(working, std::max(m_charsLimit.first->GetCachedValue(), 0));
    // An input emptied while another has the focus (a form cleared for its next showing) shows
    // its default text again: in the hint colour, not in the colour the typing left.
    if (working.empty() && !HasFocus() && !m_defaultText.IsEmpty() && m_useFocusColours.first->GetCachedValue())
        SetColour(m_unfocusColour.first->GetCachedValue());
    if (working == m_field.GetText())
        return;
    // The field reports the text back to its change listeners; this input's own listener must not
    // take an already processed text for a new edit, or one change would be reported twice.
    m_writingField = true;
    m_field.SetText(working);
    m_writingField = false;
    TriggerOnTextInputEdited();
}

void ComponentTextInput::KeyboardTextCallback(TextInputField* field)
{
    if (m_writingField)
        return;
    // Keeps the text as typed for the comparison below, since SetRealText may rewrite the field.
    // With a limit of 3, a typed "abcd" is stored as "abc" and reported by SetRealText; a typed
    // "ab" is left alone and reported here.
    std::string const copy = field->GetText();
    SetRealText(copy);
    // A text the listeners and the limit left alone is reported here; a changed one was reported
    // when it was written back.
    if (field->GetText() == copy)
        TriggerOnTextInputEdited();
    // The quad still stands where the caret was before the edit. The next UpdateCaretBlink enables
    // it again once the phase allows.
    if (m_caret != nullptr)
        m_caret->SetEnabled(false);
}

void ComponentTextInput::KeyboardSubmitCallback(TextInputField*)
{
    m_textInputSubmitted.Invoke();
}

void ComponentTextInput::TriggerOnTextInputEdited()
{
    MarkTextDirty();
    m_caretBlinkPhase = TextInputLocal::kCaretPhaseAfterEdit;
    // Holds until the next UpdateCaretBlink, which works the flag out again from the phase.
    m_caretVisible = true;
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->GetTextInputEditedListeners().Dispatch(static_cast<Component*>(this));
    m_textInputEdited.Invoke();
}

void ComponentTextInput::ClearText()
{
    SetRealText(std::string());
    UIPropertyMapEntry<AsciiString>* text = FindNamedProperty<AsciiString>(this, "text");
    if (text == nullptr)
        return;
    // This puts the default text into the property, not into the field: GetString still answers
    // from m_field, so the hint is not taken for entered text.
    text->SetValue(m_defaultText);
    if (!m_defaultText.IsEmpty() && m_useFocusColours.first->GetCachedValue())
        SetColour(m_unfocusColour.first->GetCachedValue());
}

void ComponentTextInput::SetColour(Colour const& colour)
{
    SetNamedProperty(this, "colour", colour);
}

void ComponentTextInput::UpdateKeyboardType()
{
    m_field.SetType(TextInputField::ParseKeyboardType(m_keyboardTypePreference.first->GetCachedValue()._GetPtr()));
}

// ---------------------------------------------------------------------------------------------
// Editing and focus.

void ComponentTextInput::TextboxSelected()
{
    if (!HasFocus())
    {
        // The focus-gained handling comes back here.
        RequestFocus();
        return;
    }
    SetColour(m_focusColour.first->GetCachedValue());
    MarkTextDirty();
    VantleRectangleT<float> const bounds = GetScreenBounds();
    // The field receives the screen rectangle before it is activated, with fractions cut off
    // towards zero.
    m_field.SetPosition(VantleRectangleT<int>(static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                                              static_cast<int>(bounds.right), static_cast<int>(bounds.bottom)));
    m_field.ActivateField();
    m_caretVisible = true;
    m_caretBlinkPhase = TextInputLocal::kCaretPhaseAfterEdit;
    // The text must not shrink while it is typed.
    if (BakedStringBox* box = GetBakedStringBox())
        box->DisableFitToSize();
}

void ComponentTextInput::TextboxDeselected()
{
    m_caretBlinkPhase = 0.0f;
    // Out of editing the field reads from its first letter: the part the caret scrolled into
    // view while typing (the end of a long address) would leave the start cut off.
    m_autoScrolling = false;
    if (BakedStringBox* box = GetBakedStringBox())
        box->SetScrollPos(_Vector2<float>(0.0f, box->GetScrollPos().y));
    SetNamedProperty(this, "alignment", m_unfocusAlign.first->GetCachedValue());
    // An input without text switches from a blank line to the default text when the focus goes, so
    // it needs the hint colour and a rebuild. Entered text keeps its current colour.
    if (m_field.GetText().empty())
    {
        if (m_useFocusColours.first->GetCachedValue())
            SetColour(m_unfocusColour.first->GetCachedValue());
        MarkTextDirty();
    }
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->GetTextInputFinishedListeners().Dispatch(static_cast<Component*>(this));
    m_textInputFinishedEdit.Invoke();
    // Comes last, so the finished listeners and the event above run before this call closes the
    // field.
    m_field.DeactivateField();
}

void ComponentTextInput::FocusGainedHandler(Component* sender, bool& handled)
{
    if (sender != this)
        return;
    // A touch in progress selects on its release instead.
    if (!m_touchSelecting)
        TextboxSelected();
    handled = true;
}

void ComponentTextInput::FocusLostHandler(Component* sender, bool& handled)
{
    if (sender != this)
        return;
    // Cleared so that further moves of a finger still down no longer place the caret in an input
    // that has lost the focus.
    m_touchSelecting = false;
    TextboxDeselected();
    handled = true;
}

// ---------------------------------------------------------------------------------------------
// Touches.

void ComponentTextInput::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    handled = true;
    // Set before RequestFocus, because the focus handler may run inside that call and must already
    // see the touch; it then leaves TextboxSelected to the release.
    m_touchSelecting = true;
    RequestFocus();
    PickCaretPos(point);
    m_lastTouch = point;
    ComponentText::OnTouchDown(point, handled);
}

void ComponentTextInput::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    handled = true;
    // Cleared before RequestFocus, so that focus gained at this point starts editing through the
    // handler.
    m_touchSelecting = false;
    RequestFocus();
    // An input that took the focus at touch down may get no new focus event from the request
    // above, so editing is started directly. The check on the field avoids starting it twice.
    if (!m_field.IsActive())
        TextboxSelected();
    m_lastTouch = point;
    PickCaretPos(point);
    ComponentText::OnTouchUp(point, handled);
}

void ComponentTextInput::OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled)
{
    handled = true;
    m_touchSelecting = false;
    // A release outside does not ask for the focus back and does not pick a new caret position;
    // the one chosen during the drag stays.
    if (HasFocus() && !m_field.IsActive())
        TextboxSelected();
    m_lastTouch = point;
    ComponentText::OnTouchUpHeldOutside(point, handled);
}

void ComponentTextInput::OnTouchMoved(_Vector2<float> const& point, bool& handled)
{
    handled = true;
    if (m_touchSelecting)
        PickCaretPos(point);
    m_lastTouch = point;
    ComponentText::OnTouchMoved(point, handled);
}

void ComponentTextInput::OnTouchMovedOutside(_Vector2<float> const& point, bool& handled)
{
    handled = true;
    if (m_touchSelecting)
        PickCaretPos(point);
    m_lastTouch = point;
    ComponentText::OnTouchMovedOutside(point, handled);
}

// ---------------------------------------------------------------------------------------------
// The caret.

unsigned ComponentTextInput::CaretIndexAt(float x, std::vector<float> const& glyphLefts,
                                          std::vector<float> const& glyphWidths)
{
    if (glyphLefts.empty())
        return 0;
    // Glyph centres divide the line into caret positions. With lefts 0, 10, 20 and widths of 10
    // the centres are 5, 15 and 25: x = 4 gives 0, x = 12 gives 1 and x = 26 gives 3, the end. An
    // x exactly on the first centre gives 1.
    auto centre = [&](size_t i) { return glyphLefts[i] + glyphWidths[i] * 0.5f; };
    if (x < centre(0))
        return 0;
    for (size_t i = 1; i < glyphLefts.size(); ++i)
    {
        if (centre(i - 1) <= x && x <= centre(i))
            return static_cast<unsigned>(i);
    }
    return static_cast<unsigned>(glyphLefts.size());
}

void ComponentTextInput::PickCaretPos(_Vector2<float> const& point)
{
    BakedStringBox* box = GetBakedStringBox();
    if (box == nullptr || box->GetLines().empty())
        return;
    VantleRectangleT<float> const client = GetClientBounds();
    _Vector2<float> local(point.x, std::clamp(point.y, client.top, client.bottom));
    // A finger dragged past a side counts as being on that side, so it picks from the text visible
    // there.
    local.x = std::clamp(local.x, client.left, client.right);
    _Vector3<float> const position = GetTextboxPosition();
    VantleRectangleT<int> const boxBounds = box->GetBounds();
    // Taking off the box's left bound turns the point into a distance along the text. With x =
    // 100, a text box at 10 and a left bound of -40, the result is 130.
    const float x = local.x - position.x - static_cast<float>(boxBounds.left);
    unsigned index = TextInputLocal::kNoGlyphList;
    if (std::vector<std::unique_ptr<GlyphTTF>> const* glyphs = TextInputLocal::LastLineGlyphs(box))
    {
        std::vector<float> lefts;
        std::vector<float> widths;
        for (std::unique_ptr<GlyphTTF> const& glyph : *glyphs)
        {
            lefts.push_back(glyph->m_x);
            widths.push_back(glyph->GetWidth());
        }
        index = CaretIndexAt(x, lefts, widths);
    }
    m_field.SetCaretPosition(index);
}

void ComponentTextInput::UpdateCaretBlink(float seconds)
{
    using namespace TextInputLocal;
    if (HasFocus() && m_field.IsActive())
    {
        const i64 caret = m_field.GetCaretPosition();
        // While the caret rests the phase runs on and wraps at the cycle's end; any move restarts
        // it in the visible half, so the caret does not vanish while it is being moved.
        if (caret == m_lastCaretIndex)
            m_caretBlinkPhase = Wrap(m_caretBlinkPhase + seconds, kBlinkCycle);
        else
        {
            m_lastCaretIndex = caret;
            m_caretBlinkPhase = kCaretPhaseAfterMove;
        }
        m_caretVisible = m_caretBlinkPhase >= kCaretVisibleFrom;
        SetRTTDirty();
    }
    else
        m_caretVisible = false;
    if (m_caret != nullptr && m_caret->IsEnabled() != m_caretVisible)
        m_caret->SetEnabled(m_caretVisible);
}

void ComponentTextInput::UpdateCaretPlacement(float seconds)
{
    using namespace TextInputLocal;
    BakedStringBox* box = GetBakedStringBox();
    // Scrolling goes on through the hidden half of the blink while m_autoScrolling is set;
    // otherwise the text would move in jerks of half a second.
    if (box == nullptr || (!m_caretVisible && !m_autoScrolling))
        return;
    _Vector3<float> place = GetTextboxPosition();
    VantleRectangleT<float> const client = GetClientBounds();
    VantleRectangleT<int> const margins = GetMargins();
    // Without a caret quad the caret takes no width; the text still scrolls to keep it in view.
    const float caretWidth = m_caret != nullptr ? GetNamedProperty<float>(m_caret, "width") : 0.0f;
    const float left = client.left + static_cast<float>(margins.left);
    // The caret's own width is taken off the right side, so a caret at the far end still fits
    // inside the client area.
    const float right = client.right - (static_cast<float>(margins.right) + caretWidth);
    VantleRectangleT<int> const boxBounds = box->GetBounds();
    if (box->GetLines().empty())
    {
        if (GetNamedProperty<AsciiString>(this, "alignment").EqualsI(AsciiString(kCentreAlignment)))
            place.x = (left + right) * 0.5f;
    }
    else
    {
        // Used as an index into the glyph list: the caret stands at the left edge of that glyph,
        // or at the right edge of the last one when the index lies past the end.
        const unsigned caret = m_field.GetCaretPosition();
        float offset = 0.0f;
        std::vector<std::unique_ptr<GlyphTTF>> const* glyphs = LastLineGlyphs(box);
        if (glyphs != nullptr && !glyphs->empty())
            offset = caret < glyphs->size() ? (*glyphs)[caret]->m_x : glyphs->back()->m_x + glyphs->back()->GetWidth();
        const float x = place.x + offset + static_cast<float>(boxBounds.left);
        // A caret beyond the visible part is held at the nearer edge while the scrolling below
        // brings its true place into view.
        place.x = x <= left ? left : std::min(x, right);
    }
    const float visible = right - left;
    // A visible width of nothing leaves no room to scroll into.
    if (visible > 0.0f)
    {
        const float t = (place.x - left) / visible;
        if (t >= kScrollZoneLow && t <= kScrollZoneHigh)
            m_autoScrolling = false;
        else
        {
            const float k = t < kScrollZoneLow ? (kScrollZoneLow - t) / kScrollZoneWidth : (kScrollZoneHigh - t) / kScrollZoneWidth;
            m_autoScrolling = k != 0.0f;
            // The sign of k is kept while its size is squared, so scrolling is slow near the zone
            // and fastest at the edge. At t = 0.9, k is -0.5 and the speed is -0.25 * 240 = -60
            // units per second; at t = 1 it is -240.
            float step = k * std::fabs(k) * kScrollSpeed * seconds;
            // Stops the right end of the text from being pulled inside the visible width, which
            // would leave a gap after it.
            if (step + static_cast<float>(boxBounds.right) < visible)
            {
                step = visible - static_cast<float>(boxBounds.right);
                m_autoScrolling = false;
            }
            // Must follow the check above, so that the left end wins for short text: with bounds
            // from 0 to 50 and 200 visible, the first check gives a step of 150 and this one
            // brings it back to 0.
            if (step + static_cast<float>(boxBounds.left) > 0.0f)
            {
                step = -static_cast<float>(boxBounds.left);
                m_autoScrolling = false;
            }
            _Vector2<float> scroll = box->GetScrollPos();
            scroll.x = std::clamp(scroll.x + step, -kScrollLimit, kScrollLimit);
            scroll.y = std::clamp(scroll.y, -kScrollLimit, kScrollLimit);
            box->SetScrollPos(scroll);
            // The text has moved under a finger that may be resting, so the caret is picked again
            // at the last touch. This lets a finger held at the edge carry the caret on through
            // the text.
            if (m_touchSelecting)
                PickCaretPos(m_lastTouch);
        }
    }
    if (!m_caretVisible || m_caret == nullptr)
        return;
    const float spacing = static_cast<float>(box->GetCurrentVerticalSpacing());
    // Height and origin both follow from the line spacing, so they are written together, and just
    // when the spacing has changed.
    if (std::fabs(GetNamedProperty<float>(m_caret, "height") - spacing * kCaretHeightFactor) > kPlacementTolerance)
    {
        SetNamedProperty(m_caret, "height", spacing * kCaretHeightFactor);
        SetNamedProperty(m_caret, "origin", _Vector3<float>(0.0f, spacing * kCaretOriginFactor, 0.0f));
    }
    _Vector3<float> const current = GetNamedProperty<_Vector3<float>>(m_caret, "position");
    if (std::fabs(current.x - place.x) > kPlacementTolerance || std::fabs(current.y - place.y) > kPlacementTolerance ||
        std::fabs(current.z - place.z) > kPlacementTolerance)
        SetNamedProperty(m_caret, "position", place);
}

void ComponentTextInput::Update(float seconds)
{
    // The base update comes last, so it runs with the scroll position set in this frame.
    UpdateCaretBlink(seconds);
    UpdateCaretPlacement(seconds);
    ComponentText::Update(seconds);
}

// ---------------------------------------------------------------------------------------------
// Loading and properties.

void ComponentTextInput::OnFinishedLoading()
{
    ComponentText::OnFinishedLoading();
    SetNamedProperty(this, "maxLines", 1);
    SetNamedProperty(this, "clip", AsciiString("local"));
    SetNamedProperty(this, "confineToHeight", false);
    // Read before SetRealText, which looks at m_defaultText to decide on the hint colour.
    m_defaultText = m_defaultTextProperty.first->GetCachedValue();
    // Text already in the field takes precedence over the "text" property. It is passed through
    // SetRealText again so that the loaded limit applies to it.
    if (!m_field.GetText().empty())
        SetRealText(m_field.GetText());
    else
        SetRealText(GetNamedProperty<AsciiString>(this, "text")._GetPtr());
    if (m_useFocusColours.first->GetCachedValue())
        SetColour(m_unfocusColour.first->GetCachedValue());
    m_caretBlinkPhase = 0.0f;
    m_caretVisible = false;
    // The child is looked up once, even if loading finishes again. A "caret" child that is not a
    // quad is ignored, and the input then works without a visible caret.
    if (!m_caretLookedUp)
    {
        m_caretLookedUp = true;
        Component* caret = GetComponent(AsciiString(TextInputLocal::kCaretId));
        if (caret != nullptr && caret->IsInstanceOf(ComponentQuad::GetTypeInfoStatic()))
        {
            m_caret = static_cast<ComponentQuad*>(caret);
            m_caret->SetEnabled(false);
        }
    }
    // An input without a caret still gets its keyboard type: the keyboard must fit the field.
    UpdateKeyboardType();
}

void ComponentTextInput::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentText::OnPropertyChanged(entry);
    // Changes during loading are left to OnFinishedLoading, which reads the values together.
    if (entry == nullptr || !GetFinishedLoading())
        return;
    // Switching the limit on, or changing it while it is on, cuts the stored text at once: "abcd"
    // with a new limit of 3 becomes "abc" and is reported as an edit. Switching it off brings no
    // characters back.
    if (entry == m_defaultTextProperty.first)
        m_defaultText = m_defaultTextProperty.first->GetCachedValue();
    else if ((entry == m_charsLimit.first && m_charsLimitEnabled.first->GetCachedValue()) ||
             (entry == m_charsLimitEnabled.first && m_charsLimitEnabled.first->GetCachedValue()))
        SetRealText(m_field.GetText());
    else if (entry == m_keyboardTypePreference.first)
        UpdateKeyboardType();
}

} // namespace Vantle
