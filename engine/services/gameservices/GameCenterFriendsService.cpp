/*
 * Finds the provider's default user and hands out the friends list kept under that user's player
 * id, making it when it is missing.
 */
#include "services/gameservices/GameCenterFriendsService.h"

#include "services/ServiceManager.h"
#include "services/gameservices/GameCenterFriendsList.h"
#include "services/gameservices/Provider_GameCenter.h"
#include "services/interfaces/IUser.h"

namespace
{
namespace FriendsServiceLocal
{
const char* const kUserIdKey = "GCUserID";
} // namespace FriendsServiceLocal
} // namespace

namespace Vantle
{

GameCenterFriendsService::GameCenterFriendsService(Provider_GameCenter* provider, GameCenterPlayerCache* playerCache)
    : m_provider(provider), m_playerCache(playerCache), m_lists()
{
}

GameCenterFriendsService::~GameCenterFriendsService() = default;

AsciiString GameCenterFriendsService::GetProviderName() const
{
    return Provider_GameCenter::ProviderName();
}

IFriendList* GameCenterFriendsService::GetFriendList()
{
    IUser* user = ServiceManager::GetDefaultUser(GetProviderName()._GetPtr());
    // No user and a user without a player id are treated alike, because the id is the map's key
    // and cannot be null.
    const char* playerId = user != nullptr ? user->GetProperty(FriendsServiceLocal::kUserIdKey) : nullptr;
    if (playerId == nullptr)
    {
        return nullptr;
    }
    // A new id gets an empty slot here, filled just below; the service keeps ownership of the
    // list.
    std::unique_ptr<GameCenterFriendsList>& list = m_lists[playerId];
    if (list == nullptr)
    {
        list = std::make_unique<GameCenterFriendsList>(m_playerCache, user, playerId);
    }
    return list.get();
}

} // namespace Vantle
