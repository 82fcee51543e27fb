#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

/// One platform screen of the game services: the screen it opens on and, for one leaderboard,
/// its identifier. The dashboard manager owns the one on screen.
class GameCenterView
{
public:
    GameCenterView(i32 viewState, const char* leaderboardId);

    i32 GetViewState() const { return m_viewState; }
    /// Empty for every screen but one leaderboard.
    const std::string& GetLeaderboardId() const { return m_leaderboardId; }
    /// The platform's handle while on screen; 0 before.
    u32 GetHandle() const { return m_handle; }
    void SetHandle(u32 handle) { m_handle = handle; }

private:
    i32 m_viewState;
    std::string m_leaderboardId;
    u32 m_handle;
};

/// Makes the platform screens of the dashboard and is told when the player closes one. It keeps
/// no state of its own.
class GameCenterProviderViewController
{
public:
    void ShowAchievements();
    void ShowLeaderboards();
    void ShowDefault();
    /// The leaderboards screen opened on the one leaderboard.
    void ShowLeaderboard(const char* leaderboardId);
    /// The player closed the screen with the platform handle: it leaves, animated.
    static void GameCenterViewControllerDidFinish(u32 handle);

private:
    void Show(i32 viewState, const char* leaderboardId);
};

} // namespace Vantle
