/*
 * Passes the platform's text changes and submit to the active text field, and drops them while
 * there is none. The key, hook and selection methods do nothing at this level.
 */
#include "ui/keyboard/Keyboard.h"

#include "ui/keyboard/KeyboardIPhone.h"
#include "ui/keyboard/TextInputField.h"

namespace Vantle
{

Keyboard* Keyboard::GetInstance()
{
    // Built on the first call and kept until the program ends; callers must not delete it.
    static KeyboardIPhone s_instance;
    return &s_instance;
}

Keyboard::Keyboard() : m_keyboardShown(0), m_activeField(nullptr)
{
}

Keyboard::~Keyboard() = default;

void Keyboard::KeyPressed(u32)
{
}

void Keyboard::OnKeyboardHook()
{
}

void Keyboard::SetCaretPosition(u32 position)
{
    // A caret is an empty selection: position 3 becomes the range 3 to 3.
    SetSelection(position, position);
}

void Keyboard::SetSelection(u32, u32)
{
}

void Keyboard::OnKeyboardLastHook()
{
}

void Keyboard::KeyboardUpdate(std::string const& text, unsigned selectionStart, unsigned selectionEnd,
                              unsigned compositionStart, unsigned compositionEnd)
{
    // Without an active field the text has nowhere to go.
    if (m_activeField == nullptr)
        return;
    TextInputField::TextRegion selection;
    selection.m_start = selectionStart;
    selection.m_end = selectionEnd;
    TextInputField::TextRegion composition;
    composition.m_start = compositionStart;
    composition.m_end = compositionEnd;
    m_activeField->KeyboardUpdate(text, selection, composition);
}

void Keyboard::KeyboardSubmit()
{
    if (m_activeField != nullptr)
        m_activeField->KeyboardSubmit();
}

} // namespace Vantle
