/*
 * Keeps the local player's id and display name and answers the generic user queries from them. The
 * id is fixed at construction, while the name can be replaced later.
 */
#include "services/gameservices/GameCenterUser.h"

#include <cstring>

namespace
{
namespace GameCenterUserLocal
{
const char* const kProviderKey = "gameCenter";
const char* const kIdKeys[] = {"GCUserID", "gameCenter", "gameCenterId"};

bool IsIdKey(const char* key)
{
    for (const char* idKey : kIdKeys)
    {
        if (std::strcmp(key, idKey) == 0)
        {
            return true;
        }
    }
    return false;
}
} // namespace GameCenterUserLocal
} // namespace

namespace Vantle
{

// Null arguments become empty strings, so the getters have text to return.
GameCenterUser::GameCenterUser(const char* playerId, const char* displayName)
    : m_playerId(playerId != nullptr ? playerId : ""), m_displayName(displayName != nullptr ? displayName : "")
{
}

GameCenterUser::~GameCenterUser() = default;

const char* GameCenterUser::GetDisplayName() const
{
    // The pointer is valid only until the display name is set again.
    return m_displayName.c_str();
}

bool GameCenterUser::GetStatusFlag() const
{
    return false;
}

const char* GameCenterUser::GetIdentifier(int) const
{
    return nullptr;
}

bool GameCenterUser::HasProperty(const char* key) const
{
    return key != nullptr && GameCenterUserLocal::IsIdKey(key);
}

const char* GameCenterUser::GetProperty(const char* key) const
{
    // The null test must come first, since the key comparison cannot take null. HasProperty, by
    // contrast, answers false for a null key.
    if (key == nullptr || GameCenterUserLocal::IsIdKey(key))
    {
        return m_playerId.c_str();
    }
    return nullptr;
}

const char* GameCenterUser::GetProviderKey() const
{
    return GameCenterUserLocal::kProviderKey;
}

} // namespace Vantle
