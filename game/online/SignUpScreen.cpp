/*
 * Creates an account from the e-mail and password fields. The press handler tests the password
 * rules first and the e-mail second, and DoSignUp is reached only when both pass. DoSignUp sends
 * the request and hands the same credentials to the provider, and OnCreatedUser later moves on to
 * e-mail verification or reports the failure.
 */
#include "game/online/SignUpScreen.h"

#include "game/online/QuillmarkPlusScreenManager.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"

namespace
{
namespace SignUpLocal
{
const char kSignUpPressed[] = "login.show_signup.button_signup.triggers.pressed";
const char kEnabled[] = "triggers.signup_enabled";
const char kDisableBack[] = "back_button.triggers.set_disable_back";
const char kLoadingOn[] = "loading.triggers.set_enabled";
const char kLoadingOff[] = "loading.triggers.set_disabled";
} // namespace SignUpLocal
} // namespace

namespace Vantle
{

SignUpScreen::SignUpScreen(QuillmarkPlusDashboardService* service) : LoginPanelScreen(service)
{
    BindPressed(SignUpLocal::kSignUpPressed, &SignUpScreen::SignUpButtonPressedHandler);
}

void SignUpScreen::Begin(int)
{
    ClearFields();
    if (m_service != nullptr && m_service->GetDashboardScreen() != nullptr)
    {
        Fire(SignUpLocal::kEnabled);
        // Back is disabled whichever screen came before, unlike on the sign-in screen.
        Fire(SignUpLocal::kDisableBack);
    }
}

void SignUpScreen::SignUpButtonPressedHandler(ComponentTrigger*, Component*)
{
    QMP_AnalyticEvents* events = GetEvents();
    // The rules are tested by the service, which also supplies the failure code for the event; the
    // password field itself is read only after this passes.
    if (!m_service->IsPasswordValid())
    {
        if (events != nullptr)
        {
            events->SendSignUp(false, m_service->GetPasswordFailureCode(), FIREBASEERROR_WEAK_PASSWORD, "");
        }
        // A new password that breaks the rules is too weak, not wrong: nothing was checked yet.
        m_service->ShowError(FIREBASEERROR_WEAK_PASSWORD);
        return;
    }
    const std::string email = GetEmail();
    const std::string password = GetPassword();
    const int check = QMPlus::PrecheckLogin(email, m_service);
    if (check != FIREBASEERROR_NONE)
    {
        if (events != nullptr)
        {
            // The password has already passed, but its state is sent again beside the e-mail's
            // code, so the event tells the two causes apart.
            events->SendSignUp(m_service->IsPasswordValid(), m_service->GetPasswordFailureCode(),
                               static_cast<FirebaseErrorCodes>(check), "");
        }
        return;
    }
    DoSignUp(email, password);
}

void SignUpScreen::DoSignUp(std::string email, std::string password)
{
    // Uses the same inputs in the same order as the sign-in screen. Changing one side alone would
    // lock new accounts out, since the hash serves as the account's password.
    const std::string hashed = QuillmarkPlusDashboardService::HashPassword(email.c_str(), password.c_str());
    if (FireCppAuthenticationService* authentication = GetAuthentication())
    {
        authentication->CreateUserWithEmailAndPassword(email.c_str(), hashed.c_str());
    }
    if (Provider_QuillmarkPlus* provider = GetProvider())
    {
        // Stored as soon as the request is sent, without waiting for its result.
        provider->SetCredentials(email, hashed);
    }
    Fire(SignUpLocal::kLoadingOn);
}

// Keeps no waiting flag, so any result handed to this screen is processed. The indicator is
// switched off first because both outcomes leave the busy state.
void SignUpScreen::OnCreatedUser(FirebaseErrorCodes code, const char* message)
{
    Fire(SignUpLocal::kLoadingOff);
    // Success sends no sign-up event from here; only failures are recorded below.
    if (code == FIREBASEERROR_NONE)
    {
        ChangeTo(QuillmarkPlusScreenManager::SCREENSTATE_EMAILVERIFICATION);
        return;
    }
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendSignUp(m_service->IsPasswordValid(), m_service->GetPasswordFailureCode(), code, message);
    }
    m_service->ShowError(code);
}

} // namespace Vantle
