/*
 * Creates the platform's services, adds them to the service manager and takes them out again at
 * the end. A static builder is handed to the manager, which can create the provider through it;
 * Initialise then builds the services and the destructor releases them. The provider owns the
 * service objects while the manager is given plain pointers, so removal has to come before
 * deletion. Purchases (unless configured off), location and web views must initialise for the
 * provider to succeed; sharing and the app store may fail on their own.
 */
#include "services/apple/Provider_Apple.h"

#include "services/ServiceConfiguration.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/aggregates/AppStoreServiceAggregate.h"
#include "services/aggregates/LocationServiceAggregate.h"
#include "services/aggregates/PurchaseServiceAggregate.h"
#include "services/aggregates/ShareServiceAggregate.h"
#include "services/aggregates/WebViewServiceAggregate.h"
#include "services/apple/AppleAppStoreService.h"
#include "services/apple/AppleLocationService.h"
#include "services/apple/ApplePurchaseService.h"
#include "services/apple/AppleShareService.h"
#include "services/apple/AppleWebViewService.h"
#include "services/interfaces/IProviderBuilder.h"

#include <strings.h>

#include <tinyxml.h>

namespace
{
namespace ProviderAppleLocal
{
const char* const kPurchaseInterface = "IPurchaseService";
const char* const kDisabledElement = "disabled";
const char* const kValueAttribute = "value";
const char* const kTrueText = "true";

class Builder : public Vantle::IProviderBuilder
{
public:
    Vantle::IProvider* Create(Vantle::ServiceManager* manager) const override
    {
        return new Vantle::Provider_Apple(manager);
    }
    Vantle::AsciiString GetProviderName() const override
    {
        return Vantle::AsciiString(Vantle::Provider_Apple::kProviderName);
    }
};

/// Takes the service out of the manager and deletes it.
template <typename TService>
void Release(Vantle::ServiceManager* manager, std::unique_ptr<TService>& service)
{
    // Null for a service that was configured off, failed as an optional one, or was never reached
    // by Initialise.
    if (service == nullptr)
        return;
    // Taken out while the object still exists, so the manager is not left with a pointer to a
    // deleted service.
    if (manager != nullptr)
        manager->RemoveService(service.get());
    service.reset();
}
} // namespace ProviderAppleLocal
} // namespace

namespace Vantle
{

const char* const Provider_Apple::kProviderName = "Provider_Apple";

void ServiceProviders::RegisterProvider_Apple()
{
    // Static because the manager is given a reference: the builder stays alive after this call
    // returns.
    static const ProviderAppleLocal::Builder s_builder;
    ServiceManager::GetInstance()->RequestProvider(s_builder);
}

Provider_Apple::Provider_Apple(ServiceManager* manager)
    : IProvider(manager), m_serviceManager(manager), m_purchaseService(), m_locationService(), m_webViewService(),
      m_shareService(), m_appStoreService()
{
}

Provider_Apple::~Provider_Apple()
{
    using ProviderAppleLocal::Release;
    Release(m_serviceManager, m_purchaseService);
    Release(m_serviceManager, m_locationService);
    Release(m_serviceManager, m_webViewService);
    Release(m_serviceManager, m_shareService);
    Release(m_serviceManager, m_appStoreService);
}

AsciiString Provider_Apple::GetProviderName() const
{
    return AsciiString(kProviderName);
}

bool Provider_Apple::IsPurchaseServiceDisabled() const
{
    using namespace ProviderAppleLocal;
    ServiceConfiguration* configuration = m_serviceManager != nullptr ? m_serviceManager->GetConfiguration() : nullptr;
    // Each step passes null on, so a missing configuration, element, child or attribute leaves the
    // purchase service on. "TRUE" turns it off; "1" or "yes" does not.
    const TiXmlElement* element =
        configuration != nullptr ? configuration->GetServiceConfig(kProviderName, kPurchaseInterface) : nullptr;
    const TiXmlElement* disabled = element != nullptr ? element->FirstChildElement(kDisabledElement) : nullptr;
    const char* value = disabled != nullptr ? disabled->Attribute(kValueAttribute) : nullptr;
    return value != nullptr && strcasecmp(value, kTrueText) == 0;
}

bool Provider_Apple::Initialise()
{
    if (m_serviceManager == nullptr)
        return false;
    // The required services are all initialised before the first AddService, so a false return
    // leaves none of them registered. Those already created stay in their members until the
    // destructor.
    if (!IsPurchaseServiceDisabled())
    {
        m_purchaseService = std::make_unique<ApplePurchaseService>();
        if (!m_purchaseService->Initialise())
            return false;
    }
    m_locationService = std::make_unique<AppleLocationService>();
    if (!m_locationService->Initialise())
        return false;
    m_webViewService = std::make_unique<AppleWebViewService>();
    if (!m_webViewService->Initialise())
        return false;
    m_shareService = std::make_unique<AppleShareService>();
    if (m_shareService->Initialise())
    {
        m_serviceManager->AddService<ShareServiceAggregate>(m_shareService.get());
        m_shareService->SetEnabled(true);
    }
    else
    {
        // Deleting it makes GetShareService answer null and lets the destructor skip it; the
        // provider carries on without sharing.
        m_shareService.reset();
    }
    m_appStoreService = std::make_unique<AppleAppStoreService>();
    if (m_appStoreService->Initialise())
    {
        m_serviceManager->AddService<AppStoreServiceAggregate>(m_appStoreService.get());
        m_appStoreService->SetEnabled(true);
    }
    else
    {
        // Optional in the same way as the share service.
        m_appStoreService.reset();
    }
    // Null here means configured off, since a failed initialisation has already returned. Each
    // service is added to the manager before it is enabled.
    if (m_purchaseService != nullptr)
    {
        m_serviceManager->AddService<PurchaseServiceAggregate>(m_purchaseService.get());
        m_purchaseService->SetEnabled(true);
    }
    m_serviceManager->AddService<LocationServiceAggregate>(m_locationService.get());
    m_locationService->SetEnabled(true);
    m_serviceManager->AddService<WebViewServiceAggregate>(m_webViewService.get());
    m_webViewService->SetEnabled(true);
    return true;
}

} // namespace Vantle
