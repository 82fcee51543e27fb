#include "services/gameservices/GameCenterUserService.h"

#include "services/gameservices/GameCenterUser.h"
#include "services/gameservices/Provider_GameCenter.h"

namespace Vantle
{

GameCenterUserService::GameCenterUserService(Provider_GameCenter* provider) : m_provider(provider), m_localUser() {}

GameCenterUserService::~GameCenterUserService() = default;

bool GameCenterUserService::Initialise()
{
    return true;
}

AsciiString GameCenterUserService::GetProviderName() const
{
    return Provider_GameCenter::ProviderName();
}

IUser* GameCenterUserService::GetDefaultUser() const
{
    return m_localUser.get();
}

i32 GameCenterUserService::GetUserCount() const
{
    return m_localUser != nullptr ? 1 : 0;
}

IUser* GameCenterUserService::GetUser(i32 index) const
{
    return static_cast<u32>(index) < static_cast<u32>(GetUserCount()) ? m_localUser.get() : nullptr;
}

void GameCenterUserService::SetLocalUser(const char* playerId, const char* displayName)
{
    // The same player signing in again keeps its user object: other services key the player's
    // records by it, and a new object would orphan them.
    if (m_localUser != nullptr && playerId != nullptr && m_localUser->GetPlayerId() == playerId)
    {
        m_localUser->SetDisplayName(displayName);
        return;
    }
    m_localUser = std::make_unique<GameCenterUser>(playerId, displayName);
}

void GameCenterUserService::ClearLocalUser()
{
    m_localUser.reset();
}

} // namespace Vantle
