#pragma once

#include "game/online/QuillmarkPlusScreenState.h"

#include <string>

namespace Vantle
{

/// What the sign-in and sign-up screens share: the login panel's e-mail and password fields,
/// whose filters drop spaces and line breaks (a line break ends the editing) and re-judge the
/// password rules.
class LoginPanelScreen : public QuillmarkPlusScreenState
{
public:
    static const char* const kEmailField;
    static const char* const kPasswordField;

    /// Binds the filters and the finished-edit handler to the two fields.
    explicit LoginPanelScreen(QuillmarkPlusDashboardService* service);

    void EmailTextInputCallbackHandler(ComponentTextInput* field, const std::string& text, std::string& result);
    void PassTextInputCallbackHandler(ComponentTextInput* field, const std::string& text, std::string& result);
    void PassTextInputChangedHandler(Component* field);

protected:
    /// Empties both fields (their filters run).
    void ClearFields();
    std::string GetEmail() const;
    std::string GetPassword() const;

    /// The password field, or null when the panel lacks it.
    ComponentTextInput* m_passwordField;
};

} // namespace Vantle
