/*
 * Keeps the e-mail and password fields of the login panel free of spaces and line breaks and has
 * the service judge the password. The constructor hooks the handlers to the fields, so filtering
 * happens whenever a field's text is set, and the password is checked again when editing finishes.
 * Derived screens read and clear the fields through the getters and ClearFields.
 */
#include "game/online/LoginPanelScreen.h"

#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

#include <cstring>

namespace
{
namespace LoginPanelLocal
{
const char kDropped[] = " \n\r";
const char kLineBreaks[] = "\n\r";
} // namespace LoginPanelLocal
} // namespace

namespace Vantle
{

const char* const LoginPanelScreen::kEmailField = "login.user.mail";
const char* const LoginPanelScreen::kPasswordField = "login.pass.password";

LoginPanelScreen::LoginPanelScreen(QuillmarkPlusDashboardService* service)
    : QuillmarkPlusScreenState(service), m_passwordField(FindTextInput(kPasswordField))
{
    // The e-mail field is not kept as a member; later uses look it up again by path, while the
    // password field stays cached.
    if (ComponentTextInput* email = FindTextInput(kEmailField))
    {
        email->GetTextSetListeners().Add(
            ComponentTextInput::TextSetListeners::DelegateType(this, &LoginPanelScreen::EmailTextInputCallbackHandler));
    }
    if (m_passwordField != nullptr)
    {
        m_passwordField->GetTextSetListeners().Add(
            ComponentTextInput::TextSetListeners::DelegateType(this, &LoginPanelScreen::PassTextInputCallbackHandler));
        m_passwordField->GetTextInputFinishedEditEvent().AddListener(
            UIEvent<>::Listener(this, &LoginPanelScreen::PassTextInputChangedHandler));
    }
}

void LoginPanelScreen::EmailTextInputCallbackHandler(ComponentTextInput* field, const std::string& text, std::string& result)
{
    result = Without(text, LoginPanelLocal::kDropped);
    // The test reads the raw text because the result has already lost its line breaks. "ab c" plus
    // a line feed gives "abc" and drops the focus.
    if (field != nullptr && text.find_first_of(LoginPanelLocal::kLineBreaks) != std::string::npos)
    {
        field->DropFocus();
    }
}

void LoginPanelScreen::PassTextInputCallbackHandler(ComponentTextInput* field, const std::string& text, std::string& result)
{
    // Filtering comes first, so the service judges the filtered result and not the raw input.
    EmailTextInputCallbackHandler(field, text, result);
    if (m_service != nullptr)
    {
        m_service->CheckPassword(result);
    }
}

void LoginPanelScreen::PassTextInputChangedHandler(Component* field)
{
    if (m_service != nullptr)
    {
        // Here the text is read back from the field, since this event carries no text of its own.
        m_service->CheckPassword(GetText(field));
    }
}

void LoginPanelScreen::ClearFields()
{
    SetText(Find(kEmailField), std::string());
    SetText(m_passwordField, std::string());
}

std::string LoginPanelScreen::GetEmail() const
{
    return GetText(Find(kEmailField));
}

std::string LoginPanelScreen::GetPassword() const
{
    return GetText(m_passwordField);
}

} // namespace Vantle
