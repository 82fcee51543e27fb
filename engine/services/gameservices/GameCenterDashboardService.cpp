/*
 * Maps dashboard screen names to the platform's own screens and opens them through a view
 * controller, a URL or, when the provider is unavailable, a dialog that leads to the platform's
 * application. LaunchAtLastScreen and the context form of Launch both end in the two-string
 * Launch, which records the screen and page before it tries to open anything. What is on screen is
 * not tracked here: Dismiss, IsShowing and the destructor ask the shared
 * GameCenterProviderDashboardManager. Launch contexts are made on demand and stay owned by the
 * service.
 */
#include "services/gameservices/GameCenterDashboardService.h"

#include "core/device/DialogManager.h"
#include "core/device/Web.h"
#include "services/ServiceManager.h"
#include "services/gameservices/GameCenterLoginService.h"
#include "services/gameservices/GameCenterProviderDashboardManager.h"
#include "services/gameservices/GameCenterProviderViewController.h"
#include "services/gameservices/Provider_GameCenter.h"
#include "services/interfaces/DashboardLaunchContext.h"
#include "services/interfaces/ILeaderboard.h"
#include "services/interfaces/ILeaderboardService.h"

namespace
{
namespace DashboardServiceLocal
{
const char* const kAccountUrl = "gamecenter:/me/account";
const char* const kAppUrl = "gamecenter://";
const char* const kPageValue = "page";
const char* const kDisabledTitle = "Game Center Disabled";
const char* const kDisabledMessage = "Sign in with the Game Center application to enable";
const char* const kCancelButton = "Cancel";
const char* const kSignInButton = "Sign In";

// The int is there to fit the dialog's button delegate and is not used.
void OpenApp(int)
{
    Vantle::Web::OpenUrl(kAppUrl);
}
} // namespace DashboardServiceLocal
} // namespace

namespace Vantle
{

const char* const GameCenterDashboardService::kLeaderboardScreen = "LeaderboardScreen";
const char* const GameCenterDashboardService::kAchievementScreen = "AchievementScreen";
const char* const GameCenterDashboardService::kAccountScreen = "AccountScreen";
const char* const GameCenterDashboardService::kMatchMakerScreen = "P2PMatchMakerScreen";
const char* const GameCenterDashboardService::kAddFriendsScreen = "AddFriendsScreen";
const char* const GameCenterDashboardService::kDefaultScreen = "Default";

// The last screen starts as the default name, so LaunchAtLastScreen works before any Launch and
// ends in ShowDefault.
GameCenterDashboardService::GameCenterDashboardService(Provider_GameCenter* provider, GameCenterLoginService* login)
    : m_provider(provider), m_login(login), m_launchDelegate(), m_dismissDelegate(),
      m_lastScreenName(kDefaultScreen), m_lastParameter(), m_contexts()
{
}

GameCenterDashboardService::~GameCenterDashboardService()
{
    GameCenterProviderDashboardManager& manager = GameCenterProviderDashboardManager::SharedInstance();
    manager.RemoveViewController(manager.GetCurrentViewController(), false);
}

bool GameCenterDashboardService::Initialise()
{
    // The base goes first: when it fails, the delegates and the last screen keep their values.
    if (!IDashboardService::Initialise())
    {
        return false;
    }
    m_launchDelegate.Reset();
    m_dismissDelegate.Reset();
    m_lastParameter = AsciiString();
    m_lastScreenName = AsciiString(kDefaultScreen);
    return true;
}

AsciiString GameCenterDashboardService::GetProviderName() const
{
    return Provider_GameCenter::ProviderName();
}

void GameCenterDashboardService::SetLaunchDelegate(const Delegate0<void>& delegate)
{
    m_launchDelegate = delegate;
}

void GameCenterDashboardService::SetDismissDelegate(const Delegate0<void>& delegate)
{
    m_dismissDelegate = delegate;
}

bool GameCenterDashboardService::HasDashboard(const AsciiString& name)
{
    // The default name is not in this table, so it gives false although Launch accepts it. Of the
    // five names, the leaderboard, achievement and account screens have a branch in Launch; the
    // other two go to ShowDefault.
    static const char* const kKnown[] = {kLeaderboardScreen, kAchievementScreen, kAccountScreen, kMatchMakerScreen,
                                         kAddFriendsScreen};
    for (const char* known : kKnown)
    {
        if (name.Equals(AsciiString(known)))
        {
            return true;
        }
    }
    return false;
}

void GameCenterDashboardService::Launch(const AsciiString& name, const AsciiString& parameter)
{
    // The login's outcome is not looked at here; the availability check below decides whether a
    // screen or the dialog appears.
    if (m_login != nullptr && !m_login->IsLoggedIn())
    {
        m_login->Login(nullptr, true);
    }
    // Copies first: the arguments may be the last screen fields themselves.
    const AsciiString screen(name);
    const AsciiString page(parameter);
    // Recorded before the availability check, so a launch that ends in the dialog can be repeated
    // later with LaunchAtLastScreen.
    m_lastScreenName = screen;
    m_lastParameter = page;
    if (m_provider == nullptr || !m_provider->IsAvailable())
    {
        ShowDisabledDialog();
        return;
    }
    GameCenterProviderViewController controller;
    if (screen.Equals(AsciiString(kLeaderboardScreen)))
    {
        ShowLeaderboardScreen(controller, page);
    }
    else if (screen.Equals(AsciiString(kAchievementScreen)))
    {
        controller.ShowAchievements();
    }
    else if (screen.Equals(AsciiString(kAccountScreen)))
    {
        Web::OpenUrl(DashboardServiceLocal::kAccountUrl);
    }
    else
    {
        controller.ShowDefault();
    }
}

// The parameter is the engine's leaderboard id, which has to be turned into the platform's id
// through the leaderboard service. When a step of that lookup fails, the player gets the list of
// leaderboards instead of an error. Launch has already ruled out a null m_provider.
void GameCenterDashboardService::ShowLeaderboardScreen(GameCenterProviderViewController& controller,
                                                       const AsciiString& parameter)
{
    if (parameter.IsEmpty())
    {
        controller.ShowLeaderboards();
        return;
    }
    ServiceManager* manager = m_provider->GetServiceManager();
    ILeaderboardService* service =
        manager != nullptr ? manager->GetService<ILeaderboardService>(Provider_GameCenter::kProviderName) : nullptr;
    ILeaderboard* leaderboard = service != nullptr ? service->FindLeaderboard(parameter._GetPtr()) : nullptr;
    if (leaderboard != nullptr && leaderboard->GetProviderId() != nullptr)
    {
        controller.ShowLeaderboard(leaderboard->GetProviderId());
        return;
    }
    controller.ShowLeaderboards();
}

void GameCenterDashboardService::ShowDisabledDialog()
{
    using namespace DashboardServiceLocal;
    // Cancel gets an empty delegate because it has nothing to do; the sign-in button opens the
    // platform's application.
    DialogManager::GetInstance().NewDialogWithText(kDisabledTitle, kDisabledMessage, kCancelButton,
                                                   Delegate1<void, int>(), kSignInButton,
                                                   Delegate1<void, int>(&OpenApp), true);
}

void GameCenterDashboardService::LaunchAtLastScreen()
{
    Launch(m_lastScreenName, m_lastParameter);
}

void GameCenterDashboardService::Dismiss()
{
    GameCenterProviderDashboardManager& manager = GameCenterProviderDashboardManager::SharedInstance();
    if (manager.GetCurrentViewController() != nullptr)
    {
        manager.RemoveViewController(manager.GetCurrentViewController(), true);
    }
}

bool GameCenterDashboardService::IsShowing() const
{
    return GameCenterProviderDashboardManager::SharedInstance().GetCurrentViewController() != nullptr;
}

// The same name gives the same object each time, with whatever values earlier callers left in it.
// The pointer stays owned by m_contexts and must not be deleted by the caller.
IDashboardLaunchContext* GameCenterDashboardService::CreateLaunchContext(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    // Indexing adds an empty slot for a new name, and the reference lets the code below fill that
    // slot without a second lookup.
    std::unique_ptr<DashboardLaunchContext>& context = m_contexts[name];
    if (context == nullptr)
    {
        context = std::make_unique<DashboardLaunchContext>(name);
    }
    return context.get();
}

// True means that the context named a screen, not that the screen opened: a launch that ends in
// the disabled dialog also returns true.
bool GameCenterDashboardService::Launch(IDashboardLaunchContext* context)
{
    if (context == nullptr || context->GetScreenName() == nullptr)
    {
        return false;
    }
    const char* page = context->GetStringValue(DashboardServiceLocal::kPageValue);
    Launch(AsciiString(context->GetScreenName()), AsciiString(page != nullptr ? page : ""));
    return true;
}

} // namespace Vantle
