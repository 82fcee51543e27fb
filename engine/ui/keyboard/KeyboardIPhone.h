#pragma once

#include "core/math/Vector2.h"
#include "ui/keyboard/Keyboard.h"
#include "ui/keyboard/KeyboardType.h"

namespace Vantle
{

class IKeyboardResponder;
class VantleViewKeyboardExtensionImpl;

/// The platform keyboard: shows the system keyboard for the active field, keeps its own copy of
/// the text in the view's keyboard extension while the user types, and moves the game view so
/// that the field stays above the keyboard.
class KeyboardIPhone : public Keyboard
{
public:
    /// The system keyboard types shown for the field types.
    enum SystemKeyboardType : int
    {
        SYSTEMKEYBOARDTYPE_DEFAULT = 0,
        SYSTEMKEYBOARDTYPE_URL = 3,
        SYSTEMKEYBOARDTYPE_NUMBERPAD = 4,
        SYSTEMKEYBOARDTYPE_EMAILADDRESS = 7,
    };

    KeyboardIPhone();

    /// With a field: shows the keyboard for it. With null: hides the keyboard.
    void SetActiveField(TextInputField* field) override;
    /// Replaces the keyboard's copy of the text.
    void SetText(std::string const& text) override;

    /// Shows the system keyboard with the active field's text; nothing without an active field
    /// or a view keyboard extension.
    void ShowKeyboard();
    /// An edit from the extension: UTF-8 text, then selection and composition as (start, end) in
    /// UTF-16 units; a null text reaches no field.
    void Internal_Update(char const* text, int selectionStart, int selectionEnd, int compositionStart,
                         int compositionEnd);
    /// The keyboard went away: a return key press submits the field; the field stops being active.
    void Internal_KeyboardHidden();
    /// Centres the view, moved up by as much as the keyboard (height in points) would cover of the
    /// active field.
    void MoveGLViewToFitKeyboard(IKeyboardResponder* view, float keyboardHeight);

    static SystemKeyboardType GetSystemKeyboardType(KeyboardType type);

    /// The game view's keyboard extension: the object the system keyboard talks to. Not owned.
    void SetMainInstance(VantleViewKeyboardExtensionImpl* extension) { m_mainInstance = extension; }
    VantleViewKeyboardExtensionImpl* GetMainInstance() const { return m_mainInstance; }

private:
    /// Not owned: installed by the platform shell for its view.
    VantleViewKeyboardExtensionImpl* m_mainInstance;
};

} // namespace Vantle
