/*
 * Runs the account side of the game: it restores a sign-in from shared credentials, follows
 * logouts made elsewhere, and decides when the account dashboard must open. Initialise builds the
 * analytics events, the inbox and the dashboard and has to come before Connect, which creates the
 * Firebase project, signs in or checks for a shared logout, and may force the dashboard open.
 * Update then feeds the inbox and reopens the dashboard while the gate is active and no verified
 * user is signed in. Small flags persist in one device settings group, while credentials and the
 * last handled logout are read from the key store.
 */
#include "services/online/Provider_QuillmarkPlus.h"

#include "core/device/KeyStore.h"
#include "core/device/UserDeviceSettings.h"
#include "core/json/JsonParser.h"
#include "core/security/AESEncryption.h"
#include "core/security/BuiltInKeys.h"
#include "core/streams/Base64.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/aggregates/DashboardServiceAggregate.h"
#include "services/interfaces/IDashboardLaunchContext.h"
#include "services/interfaces/IProviderBuilder.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FirebaseUser.h"
#include "services/online/InboxFeedLoader.h"
#include "services/online/Provider_FirebaseCPP.h"
#include "services/online/ProviderSettingsFile.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"

#include <json/value.h>

#include <cstring>
#include <vector>

namespace
{
namespace ProviderQuillmarkPlusLocal
{
const char kGateActive[] = "gate_active";
const char kShownFirstStartup[] = "shown_first_startup";
const char kFeedbackSubmitted[] = "feedback_submitted";
const char kPreviouslyLogged[] = "previously_logged";
const char kUsername[] = "username";
const char kPassword[] = "password";
const char kTimestamp[] = "timestamp";
const char kDifferentUsername[] = "Different username";
const char kLoggedOutFromHub[] = "Logged out from hub";
// The AES block size in bytes. It also serves as the length of the initialisation vector, the
// required key length and the largest padding count.
const unsigned int kBlockSize = 16;

class Builder : public Vantle::IProviderBuilder
{
public:
    Vantle::IProvider* Create(Vantle::ServiceManager* manager) const override
    {
        return new Vantle::Provider_QuillmarkPlus(manager);
    }
    Vantle::AsciiString GetProviderName() const override
    {
        return Vantle::AsciiString(Vantle::Provider_QuillmarkPlus::kProviderName);
    }
};

/// The member as text; empty when missing or not text.
std::string TextMember(const Json::Value& record, const char* name)
{
    // The object test comes first because JsonCpp does not allow a member lookup by name on, say,
    // an array or a string.
    return record.isObject() && record[name].isString() ? record[name].asString() : std::string();
}

/// The record, or a null value when it does not parse as a JSON object.
bool ParseRecord(const std::string& text, Json::Value& record)
{
    // Valid JSON that is not an object, such as "[1]", is refused as well.
    return !text.empty() && Vantle::JsonParser::Parse(text, record) && record.isObject();
}
} // namespace ProviderQuillmarkPlusLocal
} // namespace

namespace Vantle
{

const char* const Provider_QuillmarkPlus::kProviderName = "Provider_QuillmarkPlus";
const char* const Provider_QuillmarkPlus::kSettingsPath = "services/provider_quillmarkplus.xml";
const char* const Provider_QuillmarkPlus::kSettingsFallbackPath = "xml/services/provider_quillmarkplus.xml";
const char* const Provider_QuillmarkPlus::kProjectName = "quillmark_plus";
const char* const Provider_QuillmarkPlus::kProjectConfigPath = "config/google-services-qmp-ios.json";
const char* const Provider_QuillmarkPlus::kDeviceSettingsGroup = "QuillmarkPlus::DeviceProperties";
const char* const Provider_QuillmarkPlus::kCredentialsKey = "Credentials";
const char* const Provider_QuillmarkPlus::kLogoutTimestampKey = "timestamp_qmplus";

void ServiceProviders::RegisterProvider_QuillmarkPlus()
{
    static const ProviderQuillmarkPlusLocal::Builder s_builder;
    ServiceManager::GetInstance()->RequestProvider(s_builder);
}

Provider_QuillmarkPlus::Provider_QuillmarkPlus(ServiceManager* manager)
    : IProvider(manager), m_dashboard(), m_settings(), m_connecting(false), m_gateActive(false), m_connectStarted(false),
      m_analyticEvents(), m_inbox()
{
}

Provider_QuillmarkPlus::~Provider_QuillmarkPlus()
{
    // The manager was given a raw pointer, so the dashboard must leave it before being destroyed.
    if (m_dashboard != nullptr && GetServiceManager() != nullptr)
    {
        GetServiceManager()->RemoveService(m_dashboard.get());
    }
    // The dashboard goes first, while the inbox and the analytics events still exist.
    m_dashboard.reset();
    m_inbox.reset();
    m_analyticEvents.reset();
    m_settings.clear();
}

AsciiString Provider_QuillmarkPlus::GetProviderName() const
{
    return AsciiString(kProviderName);
}

void Provider_QuillmarkPlus::LoadSettings()
{
    ProviderSettingsFile::Load(kSettingsPath, kSettingsFallbackPath, m_settings);
}

std::string Provider_QuillmarkPlus::GetSetting(std::string key)
{
    // The lookup inserts an empty entry for an unknown key, so the caller gets "" and the method
    // cannot be const.
    return m_settings[key];
}

bool Provider_QuillmarkPlus::Initialise()
{
    LoadSettings();
    // CheckSharedLogout uses this object without a null test, which is why Initialise must precede
    // Connect.
    m_analyticEvents = std::make_unique<QMP_AnalyticEvents>(this);
    m_inbox = std::make_unique<QMPInbox::HtmlInbox>();
    // The result is ignored: a failed load leaves the inbox as it was, here empty, and start-up
    // goes on.
    InboxFeedLoader::LoadSample(*m_inbox);
    m_dashboard = std::make_unique<QuillmarkPlusDashboardService>(this);
    if (!m_dashboard->Initialise())
    {
        // A dashboard that fails to start does not fail the provider. The pointer becomes null,
        // and the methods that use the dashboard test for that.
        m_dashboard.reset();
        return true;
    }
    if (GetServiceManager() != nullptr)
    {
        GetServiceManager()->AddService<DashboardServiceAggregate>(m_dashboard.get());
    }
    m_dashboard->SetEnabled(true);
    return true;
}

Provider_FirebaseCPP* Provider_QuillmarkPlus::GetFirebaseProvider() const
{
    return GetServiceManager() != nullptr ? GetServiceManager()->GetProvider<Provider_FirebaseCPP>() : nullptr;
}

FireCppAuthenticationService* Provider_QuillmarkPlus::GetAuthenticationService() const
{
    Provider_FirebaseCPP* firebase = GetFirebaseProvider();
    // The project comes into being in InitialiseFirebase, so before Connect this gives null, as it
    // does without a Firebase provider.
    return firebase != nullptr ? firebase->GetServiceAuthentication(kProjectName) : nullptr;
}

FireCppCloudFunctionsService* Provider_QuillmarkPlus::GetCloudFunctionsService() const
{
    Provider_FirebaseCPP* firebase = GetFirebaseProvider();
    return firebase != nullptr ? firebase->GetServiceCloudFunctions(kProjectName) : nullptr;
}

FireCppAnalyticsService* Provider_QuillmarkPlus::GetAnalyticsService() const
{
    Provider_FirebaseCPP* firebase = GetFirebaseProvider();
    // CreateExtraInstance leaves analytics out, so this stays null unless the project's analytics
    // service is created separately.
    return firebase != nullptr ? firebase->GetServiceAnalytics(kProjectName) : nullptr;
}

FirebaseUser* Provider_QuillmarkPlus::GetUser() const
{
    FireCppAuthenticationService* authentication = GetAuthenticationService();
    return authentication != nullptr ? authentication->GetCurrentUser() : nullptr;
}

std::string Provider_QuillmarkPlus::GetEmail() const
{
    FirebaseUser* user = GetUser();
    return user != nullptr ? user->GetUserEmail() : std::string();
}

bool Provider_QuillmarkPlus::IsConnected() const
{
    FirebaseUser* user = GetUser();
    return user != nullptr && user->IsSignedIn();
}

bool Provider_QuillmarkPlus::ReadFlag(const char* key) const
{
    const Json::Value& group = UserDeviceSettings::GetInstance()->GetSettings(kDeviceSettingsGroup);
    // Only a JSON boolean true counts; a missing key, the number 1 or the text "true" all read as
    // false.
    return group.isObject() && group[key].isBool() && group[key].asBool();
}

void Provider_QuillmarkPlus::WriteFlag(const char* key)
{
    const Json::Value& current = UserDeviceSettings::GetInstance()->GetSettings(kDeviceSettingsGroup);
    // Works on a copy of the whole group, because SetSettings is handed the complete group:
    // writing just the new key would lose the other flags. A group that is not an object yet
    // starts out empty.
    Json::Value group = current.isObject() ? current : Json::Value(Json::objectValue);
    group[key] = true;
    UserDeviceSettings::GetInstance()->SetSettings(kDeviceSettingsGroup, group);
}

bool Provider_QuillmarkPlus::IsGateActive()
{
    // Refreshes the cached member from the device settings. Update tests the cached value, so a
    // gate stored in an earlier run has no effect there until this has been called.
    m_gateActive = ReadFlag(ProviderQuillmarkPlusLocal::kGateActive);
    return m_gateActive;
}

void Provider_QuillmarkPlus::SetGateActive()
{
    // Once the cached flag is set, repeated calls skip the settings write.
    if (m_gateActive)
    {
        return;
    }
    m_gateActive = true;
    WriteFlag(ProviderQuillmarkPlusLocal::kGateActive);
}

void Provider_QuillmarkPlus::SetFeedbackSubmitted()
{
    WriteFlag(ProviderQuillmarkPlusLocal::kFeedbackSubmitted);
}

void Provider_QuillmarkPlus::SetHasShownFirstStartup()
{
    WriteFlag(ProviderQuillmarkPlusLocal::kShownFirstStartup);
}

bool Provider_QuillmarkPlus::GetHasShownFirstStartup() const
{
    return ReadFlag(ProviderQuillmarkPlusLocal::kShownFirstStartup);
}

bool Provider_QuillmarkPlus::HasPreviouslySignedIn() const
{
    return ReadFlag(ProviderQuillmarkPlusLocal::kPreviouslyLogged);
}

// Returns a new[] copy that the caller must release with delete[], or null when the key is null or
// has no value.
char* Provider_QuillmarkPlus::VantleGetKeyStoreValue(const char* key)
{
    std::string value;
    if (key == nullptr || !KeyStore::GetValue(key, value))
    {
        return nullptr;
    }
    // One byte more than the size, for the terminating zero that the copy below includes.
    char* copy = new char[value.size() + 1];
    std::memcpy(copy, value.c_str(), value.size() + 1);
    return copy;
}

std::string Provider_QuillmarkPlus::GetCredentials() const
{
    char* value = VantleGetKeyStoreValue(kCredentialsKey);
    if (value == nullptr)
    {
        return std::string();
    }
    // Copied into a string before the buffer is released; text after an embedded zero byte would
    // be cut off.
    std::string text(value);
    delete[] value;
    return text;
}

void Provider_QuillmarkPlus::SetCredentials(std::string, std::string)
{
}

std::string Provider_QuillmarkPlus::GetVendorID() const
{
    return std::string();
}

// The member is Base64 text holding a 16-byte initialisation vector followed by AES-CBC
// ciphertext. For example, 32 decoded bytes give 16 for the vector and 16 of ciphertext; if the
// decrypted 16 bytes end in the value 8, eight padding bytes are removed and an 8-character
// password remains. On false the password argument is left untouched.
bool Provider_QuillmarkPlus::DecryptPassword(const std::string& member, std::string& password)
{
    using ProviderQuillmarkPlusLocal::kBlockSize;
    std::vector<unsigned char> decoded(kMaxPasswordBytes);
    const unsigned long length = Base64::Decode(member.c_str(), decoded.data(), kMaxPasswordBytes);
    // The length is unsigned, so without the lower bound the subtraction below would wrap round to
    // a huge ciphertext size.
    if (length == Base64::kDecodeOutputTooSmall || length < kBlockSize)
    {
        return false;
    }
    const std::vector<u8> key = Security::BuiltInKeys::Get(Security::BuiltInKeys::BUILTINKEY_ACCOUNT_AES_KEY);
    // Init receives bare pointers without lengths, so a key of another size has to be stopped
    // here.
    if (key.size() != kBlockSize)
    {
        return false;
    }
    AESEncryptionCBC cipher;
    cipher.Init(reinterpret_cast<const char*>(key.data()), reinterpret_cast<const char*>(decoded.data()));
    std::string plain;
    cipher.DecryptToString(decoded.data() + kBlockSize, static_cast<unsigned int>(length - kBlockSize), plain);
    if (!plain.empty())
    {
        const unsigned char pad = static_cast<unsigned char>(plain.back());
        // A last byte outside 1 to 16, or larger than the text itself, is not taken as padding,
        // and the text is kept whole.
        if (pad >= 1 && pad <= kBlockSize && pad <= plain.size())
        {
            plain.resize(plain.size() - pad);
        }
    }
    password.swap(plain);
    return true;
}

// True means that usable credentials were found, not that the sign-in succeeded. The outcome shows
// later, when Update sees a signed-in user and clears m_connecting.
bool Provider_QuillmarkPlus::AutomaticSignIn()
{
    using namespace ProviderQuillmarkPlusLocal;
    Json::Value record;
    if (!ParseRecord(GetCredentials(), record))
    {
        return false;
    }
    std::string password;
    if (!DecryptPassword(TextMember(record, kPassword), password))
    {
        return false;
    }
    FireCppAuthenticationService* authentication = GetAuthenticationService();
    m_connecting = true;
    if (authentication != nullptr)
    {
        authentication->SignInEmail(TextMember(record, kUsername).c_str(), password.c_str());
    }
    return true;
}

bool Provider_QuillmarkPlus::CheckSharedLogout(FireCppAuthenticationService& authentication, FirebaseUser& user)
{
    using namespace ProviderQuillmarkPlusLocal;
    Json::Value record;
    // The result can be ignored: TextMember yields empty strings for a record that is not an
    // object, and the empty timestamp then ends the check.
    ParseRecord(GetCredentials(), record);
    const std::string timestamp = TextMember(record, kTimestamp);
    const std::string username = TextMember(record, kUsername);
    if (timestamp.empty())
    {
        return false;
    }
    if (!username.empty())
    {
        // The shared record names the user who is signed in here, so the session stands. Any other
        // name means that the account was switched elsewhere, and this session is ended.
        if (username == user.GetUserEmail())
        {
            return false;
        }
        m_analyticEvents->SendLogout(true, false, kDifferentUsername);
        authentication.SignOut();
        return true;
    }
    std::string stored;
    // A record with a timestamp but no username marks a logout, and the stored timestamp makes it
    // count once. With "100" stored, a record of "100" is ignored, while "200" is stored and signs
    // the user out; the next check then finds "200" and leaves a new session alone.
    if (KeyStore::GetValue(kLogoutTimestampKey, stored) && stored == timestamp)
    {
        return false;
    }
    KeyStore::SetValue(kLogoutTimestampKey, timestamp.c_str());
    m_analyticEvents->SendLogout(true, false, kLoggedOutFromHub);
    authentication.SignOut();
    return true;
}

void Provider_QuillmarkPlus::InitialiseFirebase()
{
    Provider_FirebaseCPP* firebase = GetFirebaseProvider();
    if (firebase != nullptr)
    {
        // Must come before the callback set-up below, so that the project's authentication service
        // can already be looked up.
        firebase->CreateExtraInstance(kProjectConfigPath, kProjectName);
        firebase->FirebaseAuthSetupUserGroup();
    }
    if (m_dashboard != nullptr)
    {
        m_dashboard->InitialiseAuthenticationCallback();
    }
}

void Provider_QuillmarkPlus::LaunchForced()
{
    if (m_dashboard == nullptr)
    {
        return;
    }
    IDashboardLaunchContext* context = m_dashboard->CreateLaunchContext(nullptr);
    // Set before Launch, so the context already carries the forced mark when the dashboard
    // receives it.
    context->SetValue(QuillmarkPlusDashboardService::kIsForcedKey, true);
    m_dashboard->Launch(context);
}

void Provider_QuillmarkPlus::Connect()
{
    // GetAuthenticationService below finds nothing until this has created the project.
    InitialiseFirebase();
    // From here on Update may force the dashboard open; before that it leaves the dashboard alone,
    // even with an active gate.
    m_connectStarted = true;
    FireCppAuthenticationService* authentication = GetAuthenticationService();
    FirebaseUser* user = authentication != nullptr ? authentication->GetCurrentUser() : nullptr;
    bool forceDashboard = false;
    if (user == nullptr)
    {
        // Without usable stored credentials the player has to sign in by hand, so the dashboard is
        // wanted.
        forceDashboard = !AutomaticSignIn();
    }
    else
    {
        if (!user->IsSignedIn())
        {
            forceDashboard = !AutomaticSignIn();
        }
        else
        {
            // True here means that the user has just been signed out because of the shared record.
            forceDashboard = CheckSharedLogout(*authentication, *user);
        }
        // The sign-in state is asked for again because CheckSharedLogout may have ended the
        // session. An unverified user is refreshed, since the verification may have happened in
        // the meantime.
        if (user->IsSignedIn() && !user->IsVerified())
        {
            user->RefreshUser();
        }
    }
    if (forceDashboard && !GetHasShownFirstStartup())
    {
        LaunchForced();
    }
    // Set on each Connect, even when no dashboard was opened, so the forced launch above is
    // limited to the first start. Later ones come from the gate test in Update.
    SetHasShownFirstStartup();
}

void Provider_QuillmarkPlus::Update()
{
    if (m_inbox != nullptr && GetServiceManager() != nullptr)
    {
        m_inbox->Update(GetServiceManager()->GetDeltaTime());
    }
    FirebaseUser* user = GetUser();
    const bool signedIn = user != nullptr && user->IsSignedIn();
    if (m_connecting && signedIn)
    {
        m_connecting = false;
    }
    // Tested on every update, so the dashboard comes back after being closed until a verified user
    // is signed in; the showing test prevents a second launch on top of an open one. IsVerified is
    // reached only when signedIn is true, which guarantees a non-null user.
    if (m_connectStarted && m_dashboard != nullptr && !m_dashboard->IsDashboardShowing() && m_gateActive &&
        (!signedIn || !user->IsVerified()))
    {
        LaunchForced();
    }
}

} // namespace Vantle
