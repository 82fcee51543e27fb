/*
 * Runs the remote configuration cycle as a chain of completions: Initialise starts the client, its
 * success calls FetchConfig, and that success calls ActivateFetchedConfig, which finally marks the
 * service ready. An error at any step ends the chain there. All steps and lookups take the app
 * from one shared string at the moment they run, so initialising another service redirects them.
 */
#include "services/online/FireCppRemoteConfigService.h"

#include "services/online/FireCppAppService.h"
#include "services/online/IFirebasePlatform.h"
#include "services/online/Provider_FirebaseCPP.h"

namespace
{
namespace FireCppRemoteConfigServiceLocal
{
/// The client instance every remote-configuration service reads through: the app of the
/// project initialised last.
std::string& SharedInstance()
{
    static std::string s_app;
    return s_app;
}
} // namespace FireCppRemoteConfigServiceLocal
} // namespace

namespace Vantle
{

FireCppRemoteConfigService::FireCppRemoteConfigService(FireCppAppService* appService, bool longCache)
    : m_ready(false), m_longCache(longCache), m_appService(appService), m_customName(),
      m_self(std::make_shared<FireCppRemoteConfigService*>(this))
{
}

FireCppRemoteConfigService::~FireCppRemoteConfigService()
{
    *m_self = nullptr;
}

bool FireCppRemoteConfigService::Initialise()
{
    return Initialise(FireCppAppService::kDefaultProjectName);
}

AsciiString FireCppRemoteConfigService::GetProviderName() const
{
    return AsciiString(Provider_FirebaseCPP::kProviderName);
}

bool FireCppRemoteConfigService::Initialise(const char* projectName)
{
    const std::string project = projectName != nullptr ? projectName : "";
    m_customName = AsciiString((std::string(Provider_FirebaseCPP::kProviderName) + "_" + project).c_str());
    // Lookups fail from here until the new cycle has activated, even if an earlier one had
    // succeeded.
    m_ready = false;
    const std::string* app = m_appService != nullptr ? m_appService->GetFirebaseApp(project) : nullptr;
    // Must be set before the call below, which reads it. Without an app it becomes empty.
    FireCppRemoteConfigServiceLocal::SharedInstance() = app != nullptr ? *app : std::string();
    IFirebasePlatform::GetInstance().RemoteConfigEnsureInitialized(
        FireCppRemoteConfigServiceLocal::SharedInstance(),
        [weak = std::weak_ptr<FireCppRemoteConfigService*>(m_self)](i32 error, const std::string&) {
            // The lock fails once the service has released its copy. The inner pointer is tested
            // as well, since the destructor nulls it before that release.
            const std::shared_ptr<FireCppRemoteConfigService*> self = weak.lock();
            if (self != nullptr && *self != nullptr && error == 0)
            {
                (*self)->FetchConfig();
            }
        });
    return true;
}

int FireCppRemoteConfigService::FetchConfig()
{
    IFirebasePlatform::GetInstance().RemoteConfigFetch(
        FireCppRemoteConfigServiceLocal::SharedInstance(), m_longCache ? kLongCacheSeconds : kShortCacheSeconds,
        [weak = std::weak_ptr<FireCppRemoteConfigService*>(m_self)](i32 error, const std::string&) {
            const std::shared_ptr<FireCppRemoteConfigService*> self = weak.lock();
            if (self != nullptr && *self != nullptr && error == 0)
            {
                (*self)->ActivateFetchedConfig();
            }
        });
    // The fetch has only been started, so 0 says nothing about its outcome. A failed refetch
    // leaves m_ready as it was, and lookups go on answering.
    return 0;
}

void FireCppRemoteConfigService::ActivateFetchedConfig()
{
    IFirebasePlatform::GetInstance().RemoteConfigActivate(
        FireCppRemoteConfigServiceLocal::SharedInstance(),
        [weak = std::weak_ptr<FireCppRemoteConfigService*>(m_self)](i32 error, const std::string&) {
            const std::shared_ptr<FireCppRemoteConfigService*> self = weak.lock();
            if (self != nullptr && *self != nullptr && error == 0)
            {
                (*self)->m_ready = true;
            }
        });
}

bool FireCppRemoteConfigService::GetStringValue(const char* key, std::string& out)
{
    // On this path the caller's string is left untouched.
    if (!m_ready || key == nullptr)
    {
        return false;
    }
    out = IFirebasePlatform::GetInstance().RemoteConfigGetString(FireCppRemoteConfigServiceLocal::SharedInstance(), key);
    return true;
}

} // namespace Vantle
