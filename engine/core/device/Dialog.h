#pragma once

#include "core/base/Delegate.h"

#include <string>

namespace Vantle
{

/// A native alert: a title, a message and up to three buttons, each calling
/// its delegate with the button's index (the order the buttons were added,
/// first 0). The first button is the cancel button. The platform's kind
/// puts it on screen.
class Dialog
{
public:
    static constexpr int kMaxButtons = 3;

    Dialog();
    virtual ~Dialog();
    Dialog(Dialog const&) = delete;
    Dialog& operator=(Dialog const&) = delete;

    /// Copies both texts; null reads as empty.
    virtual void SetText(char const* title, char const* message);
    /// Adds a button in the next slot; ignored once three are present.
    virtual void AddButton(char const* title, Delegate1<void, int> delegate);
    /// Calls the delegate of that button with its index; nothing for an
    /// index without a button or an empty delegate.
    virtual void Call(int index);
    /// Deletes the dialog.
    virtual void Release();
    /// Puts the dialog on screen; the base has no screen.
    virtual void Show();

    std::string const& GetMessage() const { return m_message; }
    std::string const& GetTitle() const { return m_title; }
    int GetButtonCount() const { return m_buttonCount; }
    /// Title of a button; empty for an index without a button.
    std::string const& GetButtonTitle(int index) const;
    int GetCancelButtonIndex() const { return m_cancelButtonIndex; }

protected:
    struct Button
    {
        std::string m_title;
        Delegate1<void, int> m_delegate;
    };

    std::string m_message;
    std::string m_title;
    Button m_buttons[kMaxButtons];
    int m_buttonCount;
    int m_cancelButtonIndex;
};

} // namespace Vantle
