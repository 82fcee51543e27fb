/*
 * Makes the online services of one project on request and holds each in its own unique_ptr member.
 * A creation method builds its service around the borrowed app service and passes it to Keep with
 * the project's name. Keep stores it, initialises it and returns a raw pointer, or null when that
 * fails. The constructor makes no service, so a getter gives null until the matching creation
 * method has succeeded.
 */
#include "services/online/FirebaseProject.h"

#include "services/online/FireCppAnalyticsService.h"
#include "services/online/FireCppAppService.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FireCppCloudFunctionsService.h"
#include "services/online/FireCppFirestoreService.h"
#include "services/online/FireCppMessagingService.h"
#include "services/online/FireCppRemoteConfigService.h"
#include "services/online/FireCppStorageService.h"

namespace
{
namespace FirebaseProjectLocal
{
/// Initialises a new service for the project and keeps it, or drops it when that fails.
template <typename TService>
TService* Keep(std::unique_ptr<TService>& field, std::unique_ptr<TService> service, const std::string& project)
{
    // Replacing the field destroys the service an earlier call made, so pointers from that call
    // dangle from here on, even when the new service then fails to initialise.
    field = std::move(service);
    if (!field->Initialise(project.c_str()))
    {
        field.reset();
    }
    return field.get();
}
} // namespace FirebaseProjectLocal
} // namespace

namespace Vantle
{

// A null name and an empty one both give kDefaultProjectName; the null test comes first so that
// name[0] is not read through a null pointer.
FirebaseProject::FirebaseProject(FireCppAppService* appService, const std::string& app, const char* name)
    : m_name(name != nullptr && name[0] != '\0' ? name : FireCppAppService::kDefaultProjectName), m_app(app),
      m_appService(appService)
{
}

// Defaulted here because the header only forward-declares the service types, and unique_ptr needs
// their full definitions to delete them.
FirebaseProject::~FirebaseProject() = default;

FireCppRemoteConfigService* FirebaseProject::CreateFireCppRemoteConfigService(bool longCache)
{
    return FirebaseProjectLocal::Keep(m_remoteConfig, std::make_unique<FireCppRemoteConfigService>(m_appService, longCache),
                                      m_name);
}

FireCppAnalyticsService* FirebaseProject::CreateFireCppAnalyticsService()
{
    return FirebaseProjectLocal::Keep(m_analytics, std::make_unique<FireCppAnalyticsService>(m_appService), m_name);
}

FireCppAuthenticationService* FirebaseProject::CreateFirebaseAuthenticationService()
{
    return FirebaseProjectLocal::Keep(m_authentication, FireCppAuthenticationService::Create(m_appService), m_name);
}

FireCppCloudFunctionsService* FirebaseProject::CreateFireCppCloudFunctionsService()
{
    return FirebaseProjectLocal::Keep(m_cloudFunctions, std::make_unique<FireCppCloudFunctionsService>(m_appService),
                                      m_name);
}

FireCppFirestoreService* FirebaseProject::CreateFireCppFirestoreService()
{
    return FirebaseProjectLocal::Keep(m_firestore, FireCppFirestoreService::Create(m_appService), m_name);
}

FireCppMessagingService* FirebaseProject::CreateFireCppMessagingService()
{
    return FirebaseProjectLocal::Keep(m_messaging, std::make_unique<FireCppMessagingService>(m_appService), m_name);
}

FireCppStorageService* FirebaseProject::CreateFireCppStorageService()
{
    return FirebaseProjectLocal::Keep(m_storage, std::make_unique<FireCppStorageService>(m_appService), m_name);
}

} // namespace Vantle
