#pragma once

#include "core/base/Types.h"
#include "services/online/FirebaseVariant.h"

#include <functional>
#include <string>
#include <vector>

namespace Vantle
{

/// The error numbers of the backend's authentication, as its client reports them.
enum FirebaseAuthError : i32
{
    FIREBASEAUTHERROR_NONE = 0,
    FIREBASEAUTHERROR_FAILURE = 1,
    /// A provider's credential that cannot be read (an empty token).
    FIREBASEAUTHERROR_INVALID_CREDENTIAL = 4,
    FIREBASEAUTHERROR_USER_DISABLED = 5,
    FIREBASEAUTHERROR_EMAIL_ALREADY_IN_USE = 8,
    /// The credential already belongs to another account (a link was refused).
    FIREBASEAUTHERROR_CREDENTIAL_ALREADY_IN_USE = 10,
    FIREBASEAUTHERROR_INVALID_EMAIL = 11,
    FIREBASEAUTHERROR_WRONG_PASSWORD = 12,
    FIREBASEAUTHERROR_TOO_MANY_REQUESTS = 13,
    FIREBASEAUTHERROR_USER_NOT_FOUND = 14,
    FIREBASEAUTHERROR_USER_TOKEN_EXPIRED = 18,
    FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED = 19,
    /// A new account's password is shorter than the backend accepts.
    FIREBASEAUTHERROR_WEAK_PASSWORD = 23,
    FIREBASEAUTHERROR_MISSING_EMAIL = 37,
    FIREBASEAUTHERROR_MISSING_PASSWORD = 38,
    FIREBASEAUTHERROR_EMAIL_NOT_VERIFIED = 74,
};

/// The error numbers of the backend's callable functions.
enum FirebaseFunctionsError : i32
{
    FIREBASEFUNCTIONSERROR_NONE = 0,
    FIREBASEFUNCTIONSERROR_INVALID_ARGUMENT = 3,
    FIREBASEFUNCTIONSERROR_NOT_FOUND = 5,
    FIREBASEFUNCTIONSERROR_INTERNAL = 13,
    FIREBASEFUNCTIONSERROR_UNAVAILABLE = 14,
    FIREBASEFUNCTIONSERROR_UNAUTHENTICATED = 16,
};

/// The options an app is created from (read from the platform's JSON service configuration).
struct FirebaseAppOptions
{
    std::string m_projectId;
    std::string m_appId;
    std::string m_apiKey;
};

/// The backend's view of the current user of an app; m_valid is false when nobody is signed in.
struct FirebaseAuthUser
{
    bool m_valid = false;
    std::string m_uid;
    std::string m_email;
    bool m_anonymous = false;
    bool m_verified = false;
    /// The ids of the providers linked to the user ("password", "facebook.com", ...).
    std::vector<std::string> m_providers;
};

/// A sign-in credential: a provider id and what that provider proves the user with. The
/// secret is a password or a token: it is never logged.
struct FirebaseCredential
{
    std::string m_provider;
    std::string m_email;
    std::string m_secret;
};

/// One analytics event parameter as the backend logs it.
struct FirebaseAnalyticsParameter
{
    enum Kind : i32
    {
        KIND_INTEGER = 0,
        KIND_DOUBLE,
        KIND_TEXT,
    };
    std::string m_name;
    Kind m_kind = KIND_INTEGER;
    i64 m_integer = 0;
    double m_double = 0.0;
    std::string m_text;
};

/// The client of the online backend (apps, authentication, remote configuration, analytics,
/// callable functions, crash log), as the online services call it. Requests return at once;
/// their completions are delivered later from Update, on the main thread, in request order.
/// The platform layer installs its implementation; without one, an absent client answers: it
/// makes no app and drops every request.
class IFirebasePlatform
{
public:
    /// (error, message: empty on success).
    typedef std::function<void(i32, const std::string&)> Completion;
    typedef std::function<void(i32, const std::string&, const std::string&)> TextCompletion;
    typedef std::function<void(i32, const std::string&, const FirebaseCredential&)> CredentialCompletion;
    typedef std::function<void(i32, const std::string&, const FirebaseVariant&)> FunctionCompletion;

    virtual ~IFirebasePlatform() = default;

    /// The installed client, or the absent one.
    static IFirebasePlatform& GetInstance();
    /// Installs a client (not owned; null uninstalls it).
    static void SetInstance(IFirebasePlatform* platform);

    /// Creates (or replaces) the app of that name: from the options, or from the platform's
    /// default configuration when options is null. False when the client refuses.
    virtual bool CreateApp(const std::string& app, const FirebaseAppOptions* options) = 0;
    virtual bool HasApp(const std::string& app) const = 0;

    // Authentication of an app.
    virtual FirebaseAuthUser GetCurrentUser(const std::string& app) const = 0;
    virtual void SignInAnonymously(const std::string& app, const Completion& done) = 0;
    virtual void SignInWithCredential(const std::string& app, const FirebaseCredential& credential,
                                      const Completion& done) = 0;
    /// Adds the credential to the current user.
    virtual void LinkWithCredential(const std::string& app, const FirebaseCredential& credential,
                                    const Completion& done) = 0;
    /// The platform game-services player's credential.
    virtual void GetGameCenterCredential(const std::string& app, const CredentialCompletion& done) = 0;
    /// Creates an e-mail account and signs it in.
    virtual void CreateUser(const std::string& app, const std::string& email, const std::string& password,
                            const Completion& done) = 0;
    /// Signs the current user out at once.
    virtual void SignOut(const std::string& app) = 0;
    virtual void DeleteUser(const std::string& app, const Completion& done) = 0;
    /// Reads the current user's record again (its verification, its existence).
    virtual void ReloadUser(const std::string& app, const Completion& done) = 0;
    /// The current user's id token, renewed when it has expired.
    virtual void GetIdToken(const std::string& app, const TextCompletion& done) = 0;
    /// The installation's token of the app.
    virtual void GetInstallationToken(const std::string& app, const TextCompletion& done) = 0;

    // Remote configuration of an app.
    virtual void RemoteConfigEnsureInitialized(const std::string& app, const Completion& done) = 0;
    virtual void RemoteConfigFetch(const std::string& app, u32 cacheExpirySeconds, const Completion& done) = 0;
    virtual void RemoteConfigActivate(const std::string& app, const Completion& done) = 0;
    /// The active value of the key; empty when it has none.
    virtual std::string RemoteConfigGetString(const std::string& app, const std::string& key) const = 0;

    // Analytics (one per process, as the backend's client has).
    virtual void InitializeAnalytics(const std::string& app, u32 sessionTimeoutMilliseconds) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<FirebaseAnalyticsParameter>& parameters) = 0;

    // Callable functions of an app.
    virtual bool HasFunctions(const std::string& app) const = 0;
    /// Whether a function of that name can be called on the app.
    virtual bool IsCallable(const std::string& app, const std::string& name) const = 0;
    virtual void CallFunction(const std::string& app, const std::string& name, const FirebaseVariant& data,
                              const FunctionCompletion& done) = 0;

    /// Hands one line to the crash reporter's log.
    virtual void CrashLog(const std::string& line) = 0;

    /// Delivers the completions that are due.
    virtual void Update() = 0;
};

} // namespace Vantle
