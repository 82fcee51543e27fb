/*
 * Builds the account screens, keeps them in slots numbered by state and moves between them. A
 * static object registers CreateScreens with the dashboard service, which can then obtain a
 * manager without knowing the screen classes. ChangeState does the switching, and PopState goes
 * back through the recorded history by calling it with the back flag. Account results are routed
 * to the screen concerned, whichever screen is current.
 */
#include "game/online/QuillmarkPlusScreenManager.h"

#include "game/online/EmailVerificationScreen.h"
#include "game/online/FeedbackScreen.h"
#include "game/online/ForgottenPasswordScreen.h"
#include "game/online/GateScreen.h"
#include "game/online/LandingScreen.h"
#include "game/online/NewsScreen.h"
#include "game/online/QuillmarkPlusScreenState.h"
#include "game/online/SignInScreen.h"
#include "game/online/SignOutScreen.h"
#include "game/online/SignUpScreen.h"
#include "services/online/QuillmarkPlusDashboardService.h"

namespace
{
namespace ScreenManagerLocal
{
/// The dashboard builds its screens through the game's factory, installed when the game's
/// account screens are linked.
struct FactoryInstaller
{
    FactoryInstaller()
    {
        Vantle::QuillmarkPlusDashboardService::SetScreensFactory(&Vantle::QuillmarkPlusScreenManager::CreateScreens);
    }
};
// Its constructor registers the factory during static initialisation, so no explicit call is
// needed.
const FactoryInstaller s_installer;
} // namespace ScreenManagerLocal
} // namespace

namespace Vantle
{

QuillmarkPlusScreenManager::QuillmarkPlusScreenManager() : m_currentState(SCREENSTATE_NONE), m_screens(), m_previousStates()
{
}

QuillmarkPlusScreenManager::~QuillmarkPlusScreenManager() = default;

std::unique_ptr<IQuillmarkPlusScreens> QuillmarkPlusScreenManager::CreateScreens(QuillmarkPlusDashboardService* service)
{
    std::unique_ptr<QuillmarkPlusScreenManager> manager = std::make_unique<QuillmarkPlusScreenManager>();
    // InitState takes ownership of the raw pointer, so nothing here deletes a screen.
    manager->InitState(SCREENSTATE_LANDING, new LandingScreen(service));
    manager->InitState(SCREENSTATE_GATE, new GateScreen(service));
    manager->InitState(SCREENSTATE_SIGNIN, new SignInScreen(service));
    manager->InitState(SCREENSTATE_SIGNOUT, new SignOutScreen(service));
    manager->InitState(SCREENSTATE_SIGNUP, new SignUpScreen(service));
    manager->InitState(SCREENSTATE_FEEDBACK, new FeedbackScreen(service));
    manager->InitState(SCREENSTATE_EMAILVERIFICATION, new EmailVerificationScreen(service));
    manager->InitState(SCREENSTATE_FORGOTTENPASSWORD, new ForgottenPasswordScreen(service));
    manager->InitState(SCREENSTATE_NEWS, new NewsScreen(service));
    return manager;
}

void QuillmarkPlusScreenManager::OnSignInResult(SignInType type, FirebaseErrorCodes code, const char* message)
{
    // The slot is fixed, so the sign-in screen gets the result even when the player has moved on;
    // an empty slot drops it.
    if (QuillmarkPlusScreenState* screen = GetState(SCREENSTATE_SIGNIN))
    {
        screen->OnSignInResult(type, code, message);
    }
}

void QuillmarkPlusScreenManager::OnCreatedUser(FirebaseErrorCodes code, const char* message)
{
    if (QuillmarkPlusScreenState* screen = GetState(SCREENSTATE_SIGNUP))
    {
        screen->OnCreatedUser(code, message);
    }
}

void QuillmarkPlusScreenManager::OnDeleteUserResult(FirebaseErrorCodes code, const char* message)
{
    if (QuillmarkPlusScreenState* screen = GetState(SCREENSTATE_SIGNOUT))
    {
        screen->OnDeleteUserResult(code, message);
    }
}

void QuillmarkPlusScreenManager::OnRefreshUserResult(FirebaseErrorCodes code, const char* message)
{
    if (QuillmarkPlusScreenState* screen = GetState(SCREENSTATE_EMAILVERIFICATION))
    {
        screen->OnRefreshUserResult(code, message);
    }
}

void QuillmarkPlusScreenManager::InitState(ScreenState state, QuillmarkPlusScreenState* screen)
{
    // Ownership is taken before the range check, so the early return destroys a refused screen
    // instead of leaking it.
    std::unique_ptr<QuillmarkPlusScreenState> owned(screen);
    // The cast turns -1 into a very large number, so this one comparison also refuses
    // SCREENSTATE_NONE.
    if (static_cast<unsigned int>(state) >= kScreenCount)
    {
        return;
    }
    if (owned != nullptr)
    {
        owned->SetScreenManager(this);
    }
    m_screens[state] = std::move(owned);
}

QuillmarkPlusScreenState* QuillmarkPlusScreenManager::GetState(ScreenState state) const
{
    // Unsigned, so that negative states are outside too.
    const unsigned int slot = static_cast<unsigned int>(state);
    return slot < kScreenCount ? m_screens[slot].get() : nullptr;
}

void QuillmarkPlusScreenManager::ChangeState(ScreenState state, bool isBack)
{
    const int old = m_currentState;
    // Stored before End and Begin run, so a change asked for from inside them starts from here.
    m_currentState = state;
    if (old == state)
    {
        return;
    }
    // Going from landing (0) to sign-in (2) to forgotten password (7) leaves the history as 0, 2.
    // Back steps are not recorded, or two screens would lead back to each other for ever.
    if (!isBack && old != SCREENSTATE_NONE)
    {
        m_previousStates.push_back(old);
    }
    QuillmarkPlusScreenState* leaving = GetState(static_cast<ScreenState>(old));
    QuillmarkPlusScreenState* entering = GetState(state);
    if (leaving != nullptr)
    {
        // The screen left learns where the player is going, which LandingScreen needs for its exit
        // event.
        leaving->End(state);
    }
    if (entering != nullptr)
    {
        entering->Begin(old);
    }
}

bool QuillmarkPlusScreenManager::PopState()
{
    if (m_previousStates.empty())
    {
        return false;
    }
    const int previous = m_previousStates.back();
    // The entry is removed before the change, so End and Begin already see the shortened history.
    m_previousStates.pop_back();
    ChangeState(static_cast<ScreenState>(previous), true);
    return true;
}

void QuillmarkPlusScreenManager::ClearPreviousStates()
{
    m_previousStates.clear();
}

void QuillmarkPlusScreenManager::Update()
{
    // Before the first change the state is SCREENSTATE_NONE, for which GetState returns null and
    // nothing is updated.
    QuillmarkPlusScreenState* current = GetState(static_cast<ScreenState>(m_currentState));
    if (current != nullptr)
    {
        current->Update();
    }
}

} // namespace Vantle
