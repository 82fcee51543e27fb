#pragma once

#include "services/interfaces/IFriendList.h"

#include <string>
#include <vector>

namespace Vantle
{

class GameCenterPlayer;
class GameCenterPlayerCache;

/// The friends of one signed-in player. In this provider the list stays empty: friends appear
/// only inside leaderboard pages, where they are loaded directly.
class GameCenterFriendsList : public IFriendList
{
public:
    /// Neither the cache nor the user is owned.
    GameCenterFriendsList(GameCenterPlayerCache* playerCache, IUser* user, const char* playerId);
    ~GameCenterFriendsList() override;

    /// Does nothing, and the completion is not called.
    void Refresh(const RefreshDelegate& completion) override;
    i32 GetFriendCount() const override;
    IUser* GetFriend(i32 index) const override;
    IUser* FindFriend(const char* key, const char* value) const override;
    IUser* GetUser() const override { return m_user; }
    /// Empties the list; the players stay in the cache.
    void Clear() override;

    const std::string& GetPlayerId() const { return m_playerId; }

private:
    [[maybe_unused]] GameCenterPlayerCache* m_playerCache;
    IUser* m_user;
    std::string m_playerId;
    RefreshDelegate m_completion;
    /// Owned by the player cache.
    std::vector<GameCenterPlayer*> m_friends;
};

} // namespace Vantle
