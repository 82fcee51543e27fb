#pragma once

#include "game/online/LoginPanelScreen.h"

#include <string>

namespace Vantle
{

/// The sign-up screen: creates an account with the e-mail and the hashed password once the
/// password passes its rules.
class SignUpScreen : public LoginPanelScreen
{
public:
    explicit SignUpScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    void End(int) override {}
    void Update() override {}
    void OnCreatedUser(FirebaseErrorCodes code, const char* message) override;

    void SignUpButtonPressedHandler(ComponentTrigger*, Component*);
    void DoSignUp(std::string email, std::string password);
};

} // namespace Vantle
