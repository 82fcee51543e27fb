#pragma once

#include "core/base/Types.h"

#include <memory>
#include <string>

namespace Vantle
{

class FireCppAuthenticationService;

/// The current user of an authentication service. It keeps no copy of the backend's user:
/// every query reads the backend's current user afresh.
class FirebaseUser
{
public:
    enum RequestState : i32
    {
        REQUESTSTATE_IDLE = 0,
        REQUESTSTATE_FETCHING_TOKEN = 1,
        REQUESTSTATE_TOKEN_FETCHED = 2,
        REQUESTSTATE_FAILED = 3,
    };

    /// The service is not owned: it owns this user.
    static std::unique_ptr<FirebaseUser> Create(FireCppAuthenticationService* service);
    explicit FirebaseUser(FireCppAuthenticationService* service);
    virtual ~FirebaseUser();

    /// Always "firebase_user".
    virtual std::string GetId() const;
    virtual bool IsSignedIn() const;
    virtual bool IsAnonymous() const;
    /// Fetches the id token (renewed when expired) unless a fetch is running; the listener
    /// hears the token, or "none" when the fetch failed. The token itself is never logged.
    virtual void FetchIdToken();
    virtual bool IsVerified() const;
    virtual bool IsGameCenterAuthProvider() const;
    virtual bool IsPlayGamesAuthProvider() const;
    virtual bool IsFacebookAuthProvider() const;
    /// Reads the user's record again; the listener hears the result.
    virtual void RefreshUser();
    /// Empty without a signed-in user.
    virtual std::string GetUserEmail() const;
    /// Does nothing.
    virtual void ResetEmailPassword(const char* newPassword);

    i32 GetRequestState() const { return m_requestState; }

private:
    bool HasProvider(const char* providerId) const;

    FireCppAuthenticationService* m_service;
    i32 m_requestState;
    /// Completions hold a weak copy: a completion after the user is gone does nothing.
    std::shared_ptr<FirebaseUser*> m_self;
};

} // namespace Vantle
