#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class GameCenterLoginService;
class IUser;

/// Drives the platform's authentication of the local player for the login service and turns
/// each sign-in result into a login state and the provider's local user.
class ProviderGameCenterMainDelegate
{
public:
    /// The stored count of sign-in views the player cancelled in a row.
    static const char* const kCancelCountKey;
    /// From this many cancels on, sign-in is no longer offered by itself.
    static constexpr i32 kCancelThreshold = 3;

    ProviderGameCenterMainDelegate() = default;

    /// Starts the platform's authentication; see the login states for what follows.
    void AuthenticateLocalUser(GameCenterLoginService* login, IUser* user, bool force);
    /// Handles a sign-in result (a platform error code, 0 for none) on the main thread.
    void ProcessGameCenterAuth(i32 error, GameCenterLoginService* login, IUser* user);

private:
    /// The platform handed over its sign-in view, or a result.
    void OnAuthenticate(bool hasSignInView, i32 error, GameCenterLoginService* login, IUser* user);
    /// Records the signed-in player as the local user (when it is not already).
    static void InstallLocalUser(GameCenterLoginService* login);
};

} // namespace Vantle
