#pragma once

#include "services/interfaces/IProvider.h"

#include <map>
#include <memory>
#include <string>

namespace Vantle
{

class CriticalSection;
class FireCppAnalyticsService;
class FireCppAppService;
class FireCppAuthenticationService;
class FireCppCloudFunctionsService;
class FirebaseProject;

/// The provider of the online backend: it creates the default project's app and services at
/// start-up, further projects on request, and publishes the remote configuration and analytics
/// services through the service manager's aggregates.
class Provider_FirebaseCPP : public IProvider
{
public:
    static const char* const kProviderName;
    /// Where the settings are looked for first, then the fallback.
    static const char* const kSettingsPath;
    static const char* const kSettingsFallbackPath;

    explicit Provider_FirebaseCPP(ServiceManager* manager);
    ~Provider_FirebaseCPP() override;

    /// Loads the settings and creates the default project with its services; false when the
    /// backend makes no default app.
    bool Initialise() override;
    AsciiString GetProviderName() const override;
    /// Lets the backend's client deliver its due completions (on the main thread), holding the
    /// completion lock when one is set.
    void Update() override;
    /// The lock the completions run under: the UI's, since result handlers fire UI triggers.
    /// Not owned; null (the default) runs them without a lock.
    static void SetCompletionLock(CriticalSection* lock);

    /// Reloads the settings: each child of a top-level "provider" element (any case) is one
    /// key, its "value" attribute the value.
    void LoadSettings();
    const std::map<std::string, std::string>& GetSettings() const { return m_settings; }

    // Each creates that service for the named project; true when the project exists (whether
    // or not the service could be made).
    bool CreateAuthenticationInstance(const std::string& project);
    bool CreateRemoteConfigInstance(const std::string& project);
    bool CreateAnalyticsInstance(const std::string& project);
    bool CreateCloudFunctionsInstance(const std::string& project);
    bool CreateFirestoreInstance(const std::string& project);
    bool CreateMessagingInstance(const std::string& project);
    bool CreateStorageInstance(const std::string& project);
    /// Creates a further project from a JSON service configuration with every service but
    /// analytics; always 0.
    long CreateExtraInstance(const std::string& configPath, const std::string& project);

    /// Null when the project or its service does not exist.
    FireCppAnalyticsService* GetServiceAnalytics(const std::string& project) const;
    FireCppAuthenticationService* GetServiceAuthentication(const std::string& project) const;
    FireCppCloudFunctionsService* GetServiceCloudFunctions(const std::string& project) const;

    /// Makes the authentication keep its signed-in user in the application's shared key-store
    /// group (here the key store always is that group, so nothing else is needed).
    void FirebaseAuthSetupUserGroup();
    /// The application's user-store access group: team prefix, ".", group name.
    static std::string GetUserAccessGroup();

    FireCppAppService* GetAppService() const { return m_appService.get(); }

private:
    /// The project of that name, or null (also before Initialise).
    FirebaseProject* FindProject(const std::string& project) const;

    std::map<std::string, std::string> m_settings;
    std::unique_ptr<FireCppAppService> m_appService;
    bool m_longCacheRemoteConfig;
};

} // namespace Vantle
