#pragma once

#include "services/online/FirebaseErrorCodes.h"

namespace Vantle
{

/// The listener of an authentication service: every result of its requests. A success reports
/// FIREBASEERROR_NONE with a null message; a failure never does.
class FireCppAuthenticationServiceCallback
{
public:
    virtual ~FireCppAuthenticationServiceCallback() = default;

    virtual void OnSignInResult(SignInType, FirebaseErrorCodes, const char*) {}
    virtual void OnCreatedUser(FirebaseErrorCodes, const char*) {}
    virtual void OnDeleteUserResult(FirebaseErrorCodes, const char*) {}
    virtual void OnRefreshUserResult(FirebaseErrorCodes, const char*) {}
    virtual void OnFetchIdTokenResult(const char*) {}
    /// The service is being destroyed; it must not be called any more.
    virtual void OnServiceDestroyed() {}
    virtual void OnSendEmailSignInLinkResult(const char*, int, const char*) {}
    virtual void OnSignInWithEmailLinkResult(int, const char*) {}
    virtual void OnLinkUserWithEmailLinkResult(int, const char*) {}
};

} // namespace Vantle
