#pragma once

#include "game/online/LoginPanelScreen.h"

namespace Vantle
{

/// The sign-in screen: signs an existing account in with the e-mail and the hashed password,
/// with a show-password button, the privacy and terms links and a way to continue without an
/// account (not while the gate is active).
class SignInScreen : public LoginPanelScreen
{
public:
    explicit SignInScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    void End(int) override {}
    void Update() override {}
    void OnSignInResult(SignInType type, FirebaseErrorCodes code, const char* message) override;

    void LoginButtonPressedHandler(ComponentTrigger*, Component*);
    void ShowPasswordButtonPressedHandler(ComponentTrigger*, Component*);
    void PrivacyButtonPressedHandler(ComponentTrigger*, Component*);
    void TermsButtonPressedHandler(ComponentTrigger*, Component*);
    void ContinueButtonPressedHandler(ComponentTrigger*, Component*);

    /// A sign-in request of this screen is outstanding.
    bool IsWaiting() const { return m_waiting; }

private:
    bool m_waiting;
};

} // namespace Vantle
