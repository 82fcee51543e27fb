/*
 * Shows the signed-in user's e-mail address, requests the verification message and polls the
 * account until it counts as verified. Begin fills in the address and, after a sign-up, sends the
 * message at once; the resend button goes through the same send method. Independently of that,
 * Update counts down and starts a user refresh, and OnRefreshUserResult either arms the next
 * countdown or leaves for the feedback screen or closes the dashboard. The pending flag and the
 * countdown are shared by those two methods and keep a second refresh from starting while one is
 * under way.
 */
#include "game/online/EmailVerificationScreen.h"

#include "game/online/QuillmarkPlusScreenManager.h"
#include "services/ServiceManager.h"
#include "services/online/FireCppCloudFunctionsService.h"
#include "services/online/FirebaseUser.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"

namespace
{
namespace EmailVerificationLocal
{
const char kEmailText[] = "verify_email.email_resend.email";
const char kResendPressed[] = "verify_email.email_resend.button_verify.triggers.pressed";
const char kSentEnabled[] = "triggers.verify_email_sent_enabled";
const char kEnabled[] = "triggers.verify_email_enabled";
const char kShowSent[] = "verify_email.triggers.set_show_sent";
const char kEnableBack[] = "back_button.triggers.set_enable_back";
const char kLoadingOn[] = "loading.triggers.set_enabled";
const char kLoadingOff[] = "loading.triggers.set_disabled";
const char kFunction[] = "sendVerificationEmailClient";
const float kRefreshSeconds = 1.0f;
} // namespace EmailVerificationLocal
} // namespace

namespace Vantle
{

EmailVerificationScreen::EmailVerificationScreen(QuillmarkPlusDashboardService* service)
    : QuillmarkPlusScreenState(service), m_refreshPending(false), m_countdown(EmailVerificationLocal::kRefreshSeconds)
{
    BindPressed(EmailVerificationLocal::kResendPressed, &EmailVerificationScreen::ResendButtonPressedHandler);
}

// The address has to be in the text component before the sign-up branch runs, because
// SendVerificationEmail reads it back from there and not from the user.
void EmailVerificationScreen::Begin(int previousState)
{
    using namespace EmailVerificationLocal;
    Provider_QuillmarkPlus* provider = GetProvider();
    FirebaseUser* user = provider != nullptr ? provider->GetUser() : nullptr;
    Component* email = Find(kEmailText);
    if (email != nullptr && user != nullptr)
    {
        SetText(email, user->GetUserEmail());
    }
    const bool loaded = m_service != nullptr && m_service->GetDashboardScreen() != nullptr;
    // A new account has not been sent a message yet, so this path sends one and shows the "sent"
    // variant of the screen. Coming from elsewhere shows the plain variant, and the user has to
    // press resend.
    if (previousState == QuillmarkPlusScreenManager::SCREENSTATE_SIGNUP)
    {
        SendVerificationEmail();
        if (loaded)
        {
            Fire(kSentEnabled);
            Fire(kEnableBack);
        }
        return;
    }
    if (loaded)
    {
        Fire(kEnabled);
        Fire(kEnableBack);
        // After a sign-in the manager's record of earlier states is dropped; arriving from another
        // state leaves it as it is.
        if (previousState == QuillmarkPlusScreenManager::SCREENSTATE_SIGNIN && m_manager != nullptr)
        {
            m_manager->ClearPreviousStates();
        }
    }
}

void EmailVerificationScreen::Update()
{
    if (m_refreshPending)
    {
        return;
    }
    ServiceManager* manager = ServiceManager::GetInstance();
    // Without a service manager the elapsed time counts as zero, so the countdown stands still.
    // With frames of 0.25 seconds it goes 1.0, 0.75, 0.5, 0.25, 0, and the fourth frame gets past
    // the test below.
    m_countdown -= manager != nullptr ? manager->GetDeltaTime() : 0.0f;
    if (m_countdown > 0.0f)
    {
        return;
    }
    Provider_QuillmarkPlus* provider = GetProvider();
    FirebaseUser* user = provider != nullptr ? provider->GetUser() : nullptr;
    // Only a request that was really sent waits for its answer: a refresh without a signed-in
    // user sends nothing, and waiting for it would stop the polling for good.
    if (user == nullptr || !user->IsSignedIn())
    {
        m_countdown = EmailVerificationLocal::kRefreshSeconds;
        return;
    }
    // Set before the call, so that an answer arriving during RefreshUser can clear it. Set
    // afterwards, it would overwrite that and polling would stop.
    m_refreshPending = true;
    user->RefreshUser();
}

void EmailVerificationScreen::OnRefreshUserResult(FirebaseErrorCodes code, const char*)
{
    Provider_QuillmarkPlus* provider = GetProvider();
    FirebaseUser* user = provider != nullptr ? provider->GetUser() : nullptr;
    // Cleared and rearmed before the result is judged, so a failed refresh or a still unverified
    // account leads to another try a second later.
    m_refreshPending = false;
    m_countdown = EmailVerificationLocal::kRefreshSeconds;
    if (code != FIREBASEERROR_NONE || user == nullptr || !user->IsSignedIn() || !user->IsVerified())
    {
        return;
    }
    if (m_service->GetOpenFeedbackAfterwards())
    {
        ChangeTo(QuillmarkPlusScreenManager::SCREENSTATE_FEEDBACK);
    }
    else
    {
        m_service->Dismiss();
    }
}

void EmailVerificationScreen::ResendButtonPressedHandler(ComponentTrigger*, Component*)
{
    SendVerificationEmail();
}

void EmailVerificationScreen::SendVerificationEmail()
{
    // Taken from the text on screen, so the message goes to the address the user sees.
    const Json::Value request = MakeEmailRequest(GetText(Find(EmailVerificationLocal::kEmailText)));
    Provider_QuillmarkPlus* provider = GetProvider();
    FireCppCloudFunctionsService* functions = provider != nullptr ? provider->GetCloudFunctionsService() : nullptr;
    if (functions != nullptr)
    {
        functions->CallFunction(EmailVerificationLocal::kFunction, request,
                                FireCppCloudFunctionsService::ResultDelegate(this, &EmailVerificationScreen::OnVerificationEmailResult));
    }
    Fire(EmailVerificationLocal::kLoadingOn);
}

// A null error means success and is what switches the screen to its "sent" view. The loading
// display ends and the event is reported for either outcome, with the code and error passed on as
// they came.
void EmailVerificationScreen::OnVerificationEmailResult(int code, const char* error, const Json::Value&)
{
    if (error == nullptr)
    {
        Fire(EmailVerificationLocal::kShowSent);
    }
    Fire(EmailVerificationLocal::kLoadingOff);
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendResendConfirmation(code, error);
    }
}

} // namespace Vantle
