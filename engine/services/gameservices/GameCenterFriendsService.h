#pragma once

#include "services/interfaces/IFriendsService.h"

#include <map>
#include <memory>
#include <string>

namespace Vantle
{

class GameCenterFriendsList;
class GameCenterPlayerCache;
class Provider_GameCenter;

/// One friends list per signed-in player, handed out for the provider's default user. Lists are
/// never removed: a player who signs in again gets the same list.
class GameCenterFriendsService : public IFriendsService
{
public:
    /// The provider and its cache outlive the service.
    GameCenterFriendsService(Provider_GameCenter* provider, GameCenterPlayerCache* playerCache);
    ~GameCenterFriendsService() override;

    AsciiString GetProviderName() const override;
    /// The list of the default user, made on first use; null while nobody is signed in.
    IFriendList* GetFriendList() override;

private:
    [[maybe_unused]] Provider_GameCenter* m_provider;
    GameCenterPlayerCache* m_playerCache;
    /// By player id.
    std::map<std::string, std::unique_ptr<GameCenterFriendsList>> m_lists;
};

} // namespace Vantle
