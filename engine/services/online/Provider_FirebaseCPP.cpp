/*
 * Registers and runs the provider that owns the Firebase app service and, through it, a set of
 * named projects. Initialise loads the settings, makes the default project and then asks that
 * project for its services; CreateExtraInstance does the same for a further project. The creation
 * and getter methods go through FindProject, so a project has to be initialised before its
 * services can be made or found. Update drives the platform's pending work, under a lock shared by
 * the whole process when one has been set.
 */
#include "services/online/Provider_FirebaseCPP.h"

#include "core/base/CriticalSection.h"
#include "core/device/KeyStore.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/aggregates/AnalyticsV2ServiceAggregate.h"
#include "services/interfaces/IProviderBuilder.h"
#include "services/online/FireCppAnalyticsService.h"
#include "services/online/FireCppAppService.h"
#include "services/online/FireCppRemoteConfigService.h"
#include "services/online/FireCppRemoteConfigServiceAggregate.h"
#include "services/online/FirebaseProject.h"
#include "services/online/IFirebasePlatform.h"
#include "services/online/ProviderSettingsFile.h"

namespace
{
namespace ProviderFirebaseCPPLocal
{
const char kAccessGroupSeparator[] = ".";

// Returns a reference to the static pointer, so SetCompletionLock assigns through it and Update
// reads the same slot. The lock therefore belongs to no single provider instance.
Vantle::CriticalSection*& CompletionLock()
{
    static Vantle::CriticalSection* s_lock = nullptr;
    return s_lock;
}

class Builder : public Vantle::IProviderBuilder
{
public:
    Vantle::IProvider* Create(Vantle::ServiceManager* manager) const override
    {
        return new Vantle::Provider_FirebaseCPP(manager);
    }
    Vantle::AsciiString GetProviderName() const override
    {
        return Vantle::AsciiString(Vantle::Provider_FirebaseCPP::kProviderName);
    }
};
} // namespace ProviderFirebaseCPPLocal
} // namespace

namespace Vantle
{

const char* const Provider_FirebaseCPP::kProviderName = "Provider_FirebaseCPP";
const char* const Provider_FirebaseCPP::kSettingsPath = "services/provider_firebasecpp.xml";
const char* const Provider_FirebaseCPP::kSettingsFallbackPath = "xml/services/provider_firebasecpp.xml";

void ServiceProviders::RegisterProvider_FirebaseCPP()
{
    // Static, so the builder still exists after this function returns.
    static const ProviderFirebaseCPPLocal::Builder s_builder;
    ServiceManager::GetInstance()->RequestProvider(s_builder);
}

Provider_FirebaseCPP::Provider_FirebaseCPP(ServiceManager* manager)
    : IProvider(manager), m_settings(), m_appService(), m_longCacheRemoteConfig(false)
{
}

Provider_FirebaseCPP::~Provider_FirebaseCPP() = default;

AsciiString Provider_FirebaseCPP::GetProviderName() const
{
    return AsciiString(kProviderName);
}

void Provider_FirebaseCPP::LoadSettings()
{
    ProviderSettingsFile::Load(kSettingsPath, kSettingsFallbackPath, m_settings);
}

bool Provider_FirebaseCPP::Initialise()
{
    LoadSettings();
    // A second call destroys the previous app service along with what it owns, so pointers taken
    // from it must not be kept across Initialise.
    m_appService = std::make_unique<FireCppAppService>();
    // The null arguments stand for the default project, which the calls below look up as
    // kDefaultProjectName. On failure the app service object stays in place, so GetAppService
    // being non-null does not prove that a default project exists.
    if (!m_appService->InitialiseFirebaseInstance(nullptr, nullptr))
    {
        return false;
    }
    const std::string project = FireCppAppService::kDefaultProjectName;
    // The results are ignored here: a false would mean that the project was not found, and one
    // missing service does not stop start-up.
    CreateAuthenticationInstance(project);
    CreateRemoteConfigInstance(project);
    CreateAnalyticsInstance(project);
    CreateCloudFunctionsInstance(project);
    CreateFirestoreInstance(project);
    CreateMessagingInstance(project);
    CreateStorageInstance(project);
    return true;
}

void Provider_FirebaseCPP::SetCompletionLock(CriticalSection* lock)
{
    ProviderFirebaseCPPLocal::CompletionLock() = lock;
}

void Provider_FirebaseCPP::Update()
{
    // Read once, so the null test and the guard below work on the same lock.
    CriticalSection* lock = ProviderFirebaseCPPLocal::CompletionLock();
    if (lock == nullptr)
    {
        IFirebasePlatform::GetInstance().Update();
        return;
    }
    // Held until the function returns, so completion handlers that run inside the platform update
    // run with the lock taken. They must not wait for another thread that needs it.
    ScopedCriticalSection guard(*lock);
    IFirebasePlatform::GetInstance().Update();
}

FirebaseProject* Provider_FirebaseCPP::FindProject(const std::string& project) const
{
    // The null test lets callers ask for a project before any app service has been created; they
    // get the same null as for an unknown name.
    return m_appService != nullptr ? m_appService->GetProject(project) : nullptr;
}

bool Provider_FirebaseCPP::CreateAuthenticationInstance(const std::string& project)
{
    FirebaseProject* found = FindProject(project);
    if (found == nullptr)
    {
        return false;
    }
    found->CreateFirebaseAuthenticationService();
    return true;
}

bool Provider_FirebaseCPP::CreateRemoteConfigInstance(const std::string& project)
{
    FirebaseProject* found = FindProject(project);
    if (found == nullptr)
    {
        return false;
    }
    FireCppRemoteConfigService* service = found->CreateFireCppRemoteConfigService(m_longCacheRemoteConfig);
    // Without a service or a service manager nothing is published, yet the result is still true
    // because the project was found.
    if (service != nullptr && GetServiceManager() != nullptr)
    {
        // The service joins its aggregate before it is enabled. The aggregate receives a raw
        // pointer to a service obtained from the project.
        GetServiceManager()->AddService<FireCppRemoteConfigServiceAggregate>(service);
        service->SetEnabled(true);
    }
    return true;
}

bool Provider_FirebaseCPP::CreateAnalyticsInstance(const std::string& project)
{
    FirebaseProject* found = FindProject(project);
    if (found == nullptr)
    {
        return false;
    }
    FireCppAnalyticsService* service = found->CreateFireCppAnalyticsService();
    // Follows the same pattern as the remote configuration: publish first, then enable, and skip
    // both when either side is missing.
    if (service != nullptr && GetServiceManager() != nullptr)
    {
        GetServiceManager()->AddService<AnalyticsV2ServiceAggregate>(service);
        service->SetEnabled(true);
    }
    return true;
}

bool Provider_FirebaseCPP::CreateCloudFunctionsInstance(const std::string& project)
{
    FirebaseProject* found = FindProject(project);
    if (found == nullptr)
    {
        return false;
    }
    found->CreateFireCppCloudFunctionsService();
    return true;
}

bool Provider_FirebaseCPP::CreateFirestoreInstance(const std::string& project)
{
    FirebaseProject* found = FindProject(project);
    if (found == nullptr)
    {
        return false;
    }
    found->CreateFireCppFirestoreService();
    return true;
}

bool Provider_FirebaseCPP::CreateMessagingInstance(const std::string& project)
{
    FirebaseProject* found = FindProject(project);
    if (found == nullptr)
    {
        return false;
    }
    found->CreateFireCppMessagingService();
    return true;
}

bool Provider_FirebaseCPP::CreateStorageInstance(const std::string& project)
{
    FirebaseProject* found = FindProject(project);
    if (found == nullptr)
    {
        return false;
    }
    found->CreateFireCppStorageService();
    return true;
}

long Provider_FirebaseCPP::CreateExtraInstance(const std::string& configPath, const std::string& project)
{
    // Allows a further project before Initialise has run. Initialise replaces the app service,
    // however, so a project made that early can no longer be found afterwards.
    if (m_appService == nullptr)
    {
        m_appService = std::make_unique<FireCppAppService>();
    }
    // The result is not tested: if no project of this name comes out of it, each call below finds
    // null and does nothing, and the caller still gets 0. To learn whether it worked, ask for one
    // of the project's services.
    m_appService->InitialiseFirebaseInstance(configPath.c_str(), project.c_str());
    CreateAuthenticationInstance(project);
    // Goes through the same publishing step as the default project, so this project's remote
    // configuration service is added to the shared aggregate too.
    CreateRemoteConfigInstance(project);
    CreateCloudFunctionsInstance(project);
    CreateFirestoreInstance(project);
    CreateMessagingInstance(project);
    CreateStorageInstance(project);
    return 0;
}

FireCppAnalyticsService* Provider_FirebaseCPP::GetServiceAnalytics(const std::string& project) const
{
    const FirebaseProject* found = FindProject(project);
    // A project made by CreateExtraInstance gets no analytics service there, so for such a project
    // CreateAnalyticsInstance has to be called separately.
    return found != nullptr ? found->GetServiceAnalytics() : nullptr;
}

FireCppAuthenticationService* Provider_FirebaseCPP::GetServiceAuthentication(const std::string& project) const
{
    const FirebaseProject* found = FindProject(project);
    return found != nullptr ? found->GetServiceAuthentication() : nullptr;
}

FireCppCloudFunctionsService* Provider_FirebaseCPP::GetServiceCloudFunctions(const std::string& project) const
{
    const FirebaseProject* found = FindProject(project);
    return found != nullptr ? found->GetServiceCloudFunctions() : nullptr;
}

std::string Provider_FirebaseCPP::GetUserAccessGroup()
{
    // With a seed ID of "TEAM1" and a group named "shared", the result would be "TEAM1.shared".
    return GetBundleSeedID() + ProviderFirebaseCPPLocal::kAccessGroupSeparator + KeyStore::kDefaultStoreGroupName;
}

void Provider_FirebaseCPP::FirebaseAuthSetupUserGroup()
{
    // The local client keeps its sessions in the key store, whose items already live in the
    // application's shared group; asking for the group still settles the team prefix once.
    GetUserAccessGroup();
}

} // namespace Vantle
