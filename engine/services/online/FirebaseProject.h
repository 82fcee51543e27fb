#pragma once

#include <memory>
#include <string>

namespace Vantle
{

class FireCppAnalyticsService;
class FireCppAppService;
class FireCppAuthenticationService;
class FireCppCloudFunctionsService;
class FireCppFirestoreService;
class FireCppMessagingService;
class FireCppRemoteConfigService;
class FireCppStorageService;

/// One app of the backend under a name, with the services made for it. Each service is null
/// until its creation operation succeeds; the project owns the services it made.
class FirebaseProject
{
public:
    /// The app service is not owned; an empty name becomes "default".
    FirebaseProject(FireCppAppService* appService, const std::string& app, const char* name);
    ~FirebaseProject();
    FirebaseProject(const FirebaseProject&) = delete;
    FirebaseProject& operator=(const FirebaseProject&) = delete;

    // Each makes its service, initialises it for this project and keeps it; null (and no
    // service kept) when its Initialise fails.
    FireCppRemoteConfigService* CreateFireCppRemoteConfigService(bool longCache);
    FireCppAnalyticsService* CreateFireCppAnalyticsService();
    FireCppAuthenticationService* CreateFirebaseAuthenticationService();
    FireCppCloudFunctionsService* CreateFireCppCloudFunctionsService();
    FireCppFirestoreService* CreateFireCppFirestoreService();
    FireCppMessagingService* CreateFireCppMessagingService();
    FireCppStorageService* CreateFireCppStorageService();

    std::string GetName() const { return m_name; }
    /// The app's name in the backend's client.
    const std::string& GetFirebaseInstance() const { return m_app; }
    FireCppAnalyticsService* GetServiceAnalytics() const { return m_analytics.get(); }
    FireCppAuthenticationService* GetServiceAuthentication() const { return m_authentication.get(); }
    FireCppCloudFunctionsService* GetServiceCloudFunctions() const { return m_cloudFunctions.get(); }

private:
    std::string m_name;
    std::string m_app;
    /// Not owned: the provider's app service.
    FireCppAppService* m_appService;
    std::unique_ptr<FireCppRemoteConfigService> m_remoteConfig;
    std::unique_ptr<FireCppAnalyticsService> m_analytics;
    std::unique_ptr<FireCppAuthenticationService> m_authentication;
    std::unique_ptr<FireCppCloudFunctionsService> m_cloudFunctions;
    std::unique_ptr<FireCppFirestoreService> m_firestore;
    std::unique_ptr<FireCppMessagingService> m_messaging;
    std::unique_ptr<FireCppStorageService> m_storage;
};

} // namespace Vantle
