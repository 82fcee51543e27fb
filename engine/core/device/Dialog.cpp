/*
 * Collects a dialog's texts and its buttons in a fixed array, then routes an answer by index to
 * the matching delegate; Show does nothing here and is left to subclasses.
 */
#include "core/device/Dialog.h"

#include <utility>

namespace Vantle
{

Dialog::Dialog()
    : m_buttonCount(0)
    , m_cancelButtonIndex(0)
{
}

Dialog::~Dialog() = default;

void Dialog::SetText(char const* title, char const* message)
{
    m_title = title != nullptr ? title : "";
    m_message = message != nullptr ? message : "";
}

void Dialog::AddButton(char const* title, Delegate1<void, int> delegate)
{
    if (m_buttonCount >= kMaxButtons)
    {
        return;
    }
    Button& button = m_buttons[m_buttonCount];
    button.m_title = title != nullptr ? title : "";
    button.m_delegate = std::move(delegate);
    ++m_buttonCount;
}

void Dialog::Call(int index)
{
    if (index < 0 || index >= m_buttonCount)
    {
        return;
    }
    m_buttons[index].m_delegate(index);
}

void Dialog::Release()
{
    // The dialog must have come from new, and no member may be touched after this call.
    delete this;
}

void Dialog::Show()
{
}

std::string const& Dialog::GetButtonTitle(int index) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string s_noTitle;
    if (index < 0 || index >= m_buttonCount)
    {
        return s_noTitle;
    }
    return m_buttons[index].m_title;
}

} // namespace Vantle
