/*
 * Emulates the Firebase services on one machine: accounts, sign-in sessions, remote configuration,
 * analytics, a crash log and callable functions, kept in local files, the key store and memory.
 * Requests that take a completion are queued by Schedule and decided when Update runs them, so the
 * answer arrives in a later Update and not inside the call. Account changes are made in the cached
 * list that Users loads and go back to disk through SaveUsers, while m_sessions holds a separate
 * copy of the signed-in record. CreateApp comes first for an app, since it restores the stored
 * session and makes HasApp true.
 */
#include "platform/linux/firebase/LocalFirebase.h"

#include "core/device/KeyStore.h"
#include "core/io/File.h"
#include "core/io/SaveFolderGuard.h"
#include "core/json/JsonParser.h"
#include "core/text/StringHash.h"
#include "services/LocalAnalyticsService.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace
{
namespace LocalFirebaseLocal
{
// Hashed in the Settings constructor into the id of the file system that holds the accounts and
// log files.
const char* const kSaveSystemName = "save";
const char kDefaultRemoteConfigPath[] = "config/remote_config.json";
const u32 kDefaultIterations = 100000;
const u32 kDefaultTokenLifetime = 3600;
const u32 kDefaultMaxFailedSignIns = 5;
const u32 kDefaultLockoutSeconds = 300;
const u32 kDefaultMinPasswordLength = 6;
const u32 kTokenBytes = 32;
const u32 kUidBytes = 14;
const u32 kMailCodeBytes = 16;
// Both size limits reject and do not truncate: a larger configuration file contributes no values,
// and a longer stored session is not restored.
const u32 kMaxRemoteConfigBytes = 1024 * 1024;
const u32 kMaxSessionBytes = 4096;
// Selects the password branch in SignInWithCredential and Link; another provider name is handled
// as a linked identity and stored with the account.
const char kPasswordProvider[] = "password";
const char kGameCenterProvider[] = "gc.apple.com";
const char kVerifyMail[] = "verify_email";
const char kResetMail[] = "reset_password";
const char kNetworkMessage[] = "A network error has occurred.";
const char kSessionUid[] = "uid";
const char kSessionToken[] = "token";
const char kSessionExpires[] = "expires";

/// The message the backend gives with each authentication error.
const char* AuthMessage(i32 error)
{
    switch (error)
    {
    case Vantle::FIREBASEAUTHERROR_USER_DISABLED:
        return "The user account has been disabled.";
    case Vantle::FIREBASEAUTHERROR_EMAIL_ALREADY_IN_USE:
        return "The email address is already in use by another account.";
    case Vantle::FIREBASEAUTHERROR_CREDENTIAL_ALREADY_IN_USE:
        return "This credential is already associated with a different user account.";
    case Vantle::FIREBASEAUTHERROR_INVALID_EMAIL:
        return "The email address is badly formatted.";
    case Vantle::FIREBASEAUTHERROR_WRONG_PASSWORD:
        return "The password is invalid.";
    case Vantle::FIREBASEAUTHERROR_TOO_MANY_REQUESTS:
        return "Too many unsuccessful attempts. Try again later.";
    case Vantle::FIREBASEAUTHERROR_USER_NOT_FOUND:
        return "There is no user record corresponding to this identifier.";
    case Vantle::FIREBASEAUTHERROR_USER_TOKEN_EXPIRED:
        return "The user's credential is no longer valid. The user must sign in again.";
    case Vantle::FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED:
        return kNetworkMessage;
    case Vantle::FIREBASEAUTHERROR_MISSING_EMAIL:
        return "An email address must be provided.";
    case Vantle::FIREBASEAUTHERROR_MISSING_PASSWORD:
        return "A password must be provided.";
    case Vantle::FIREBASEAUTHERROR_EMAIL_NOT_VERIFIED:
        return "The email address has not been verified.";
    case Vantle::FIREBASEAUTHERROR_WEAK_PASSWORD:
        return "The password must be 6 characters long or more.";
    case Vantle::FIREBASEAUTHERROR_INVALID_CREDENTIAL:
        return "The supplied credential is malformed.";
    // FIREBASEAUTHERROR_FAILURE ends up here, for example when SetPassword fails in Link or
    // CreateUser.
    default:
        return "An internal error has occurred.";
    }
}

// A light shape check: exactly one "@" that is not the first character, a dot in the domain with
// text on both sides, and no space anywhere.
bool IsWellFormedEmail(const std::string& email)
{
    const size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
    {
        return false;
    }
    const size_t dot = email.find('.', at + 2);
    return dot != std::string::npos && dot + 1 < email.size() && email.find(' ') == std::string::npos;
}

// Used to compare addresses without regard to case and to build mail keys; the stored address
// keeps its own spelling. The lambda takes an unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold.
std::string Lowered(const std::string& text)
{
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return lowered;
}

/// App names come from code, but they still name files: only letters, digits, "_" and "-".
std::string SafeName(const std::string& app)
{
    // Replacement keeps the length, so "my.app" becomes "my_app". App names must differ in more
    // than the replaced characters, since "a.b" and "a/b" both become "a_b" and would share one
    // accounts file and one set of keys.
    std::string safe = app;
    for (char& character : safe)
    {
        const bool allowed = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                             (character >= '0' && character <= '9') || character == '_' || character == '-';
        if (!allowed)
        {
            character = '_';
        }
    }
    return safe;
}

// An empty indentation makes the JSON writer put the whole value on one line, and line breaks
// inside strings are escaped. The .jsonl files rely on this, because AppendLine treats each
// newline as the end of a record.
std::string OneLine(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// A missing key and a value of another kind both read as an empty string, so handlers need no
// separate check for either.
std::string TextOf(const Vantle::FirebaseVariant& data, const char* key)
{
    const Vantle::FirebaseVariant* found = data.Find(key);
    return found != nullptr && found->m_kind == Vantle::FirebaseVariant::KIND_STRING ? found->m_string : std::string();
}

// Registers the process-wide instance as the Firebase platform from its constructor, so linking
// this unit in is enough and no start-up code has to call it.
struct Installer
{
    Installer() { Vantle::IFirebasePlatform::SetInstance(&Vantle::LocalFirebase::GetInstance()); }
};
// Constructed during static initialisation, which also builds the LocalFirebase instance at that
// moment. Whatever the LocalFirebase constructor reads must therefore be ready without depending
// on the initialisation order of other globals.
const Installer s_installer;
} // namespace LocalFirebaseLocal
} // namespace

namespace Vantle
{

// These pointers to literals are constant-initialised, so they are already set when s_installer
// above runs the constructor that reads kUsersFilePrefix. Turning them into std::string objects
// would break that, since they would be built after s_installer.
const char* const LocalFirebase::kUsersFilePrefix = "FirebaseUsers_";
const char* const LocalFirebase::kAnalyticsFile = "FirebaseAnalytics.jsonl";
const char* const LocalFirebase::kCrashLogFile = "FirebaseCrashLog.txt";
const char* const LocalFirebase::kOutboxFile = "FirebaseOutbox.jsonl";
const char* const LocalFirebase::kFeedbackFile = "FirebaseFeedback.jsonl";

// The defaults let five wrong passwords through before a lock of 300 seconds, and give an id token
// a life of 3600 seconds. The file system is identified by the hash of its name, not by the name
// itself.
LocalFirebase::Settings::Settings()
    : m_fileSystemId(StringHash(LocalFirebaseLocal::kSaveSystemName,
                                static_cast<int>(std::strlen(LocalFirebaseLocal::kSaveSystemName)))),
      m_passwordIterations(LocalFirebaseLocal::kDefaultIterations),
      m_tokenLifetimeSeconds(LocalFirebaseLocal::kDefaultTokenLifetime),
      m_maxFailedSignIns(LocalFirebaseLocal::kDefaultMaxFailedSignIns),
      m_lockoutSeconds(LocalFirebaseLocal::kDefaultLockoutSeconds),
      m_minPasswordLength(LocalFirebaseLocal::kDefaultMinPasswordLength),
      m_remoteConfigPath(LocalFirebaseLocal::kDefaultRemoteConfigPath)
{
}

// The handlers installed here capture this, so they belong to this one object and must not be
// copied to another instance.
LocalFirebase::LocalFirebase(const Settings& settings)
    : m_settings(settings), m_offline(false), m_defaultConfigAvailable(true), m_requireVerifiedEmail(false), m_clock()
{
    InstallBuiltInFunctions();
    // The accounts file stands for the backend's own records, which a developer edits by hand
    // (a verified e-mail stands for a followed link): it is not the player's save to guard.
    SaveFolderGuard::GetInstance().ExemptFromDigest(kUsersFilePrefix);
}

LocalFirebase::~LocalFirebase()
{
    // Only a registration that still points at this object is withdrawn. A platform installed
    // later stays in place, and nobody is left with a pointer to a destroyed instance.
    if (&IFirebasePlatform::GetInstance() == this)
    {
        IFirebasePlatform::SetInstance(nullptr);
    }
}

LocalFirebase& LocalFirebase::GetInstance()
{
    static LocalFirebase s_instance;
    return s_instance;
}

// Returns the in-memory state to that of a fresh object with the given settings. Files and the key
// store are not touched, so a CreateApp after a Reset can still read back the accounts and the
// stored session, much as a new run would. Requests still waiting are dropped without their
// completions being called.
void LocalFirebase::Reset(const Settings& settings)
{
    m_settings = settings;
    m_offline = false;
    m_defaultConfigAvailable = true;
    m_requireVerifiedEmail = false;
    m_clock = nullptr;
    m_gameCenterPlayer.clear();
    m_apps.clear();
    m_users.clear();
    m_sessions.clear();
    m_remoteConfig.clear();
    m_remoteOverrides.clear();
    m_failures.clear();
    m_functions.clear();
    m_mailLinks.clear();
    m_lastMailCodes.clear();
    m_pending.clear();
    m_events.clear();
    InstallBuiltInFunctions();
}

// The one time source for token expiry, lockouts and the configuration cache, in whole seconds.
// With m_clock set, time moves only as that function says, which lets those limits be crossed
// without waiting.
u64 LocalFirebase::Now() const
{
    return m_clock ? m_clock() : static_cast<u64>(std::time(nullptr));
}

// The queued functions capture this and copies of their arguments, because the caller's references
// may be gone by the time Update runs them. They live in m_pending, so they cannot outlast the
// object.
void LocalFirebase::Schedule(std::function<void()> run)
{
    m_pending.push_back(std::move(run));
}

void LocalFirebase::Update()
{
    // Only what was requested before this update is due; completions that request more wait
    // for the next one.
    size_t due = m_pending.size();
    // The second condition matters when a completion calls Reset: the queue is then empty although
    // due still counts requests. With three waiting and the first one adding a fourth, due starts
    // at 3 and the fourth stays for the next update.
    while (due > 0 && !m_pending.empty())
    {
        // Moved out and popped before it runs, so that a completion may schedule or reset without
        // touching the function that is being executed.
        std::function<void()> run = std::move(m_pending.front());
        m_pending.pop_front();
        --due;
        run();
    }
}

// Apps.

bool LocalFirebase::CreateApp(const std::string& app, const FirebaseAppOptions* options)
{
    // Without explicit options the default configuration must be available; with them, a project
    // id is required. A refused call leaves an app that already exists as it was.
    if (app.empty() || (options == nullptr && !m_defaultConfigAvailable) ||
        (options != nullptr && options->m_projectId.empty()))
    {
        return false;
    }
    m_apps[app] = options != nullptr ? *options : FirebaseAppOptions();
    // Creating an app again replaces its options and drops the session in memory, which is then
    // rebuilt from the key store. If nothing valid is stored, the app starts signed out.
    m_sessions.erase(app);
    RestoreSession(app);
    return true;
}

bool LocalFirebase::HasApp(const std::string& app) const
{
    return m_apps.find(app) != m_apps.end();
}

// Accounts.

std::string LocalFirebase::UsersFileName(const std::string& app)
{
    // The shared prefix is also what the constructor exempts from the save guard's digest, so both
    // must keep using kUsersFilePrefix. An app called "demo" gets "FirebaseUsers_demo.json".
    return std::string(kUsersFilePrefix) + LocalFirebaseLocal::SafeName(app) + ".json";
}

std::string LocalFirebase::SessionKey(const std::string& app)
{
    return "firebase_session_" + LocalFirebaseLocal::SafeName(app);
}

std::string LocalFirebase::InstallationKey(const std::string& app)
{
    return "firebase_installation_" + LocalFirebaseLocal::SafeName(app);
}

// Loads an app's accounts on first use and answers from the cache afterwards. The reference stays
// valid while other apps are added, since std::map does not move its elements, but ends when
// ReloadUser or Reset drops the entry.
LocalFirebaseUserStore::Records& LocalFirebase::Users(const std::string& app)
{
    const std::map<std::string, LocalFirebaseUserStore::Records>::iterator found = m_users.find(app);
    if (found != m_users.end())
    {
        return found->second;
    }
    // The entry is made before the file is read, so an app without a readable file is cached as
    // having no accounts and is not looked up on disk again until the entry is dropped.
    LocalFirebaseUserStore::Records& records = m_users[app];
    // A damaged file is kept aside and its backup read instead; without one there are no accounts.
    const auto readable = [](const std::string& text) {
        LocalFirebaseUserStore::Records parsed;
        return LocalFirebaseUserStore::Parse(text.data(), text.size(), parsed);
    };
    std::string text;
    const SaveFolderGuard::LOAD_RESULT result =
        SaveFolderGuard::GetInstance().LoadNamed(UsersFileName(app).c_str(), m_settings.m_fileSystemId, readable, text);
    if (result == SaveFolderGuard::LOAD_RESULT_READ || result == SaveFolderGuard::LOAD_RESULT_BACKUP)
    {
        // Parsed a second time because the check handed to the guard fills a temporary list that
        // it throws away; this call fills the cached one.
        LocalFirebaseUserStore::Parse(text.data(), text.size(), records);
    }
    return records;
}

bool LocalFirebase::SaveUsers(const std::string& app)
{
    // The whole list is rewritten each time, so a change to a record must be made in the list that
    // Users returns, not in a copy.
    return WriteFile(UsersFileName(app), LocalFirebaseUserStore::Write(Users(app)));
}

LocalFirebaseUserRecord* LocalFirebase::FindByEmail(const std::string& app, const std::string& email)
{
    const std::string wanted = LocalFirebaseLocal::Lowered(email);
    for (LocalFirebaseUserRecord& record : Users(app))
    {
        if (!record.m_email.empty() && LocalFirebaseLocal::Lowered(record.m_email) == wanted)
        {
            return &record;
        }
    }
    return nullptr;
}

LocalFirebaseUserRecord* LocalFirebase::FindByUid(const std::string& app, const std::string& uid)
{
    for (LocalFirebaseUserRecord& record : Users(app))
    {
        if (record.m_uid == uid)
        {
            return &record;
        }
    }
    return nullptr;
}

// Provider and subject must both match on the same link. Sign-in and Link depend on a pair
// belonging to one account at most, because the first record found is the answer.
LocalFirebaseUserRecord* LocalFirebase::FindByLink(const std::string& app, const std::string& provider,
                                                   const std::string& subject)
{
    for (LocalFirebaseUserRecord& record : Users(app))
    {
        for (const LocalFirebaseLink& link : record.m_links)
        {
            if (link.m_provider == provider && link.m_subject == subject)
            {
                return &record;
            }
        }
    }
    return nullptr;
}

std::string LocalFirebase::NewUid() const
{
    return LocalFirebaseUserStore::RandomHex(LocalFirebaseLocal::kUidBytes);
}

// The order of the tests decides which error is reported when several apply: a missing address
// first, then a missing password, then a malformed address, and last a short password.
i32 LocalFirebase::CheckEmailAndPassword(const std::string& email, const std::string& password,
                                         bool forNewAccount) const
{
    if (email.empty())
    {
        return FIREBASEAUTHERROR_MISSING_EMAIL;
    }
    if (password.empty())
    {
        return FIREBASEAUTHERROR_MISSING_PASSWORD;
    }
    if (!LocalFirebaseLocal::IsWellFormedEmail(email))
    {
        return FIREBASEAUTHERROR_INVALID_EMAIL;
    }
    // The length rule covers passwords being set, not those being entered, so raising the minimum
    // does not shut out accounts that already have a shorter one.
    if (forNewAccount && password.size() < m_settings.m_minPasswordLength)
    {
        return FIREBASEAUTHERROR_WEAK_PASSWORD;
    }
    return FIREBASEAUTHERROR_NONE;
}

// Sessions: the signed-in user of each app and its id token, kept in the key store so a
// later run starts signed in, as the backend's client does.

void LocalFirebase::StartSession(const std::string& app, const LocalFirebaseUserRecord& user)
{
    // Reuses or creates the app's entry, so signing in replaces a session of another user without
    // a sign-out in between. The user is copied; later changes to the account reach the session
    // through Link, ReloadUser or a new StartSession.
    Session& session = m_sessions[app];
    session.m_active = true;
    session.m_user = user;
    session.m_token = LocalFirebaseUserStore::RandomHex(LocalFirebaseLocal::kTokenBytes);
    // With the default life, a session started at 1000 expires at 4600. GetIdToken compares
    // against this value.
    session.m_expires = Now() + m_settings.m_tokenLifetimeSeconds;
    StoreSession(app);
}

// Clears the session in memory and overwrites the stored record as well, because CreateApp would
// otherwise bring the user back from it.
void LocalFirebase::EndSession(const std::string& app)
{
    m_sessions.erase(app);
    KeyStore::SetValue(SessionKey(app).c_str(), "");
}

// Writes just the uid, token and expiry time. The rest of the account is looked up again by uid
// when the session is restored, so changes to other fields need no new write here.
void LocalFirebase::StoreSession(const std::string& app) const
{
    const std::map<std::string, Session>::const_iterator found = m_sessions.find(app);
    if (found == m_sessions.end() || !found->second.m_active)
    {
        return;
    }
    Json::Value record(Json::objectValue);
    record[LocalFirebaseLocal::kSessionUid] = found->second.m_user.m_uid;
    record[LocalFirebaseLocal::kSessionToken] = found->second.m_token;
    record[LocalFirebaseLocal::kSessionExpires] = static_cast<Json::UInt64>(found->second.m_expires);
    KeyStore::SetValue(SessionKey(app).c_str(), LocalFirebaseLocal::OneLine(record).c_str());
}

// Rebuilds a session from the key store. It gives up quietly on anything it cannot use, and the
// app then simply has no signed-in user.
void LocalFirebase::RestoreSession(const std::string& app)
{
    using namespace LocalFirebaseLocal;
    std::string text;
    Json::Value record;
    // The checks run from left to right: the size is tested before parsing, and the members are
    // looked up only after the value is known to be an object, since indexing another kind of JSON
    // value by name is an error.
    if (!KeyStore::GetValue(SessionKey(app).c_str(), text) || text.size() > kMaxSessionBytes ||
        !JsonParser::Parse(text, record) || !record.isObject() || !record[kSessionUid].isString() ||
        !record[kSessionToken].isString() || !record[kSessionExpires].isUInt64())
    {
        return;
    }
    // The account must still exist in the accounts file; a stored session for a removed user is
    // not revived.
    const LocalFirebaseUserRecord* user = FindByUid(app, record[kSessionUid].asString());
    if (user == nullptr)
    {
        return;
    }
    Session& session = m_sessions[app];
    session.m_active = true;
    session.m_user = *user;
    session.m_token = record[kSessionToken].asString();
    // The expiry time is taken over as stored, even if it has passed. The user still counts as
    // signed in, and the next GetIdToken renews the token.
    session.m_expires = record[kSessionExpires].asUInt64();
}

// Reads the token straight from the key store, not from m_sessions, so it shows what a later run
// would find. It looks at neither the expiry time nor the account.
std::string LocalFirebase::GetStoredIdToken(const std::string& app) const
{
    std::string text;
    Json::Value record;
    if (!KeyStore::GetValue(SessionKey(app).c_str(), text) || !JsonParser::Parse(text, record) || !record.isObject() ||
        !record[LocalFirebaseLocal::kSessionToken].isString())
    {
        return std::string();
    }
    return record[LocalFirebaseLocal::kSessionToken].asString();
}

// Built from the session's own copy of the record, so a change such as SetUserVerified becomes
// visible here after ReloadUser and not before. Without an active session the result keeps its
// default state.
FirebaseAuthUser LocalFirebase::GetCurrentUser(const std::string& app) const
{
    FirebaseAuthUser user;
    const std::map<std::string, Session>::const_iterator found = m_sessions.find(app);
    if (found == m_sessions.end() || !found->second.m_active)
    {
        return user;
    }
    const LocalFirebaseUserRecord& record = found->second.m_user;
    user.m_valid = true;
    user.m_uid = record.m_uid;
    user.m_email = record.m_email;
    user.m_anonymous = record.m_anonymous;
    user.m_verified = record.m_verified;
    // A password counts as a provider when the record has a digest, and it is listed ahead of the
    // linked ones.
    if (!record.m_digest.empty())
    {
        user.m_providers.push_back(LocalFirebaseLocal::kPasswordProvider);
    }
    for (const LocalFirebaseLink& link : record.m_links)
    {
        user.m_providers.push_back(link.m_provider);
    }
    return user;
}

// Authentication requests: each is decided when its completion is delivered.

void LocalFirebase::SignInAnonymously(const std::string& app, const Completion& done)
{
    // The offline flag is read when the request runs, not when it is made, so going offline
    // between the two makes it fail.
    Schedule([this, app, done]() {
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED, LocalFirebaseLocal::kNetworkMessage);
            return;
        }
        // Each anonymous sign-in makes a new account, even when the app already has an anonymous
        // user; the session then moves to the new one.
        LocalFirebaseUserRecord record;
        record.m_uid = NewUid();
        record.m_anonymous = true;
        Users(app).push_back(record);
        SaveUsers(app);
        StartSession(app, record);
        done(FIREBASEAUTHERROR_NONE, std::string());
    });
}

// Decides a password sign-in step by step: the input, the account, the lockout, the password, and
// last the verified address. A session is started only after all of them pass.
i32 LocalFirebase::SignInWithPassword(const std::string& app, const FirebaseCredential& credential)
{
    const i32 invalid = CheckEmailAndPassword(credential.m_email, credential.m_secret, false);
    if (invalid != FIREBASEAUTHERROR_NONE)
    {
        return invalid;
    }
    LocalFirebaseUserRecord* record = FindByEmail(app, credential.m_email);
    // An account made through a provider or anonymously has no digest, so a password sign-in to it
    // is answered as if there were no such user.
    if (record == nullptr || record->m_digest.empty())
    {
        return FIREBASEAUTHERROR_USER_NOT_FOUND;
    }
    if (record->m_disabled)
    {
        return FIREBASEAUTHERROR_USER_DISABLED;
    }
    // Failures are counted per app and account in memory, so a new run or a Reset starts the count
    // afresh. The reference creates an empty entry on the first attempt.
    FailedSignIns& failures = m_failures[app + "/" + record->m_uid];
    // Tested before the password, so the right password is refused as well while the lock lasts,
    // and attempts made during the lock are not counted.
    if (failures.m_lockedUntil > Now())
    {
        return FIREBASEAUTHERROR_TOO_MANY_REQUESTS;
    }
    if (!LocalFirebaseUserStore::CheckPassword(*record, credential.m_secret))
    {
        ++failures.m_count;
        // With the defaults, the fifth wrong password at time 1000 still reports a wrong password
        // but sets the lock to 1300. An attempt at 1299 is refused as one too many; at 1300 the
        // password is checked again, with the count back at zero.
        if (failures.m_count >= m_settings.m_maxFailedSignIns)
        {
            failures.m_count = 0;
            failures.m_lockedUntil = Now() + m_settings.m_lockoutSeconds;
        }
        return FIREBASEAUTHERROR_WRONG_PASSWORD;
    }
    // Cleared as soon as the password proves right, even if the unverified address stops the
    // sign-in just below.
    failures = FailedSignIns();
    if (m_requireVerifiedEmail && !record->m_verified)
    {
        return FIREBASEAUTHERROR_EMAIL_NOT_VERIFIED;
    }
    StartSession(app, *record);
    return FIREBASEAUTHERROR_NONE;
}

// Signs in through an outside identity, making the account when the identity is not yet linked to
// one. The check for a disabled account therefore matters for existing records.
i32 LocalFirebase::SignInWithProvider(const std::string& app, const FirebaseCredential& credential)
{
    if (credential.m_secret.empty())
    {
        return FIREBASEAUTHERROR_INVALID_CREDENTIAL;
    }
    // Accounts store the subject derived from the secret, and a returning user is found by
    // deriving it again; Link must use the same derivation or the two would miss each other's
    // accounts.
    const std::string subject = LocalFirebaseUserStore::SubjectOf(credential.m_provider, credential.m_secret);
    LocalFirebaseUserRecord* record = FindByLink(app, credential.m_provider, subject);
    if (record == nullptr)
    {
        // A first sign-in through a provider makes the account.
        LocalFirebaseUserRecord created;
        created.m_uid = NewUid();
        created.m_links.push_back(LocalFirebaseLink{credential.m_provider, subject});
        Users(app).push_back(created);
        SaveUsers(app);
        // Taken again from the cached list, because created is a local copy that ends with this
        // block.
        record = &Users(app).back();
    }
    if (record->m_disabled)
    {
        return FIREBASEAUTHERROR_USER_DISABLED;
    }
    StartSession(app, *record);
    return FIREBASEAUTHERROR_NONE;
}

void LocalFirebase::SignInWithCredential(const std::string& app, const FirebaseCredential& credential,
                                         const Completion& done)
{
    Schedule([this, app, credential, done]() {
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED, LocalFirebaseLocal::kNetworkMessage);
            return;
        }
        // The message is derived from the error code here, so the two sign-in methods return just
        // the code.
        const i32 error = credential.m_provider == LocalFirebaseLocal::kPasswordProvider
                              ? SignInWithPassword(app, credential)
                              : SignInWithProvider(app, credential);
        done(error, error == FIREBASEAUTHERROR_NONE ? std::string() : LocalFirebaseLocal::AuthMessage(error));
    });
}

// Adds a way to sign in to the account that is signed in now. The uid stays the same, which is how
// an anonymous player turns into a lasting account without losing identity.
i32 LocalFirebase::Link(const std::string& app, const FirebaseCredential& credential)
{
    const std::map<std::string, Session>::iterator session = m_sessions.find(app);
    if (session == m_sessions.end() || !session->second.m_active)
    {
        return FIREBASEAUTHERROR_USER_NOT_FOUND;
    }
    // The session holds a copy, so the record to change is looked up in the cached list; it can be
    // missing if the account was removed meanwhile.
    LocalFirebaseUserRecord* record = FindByUid(app, session->second.m_user.m_uid);
    if (record == nullptr)
    {
        return FIREBASEAUTHERROR_USER_NOT_FOUND;
    }
    if (credential.m_provider == LocalFirebaseLocal::kPasswordProvider)
    {
        const i32 invalid = CheckEmailAndPassword(credential.m_email, credential.m_secret, true);
        if (invalid != FIREBASEAUTHERROR_NONE)
        {
            return invalid;
        }
        const LocalFirebaseUserRecord* owner = FindByEmail(app, credential.m_email);
        // Both pointers lead into the same list, so comparing them tells whether the address
        // belongs to someone else. The user's own address is accepted, which makes this a way to
        // set a new password.
        if (owner != nullptr && owner != record)
        {
            return FIREBASEAUTHERROR_EMAIL_ALREADY_IN_USE;
        }
        if (!LocalFirebaseUserStore::SetPassword(*record, credential.m_secret, m_settings.m_passwordIterations))
        {
            return FIREBASEAUTHERROR_FAILURE;
        }
        record->m_email = credential.m_email;
    }
    else
    {
        if (credential.m_secret.empty())
        {
            return FIREBASEAUTHERROR_INVALID_CREDENTIAL;
        }
        const std::string subject = LocalFirebaseUserStore::SubjectOf(credential.m_provider, credential.m_secret);
        const LocalFirebaseUserRecord* owner = FindByLink(app, credential.m_provider, subject);
        if (owner != nullptr && owner != record)
        {
            return FIREBASEAUTHERROR_CREDENTIAL_ALREADY_IN_USE;
        }
        // When the identity is already linked to this user nothing is added, so linking twice
        // succeeds and leaves a single link.
        if (owner == nullptr)
        {
            record->m_links.push_back(LocalFirebaseLink{credential.m_provider, subject});
        }
    }
    record->m_anonymous = false;
    SaveUsers(app);
    // The session's copy is refreshed after the record is complete; otherwise GetCurrentUser would
    // go on reporting the user as anonymous and without the new provider.
    session->second.m_user = *record;
    StoreSession(app);
    return FIREBASEAUTHERROR_NONE;
}

void LocalFirebase::LinkWithCredential(const std::string& app, const FirebaseCredential& credential,
                                       const Completion& done)
{
    Schedule([this, app, credential, done]() {
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED, LocalFirebaseLocal::kNetworkMessage);
            return;
        }
        const i32 error = Link(app, credential);
        done(error, error == FIREBASEAUTHERROR_NONE ? std::string() : LocalFirebaseLocal::AuthMessage(error));
    });
}

// Hands out a credential for the player name set at the time of delivery. It signs nobody in: the
// caller passes the credential on to SignInWithCredential or LinkWithCredential.
void LocalFirebase::GetGameCenterCredential(const std::string&, const CredentialCompletion& done)
{
    Schedule([this, done]() {
        FirebaseCredential credential;
        if (m_gameCenterPlayer.empty())
        {
            done(FIREBASEAUTHERROR_FAILURE, "The local player is not signed in.", credential);
            return;
        }
        credential.m_provider = LocalFirebaseLocal::kGameCenterProvider;
        credential.m_secret = m_gameCenterPlayer;
        done(FIREBASEAUTHERROR_NONE, std::string(), credential);
    });
}

void LocalFirebase::CreateUser(const std::string& app, const std::string& email, const std::string& password,
                               const Completion& done)
{
    Schedule([this, app, email, password, done]() {
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED, LocalFirebaseLocal::kNetworkMessage);
            return;
        }
        // The tests build on each other through error: the address is looked up only when the
        // input is valid, and the password is digested only when the address is free. The record
        // joins the list after all of them have passed, so a failure leaves no half-made account.
        i32 error = CheckEmailAndPassword(email, password, true);
        if (error == FIREBASEAUTHERROR_NONE && FindByEmail(app, email) != nullptr)
        {
            error = FIREBASEAUTHERROR_EMAIL_ALREADY_IN_USE;
        }
        LocalFirebaseUserRecord record;
        record.m_uid = NewUid();
        record.m_email = email;
        if (error == FIREBASEAUTHERROR_NONE &&
            !LocalFirebaseUserStore::SetPassword(record, password, m_settings.m_passwordIterations))
        {
            error = FIREBASEAUTHERROR_FAILURE;
        }
        if (error != FIREBASEAUTHERROR_NONE)
        {
            done(error, LocalFirebaseLocal::AuthMessage(error));
            return;
        }
        Users(app).push_back(record);
        SaveUsers(app);
        StartSession(app, record);
        done(FIREBASEAUTHERROR_NONE, std::string());
    });
}

// Takes effect at once, unlike the queued requests, and also while offline. Requests already
// waiting then run without a session and see no signed-in user.
void LocalFirebase::SignOut(const std::string& app)
{
    EndSession(app);
}

void LocalFirebase::DeleteUser(const std::string& app, const Completion& done)
{
    Schedule([this, app, done]() {
        // Works on a copy of the user, so the uid that the removal below compares with does not
        // depend on the session or on the list being changed.
        const FirebaseAuthUser user = GetCurrentUser(app);
        if (!user.m_valid)
        {
            done(FIREBASEAUTHERROR_USER_NOT_FOUND, LocalFirebaseLocal::AuthMessage(FIREBASEAUTHERROR_USER_NOT_FOUND));
            return;
        }
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED, LocalFirebaseLocal::kNetworkMessage);
            return;
        }
        LocalFirebaseUserStore::Records& records = Users(app);
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&user](const LocalFirebaseUserRecord& record) { return record.m_uid == user.m_uid; }),
                      records.end());
        SaveUsers(app);
        // The session ends after the account is gone from the list, so the stored session cannot
        // point to a removed user.
        EndSession(app);
        done(FIREBASEAUTHERROR_NONE, std::string());
    });
}

void LocalFirebase::ReloadUser(const std::string& app, const Completion& done)
{
    Schedule([this, app, done]() {
        // The iterator stays valid through the reload because dropping the cached accounts does
        // not touch m_sessions.
        const std::map<std::string, Session>::iterator session = m_sessions.find(app);
        if (session == m_sessions.end() || !session->second.m_active)
        {
            done(FIREBASEAUTHERROR_USER_NOT_FOUND, LocalFirebaseLocal::AuthMessage(FIREBASEAUTHERROR_USER_NOT_FOUND));
            return;
        }
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED, LocalFirebaseLocal::kNetworkMessage);
            return;
        }
        // The accounts file is read again: another process sharing the save folder (a second
        // instance of the game, or a test acting as the backend's mail link) may have changed
        // the account, as another device would change it on a real backend. Every change made
        // here was written to the file at once, so nothing of this process is lost.
        m_users.erase(app);
        const LocalFirebaseUserRecord* record = FindByUid(app, session->second.m_user.m_uid);
        const i32 error = record == nullptr ? FIREBASEAUTHERROR_USER_NOT_FOUND
                          : record->m_disabled ? FIREBASEAUTHERROR_USER_DISABLED
                                               : FIREBASEAUTHERROR_NONE;
        if (error != FIREBASEAUTHERROR_NONE)
        {
            // The account is gone or disabled elsewhere: the client forgets its user.
            EndSession(app);
            done(error, LocalFirebaseLocal::AuthMessage(error));
            return;
        }
        // Token and expiry time are left alone, and the stored session needs no rewrite because it
        // holds nothing else of the account but the uid.
        session->second.m_user = *record;
        done(FIREBASEAUTHERROR_NONE, std::string());
    });
}

void LocalFirebase::GetIdToken(const std::string& app, const TextCompletion& done)
{
    Schedule([this, app, done]() {
        const std::map<std::string, Session>::iterator session = m_sessions.find(app);
        if (session == m_sessions.end() || !session->second.m_active)
        {
            done(FIREBASEAUTHERROR_USER_NOT_FOUND, LocalFirebaseLocal::AuthMessage(FIREBASEAUTHERROR_USER_NOT_FOUND),
                 std::string());
            return;
        }
        // A token that is still valid is returned without the backend, so this works offline too.
        // For a session started at 1000 with the default life, the same token is given at 4599 and
        // renewed at 4600.
        if (session->second.m_expires > Now())
        {
            done(FIREBASEAUTHERROR_NONE, std::string(), session->second.m_token);
            return;
        }
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED, LocalFirebaseLocal::kNetworkMessage, std::string());
            return;
        }
        const LocalFirebaseUserRecord* record = FindByUid(app, session->second.m_user.m_uid);
        if (record == nullptr || record->m_disabled)
        {
            // The token cannot be renewed: the session has ended.
            EndSession(app);
            done(FIREBASEAUTHERROR_USER_TOKEN_EXPIRED,
                 LocalFirebaseLocal::AuthMessage(FIREBASEAUTHERROR_USER_TOKEN_EXPIRED), std::string());
            return;
        }
        // Renewal starts a new session for the same account, which brings a fresh token and expiry
        // time, updates the user's copy and stores all of it.
        StartSession(app, *record);
        done(FIREBASEAUTHERROR_NONE, std::string(), m_sessions[app].m_token);
    });
}

void LocalFirebase::GetInstallationToken(const std::string& app, const TextCompletion& done)
{
    Schedule([this, app, done]() {
        std::string token;
        // The token is made once per app and then kept in the key store, independent of any user:
        // signing out or deleting the account does not change it. Being offline matters just for
        // the first request.
        if (KeyStore::GetValue(InstallationKey(app).c_str(), token))
        {
            done(FIREBASEAUTHERROR_NONE, std::string(), token);
            return;
        }
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED, LocalFirebaseLocal::kNetworkMessage, std::string());
            return;
        }
        token = LocalFirebaseUserStore::RandomHex(LocalFirebaseLocal::kTokenBytes);
        KeyStore::SetValue(InstallationKey(app).c_str(), token.c_str());
        done(FIREBASEAUTHERROR_NONE, std::string(), token);
    });
}

// Test control of accounts.

bool LocalFirebase::AddUser(const std::string& app, const std::string& email, const std::string& password,
                            bool verified)
{
    // Creates an account at once, without the queue, the input checks of CreateUser or a session.
    // A test can thus set up an account whose password is shorter than the minimum.
    if (FindByEmail(app, email) != nullptr)
    {
        return false;
    }
    LocalFirebaseUserRecord record;
    record.m_uid = NewUid();
    record.m_email = email;
    record.m_verified = verified;
    if (!LocalFirebaseUserStore::SetPassword(record, password, m_settings.m_passwordIterations))
    {
        return false;
    }
    Users(app).push_back(record);
    return SaveUsers(app);
}

bool LocalFirebase::SetUserVerified(const std::string& app, const std::string& email, bool verified)
{
    LocalFirebaseUserRecord* record = FindByEmail(app, email);
    if (record == nullptr)
    {
        return false;
    }
    // Changes the account, not a running session; the signed-in client learns of it through
    // ReloadUser, as it would from a real backend.
    record->m_verified = verified;
    return SaveUsers(app);
}

bool LocalFirebase::SetUserDisabled(const std::string& app, const std::string& email, bool disabled)
{
    LocalFirebaseUserRecord* record = FindByEmail(app, email);
    if (record == nullptr)
    {
        return false;
    }
    // A session that is already open goes on until ReloadUser, or until GetIdToken has to renew
    // the token; both then end it.
    record->m_disabled = disabled;
    return SaveUsers(app);
}

bool LocalFirebase::RemoveUser(const std::string& app, const std::string& email)
{
    const LocalFirebaseUserRecord* record = FindByEmail(app, email);
    if (record == nullptr)
    {
        return false;
    }
    // Copied because record points into the list being changed: remove_if moves later elements
    // forward, so the uid behind the pointer could change during the comparison.
    const std::string uid = record->m_uid;
    LocalFirebaseUserStore::Records& records = Users(app);
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&uid](const LocalFirebaseUserRecord& entry) { return entry.m_uid == uid; }),
                  records.end());
    return SaveUsers(app);
}

LocalFirebaseUserStore::Records LocalFirebase::GetUsers(const std::string& app)
{
    // Returned by value, so changing the result does not change the accounts.
    return Users(app);
}

// Remote configuration.

std::map<std::string, std::string> LocalFirebase::ReadRemoteConfig(const std::string& app) const
{
    // Collects an app's values from the configuration file and then lays the overrides on top. The
    // file is one JSON object with a member object for each app, and trouble with the file does
    // not stop the overrides from being applied.
    std::map<std::string, std::string> values;
    std::string text;
    Json::Value root;
    // This file is opened by path without the save system's id, unlike the account and log files
    // that go through ReadFile.
    if (File::Exists(m_settings.m_remoteConfigPath.c_str()) &&
        File::SizeOfFile(m_settings.m_remoteConfigPath.c_str()) <= LocalFirebaseLocal::kMaxRemoteConfigBytes)
    {
        File file(m_settings.m_remoteConfigPath.c_str(), FileOpenMode::FILEOPENMODE_READ);
        if (file.Load(nullptr, 0) && file.Data() != nullptr)
        {
            text.assign(static_cast<const char*>(file.Data()), file.Size());
        }
    }
    if (JsonParser::Parse(text, root) && root.isObject() && root[app].isObject())
    {
        const Json::Value& entries = root[app];
        for (Json::Value::const_iterator entry = entries.begin(); entry != entries.end(); ++entry)
        {
            // Values are kept as text: a string as it is, true as "true" and 5 as "5". Null,
            // arrays and nested objects are left out, so such a key reads as if it were absent.
            if (entry->isString())
            {
                values[entry.name()] = entry->asString();
            }
            else if (entry->isBool() || entry->isNumeric())
            {
                values[entry.name()] = entry->asString();
            }
        }
    }
    const std::map<std::string, std::map<std::string, std::string>>::const_iterator overrides =
        m_remoteOverrides.find(app);
    // Applied last, so an override replaces the file's value for the same key and can also add a
    // key the file lacks.
    if (overrides != m_remoteOverrides.end())
    {
        for (const std::pair<const std::string, std::string>& entry : overrides->second)
        {
            values[entry.first] = entry.second;
        }
    }
    return values;
}

void LocalFirebase::RemoteConfigEnsureInitialized(const std::string& app, const Completion& done)
{
    Schedule([this, app, done]() {
        // Reports just whether the app exists; there is nothing to load at this point, and the
        // message stays empty in both cases.
        done(HasApp(app) ? FIREBASEAUTHERROR_NONE : FIREBASEAUTHERROR_FAILURE, std::string());
    });
}

void LocalFirebase::RemoteConfigFetch(const std::string& app, u32 cacheExpirySeconds, const Completion& done)
{
    Schedule([this, app, cacheExpirySeconds, done]() {
        if (!HasApp(app))
        {
            done(FIREBASEAUTHERROR_FAILURE, "No app.");
            return;
        }
        // The reference creates the state on first use, with nothing fetched yet.
        // RemoteConfigActivate therefore tests m_fetched and not merely that an entry exists.
        RemoteConfigState& state = m_remoteConfig[app];
        // Values fetched within the cache time are fresh enough: nothing is asked of the backend.
        if (state.m_fetched && Now() < state.m_fetchedAt + cacheExpirySeconds)
        {
            done(FIREBASEAUTHERROR_NONE, std::string());
            return;
        }
        if (m_offline)
        {
            done(FIREBASEAUTHERROR_FAILURE, LocalFirebaseLocal::kNetworkMessage);
            return;
        }
        // The values land in m_fetchedValues and stay invisible to RemoteConfigGetString until
        // they are activated. With a cache time of 60, a fetch at 1000 serves requests up to 1059,
        // and one at 1060 reads the file again.
        state.m_fetched = true;
        state.m_fetchedAt = Now();
        state.m_fetchedValues = ReadRemoteConfig(app);
        done(FIREBASEAUTHERROR_NONE, std::string());
    });
}

void LocalFirebase::RemoteConfigActivate(const std::string& app, const Completion& done)
{
    Schedule([this, app, done]() {
        const std::map<std::string, RemoteConfigState>::iterator state = m_remoteConfig.find(app);
        if (state == m_remoteConfig.end() || !state->second.m_fetched)
        {
            done(FIREBASEAUTHERROR_FAILURE, "Nothing fetched.");
            return;
        }
        // Replaces the whole active set, so a key that has gone from the fetched values goes from
        // the active ones too. The fetched set is kept, and activating again without a new fetch
        // gives the same values.
        state->second.m_active = state->second.m_fetchedValues;
        done(FIREBASEAUTHERROR_NONE, std::string());
    });
}

// Reads the activated values alone. An unknown app, a missing key and a value that is itself empty
// all give an empty string, so the caller cannot tell them apart.
std::string LocalFirebase::RemoteConfigGetString(const std::string& app, const std::string& key) const
{
    const std::map<std::string, RemoteConfigState>::const_iterator state = m_remoteConfig.find(app);
    if (state == m_remoteConfig.end())
    {
        return std::string();
    }
    const std::map<std::string, std::string>::const_iterator value = state->second.m_active.find(key);
    return value != state->second.m_active.end() ? value->second : std::string();
}

void LocalFirebase::SetRemoteValue(const std::string& app, const std::string& key, const std::string& value)
{
    // Seen after the next fetch that is not answered from the cache, followed by an activation;
    // values already active do not change.
    m_remoteOverrides[app][key] = value;
}

// Analytics and the crash log.

void LocalFirebase::InitializeAnalytics(const std::string&, u32)
{
}

// Records an event twice: in a bounded list in memory, and as one JSON line in the analytics file.
void LocalFirebase::LogEvent(const std::string& name, const std::vector<FirebaseAnalyticsParameter>& parameters)
{
    m_events.push_back(LoggedEvent{name, parameters});
    // The oldest event goes once the limit is passed, so the list holds the latest
    // kMaxLoggedEvents.
    if (m_events.size() > kMaxLoggedEvents)
    {
        m_events.pop_front();
    }
    Json::Value line(Json::objectValue);
    line["event"] = name;
    // The assignment yields a reference to the member inside line, so filling values fills the
    // line itself. Two parameters with the same name end up as one member, holding the later
    // value.
    Json::Value& values = line["params"] = Json::Value(Json::objectValue);
    for (const FirebaseAnalyticsParameter& parameter : parameters)
    {
        Json::Value& value = values[parameter.m_name];
        // Decided by the parameter's name before its kind is looked at, so the value is not
        // written to the file whatever type it has.
        if (LocalAnalyticsService::IsSecretName(parameter.m_name.c_str()))
        {
            value = LocalAnalyticsService::kRedacted;
            continue;
        }
        switch (parameter.m_kind)
        {
        case FirebaseAnalyticsParameter::KIND_DOUBLE:
            value = parameter.m_double;
            break;
        case FirebaseAnalyticsParameter::KIND_TEXT:
            value = parameter.m_text;
            break;
        // Parameters that are neither double nor text are written from the integer field.
        default:
            value = static_cast<Json::Int64>(parameter.m_integer);
            break;
        }
    }
    AppendLine(kAnalyticsFile, LocalFirebaseLocal::OneLine(line));
}

void LocalFirebase::CrashLog(const std::string& line)
{
    // AppendLine reads the whole file and writes it back, so two threads logging at once could
    // lose a line without this lock. It guards the crash log alone; the other files are written
    // without it.
    const std::lock_guard<std::mutex> guard(m_crashLogLock);
    AppendLine(kCrashLogFile, line);
}

// Callable functions.

bool LocalFirebase::HasFunctions(const std::string& app) const
{
    return HasApp(app);
}

bool LocalFirebase::IsCallable(const std::string& app, const std::string& name) const
{
    // Any non-empty name passes for an existing app. Whether a handler is installed shows when the
    // call runs, as a not-found error.
    return HasApp(app) && !name.empty();
}

void LocalFirebase::SetFunction(const std::string& name, const FunctionHandler& handler)
{
    m_functions[name] = handler;
}

void LocalFirebase::CallFunction(const std::string& app, const std::string& name, const FirebaseVariant& data,
                                 const FunctionCompletion& done)
{
    // The payload is copied into the queued function, while the handler and the signed-in user are
    // looked up on delivery. A function set or a user signed in after the call but before the
    // update is therefore used.
    Schedule([this, app, name, data, done]() {
        if (m_offline)
        {
            done(FIREBASEFUNCTIONSERROR_UNAVAILABLE, LocalFirebaseLocal::kNetworkMessage, FirebaseVariant());
            return;
        }
        const std::map<std::string, FunctionHandler>::const_iterator handler = m_functions.find(name);
        if (handler == m_functions.end())
        {
            done(FIREBASEFUNCTIONSERROR_NOT_FOUND, "NOT_FOUND", FirebaseVariant());
            return;
        }
        // The handler may replace the function table; it runs on its own copy.
        const FunctionHandler run = handler->second;
        const FunctionResult result = run(app, data, GetCurrentUser(app));
        // A result is passed on for a successful call; with an error the caller gets an empty
        // variant, whatever the handler left in m_result.
        done(result.m_error, result.m_message, result.m_error == FIREBASEFUNCTIONSERROR_NONE ? result.m_result
                                                                                             : FirebaseVariant());
    });
}

// Called by the constructor and by Reset after it empties the table. Assigning by name means
// SetFunction can replace one of these handlers, and Reset brings the original back.
void LocalFirebase::InstallBuiltInFunctions()
{
    m_functions["sendVerificationEmailClient"] = [this](const std::string& app, const FirebaseVariant& data,
                                                        const FirebaseAuthUser&) {
        return SendMail(app, data, LocalFirebaseLocal::kVerifyMail);
    };
    m_functions["sendResetPasswordEmailClient"] = [this](const std::string& app, const FirebaseVariant& data,
                                                         const FirebaseAuthUser&) {
        return SendMail(app, data, LocalFirebaseLocal::kResetMail);
    };
    m_functions["saveFeedback"] = [this](const std::string& app, const FirebaseVariant& data,
                                         const FirebaseAuthUser& caller) { return SaveFeedback(app, data, caller); };
}

// Issues a one-time code for a verification or reset link and writes the mail to the outbox file
// in place of sending it. The code is used up later by FollowMailLink.
LocalFirebase::FunctionResult LocalFirebase::SendMail(const std::string& app, const FirebaseVariant& data,
                                                      const char* kind)
{
    FunctionResult result;
    const std::string email = LocalFirebaseLocal::TextOf(data, "email");
    if (!LocalFirebaseLocal::IsWellFormedEmail(email))
    {
        result.m_error = FIREBASEFUNCTIONSERROR_INVALID_ARGUMENT;
        result.m_message = "INVALID_ARGUMENT";
        return result;
    }
    const LocalFirebaseUserRecord* record = FindByEmail(app, email);
    if (record == nullptr || record->m_disabled)
    {
        result.m_error = FIREBASEFUNCTIONSERROR_NOT_FOUND;
        result.m_message = "NOT_FOUND";
        return result;
    }
    const std::string code = LocalFirebaseUserStore::RandomHex(LocalFirebaseLocal::kMailCodeBytes);
    // The link remembers the address and not a pointer or uid, so the account is searched for
    // again when the link is followed. The address is the one stored in the account, not the
    // spelling in the request.
    m_mailLinks[code] = MailLink{app, kind, record->m_email};
    m_lastMailCodes[std::string(kind) + "/" + LocalFirebaseLocal::Lowered(record->m_email)] = code;
    // The mail itself: who it goes to, in which language, and the link's one-time code.
    Json::Value mail(Json::objectValue);
    mail["kind"] = kind;
    mail["to"] = record->m_email;
    mail["language"] = LocalFirebaseLocal::TextOf(data, "languageCode");
    mail["code"] = code;
    if (!AppendLine(kOutboxFile, LocalFirebaseLocal::OneLine(mail)))
    {
        result.m_error = FIREBASEFUNCTIONSERROR_INTERNAL;
        result.m_message = "INTERNAL";
        return result;
    }
    result.m_result = FirebaseVariant::Map();
    result.m_result.m_map["sent"] = FirebaseVariant::Bool(true);
    return result;
}

// Needs a signed-in caller, whose uid is taken from the session; the address and text come from
// the request data and are stored as given, empty when absent.
LocalFirebase::FunctionResult LocalFirebase::SaveFeedback(const std::string& app, const FirebaseVariant& data,
                                                          const FirebaseAuthUser& caller)
{
    FunctionResult result;
    if (!caller.m_valid)
    {
        result.m_error = FIREBASEFUNCTIONSERROR_UNAUTHENTICATED;
        result.m_message = "UNAUTHENTICATED";
        return result;
    }
    Json::Value feedback(Json::objectValue);
    feedback["app"] = app;
    feedback["uid"] = caller.m_uid;
    feedback["email"] = LocalFirebaseLocal::TextOf(data, "email");
    feedback["feedback"] = LocalFirebaseLocal::TextOf(data, "feedback");
    feedback["application"] = LocalFirebaseLocal::TextOf(data, "application");
    // Accepted as a 64-bit integer only; a missing value or one of another kind is stored as 0.
    const FirebaseVariant* sentiment = data.Find("sentiment");
    feedback["sentiment"] = sentiment != nullptr && sentiment->m_kind == FirebaseVariant::KIND_INT64
                                ? static_cast<Json::Int64>(sentiment->m_integer)
                                : static_cast<Json::Int64>(0);
    if (!AppendLine(kFeedbackFile, LocalFirebaseLocal::OneLine(feedback)))
    {
        result.m_error = FIREBASEFUNCTIONSERROR_INTERNAL;
        result.m_message = "INTERNAL";
        return result;
    }
    result.m_result = FirebaseVariant::Map();
    result.m_result.m_map["saved"] = FirebaseVariant::Bool(true);
    return result;
}

std::string LocalFirebase::GetLastMailCode(const std::string& kind, const std::string& email) const
{
    // The key must be built exactly as SendMail builds it, with the address lowered.
    const std::map<std::string, std::string>::const_iterator found =
        m_lastMailCodes.find(kind + "/" + LocalFirebaseLocal::Lowered(email));
    return found != m_lastMailCodes.end() ? found->second : std::string();
}

// Carries out what a mailed link asks for: a reset link sets newPassword, and a verification link
// marks the address as verified and ignores the password.
bool LocalFirebase::FollowMailLink(const std::string& code, const std::string& newPassword)
{
    const std::map<std::string, MailLink>::iterator found = m_mailLinks.find(code);
    if (found == m_mailLinks.end())
    {
        return false;
    }
    // A copy, so that the app name is still at hand for SaveUsers after the entry has been erased.
    const MailLink link = found->second;
    LocalFirebaseUserRecord* record = FindByEmail(link.m_app, link.m_email);
    if (record == nullptr)
    {
        return false;
    }
    if (link.m_kind == LocalFirebaseLocal::kResetMail)
    {
        // The new password must meet the same length rule as one for a new account. A refused
        // password returns before the code is erased, so the same link can be tried again with a
        // better one.
        if (CheckEmailAndPassword(record->m_email, newPassword, true) != FIREBASEAUTHERROR_NONE ||
            !LocalFirebaseUserStore::SetPassword(*record, newPassword, m_settings.m_passwordIterations))
        {
            return false;
        }
    }
    else
    {
        record->m_verified = true;
    }
    // Erased after the change has succeeded, which makes the code work once.
    m_mailLinks.erase(found);
    return SaveUsers(link.m_app);
}

// Files.

bool LocalFirebase::ReadFile(const std::string& name, u32 maxBytes, std::string& text) const
{
    // Cleared first, so after a failure the caller holds an empty text and not its earlier
    // contents; AppendLine counts on this when the file does not exist yet.
    text.clear();
    // The size is checked before anything is loaded. A file of exactly maxBytes is still read.
    if (!File::Exists(name.c_str(), m_settings.m_fileSystemId) ||
        File::SizeOfFile(name.c_str(), m_settings.m_fileSystemId) > maxBytes)
    {
        return false;
    }
    File file(name.c_str(), FileOpenMode::FILEOPENMODE_READ, m_settings.m_fileSystemId);
    if (!file.Load(nullptr, 0) || file.Data() == nullptr)
    {
        return false;
    }
    text.assign(static_cast<const char*>(file.Data()), file.Size());
    return true;
}

bool LocalFirebase::WriteFile(const std::string& name, const std::string& text) const
{
    // The file system writes beside the target and renames over it, so a crash leaves the old
    // file or the new one.
    File output(name.c_str(), FileOpenMode::FILEOPENMODE_CREATE, m_settings.m_fileSystemId);
    if (!output.Open())
    {
        return false;
    }
    const bool written = output.Write(text.data(), static_cast<unsigned int>(text.size()));
    // Close stands first so that it runs even when the write failed; the other way round, a failed
    // write would skip it.
    return output.Close() && written;
}

// Adds a line by reading the file, extending the text and writing all of it back, so the cost
// grows with the file and kMaxLogFileBytes bounds it.
bool LocalFirebase::AppendLine(const char* fileName, const std::string& line)
{
    std::string text;
    ReadFile(fileName, kMaxLogFileBytes, text);
    text += line;
    text += '\n';
    // Drop whole lines from the front until the file fits.
    while (text.size() > kMaxLogFileBytes)
    {
        // Cutting just past the newline keeps the remaining lines whole. With a limit of 10 and
        // three lines of 5 bytes each, newline included, the 15 bytes lose the first line and the
        // newest two remain.
        const size_t end = text.find('\n');
        if (end == std::string::npos)
        {
            text.clear();
            break;
        }
        text.erase(0, end + 1);
    }
    return WriteFile(fileName, text);
}

} // namespace Vantle
