#pragma once

#include "services/interfaces/IProvider.h"

#include <map>
#include <memory>
#include <string>

namespace Json
{
class Value;
}

namespace Vantle
{

class FireCppAnalyticsService;
class FireCppAuthenticationService;
class FireCppCloudFunctionsService;
class FirebaseUser;
class Provider_FirebaseCPP;
class QMP_AnalyticEvents;
class QuillmarkPlusDashboardService;
}

namespace QMPInbox
{
class HtmlInbox;
}

namespace Vantle
{

/// The provider of the online account: its own backend project, the dashboard service, the
/// account analytics events, the account flags in a device settings group, and the credentials
/// the maker's applications share in the key store. At Connect it signs the player in with
/// those credentials, signs out when they show a logout elsewhere, and forces the dashboard
/// open on the first start; while the sign-in gate is active it reopens the dashboard until the
/// player is signed in and verified. Main thread only.
class Provider_QuillmarkPlus : public IProvider
{
public:
    static const char* const kProviderName;
    static const char* const kSettingsPath;
    static const char* const kSettingsFallbackPath;
    /// The account's own project and its service configuration.
    static const char* const kProjectName;
    static const char* const kProjectConfigPath;
    static const char* const kDeviceSettingsGroup;
    static const char* const kCredentialsKey;
    static const char* const kLogoutTimestampKey;
    /// The largest decoded password member the credentials may hold.
    static constexpr unsigned int kMaxPasswordBytes = 4096;

    explicit Provider_QuillmarkPlus(ServiceManager* manager);
    /// Takes the dashboard out of the service manager before destroying it.
    ~Provider_QuillmarkPlus() override;

    /// Loads the settings, creates the analytics events and the dashboard service (registered
    /// as "IDashboardService" when it initialises); true.
    bool Initialise() override;
    AsciiString GetProviderName() const override;
    void Update() override;
    void Connect() override;
    bool IsConnecting() const override { return m_connecting; }
    /// The account project's user is signed in.
    bool IsConnected() const override;

    /// Creates the account project through the backend's provider and hooks the dashboard to
    /// its authentication.
    void InitialiseFirebase();
    void LoadSettings();
    /// The setting, or empty (a missing key is added empty).
    std::string GetSetting(std::string key);

    bool IsGateActive();
    void SetGateActive();
    void SetFeedbackSubmitted();
    void SetHasShownFirstStartup();
    bool GetHasShownFirstStartup() const;
    bool HasPreviouslySignedIn() const;

    /// The account project's services, or null.
    FireCppAuthenticationService* GetAuthenticationService() const;
    FireCppCloudFunctionsService* GetCloudFunctionsService() const;
    FireCppAnalyticsService* GetAnalyticsService() const;
    FirebaseUser* GetUser() const;
    std::string GetEmail() const;
    /// The shared credentials record (JSON text), empty when absent.
    std::string GetCredentials() const;
    /// Called by the sign-in screens with the e-mail and the hashed password, and with two
    /// empty texts on logout. The hash is a password equivalent and nothing reads the record
    /// back, so nothing of it is kept or logged.
    void SetCredentials(std::string username, std::string password);
    /// The key-store value of the key (newly allocated, the caller frees it with delete[]), or
    /// null when there is none.
    static char* VantleGetKeyStoreValue(const char* key);
    /// This platform has no vendor identifier: empty.
    std::string GetVendorID() const;

    QuillmarkPlusDashboardService* GetDashboardService() const { return m_dashboard.get(); }
    QMP_AnalyticEvents* GetAnalyticEvents() const { return m_analyticEvents.get(); }
    /// The news inbox the dashboard shows, filled from the bundle's sample feed; never null
    /// once initialised.
    QMPInbox::HtmlInbox* GetInbox() const { return m_inbox.get(); }

    /// The password of a credentials record: Base64 of a 16-byte vector and the AES-128-CBC
    /// ciphertext under the account key, PKCS#7 padded. False when the member is no such thing.
    static bool DecryptPassword(const std::string& member, std::string& password);

private:
    /// Signs in with the shared credentials; false when there is no usable record.
    bool AutomaticSignIn();
    /// Case C of Connect: true when the user was signed out because of the record.
    bool CheckSharedLogout(FireCppAuthenticationService& authentication, FirebaseUser& user);
    bool ReadFlag(const char* key) const;
    void WriteFlag(const char* key);
    void LaunchForced();
    Provider_FirebaseCPP* GetFirebaseProvider() const;

    std::unique_ptr<QuillmarkPlusDashboardService> m_dashboard;
    std::map<std::string, std::string> m_settings;
    bool m_connecting;
    bool m_gateActive;
    bool m_connectStarted;
    std::unique_ptr<QMP_AnalyticEvents> m_analyticEvents;
    std::unique_ptr<QMPInbox::HtmlInbox> m_inbox;
};

} // namespace Vantle
