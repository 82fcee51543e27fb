#pragma once

#include "core/base/Types.h"
#include "platform/linux/firebase/store/LocalFirebaseUserStore.h"
#include "services/online/IFirebasePlatform.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Vantle
{

/// The online backend kept on this machine. Accounts live in one JSON file per app in the
/// "save" file system, passwords only as salted PBKDF2 digests; the signed-in session and its
/// id token, and the installation token, live in the key store. Remote configuration comes from
/// a JSON file in the bundle; callable functions are C++ handlers (the verification and
/// password-reset mails and the feedback are written to files); analytics events and crash log
/// lines are written to files. Every completion is delivered from Update (the main thread), at
/// the next update after the request. A test-control part cuts the network, moves the clock,
/// adds and changes accounts, changes remote values and follows mailed links. Nothing secret
/// (password, digest, token) is ever logged. Main thread only, apart from CrashLog.
class LocalFirebase : public IFirebasePlatform
{
public:
    static const char* const kUsersFilePrefix;
    static const char* const kAnalyticsFile;
    static const char* const kCrashLogFile;
    static const char* const kOutboxFile;
    static const char* const kFeedbackFile;
    /// The line files never grow beyond this; the oldest lines go first.
    static constexpr u32 kMaxLogFileBytes = 65536;

    struct Settings
    {
        /// The file system the files live in (the "save" one by default).
        u32 m_fileSystemId;
        /// The PBKDF2 work factor of new password digests.
        u32 m_passwordIterations;
        u32 m_tokenLifetimeSeconds;
        /// Failed password sign-ins in a row before an account refuses for a while.
        u32 m_maxFailedSignIns;
        u32 m_lockoutSeconds;
        u32 m_minPasswordLength;
        /// The bundle's remote configuration: one object of values per app name.
        std::string m_remoteConfigPath;

        Settings();
    };

    /// What a callable function answers: an error number (0 for success), its message and the
    /// result.
    struct FunctionResult
    {
        i32 m_error = FIREBASEFUNCTIONSERROR_NONE;
        std::string m_message;
        FirebaseVariant m_result;
    };
    /// (app, data, the caller's signed-in user: invalid when nobody is signed in).
    typedef std::function<FunctionResult(const std::string&, const FirebaseVariant&, const FirebaseAuthUser&)>
        FunctionHandler;

    explicit LocalFirebase(const Settings& settings = Settings());
    /// Uninstalls itself when installed.
    ~LocalFirebase() override;
    LocalFirebase(const LocalFirebase&) = delete;
    LocalFirebase& operator=(const LocalFirebase&) = delete;

    /// The backend the game runs with, installed when the platform layer is linked.
    static LocalFirebase& GetInstance();

    bool CreateApp(const std::string& app, const FirebaseAppOptions* options) override;
    bool HasApp(const std::string& app) const override;
    FirebaseAuthUser GetCurrentUser(const std::string& app) const override;
    void SignInAnonymously(const std::string& app, const Completion& done) override;
    void SignInWithCredential(const std::string& app, const FirebaseCredential& credential,
                              const Completion& done) override;
    void LinkWithCredential(const std::string& app, const FirebaseCredential& credential,
                            const Completion& done) override;
    void GetGameCenterCredential(const std::string& app, const CredentialCompletion& done) override;
    void CreateUser(const std::string& app, const std::string& email, const std::string& password,
                    const Completion& done) override;
    void SignOut(const std::string& app) override;
    void DeleteUser(const std::string& app, const Completion& done) override;
    void ReloadUser(const std::string& app, const Completion& done) override;
    void GetIdToken(const std::string& app, const TextCompletion& done) override;
    void GetInstallationToken(const std::string& app, const TextCompletion& done) override;
    void RemoteConfigEnsureInitialized(const std::string& app, const Completion& done) override;
    void RemoteConfigFetch(const std::string& app, u32 cacheExpirySeconds, const Completion& done) override;
    void RemoteConfigActivate(const std::string& app, const Completion& done) override;
    std::string RemoteConfigGetString(const std::string& app, const std::string& key) const override;
    void InitializeAnalytics(const std::string& app, u32 sessionTimeoutMilliseconds) override;
    void LogEvent(const std::string& name, const std::vector<FirebaseAnalyticsParameter>& parameters) override;
    bool HasFunctions(const std::string& app) const override;
    bool IsCallable(const std::string& app, const std::string& name) const override;
    void CallFunction(const std::string& app, const std::string& name, const FirebaseVariant& data,
                      const FunctionCompletion& done) override;
    void CrashLog(const std::string& line) override;
    void Update() override;

    // Test control.

    /// Forgets apps, sessions held in memory, loaded files and pending completions, and takes
    /// the settings.
    void Reset(const Settings& settings = Settings());
    const Settings& GetSettings() const { return m_settings; }
    /// Without the network every request that needs the backend fails.
    void SetOffline(bool offline) { m_offline = offline; }
    /// Whether the platform's default configuration exists (the default app can be made).
    void SetDefaultConfigAvailable(bool available) { m_defaultConfigAvailable = available; }
    /// Seconds since 1970 (the system's by default).
    void SetClock(const std::function<u64()>& clock) { m_clock = clock; }
    /// Password sign-ins of unverified accounts are refused.
    void SetRequireVerifiedEmail(bool require) { m_requireVerifiedEmail = require; }
    /// The platform game-services player (empty: nobody signed in there).
    void SetGameCenterPlayer(const std::string& playerId) { m_gameCenterPlayer = playerId; }
    /// Adds an e-mail account, as if made elsewhere; false when the e-mail is taken.
    bool AddUser(const std::string& app, const std::string& email, const std::string& password, bool verified);
    bool SetUserVerified(const std::string& app, const std::string& email, bool verified);
    bool SetUserDisabled(const std::string& app, const std::string& email, bool disabled);
    /// Deletes an account elsewhere; a session of it stays until the backend is asked again.
    bool RemoveUser(const std::string& app, const std::string& email);
    /// The accounts of the app, as stored.
    LocalFirebaseUserStore::Records GetUsers(const std::string& app);
    /// Changes a remote value on the backend; seen by the next fetch that reads.
    void SetRemoteValue(const std::string& app, const std::string& key, const std::string& value);
    /// Replaces or adds a callable function.
    void SetFunction(const std::string& name, const FunctionHandler& handler);
    /// The code of the last mail of that kind ("verify_email" or "reset_password") to the
    /// e-mail; empty when none was sent.
    std::string GetLastMailCode(const std::string& kind, const std::string& email) const;
    /// The player follows a mailed link: a verification code verifies the account, a reset
    /// code sets the new password. False for an unknown or used code.
    bool FollowMailLink(const std::string& code, const std::string& newPassword = std::string());
    u32 GetPendingCount() const { return static_cast<u32>(m_pending.size()); }
    /// An analytics event as the client received it.
    struct LoggedEvent
    {
        std::string m_name;
        std::vector<FirebaseAnalyticsParameter> m_parameters;
    };
    /// The latest events received (at most kMaxLoggedEvents), oldest first. The file holds the
    /// same events with values under secret-looking names redacted.
    const std::deque<LoggedEvent>& GetLoggedEvents() const { return m_events; }
    static constexpr u32 kMaxLoggedEvents = 256;
    /// The id token of the app's session as the key store holds it (empty without one).
    std::string GetStoredIdToken(const std::string& app) const;

private:
    struct Session
    {
        bool m_active = false;
        LocalFirebaseUserRecord m_user;
        std::string m_token;
        u64 m_expires = 0;
    };
    struct RemoteConfigState
    {
        bool m_fetched = false;
        u64 m_fetchedAt = 0;
        std::map<std::string, std::string> m_fetchedValues;
        std::map<std::string, std::string> m_active;
    };
    struct FailedSignIns
    {
        u32 m_count = 0;
        u64 m_lockedUntil = 0;
    };
    struct MailLink
    {
        std::string m_app;
        std::string m_kind;
        std::string m_email;
    };

    void Schedule(std::function<void()> run);
    u64 Now() const;
    LocalFirebaseUserStore::Records& Users(const std::string& app);
    bool SaveUsers(const std::string& app);
    LocalFirebaseUserRecord* FindByEmail(const std::string& app, const std::string& email);
    LocalFirebaseUserRecord* FindByUid(const std::string& app, const std::string& uid);
    LocalFirebaseUserRecord* FindByLink(const std::string& app, const std::string& provider, const std::string& subject);
    /// The error of an e-mail and password as given (missing, malformed, weak), or 0.
    i32 CheckEmailAndPassword(const std::string& email, const std::string& password, bool forNewAccount) const;
    i32 SignInWithPassword(const std::string& app, const FirebaseCredential& credential);
    i32 SignInWithProvider(const std::string& app, const FirebaseCredential& credential);
    i32 Link(const std::string& app, const FirebaseCredential& credential);
    /// Makes the account the app's signed-in user with a fresh id token.
    void StartSession(const std::string& app, const LocalFirebaseUserRecord& user);
    void EndSession(const std::string& app);
    void RestoreSession(const std::string& app);
    void StoreSession(const std::string& app) const;
    std::string NewUid() const;
    std::map<std::string, std::string> ReadRemoteConfig(const std::string& app) const;
    void InstallBuiltInFunctions();
    FunctionResult SendMail(const std::string& app, const FirebaseVariant& data, const char* kind);
    FunctionResult SaveFeedback(const std::string& app, const FirebaseVariant& data, const FirebaseAuthUser& caller);
    /// Appends the line to a line file of bounded size.
    bool AppendLine(const char* fileName, const std::string& line);
    bool ReadFile(const std::string& name, u32 maxBytes, std::string& text) const;
    bool WriteFile(const std::string& name, const std::string& text) const;
    static std::string UsersFileName(const std::string& app);
    static std::string SessionKey(const std::string& app);
    static std::string InstallationKey(const std::string& app);

    Settings m_settings;
    bool m_offline;
    bool m_defaultConfigAvailable;
    bool m_requireVerifiedEmail;
    std::function<u64()> m_clock;
    std::string m_gameCenterPlayer;
    std::map<std::string, FirebaseAppOptions> m_apps;
    std::map<std::string, LocalFirebaseUserStore::Records> m_users;
    std::map<std::string, Session> m_sessions;
    std::map<std::string, RemoteConfigState> m_remoteConfig;
    std::map<std::string, std::map<std::string, std::string>> m_remoteOverrides;
    std::map<std::string, FailedSignIns> m_failures;
    std::map<std::string, FunctionHandler> m_functions;
    std::map<std::string, MailLink> m_mailLinks;
    std::map<std::string, std::string> m_lastMailCodes;
    std::deque<std::function<void()>> m_pending;
    std::deque<LoggedEvent> m_events;
    /// Crash log lines may come from any thread.
    std::mutex m_crashLogLock;
};

} // namespace Vantle
