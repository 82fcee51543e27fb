#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

class TextInputField;

/// The on-screen keyboard: it edits one active text field, shows the platform keyboard for the
/// field's type and reports every edit and the return key back to the field. Main thread only.
class Keyboard
{
public:
    /// The platform's keyboard, made on first use and destroyed at exit.
    static Keyboard* GetInstance();

    virtual ~Keyboard();

    /// Makes the field the one the keyboard edits and shows the keyboard; null hides it.
    virtual void SetActiveField(TextInputField* field) = 0;
    /// A key press while the keyboard is shown or a field is active.
    virtual void KeyPressed(u32 keyCode);
    virtual void OnKeyboardHook();
    /// Text set by code on the active field.
    virtual void SetText(std::string const& text) = 0;
    /// A caret is a selection of no length.
    virtual void SetCaretPosition(u32 position);
    /// The active field's selection changed; this platform's keyboard keeps its own.
    virtual void SetSelection(u32 start, u32 end);
    virtual void OnKeyboardLastHook();

    /// Passes an edit to the active field: the text and the selection and composition, each as
    /// (start, end) in UTF-16 units of the text.
    void KeyboardUpdate(std::string const& text, unsigned selectionStart, unsigned selectionEnd,
                        unsigned compositionStart, unsigned compositionEnd);
    /// Tells the active field the return key finished the input.
    void KeyboardSubmit();

    TextInputField* GetActiveField() const { return m_activeField; }
    /// Set while the keyboard is asked for or on screen.
    bool IsKeyboardShown() const { return m_keyboardShown != 0; }
    void SetKeyboardShown(bool shown) { m_keyboardShown = shown ? 1 : 0; }

protected:
    Keyboard();

    u8 m_keyboardShown;
    /// Not owned: a field leaves the keyboard before it is destroyed.
    TextInputField* m_activeField;
};

} // namespace Vantle
