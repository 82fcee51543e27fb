#pragma once

#include "services/interfaces/IProvider.h"

#include <memory>

namespace Vantle
{

class AppleAppStoreService;
class AppleLocationService;
class ApplePurchaseService;
class AppleShareService;
class AppleWebViewService;

/// The platform provider: purchases, location, web views, the share sheet and the app store,
/// each over its platform layer. The purchase service is left out when the provider file's
/// "IPurchaseService" element holds a "disabled" child whose value is "true" (any case).
class Provider_Apple : public IProvider
{
public:
    static const char* const kProviderName;

    explicit Provider_Apple(ServiceManager* manager);
    ~Provider_Apple() override;

    bool Initialise() override;
    AsciiString GetProviderName() const override;

    /// Null when configured off or not initialised.
    ApplePurchaseService* GetPurchaseService() const { return m_purchaseService.get(); }
    AppleLocationService* GetLocationService() const { return m_locationService.get(); }
    AppleWebViewService* GetWebViewService() const { return m_webViewService.get(); }
    /// Null when its initialisation failed.
    AppleShareService* GetShareService() const { return m_shareService.get(); }
    AppleAppStoreService* GetAppStoreService() const { return m_appStoreService.get(); }

private:
    bool IsPurchaseServiceDisabled() const;

    /// Not owned: the manager owns the provider.
    ServiceManager* m_serviceManager;
    std::unique_ptr<ApplePurchaseService> m_purchaseService;
    std::unique_ptr<AppleLocationService> m_locationService;
    std::unique_ptr<AppleWebViewService> m_webViewService;
    std::unique_ptr<AppleShareService> m_shareService;
    std::unique_ptr<AppleAppStoreService> m_appStoreService;
};

} // namespace Vantle
