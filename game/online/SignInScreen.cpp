/*
 * Runs the e-mail sign-in from the button press to the next screen. The press handler checks the
 * input, sends the e-mail with a hash of the password and raises m_waiting; OnSignInResult accepts
 * a result only while that flag is up, then lowers it and picks the next step: e-mail
 * verification, an error, feedback or closing the dashboard. The remaining handlers toggle the
 * password mask, open links from the provider's settings or leave without signing in. The trigger
 * paths bound in the constructor and fired later are all relative to the dashboard's screen.
 */
#include "game/online/SignInScreen.h"

#include "game/online/QuillmarkPlusScreenManager.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FirebaseUser.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

namespace
{
namespace SignInLocal
{
// The paths ending in "pressed" are listened to; the other trigger paths below are fired by this
// screen to change what the panel shows.
const char kLoginPressed[] = "login.show_login.button_login.triggers.pressed";
const char kEyePressed[] = "login.pass.button_eye.triggers.pressed";
const char kPrivacyPressed[] = "login.show_signup.button_privacy.triggers.pressed";
const char kTermsPressed[] = "login.show_signup.button_terms.triggers.pressed";
const char kContinuePressed[] = "login.show_login.button_without.triggers.pressed";
const char kEnabled[] = "triggers.signin_enabled";
const char kEnableBack[] = "back_button.triggers.set_enable_back";
const char kDisableBack[] = "back_button.triggers.set_disable_back";
const char kWithoutDisabled[] = "login.show_login.button_without.triggers.set_without_disabled";
const char kEyeOpen[] = "login.pass.button_eye.triggers.open";
const char kEyeClose[] = "login.pass.button_eye.triggers.close";
const char kLoadingOn[] = "loading.triggers.set_enabled";
const char kLoadingOff[] = "loading.triggers.set_disabled";
const char kMaskText[] = "maskText";
const char kPrivacyUrl[] = "privacyUrl";
const char kTermsUrl[] = "termsUrl";
const char kSkipSource[] = "SignIn Screen";
const char kVerificationCancelled[] = "SignUp Verification Screen Cancelled";
} // namespace SignInLocal
} // namespace

namespace Vantle
{

SignInScreen::SignInScreen(QuillmarkPlusDashboardService* service) : LoginPanelScreen(service), m_waiting(false)
{
    using namespace SignInLocal;
    // A path that finds no trigger at this moment stays unbound, since Begin does not bind again.
    // The dashboard's components therefore have to be reachable through the service before this
    // screen is constructed.
    BindPressed(kLoginPressed, &SignInScreen::LoginButtonPressedHandler);
    BindPressed(kEyePressed, &SignInScreen::ShowPasswordButtonPressedHandler);
    BindPressed(kPrivacyPressed, &SignInScreen::PrivacyButtonPressedHandler);
    BindPressed(kTermsPressed, &SignInScreen::TermsButtonPressedHandler);
    BindPressed(kContinuePressed, &SignInScreen::ContinueButtonPressedHandler);
}

void SignInScreen::Begin(int previousState)
{
    using namespace SignInLocal;
    // Runs before the panel is enabled, so that input from an earlier visit is not shown again.
    ClearFields();
    Provider_QuillmarkPlus* provider = GetProvider();
    const bool gate = provider != nullptr && provider->IsGateActive();
    if (m_service != nullptr && m_service->GetDashboardScreen() != nullptr)
    {
        Fire(kEnabled);
        if (m_manager != nullptr)
        {
            // The history is dropped on entry, so going back cannot lead through screens visited
            // before this one.
            m_manager->ClearPreviousStates();
        }
        // Back is offered only when coming from the profile with the gate inactive. Coming from
        // SCREENSTATE_SIGNOUT with an active gate disables it, as does any other previous state.
        Fire(previousState == QuillmarkPlusScreenManager::SCREENSTATE_SIGNOUT && !gate ? kEnableBack : kDisableBack);
        if (gate)
        {
            Fire(kWithoutDisabled);
        }
    }
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->LoginScreenShow();
    }
}

void SignInScreen::LoginButtonPressedHandler(ComponentTrigger*, Component*)
{
    const std::string email = GetEmail();
    const std::string password = GetPassword();
    // The e-mail goes into the hash along with the password, so both must be passed exactly as
    // SignUpScreen::DoSignUp passes them, or an existing account would no longer match.
    const std::string hashed = QuillmarkPlusDashboardService::HashPassword(email.c_str(), password.c_str());
    QMP_AnalyticEvents* events = GetEvents();
    int check = QMPlus::PrecheckLogin(email, m_service);
    // The password is checked only once the e-mail has passed, so a single code, that of the first
    // failure, is reported.
    if (check == FIREBASEERROR_NONE)
    {
        check = QMPlus::PrecheckPassword(password, m_service);
    }
    if (check != FIREBASEERROR_NONE)
    {
        if (events != nullptr)
        {
            events->SendLogin(static_cast<FirebaseErrorCodes>(check), "");
        }
        return;
    }
    Provider_QuillmarkPlus* provider = GetProvider();
    FirebaseUser* user = provider != nullptr ? provider->GetUser() : nullptr;
    // A user still signed in but unverified is about to be replaced by this sign-in, so the
    // abandoned verification is recorded as a logout first.
    if (user != nullptr && user->IsSignedIn() && !user->IsVerified() && events != nullptr)
    {
        events->SendLogout(false, false, SignInLocal::kVerificationCancelled);
    }
    // Raised before the request goes out, because OnSignInResult discards anything that arrives
    // while it is down.
    m_waiting = true;
    if (FireCppAuthenticationService* authentication = GetAuthentication())
    {
        authentication->SignInEmail(email.c_str(), hashed.c_str());
    }
    if (provider != nullptr)
    {
        // The provider receives the hash, not the typed password.
        provider->SetCredentials(email, hashed);
    }
    Fire(SignInLocal::kLoadingOn);
}

void SignInScreen::OnSignInResult(SignInType, FirebaseErrorCodes code, const char* message)
{
    // Results of sign-ins that this screen did not start are ignored here, so they cause no events
    // and no screen change.
    if (!m_waiting)
    {
        return;
    }
    m_waiting = false;
    Provider_QuillmarkPlus* provider = GetProvider();
    FirebaseUser* user = provider != nullptr ? provider->GetUser() : nullptr;
    Fire(SignInLocal::kLoadingOff);
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendLogin(code, message);
    }
    if (user != nullptr && user->IsVerified())
    {
        // The provider needs no test of its own: a non-null user can only have come from it.
        provider->SetHasShownFirstStartup();
    }
    // Tested ahead of the general failure case, so an unverified address leads to the verification
    // screen and not to an error.
    if (code == FIREBASEERROR_EMAIL_NOT_VERIFIED)
    {
        ChangeTo(QuillmarkPlusScreenManager::SCREENSTATE_EMAILVERIFICATION);
        return;
    }
    if (code != FIREBASEERROR_NONE)
    {
        m_service->ShowError(code);
        return;
    }
    // A sign-in may succeed and still leave the user unverified, which leads to the same screen as
    // the error code above. A null user does not count as unverified and goes on to feedback or
    // dismissal.
    if (user != nullptr && !user->IsVerified())
    {
        ChangeTo(QuillmarkPlusScreenManager::SCREENSTATE_EMAILVERIFICATION);
    }
    else if (m_service->GetOpenFeedbackAfterwards())
    {
        ChangeTo(QuillmarkPlusScreenManager::SCREENSTATE_FEEDBACK);
    }
    else
    {
        m_service->Dismiss();
    }
}

void SignInScreen::ShowPasswordButtonPressedHandler(ComponentTrigger*, Component*)
{
    if (m_passwordField == nullptr)
    {
        return;
    }
    // Read and written as a flag: its text form ("True") is not the one a comparison would guess.
    const bool masked = GetNamedProperty<bool>(m_passwordField, SignInLocal::kMaskText);
    // Read before the mask changes and written back after it, so the entered text is carried over
    // the switch.
    const std::string text = m_passwordField->GetString();
    SetNamedProperty(m_passwordField, SignInLocal::kMaskText, !masked);
    m_passwordField->SetRealText(text);
    // The variable holds the state before the toggle: if the text was masked it is now readable,
    // so the eye opens.
    Fire(masked ? SignInLocal::kEyeOpen : SignInLocal::kEyeClose);
}

// The click is recorded first and regardless of whether the link then opens.
void SignInScreen::PrivacyButtonPressedHandler(ComponentTrigger*, Component*)
{
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendPrivacyClicked();
    }
    OpenSettingLink(SignInLocal::kPrivacyUrl);
}

void SignInScreen::TermsButtonPressedHandler(ComponentTrigger*, Component*)
{
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendTermsClicked();
    }
    OpenSettingLink(SignInLocal::kTermsUrl);
}

// Closes the dashboard without touching the authentication service or the stored credentials.
void SignInScreen::ContinueButtonPressedHandler(ComponentTrigger*, Component*)
{
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendSkip(SignInLocal::kSkipSource);
    }
    m_service->Dismiss();
}

} // namespace Vantle
