/*
 * Turns each kind of show request into a GameCenterView and hands it to the dashboard manager,
 * which presents it in place of the current one. When the platform reports a screen finished, its
 * handle leads back to the manager for removal.
 */
#include "services/gameservices/GameCenterProviderViewController.h"

#include "services/gameservices/GameCenterProviderDashboardManager.h"
#include "services/gameservices/IGameCenterPlatform.h"

#include <memory>

namespace Vantle
{

GameCenterView::GameCenterView(i32 viewState, const char* leaderboardId)
    : m_viewState(viewState), m_leaderboardId(leaderboardId != nullptr ? leaderboardId : ""), m_handle(0)
{
}

void GameCenterProviderViewController::ShowAchievements()
{
    Show(GAMECENTERVIEWSTATE_ACHIEVEMENTS, nullptr);
}

void GameCenterProviderViewController::ShowLeaderboards()
{
    Show(GAMECENTERVIEWSTATE_LEADERBOARDS, nullptr);
}

void GameCenterProviderViewController::ShowDefault()
{
    Show(GAMECENTERVIEWSTATE_DEFAULT, nullptr);
}

void GameCenterProviderViewController::ShowLeaderboard(const char* leaderboardId)
{
    // A null id is stored as empty and so opens the same screen as ShowLeaderboards.
    Show(GAMECENTERVIEWSTATE_LEADERBOARDS, leaderboardId);
}

void GameCenterProviderViewController::Show(i32 viewState, const char* leaderboardId)
{
    GameCenterProviderDashboardManager::SharedInstance().AttachViewController(
        std::make_unique<GameCenterView>(viewState, leaderboardId));
}

void GameCenterProviderViewController::GameCenterViewControllerDidFinish(u32 handle)
{
    GameCenterProviderDashboardManager& manager = GameCenterProviderDashboardManager::SharedInstance();
    GameCenterView* current = manager.GetCurrentViewController();
    // The handle must match because the finished screen may already have been replaced; its late
    // report then leaves the new screen up.
    if (current != nullptr && current->GetHandle() == handle)
    {
        manager.RemoveViewController(current, true);
    }
}

} // namespace Vantle
