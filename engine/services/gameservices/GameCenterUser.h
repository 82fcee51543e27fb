#pragma once

#include "services/interfaces/IUser.h"

#include <string>

namespace Vantle
{

/// The signed-in local player as the provider's default user. "GCUserID" is the key by which
/// every game-services call reads the player id.
class GameCenterUser : public IUser
{
public:
    GameCenterUser(const char* playerId, const char* displayName);
    ~GameCenterUser() override;

    const char* GetDisplayName() const override;
    /// False.
    bool GetStatusFlag() const override;
    /// Null: the player id is read through GetProperty.
    const char* GetIdentifier(int kind) const override;
    /// True exactly for "GCUserID", "gameCenter" and "gameCenterId".
    bool HasProperty(const char* key) const override;
    /// The player id for a null key or one of the keys above; null otherwise.
    const char* GetProperty(const char* key) const override;
    /// "gameCenter".
    const char* GetProviderKey() const override;

    const std::string& GetPlayerId() const { return m_playerId; }
    void SetDisplayName(const char* displayName) { m_displayName = displayName != nullptr ? displayName : ""; }

private:
    std::string m_playerId;
    std::string m_displayName;
};

} // namespace Vantle
