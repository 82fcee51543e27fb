#pragma once

#include "core/base/Types.h"
#include "services/online/FirebaseErrorCodes.h"

#include <memory>
#include <string>

namespace Vantle
{

class FireCppAppService;
class FireCppAuthenticationServiceCallback;
class FirebaseUser;

/// The authentication of one project: anonymous, platform game-services, play-games, social
/// and e-mail sign-in, e-mail accounts, sign-out and deletion, every result told to one
/// listener. A credential sign-in while an anonymous user exists links the credential to it.
/// Results arrive on the main thread, from the backend client's update.
class FireCppAuthenticationService
{
public:
    /// A new service over the app service (not owned).
    static std::unique_ptr<FireCppAuthenticationService> Create(FireCppAppService* appService);
    /// The engine's code of a backend error number: FIREBASEERROR_NONE for 0, the table's
    /// code for the ten numbers it lists, FIREBASEERROR_UNKNOWN for every other failure.
    static FirebaseErrorCodes FirebaseErrToErrorCode(i32 error);
    /// The backend error number of an engine code; 0 for FIREBASEERROR_NONE and values outside
    /// the table, the general failure number for FIREBASEERROR_UNKNOWN.
    static i32 ErrorCodeToFirebaseErr(i32 code);

    virtual ~FireCppAuthenticationService() = default;

    /// Initialise for the default project.
    virtual bool Initialise() = 0;
    virtual bool Initialise(const char* projectName) = 0;
    /// The one listener (not owned); replaces the previous one.
    virtual void SetCallback(FireCppAuthenticationServiceCallback* callback) = 0;
    virtual FireCppAuthenticationServiceCallback* GetCallback() const = 0;
    /// Null before Initialise.
    virtual FirebaseUser* GetCurrentUser() const = 0;
    /// The app whose authentication this is; null when the backend gave none.
    virtual const std::string* GetAuth() const = 0;
    virtual std::string GetInstallationToken() const = 0;
    virtual void CreateUserWithEmailAndPassword(const char* email, const char* password) = 0;
    virtual void SignInAnonymously() = 0;
    virtual void SignInGameCenter() = 0;
    virtual void SignInGGS(const char* serverAuthCode) = 0;
    virtual void SignInEmail(const char* email, const char* password) = 0;
    virtual void SignInFacebook(const char* accessToken) = 0;
    /// Not supported: the listener hears -1 and "Not supported!" at once.
    virtual void SignInWithEmailLink(const char* email, const char* link) = 0;
    virtual void SendEmailSignInLink(const char* email) = 0;
    virtual void LinkUserWithEmailLink(FirebaseUser* user, const char* email, const char* link) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SignOut() = 0;
    virtual void DeleteUser() = 0;
    virtual bool InitialiseInternal() = 0;
};

} // namespace Vantle
