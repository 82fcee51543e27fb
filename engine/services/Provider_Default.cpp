/*
 * Registers the default provider with the service manager and lets it offer the version service.
 * The registration hands over a builder, through which the provider can be created later with its
 * manager. Initialise then creates the service, adds it to the version aggregate and enables it,
 * while the destructor takes it out again.
 */
#include "services/Provider_Default.h"

#include "services/DefaultVersionService.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/aggregates/VersionServiceAggregate.h"
#include "services/interfaces/IProviderBuilder.h"

namespace
{
namespace ProviderDefaultLocal
{
class Builder : public Vantle::IProviderBuilder
{
public:
    Vantle::IProvider* Create(Vantle::ServiceManager* manager) const override
    {
        return new Vantle::Provider_Default(manager);
    }
    Vantle::AsciiString GetProviderName() const override
    {
        // The name can be asked for before a provider exists.
        return Vantle::AsciiString(Vantle::Provider_Default::kProviderName);
    }
};
} // namespace ProviderDefaultLocal
} // namespace

namespace Vantle
{

const char* const Provider_Default::kProviderName = "Provider_Default";

void ServiceProviders::RegisterProvider_Default()
{
    // Being static, the builder outlives this call, so the reference given to the manager stays
    // valid.
    static const ProviderDefaultLocal::Builder s_builder;
    ServiceManager::GetInstance()->RequestProvider(s_builder);
}

Provider_Default::Provider_Default(ServiceManager* manager) : IProvider(manager), m_versionService() {}

Provider_Default::~Provider_Default()
{
    // The manager takes the service out of its aggregate before deleting the provider; this
    // covers a provider deleted without the manager.
    if (m_versionService != nullptr && GetServiceManager() != nullptr)
    {
        GetServiceManager()->RemoveService(m_versionService.get());
    }
}

bool Provider_Default::Initialise()
{
    m_versionService = std::make_unique<DefaultVersionService>(GetServiceManager());
    const bool initialised = m_versionService->Initialise();
    // A service that failed to initialise is kept but neither registered nor enabled.
    if (initialised && GetServiceManager() != nullptr)
    {
        GetServiceManager()->AddService<VersionServiceAggregate>(m_versionService.get());
        m_versionService->SetEnabled(true);
    }
    return initialised;
}

AsciiString Provider_Default::GetProviderName() const
{
    return AsciiString(kProviderName);
}

void Provider_Default::Update() {}

} // namespace Vantle
