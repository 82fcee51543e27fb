/*
 * Links the active text field with the view's keyboard extension. Activating a field sends its
 * keyboard type and text to the extension; edits come back through Internal_Update, and the
 * session ends in Internal_KeyboardHidden, which submits if the return key was pressed and lets
 * the field go. The active field and the shown flag live in the base class. An extension has to be
 * installed before a keyboard can be shown.
 */
#include "ui/keyboard/KeyboardIPhone.h"

#include "ui/keyboard/IKeyboardResponder.h"
#include "ui/keyboard/TextInputField.h"
#include "ui/keyboard/VantleViewKeyboardExtensionImpl.h"

#include <algorithm>
#include <string>

namespace Vantle
{

namespace
{

/// The view's resting centre is the middle of its frame.
const float kHalf = 0.5f;

} // namespace

KeyboardIPhone::KeyboardIPhone() : m_mainInstance(nullptr)
{
}

KeyboardIPhone::SystemKeyboardType KeyboardIPhone::GetSystemKeyboardType(KeyboardType type)
{
    switch (type)
    {
    case KEYBOARDTYPE_NUMBERPAD:
        return SYSTEMKEYBOARDTYPE_NUMBERPAD;
    case KEYBOARDTYPE_EMAILADDRESS:
        return SYSTEMKEYBOARDTYPE_EMAILADDRESS;
    case KEYBOARDTYPE_URL:
        return SYSTEMKEYBOARDTYPE_URL;
    case KEYBOARDTYPE_DEFAULT:
    default:
        return SYSTEMKEYBOARDTYPE_DEFAULT;
    }
}

void KeyboardIPhone::SetActiveField(TextInputField* field)
{
    m_activeField = field;
    if (field != nullptr)
    {
        ShowKeyboard();
        return;
    }
    m_keyboardShown = 0;
    if (m_mainInstance != nullptr)
        m_mainInstance->HideKeyboard();
}

void KeyboardIPhone::SetText(std::string const& text)
{
    if (m_mainInstance != nullptr)
        m_mainInstance->SetKeyboardText(text);
}

void KeyboardIPhone::ShowKeyboard()
{
    if (m_activeField == nullptr || m_mainInstance == nullptr)
        return;
    m_keyboardShown = 1;
    // The extension is shown before it gets the text: showing sets the Done return key, and only
    // then are line breaks stripped from the text.
    m_mainInstance->ShowKeyboard(GetSystemKeyboardType(m_activeField->GetType()));
    m_mainInstance->SetKeyboardText(m_activeField->GetText());
}

void KeyboardIPhone::Internal_Update(char const* text, int selectionStart, int selectionEnd, int compositionStart,
                                     int compositionEnd)
{
    if (text == nullptr)
        return;
    // An absent composition comes in as -1 and goes on as the largest unsigned value.
    KeyboardUpdate(std::string(text), static_cast<unsigned>(selectionStart), static_cast<unsigned>(selectionEnd),
                   static_cast<unsigned>(compositionStart), static_cast<unsigned>(compositionEnd));
}

void KeyboardIPhone::Internal_KeyboardHidden()
{
    m_keyboardShown = 0;
    // The submit is meant for the active field, so it comes before the pointer is cleared.
    if (m_mainInstance != nullptr && m_mainInstance->GetHasSubmitted())
        KeyboardSubmit();
    m_activeField = nullptr;
}

void KeyboardIPhone::MoveGLViewToFitKeyboard(IKeyboardResponder* view, float keyboardHeight)
{
    if (view == nullptr)
        return;
    float fieldBottom = 0.0f;
    float const scale = view->GetViewContentScaleFactor();
    if (m_activeField != nullptr && scale > 0.0f)
        fieldBottom = static_cast<float>(m_activeField->GetPosition().bottom) / scale;
    _Vector2<float> const frame = view->GetViewFrameSize();
    _Vector2<float> centre(frame.x * kHalf, frame.y * kHalf);
    if (m_activeField != nullptr)
    {
        // In points: bounds 480 high, keyboard 216 and field bottom 300 leave -36, so the centre
        // of a 480 high frame rises from 240 to 204.
        float const freeSpace = view->GetViewBoundsHeight() - std::max(keyboardHeight, 0.0f) - fieldBottom;
        if (freeSpace < 0.0f)
            centre.y += freeSpace;
    }
    view->SetViewCenter(centre);
}

} // namespace Vantle
