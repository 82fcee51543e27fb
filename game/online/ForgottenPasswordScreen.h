#pragma once

#include "game/online/QuillmarkPlusScreenState.h"

#include <string>

namespace Vantle
{

/// The forgotten-password screen: asks for a password-reset e-mail to the address given.
class ForgottenPasswordScreen : public QuillmarkPlusScreenState
{
public:
    explicit ForgottenPasswordScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    void End(int) override {}
    void Update() override {}

    /// Drops spaces; line breaks stay and the field keeps its focus.
    void EmailTextInputCallbackHandler(ComponentTextInput* field, const std::string& text, std::string& result);
    void RecoverPassButtonPressedHandler(ComponentTrigger*, Component*);
    void OnPasswordResetResult(int code, const char* error, const Json::Value& result);
};

} // namespace Vantle
