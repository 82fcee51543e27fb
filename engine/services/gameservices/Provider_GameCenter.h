#pragma once

#include "services/interfaces/IProvider.h"

#include <memory>

class TiXmlElement;

namespace Vantle
{

class GameCenterAchievementService;
class GameCenterDashboardService;
class GameCenterFriendsService;
class GameCenterLeaderboardService;
class GameCenterLoginService;
class GameCenterPlayerCache;
class GameCenterUserService;

/// The game-services provider: the local player's sign-in, achievements, leaderboards, the
/// platform's own screens and friends, over the platform layer (IGameCenterPlatform). It owns
/// its six services and the player cache.
class Provider_GameCenter : public IProvider
{
public:
    static const char* const kProviderName;

    /// The name every service of the provider answers, one shared text.
    static const AsciiString& ProviderName();

    explicit Provider_GameCenter(ServiceManager* manager);
    /// Takes the services out of the manager, deletes them and then the player cache.
    ~Provider_GameCenter() override;

    /// Creates, initialises and registers the services the configuration allows; false only
    /// without a configuration or a provider element, and then nothing is created.
    bool Initialise() override;
    AsciiString GetProviderName() const override;
    /// The platform layer's main-thread turn: its due answers are delivered here, once a frame.
    void Update() override;

    /// The provider element of the configuration, or null.
    const TiXmlElement* GetProviderConfig() const;

    GameCenterAchievementService* GetAchievementService() const { return m_achievementService.get(); }
    GameCenterLeaderboardService* GetLeaderboardService() const { return m_leaderboardService.get(); }
    GameCenterDashboardService* GetDashboardService() const { return m_dashboardService.get(); }
    GameCenterLoginService* GetLoginService() const { return m_loginService.get(); }
    GameCenterFriendsService* GetFriendsService() const { return m_friendsService.get(); }
    GameCenterPlayerCache* GetPlayerCache() const { return m_playerCache.get(); }
    GameCenterUserService* GetUserService() const { return m_userService.get(); }

private:
    /// Initialises the service in the slot and registers and enables it, or deletes it.
    template <typename TAggregate, typename TService>
    void Register(std::unique_ptr<TService>& slot);
    template <typename TService>
    void Unregister(std::unique_ptr<TService>& slot);

    std::unique_ptr<GameCenterAchievementService> m_achievementService;
    std::unique_ptr<GameCenterLeaderboardService> m_leaderboardService;
    std::unique_ptr<GameCenterDashboardService> m_dashboardService;
    std::unique_ptr<GameCenterLoginService> m_loginService;
    std::unique_ptr<GameCenterFriendsService> m_friendsService;
    std::unique_ptr<GameCenterPlayerCache> m_playerCache;
    std::unique_ptr<GameCenterUserService> m_userService;
};

} // namespace Vantle
