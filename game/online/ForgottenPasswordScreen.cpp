/*
 * Takes an e-mail address, checks it locally and asks a cloud function to send the password-reset
 * message. The text listener strips spaces as the address is entered, so the button handler reads
 * an already cleaned value from the field. A failed check ends the attempt before a request is
 * made; otherwise the loading display runs until OnPasswordResetResult arrives. Success closes the
 * dashboard, and an error leaves the screen open for another try.
 */
#include "game/online/ForgottenPasswordScreen.h"

#include "services/online/FireCppCloudFunctionsService.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

namespace
{
namespace ForgottenPasswordLocal
{
const char kEmailField[] = "forgot_pass.center.user.mail";
const char kResetPressed[] = "forgot_pass.center.button_reset.triggers.pressed";
const char kEnabled[] = "triggers.forgotten_enabled";
const char kEnableBack[] = "back_button.triggers.set_enable_back";
const char kLoadingOn[] = "loading.triggers.set_enabled";
const char kLoadingOff[] = "loading.triggers.set_disabled";
const char kFunction[] = "sendResetPasswordEmailClient";
const char kSpace[] = " ";
} // namespace ForgottenPasswordLocal
} // namespace

namespace Vantle
{

ForgottenPasswordScreen::ForgottenPasswordScreen(QuillmarkPlusDashboardService* service) : QuillmarkPlusScreenState(service)
{
    using namespace ForgottenPasswordLocal;
    if (ComponentTextInput* email = FindTextInput(kEmailField))
    {
        email->GetTextSetListeners().Add(ComponentTextInput::TextSetListeners::DelegateType(
            this, &ForgottenPasswordScreen::EmailTextInputCallbackHandler));
    }
    BindPressed(kResetPressed, &ForgottenPasswordScreen::RecoverPassButtonPressedHandler);
}

// Empties the field at each showing, so an address typed earlier does not reappear.
void ForgottenPasswordScreen::Begin(int)
{
    SetText(Find(ForgottenPasswordLocal::kEmailField), std::string());
    if (m_service != nullptr && m_service->GetDashboardScreen() != nullptr)
    {
        Fire(ForgottenPasswordLocal::kEnabled);
        Fire(ForgottenPasswordLocal::kEnableBack);
    }
}

// The cleaned text goes back through the result parameter instead of being set on the field: "ab
// c" comes out as "abc".
void ForgottenPasswordScreen::EmailTextInputCallbackHandler(ComponentTextInput*, const std::string& text, std::string& result)
{
    result = Without(text, ForgottenPasswordLocal::kSpace);
}

void ForgottenPasswordScreen::RecoverPassButtonPressedHandler(ComponentTrigger*, Component*)
{
    const std::string email = GetText(Find(ForgottenPasswordLocal::kEmailField));
    // Any code other than FIREBASEERROR_NONE stops here, before the loading display is started, so
    // there is nothing to switch off on this path.
    const int check = QMPlus::PrecheckLogin(email, m_service);
    if (check != FIREBASEERROR_NONE)
    {
        if (QMP_AnalyticEvents* events = GetEvents())
        {
            // A local refusal is reported through the same event as a server's answer, with the
            // check's code and an empty message.
            events->SendResetPswd(check, "");
        }
        return;
    }
    Provider_QuillmarkPlus* provider = GetProvider();
    FireCppCloudFunctionsService* functions = provider != nullptr ? provider->GetCloudFunctionsService() : nullptr;
    if (functions != nullptr)
    {
        functions->CallFunction(ForgottenPasswordLocal::kFunction, MakeEmailRequest(email),
                                FireCppCloudFunctionsService::ResultDelegate(this, &ForgottenPasswordScreen::OnPasswordResetResult));
    }
    Fire(ForgottenPasswordLocal::kLoadingOn);
}

// Ends the loading display and reports the event before looking at the error, so both happen for
// either outcome. A null error means success.
void ForgottenPasswordScreen::OnPasswordResetResult(int code, const char* error, const Json::Value&)
{
    Fire(ForgottenPasswordLocal::kLoadingOff);
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendResetPswd(code, error);
    }
    if (error != nullptr)
    {
        return;
    }
    if (Provider_QuillmarkPlus* provider = GetProvider())
    {
        provider->SetFeedbackSubmitted();
    }
    m_service->Dismiss();
}

} // namespace Vantle
