#pragma once

#include "core/base/EventListenerList.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/keyboard/TextInputField.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>

namespace Vantle
{

class ComponentQuad;

/// A one-line editable text: a text component whose string is the entered text, kept in the
/// field the on-screen keyboard edits. Touching it takes the focus, places the caret under the
/// finger and brings the keyboard up; the text can be cut to a number of characters and shown
/// masked; while it is empty and unfocused the default text shows. A child quad "caret" blinks at
/// the insertion point and the text scrolls sideways to keep it in view.
class ComponentTextInput : public ComponentText
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// Listeners told of every text about to be set: (input, incoming text, working copy); what
    /// they leave in the copy becomes the text. They must leave an already processed text alone.
    typedef EventListenerList<ComponentTextInput*, std::string const&, std::string&> TextSetListeners;

    ComponentTextInput();
    ~ComponentTextInput() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Blinks the caret, scrolls the text to keep it in view, then the text update.
    void Update(float seconds) override;
    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMoved(_Vector2<float> const& point, bool& handled) override;
    void OnTouchMovedOutside(_Vector2<float> const& point, bool& handled) override;
    /// The default text while empty and unfocused, else the text, masked when asked.
    std::string GetDisplayedString() override;
    /// The entered text, never masked.
    std::string GetString() override;

    /// Sets the entered text: the text-set listeners, then the character limit; a text that
    /// differs from the field's is stored and reported.
    void SetRealText(std::string const& text);
    /// Empties the entered text; "text" shows the default text, in "unfocusColour" when
    /// "useFocusColours" is set.
    void ClearText();
    /// Starts editing: focus, focus colour, the keyboard and the caret.
    void TextboxSelected();
    /// Ends editing: unfocused alignment and colour, the finished event, the keyboard goes.
    void TextboxDeselected();
    /// Moves the caret to the glyph boundary nearest a point in local space.
    void PickCaretPos(_Vector2<float> const& point);
    /// The field's keyboard type from "KeyboardTypePreference".
    void UpdateKeyboardType();
    /// The edit notification: the global edited listeners, then "OnTextInputEdited".
    void TriggerOnTextInputEdited();

    /// The caret index under a local x, measured against the glyph centres of a line; the end
    /// when x lies past the last centre, 0 before the first.
    static unsigned CaretIndexAt(float x, std::vector<float> const& glyphLefts, std::vector<float> const& glyphWidths);

    TextInputField& GetField() { return m_field; }
    TextSetListeners& GetTextSetListeners() { return m_textSetListeners; }
    UIEvent<>& GetTextInputEditedEvent() { return m_textInputEdited; }
    UIEvent<>& GetTextInputFinishedEditEvent() { return m_textInputFinishedEdit; }
    UIEvent<>& GetTextInputSubmittedEvent() { return m_textInputSubmitted; }
    /// Not owned: a child of the input, or null when it has none.
    ComponentQuad* GetCaret() const { return m_caret; }
    bool IsCaretVisible() const { return m_caretVisible; }
    float GetCaretBlinkPhase() const { return m_caretBlinkPhase; }
    bool IsAutoScrolling() const { return m_autoScrolling; }

private:
    void FocusGainedHandler(Component* sender, bool& handled);
    void FocusLostHandler(Component* sender, bool& handled);
    void KeyboardTextCallback(TextInputField* field);
    void KeyboardSubmitCallback(TextInputField* field);
    void UpdateCaretBlink(float seconds);
    /// Keeps the caret in view and places the caret quad.
    void UpdateCaretPlacement(float seconds);
    void SetColour(Colour const& colour);

    PropertyMember<bool> m_maskText;
    PropertyMember<float> m_scrollOffset;
    PropertyMember<Colour> m_unfocusColour;
    PropertyMember<Colour> m_focusColour;
    PropertyMember<AsciiString> m_unfocusAlign;
    PropertyMember<AsciiString> m_defaultTextProperty;
    PropertyMember<bool> m_useFocusColours;
    PropertyMember<bool> m_charsLimitEnabled;
    PropertyMember<int> m_charsLimit;
    PropertyMember<AsciiString> m_keyboardTypePreference;
    UIEvent<> m_textInputEdited;
    UIEvent<> m_textInputFinishedEdit;
    UIEvent<> m_textInputSubmitted;

    TextInputField m_field;
    TextSetListeners m_textSetListeners;
    AsciiString m_defaultText;
    /// Not owned: a child of this input.
    ComponentQuad* m_caret;
    bool m_caretLookedUp;
    /// Set while this input writes a processed text into the field.
    bool m_writingField;
    float m_caretBlinkPhase;
    bool m_caretVisible;
    /// The caret index seen at the last update; -1 before the first.
    i64 m_lastCaretIndex;
    bool m_autoScrolling;
    /// Set while a touch that began on the input is down.
    bool m_touchSelecting;
    _Vector2<float> m_lastTouch;
};

class ComponentTextInput::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTextInput") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTextInput::GetTypeInfoStatic(); }
};

} // namespace Vantle
