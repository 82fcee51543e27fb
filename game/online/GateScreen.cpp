/*
 * Runs the dashboard's gate screen, whose three bottom buttons lead to the support, privacy and
 * terms pages. The constructor binds the buttons, and Begin shows the screen with the back button
 * disabled. The handlers share one pattern: report the click if analytics are available, then open
 * the link held in a named setting.
 */
#include "game/online/GateScreen.h"

#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/components/Component.h"

namespace
{
namespace GateLocal
{
const char kSupportPressed[] = "gate.bottom.button_support.triggers.pressed";
const char kPrivacyPressed[] = "gate.bottom.button_privacy.triggers.pressed";
const char kTermsPressed[] = "gate.bottom.button_terms.triggers.pressed";
const char kNewsButton[] = "gate.newsButton_1";
const char kEnabled[] = "triggers.gate_enabled";
const char kDisableBack[] = "back_button.triggers.set_disable_back";
// Names of settings, not addresses: OpenSettingLink receives the name, so a page can move without
// a change here.
const char kSupportUrl[] = "supportUrl";
const char kPrivacyUrl[] = "privacyUrl";
const char kTermsUrl[] = "termsUrl";
} // namespace GateLocal
} // namespace

namespace Vantle
{

GateScreen::GateScreen(QuillmarkPlusDashboardService* service) : QuillmarkPlusScreenState(service)
{
    using namespace GateLocal;
    BindPressed(kSupportPressed, &GateScreen::SupportButtonPressedHandler);
    BindPressed(kPrivacyPressed, &GateScreen::PrivacyButtonPressedHandler);
    BindPressed(kTermsPressed, &GateScreen::TermsButtonPressedHandler);
}

void GateScreen::Begin(int)
{
    if (m_service != nullptr && m_service->GetDashboardScreen() != nullptr)
    {
        Fire(GateLocal::kEnabled);
        Fire(GateLocal::kDisableBack);
    }
    // Done whether or not the dashboard's screen is loaded; a missing news button is simply passed
    // over.
    if (Component* news = Find(GateLocal::kNewsButton))
    {
        news->SetEnabled(false);
    }
}

void GateScreen::SupportButtonPressedHandler(ComponentTrigger*, Component*)
{
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendSupportClicked();
    }
    // Outside the test above, so the page opens even when there are no analytics to report to.
    OpenSettingLink(GateLocal::kSupportUrl);
}

void GateScreen::PrivacyButtonPressedHandler(ComponentTrigger*, Component*)
{
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendPrivacyClicked();
    }
    OpenSettingLink(GateLocal::kPrivacyUrl);
}

void GateScreen::TermsButtonPressedHandler(ComponentTrigger*, Component*)
{
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendTermsClicked();
    }
    OpenSettingLink(GateLocal::kTermsUrl);
}

} // namespace Vantle
