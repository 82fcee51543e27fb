/*
 * Registers a builder with the service manager and, when the provider is initialised, sets up a
 * user service and a news service that the manager reaches through its user and news aggregates.
 * The news service gets a lookup function instead of an inbox, so its messages come from whichever
 * account provider the manager holds at that moment. The aggregates get raw pointers while the
 * provider keeps ownership, so both services must leave the manager before they are destroyed.
 */
#include "services/online/Provider_Quoinnet.h"

#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/aggregates/NewsServiceAggregate.h"
#include "services/aggregates/UserServiceAggregate.h"
#include "services/interfaces/IProviderBuilder.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QuoinnetNewsService.h"
#include "services/online/QuoinnetUserService.h"

namespace
{
namespace ProviderQuoinnetLocal
{
class Builder : public Vantle::IProviderBuilder
{
public:
    Vantle::IProvider* Create(Vantle::ServiceManager* manager) const override
    {
        // The new provider passes to the caller as a raw pointer; the builder keeps no record of
        // it.
        return new Vantle::Provider_Quoinnet(manager);
    }
    Vantle::AsciiString GetProviderName() const override
    {
        return Vantle::AsciiString(Vantle::Provider_Quoinnet::kProviderName);
    }
};

/// The account provider's inbox, looked up at each use: the account may come and go.
QMPInbox::HtmlInbox* AccountInbox()
{
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    // A missing manager or account provider gives null, so users of this source must accept a null
    // inbox.
    Vantle::Provider_QuillmarkPlus* account = services != nullptr ? services->GetProvider<Vantle::Provider_QuillmarkPlus>() : nullptr;
    return account != nullptr ? account->GetInbox() : nullptr;
}
} // namespace ProviderQuoinnetLocal
} // namespace

namespace Vantle
{

const char* const Provider_Quoinnet::kProviderName = "Provider_Quoinnet";

void ServiceProviders::RegisterProvider_Quoinnet()
{
    // Static storage keeps the builder alive after this function returns. The manager instance
    // must already exist, as it is used unchecked on the next line.
    static const ProviderQuoinnetLocal::Builder s_builder;
    ServiceManager::GetInstance()->RequestProvider(s_builder);
}

Provider_Quoinnet::Provider_Quoinnet(ServiceManager* manager) : IProvider(manager), m_userService(), m_newsService() {}

Provider_Quoinnet::~Provider_Quoinnet()
{
    // The manager takes the services out of their aggregates before deleting the provider; this
    // covers a provider deleted without the manager.
    if (GetServiceManager() != nullptr)
    {
        // Both pointers are null if Initialise never ran. The members are destroyed only after
        // this body, so the services are still alive while they are removed.
        if (m_newsService != nullptr)
            GetServiceManager()->RemoveService(m_newsService.get());
        if (m_userService != nullptr)
            GetServiceManager()->RemoveService(m_userService.get());
    }
}

bool Provider_Quoinnet::Initialise()
{
    m_userService = std::make_unique<QuoinnetUserService>();
    m_newsService =
        std::make_unique<QuoinnetNewsService>(QuoinnetNewsService::InboxSource(&ProviderQuoinnetLocal::AccountInbox));
    m_userService->Initialise();
    m_newsService->Initialise();
    // Without a manager the services are still created, initialised and enabled, only not
    // registered.
    if (GetServiceManager() != nullptr)
    {
        GetServiceManager()->AddService<UserServiceAggregate>(m_userService.get());
        GetServiceManager()->AddService<NewsServiceAggregate>(m_newsService.get());
    }
    m_userService->SetEnabled(true);
    m_newsService->SetEnabled(true);
    return true;
}

AsciiString Provider_Quoinnet::GetProviderName() const
{
    return AsciiString(kProviderName);
}

} // namespace Vantle
