/*
 * Presents the landing screen and reports how the player leaves it. Begin fires the screen's
 * enabling triggers and switches the news button off. End receives the state that comes next and
 * turns sign-up and sign-in into an exit event. Continuing without an account does not pass
 * through a state change here: its handler sends its own exit and skip events, then dismisses the
 * dashboard.
 */
#include "game/online/LandingScreen.h"

#include "game/online/QuillmarkPlusScreenManager.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/components/Component.h"

namespace
{
namespace LandingLocal
{
const char kContinuePressed[] = "landing.bottom.button_without.triggers.pressed";
const char kNewsButton[] = "landing.newsButton_1";
const char kEnabled[] = "triggers.landing_enabled";
const char kDisableBack[] = "back_button.triggers.set_disable_back";
const char kExitSignUp[] = "SignUp";
const char kExitLogin[] = "Login";
const char kExitSkip[] = "Skip";
const char kSkipSource[] = "Landing Screen";
} // namespace LandingLocal
} // namespace

namespace Vantle
{

LandingScreen::LandingScreen(QuillmarkPlusDashboardService* service) : QuillmarkPlusScreenState(service)
{
    BindPressed(LandingLocal::kContinuePressed, &LandingScreen::ContinueButtonPressedHandler);
}

void LandingScreen::Begin(int)
{
    if (m_service != nullptr && m_service->GetDashboardScreen() != nullptr)
    {
        Fire(LandingLocal::kEnabled);
        Fire(LandingLocal::kDisableBack);
    }
    // The button is looked up on each Begin, and a layout without it is accepted.
    if (Component* news = Find(LandingLocal::kNewsButton))
    {
        news->SetEnabled(false);
    }
}

void LandingScreen::End(int nextState)
{
    QMP_AnalyticEvents* events = GetEvents();
    if (events == nullptr)
    {
        return;
    }
    // Next states other than these two, such as news, send no exit event.
    if (nextState == QuillmarkPlusScreenManager::SCREENSTATE_SIGNUP)
    {
        events->SendLandingExit(LandingLocal::kExitSignUp);
    }
    else if (nextState == QuillmarkPlusScreenManager::SCREENSTATE_SIGNIN)
    {
        events->SendLandingExit(LandingLocal::kExitLogin);
    }
}

void LandingScreen::ContinueButtonPressedHandler(ComponentTrigger*, Component*)
{
    // Missing analytics only skip the two events; the dismissal below still happens.
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendLandingExit(LandingLocal::kExitSkip);
        events->SendSkip(LandingLocal::kSkipSource);
    }
    m_service->Dismiss();
}

} // namespace Vantle
