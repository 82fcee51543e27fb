#pragma once

#include "core/base/Delegate.h"
#include "services/interfaces/IDashboardService.h"

#include <map>
#include <memory>
#include <string>

namespace Vantle
{

class DashboardLaunchContext;
class GameCenterLoginService;
class GameCenterProviderViewController;
class Provider_GameCenter;

/// Opens the platform's own screens (leaderboards, achievements, the player's account) by
/// dashboard screen name, signing the player in first when needed. When the provider is not
/// available, a dialog offers to open the platform's application instead.
class GameCenterDashboardService : public IDashboardService
{
public:
    static const char* const kLeaderboardScreen;
    static const char* const kAchievementScreen;
    static const char* const kAccountScreen;
    static const char* const kMatchMakerScreen;
    static const char* const kAddFriendsScreen;
    /// The last screen name before any launch.
    static const char* const kDefaultScreen;

    /// The provider owns the service and outlives it; the login service may be null.
    GameCenterDashboardService(Provider_GameCenter* provider, GameCenterLoginService* login);
    /// Takes a screen of the dashboard off screen.
    ~GameCenterDashboardService() override;

    /// Clears the delegates and the last screen.
    bool Initialise() override;
    AsciiString GetProviderName() const override;

    /// Stored; this service never calls it.
    void SetLaunchDelegate(const Delegate0<void>& delegate) override;
    /// Stored; this service never calls it.
    void SetDismissDelegate(const Delegate0<void>& delegate) override;
    /// True for the five screen names this service knows.
    bool HasDashboard(const AsciiString& name) override;
    void Launch(const AsciiString& name, const AsciiString& parameter) override;
    void LaunchAtLastScreen() override;
    /// Takes the current screen off, animated.
    void Dismiss() override;
    bool IsShowing() const override;
    /// The context kept under the name, made on first use; null for a null name.
    IDashboardLaunchContext* CreateLaunchContext(const char* name) override;
    /// Launches the context's screen with its "page" text; false for a null context.
    bool Launch(IDashboardLaunchContext* context) override;

    const AsciiString& GetLastScreenName() const { return m_lastScreenName; }
    const AsciiString& GetLastParameter() const { return m_lastParameter; }

private:
    /// The offer to open the platform's application when the provider is not available.
    void ShowDisabledDialog();
    void ShowLeaderboardScreen(GameCenterProviderViewController& controller, const AsciiString& parameter);

    Provider_GameCenter* m_provider;
    GameCenterLoginService* m_login;
    Delegate0<void> m_launchDelegate;
    Delegate0<void> m_dismissDelegate;
    AsciiString m_lastScreenName;
    AsciiString m_lastParameter;
    /// Ordered byte-wise by name.
    std::map<std::string, std::unique_ptr<DashboardLaunchContext>> m_contexts;
};

} // namespace Vantle
