#pragma once

#include "services/interfaces/IUser.h"
#include "services/interfaces/IUserService.h"

#include <memory>

namespace Vantle
{

/// The player of this machine, the game network's only user here.
class QuoinnetUser : public IUser
{
public:
    /// The identifier every run of the game on this machine shares.
    static const char* const kLocalIdentifier;

    const char* GetDisplayName() const override;
    /// False.
    bool GetStatusFlag() const override;
    /// The local identifier for the main kind (0); null for any other kind.
    const char* GetIdentifier(int kind) const override;
    /// "quoinnet".
    const char* GetProviderKey() const override;
};

/// The game network's users: the local player, always there. It never reports user changes
/// through callbacks; the registrations are accepted and ignored.
class QuoinnetUserService : public IUserService
{
public:
    QuoinnetUserService();
    ~QuoinnetUserService() override;

    /// True: the service does not consult its configuration element.
    bool Initialise() override;
    AsciiString GetProviderName() const override;

    IUser* GetDefaultUser() const override;
    /// 1.
    i32 GetUserCount() const override;
    /// The local player for index 0; null otherwise.
    IUser* GetUser(i32 index) const override;

private:
    std::unique_ptr<QuoinnetUser> m_localUser;
};

} // namespace Vantle
