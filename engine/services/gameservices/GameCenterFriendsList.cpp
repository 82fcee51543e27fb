/*
 * Holds unowned player pointers and answers lookups by index or by property, which all come up
 * empty while nothing fills the list.
 */
#include "services/gameservices/GameCenterFriendsList.h"

#include "services/gameservices/GameCenterPlayer.h"

#include <cstring>

namespace Vantle
{

GameCenterFriendsList::GameCenterFriendsList(GameCenterPlayerCache* playerCache, IUser* user, const char* playerId)
    : m_playerCache(playerCache), m_user(user), m_playerId(playerId != nullptr ? playerId : ""), m_completion(),
      m_friends()
{
}

GameCenterFriendsList::~GameCenterFriendsList() = default;

void GameCenterFriendsList::Refresh(const RefreshDelegate&) {}

i32 GameCenterFriendsList::GetFriendCount() const
{
    return static_cast<i32>(m_friends.size());
}

IUser* GameCenterFriendsList::GetFriend(i32 index) const
{
    // The cast turns a negative index into a huge one, so -1 becomes 4294967295 and one comparison
    // rejects both ends.
    return static_cast<u32>(index) < m_friends.size() ? m_friends[static_cast<size_t>(index)] : nullptr;
}

IUser* GameCenterFriendsList::FindFriend(const char* key, const char* value) const
{
    if (value == nullptr)
    {
        return nullptr;
    }
    for (GameCenterPlayer* player : m_friends)
    {
        // Players without the property are passed over, since strcmp needs two real strings; the
        // first match in list order wins.
        const char* property = player->GetProperty(key);
        if (property != nullptr && std::strcmp(property, value) == 0)
        {
            return player;
        }
    }
    return nullptr;
}

void GameCenterFriendsList::Clear()
{
    m_friends.clear();
}

} // namespace Vantle
