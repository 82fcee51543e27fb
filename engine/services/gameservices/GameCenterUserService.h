#pragma once

#include "services/interfaces/IUserService.h"

#include <memory>

namespace Vantle
{

class GameCenterUser;
class Provider_GameCenter;

/// The provider's users: the signed-in local player or nobody. It never reports user changes
/// through callbacks; the registrations are accepted and ignored.
class GameCenterUserService : public IUserService
{
public:
    /// The provider owns the service and outlives it.
    explicit GameCenterUserService(Provider_GameCenter* provider);
    ~GameCenterUserService() override;

    /// True: the service does not consult its configuration element.
    bool Initialise() override;
    AsciiString GetProviderName() const override;

    IUser* GetDefaultUser() const override;
    /// 1 with a local user, 0 without.
    i32 GetUserCount() const override;
    /// The local user for an index (taken as unsigned) below the user count; null otherwise.
    IUser* GetUser(i32 index) const override;

    /// Replaces the local user by a new one with the id and display name; the same player keeps
    /// its user, with the new display name.
    void SetLocalUser(const char* playerId, const char* displayName);
    /// Deletes the local user.
    void ClearLocalUser();

private:
    [[maybe_unused]] Provider_GameCenter* m_provider;
    std::unique_ptr<GameCenterUser> m_localUser;
};

} // namespace Vantle
