#pragma once

#include "services/online/IFirebaseRemoteConfigService.h"

#include <memory>
#include <string>

namespace Vantle
{

class FireCppAppService;

/// The remote configuration of one project. After Initialise it runs one cycle by itself:
/// make sure the client is initialised, fetch, activate; lookups answer once an activation
/// succeeded. Every service reads through the client instance of the project initialised last.
class FireCppRemoteConfigService : public IFirebaseRemoteConfigService
{
public:
    /// Seconds a fetched set stays fresh.
    static constexpr unsigned int kShortCacheSeconds = 30;
    static constexpr unsigned int kLongCacheSeconds = 1800;

    /// The app service is not owned.
    FireCppRemoteConfigService(FireCppAppService* appService, bool longCache);
    ~FireCppRemoteConfigService() override;

    /// The default project.
    bool Initialise() override;
    /// Names the service after the project, returns to not ready and starts the cycle; true.
    bool Initialise(const char* projectName);
    AsciiString GetProviderName() const override;
    AsciiString GetCustomName() const override { return m_customName; }

    int FetchConfig() override;
    void ActivateFetchedConfig() override;
    bool GetStringValue(const char* key, std::string& out) override;

    bool IsReady() const { return m_ready; }

private:
    bool m_ready;
    bool m_longCache;
    /// Not owned.
    FireCppAppService* m_appService;
    AsciiString m_customName;
    /// Completions hold a weak copy, so a result after the service is gone is dropped.
    std::shared_ptr<FireCppRemoteConfigService*> m_self;
};

} // namespace Vantle
