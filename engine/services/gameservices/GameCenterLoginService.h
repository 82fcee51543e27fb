#pragma once

#include "core/base/Types.h"
#include "services/interfaces/ILoginService.h"

#include <memory>

namespace Vantle
{

class Provider_GameCenter;
class ProviderGameCenterMainDelegate;

/// The login states of the game-services sign-in.
enum LoginState : i32
{
    /// Nobody signed in (also the initial state).
    LOGINSTATE_LOGGED_OUT = 0,
    LOGINSTATE_LOGGING_IN = 1,
    /// The local player is authenticated.
    LOGINSTATE_LOGGED_IN = 2,
    /// The player cancelled, or sign-in may no longer be offered automatically.
    LOGINSTATE_CANCELLED = 3,
};

/// Signs the local player in through the platform layer.
class GameCenterLoginService : public ILoginService
{
public:
    /// The provider owns the service and outlives it.
    explicit GameCenterLoginService(Provider_GameCenter* provider);
    ~GameCenterLoginService() override;

    /// Signs in at once unless the configuration's initialLogin value is other than "true".
    bool Initialise() override;
    AsciiString GetProviderName() const override;

    /// False while logging in or cancelled; otherwise the state follows the platform's answer.
    bool IsLoggedIn() const override;
    bool IsLoggingIn() const override;
    bool IsLoginCancelled() const override;
    /// Starts signing in; the user is carried through to the friends request after success.
    void Login(IUser* user, bool force) override;
    /// As Login.
    void RequestLogin(IUser* user, bool force) override;

    /// Stores the state; logged out, logged in and cancelled also clear the sign-in-view flag.
    void SetLoginState(LoginState state);
    LoginState GetLoginState() const { return m_loginState; }
    /// Set while the platform's sign-in view is on screen without an answer yet.
    void SetSignInViewShown(bool shown) { m_signInViewShown = shown; }
    /// A platform screen of the dashboard or the sign-in view is on screen; false when the
    /// provider has no dashboard service.
    bool IsShowingGameCenterView() const;

    Provider_GameCenter* GetProvider() const { return m_provider; }

private:
    Provider_GameCenter* m_provider;
    bool m_signInViewShown;
    /// IsLoggedIn refreshes it from the platform.
    mutable LoginState m_loginState;
    /// Made by the first Login; the platform's authenticate handler calls it for the rest of the run.
    std::unique_ptr<ProviderGameCenterMainDelegate> m_mainDelegate;
};

} // namespace Vantle
