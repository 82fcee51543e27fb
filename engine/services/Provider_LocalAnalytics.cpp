/*
 * Registers the local analytics provider and connects its recorder to the analytics aggregate. The
 * static builder makes the provider on request, Initialise creates and registers the service, and
 * the destructor undoes the registration. The provider owns the service, while the manager is
 * given a plain pointer to it.
 */
#include "services/Provider_LocalAnalytics.h"

#include "services/LocalAnalyticsService.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/aggregates/AnalyticsV2ServiceAggregate.h"
#include "services/interfaces/IProviderBuilder.h"

namespace
{
namespace ProviderLocalAnalyticsLocal
{
class Builder : public Vantle::IProviderBuilder
{
public:
    Vantle::IProvider* Create(Vantle::ServiceManager* manager) const override
    {
        return new Vantle::Provider_LocalAnalytics(manager);
    }
    Vantle::AsciiString GetProviderName() const override
    {
        return Vantle::AsciiString(Vantle::Provider_LocalAnalytics::kProviderName);
    }
};
} // namespace ProviderLocalAnalyticsLocal
} // namespace

namespace Vantle
{

const char* const Provider_LocalAnalytics::kProviderName = "Provider_LocalAnalytics";

void ServiceProviders::RegisterProvider_LocalAnalytics()
{
    static const ProviderLocalAnalyticsLocal::Builder s_builder;
    ServiceManager::GetInstance()->RequestProvider(s_builder);
}

Provider_LocalAnalytics::Provider_LocalAnalytics(ServiceManager* manager) : IProvider(manager), m_analyticsService()
{
}

Provider_LocalAnalytics::~Provider_LocalAnalytics()
{
    // The service must leave the manager before the member is destroyed after this body, or a
    // pointer to a deleted object could remain. Before Initialise there is nothing to remove.
    if (m_analyticsService != nullptr && GetServiceManager() != nullptr)
    {
        GetServiceManager()->RemoveService(m_analyticsService.get());
    }
}

bool Provider_LocalAnalytics::Initialise()
{
    m_analyticsService = std::make_unique<LocalAnalyticsService>(GetServiceManager());
    const bool initialised = m_analyticsService->Initialise();
    // When initialising fails, false is returned and no events reach the recorder through the
    // aggregate, though the object exists until the provider goes.
    if (initialised && GetServiceManager() != nullptr)
    {
        GetServiceManager()->AddService<AnalyticsV2ServiceAggregate>(m_analyticsService.get());
        m_analyticsService->SetEnabled(true);
    }
    return initialised;
}

AsciiString Provider_LocalAnalytics::GetProviderName() const
{
    return AsciiString(Provider_LocalAnalytics::kProviderName);
}

} // namespace Vantle
