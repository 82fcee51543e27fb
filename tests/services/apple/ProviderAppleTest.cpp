/*
 * Starts the Apple provider from small configuration texts and checks which services it registers
 * and how the app store service treats other applications. Each test writes its configuration, if
 * it needs one, before starting the provider, because the services are chosen at the start.
 * Results are read from the service manager and from the simulated system, which records opened
 * URLs and product sheets.
 */
#include "services/apple/Provider_Apple.h"

#include "services/apple/AppleAppStoreService.h"
#include "services/apple/AppleTestSupport.h"
#include "services/interfaces/IApplication.h"
#include "services/interfaces/IAppStoreService.h"
#include "services/interfaces/IPurchaseService.h"

#include "services/aggregates/AppStoreServiceAggregate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
// An application with fixed answers. It keeps the pointers it is given without copying the text,
// so it must be built from strings that outlive it, such as the literals used here.
class Application : public Vantle::IApplication
{
public:
    Application(const char* scheme, const char* storeId) : m_scheme(scheme), m_storeId(storeId) {}
    const char* GetUrlScheme() const override { return m_scheme; }
    const char* GetAppStoreId() const override { return m_storeId; }

private:
    const char* m_scheme;
    const char* m_storeId;
};

using ProviderAppleTest = AppleTestSupport::AppleTest;

// Collects the registration keys of this provider alone, so services of other providers in the
// manager do not disturb the comparison. The keys come in the manager's own order.
std::vector<std::string> Keys(const Vantle::ServiceManager& manager)
{
    std::vector<std::string> keys;
    for (const auto& entry : manager.GetServices())
    {
        if (entry.second->GetProviderName() == Vantle::AsciiString("Provider_Apple"))
            keys.push_back(entry.first._GetPtr());
    }
    return keys;
}

TEST_F(ProviderAppleTest, RegistersOneKeyPerServiceUnlessPurchasesAreDisabled)
{
    // Only the value "true", in either case, turns purchases off. Another word, a missing value or
    // a missing element leaves them on.
    const struct
    {
        const char* providerFile;
        bool purchases;
    } cases[] = {
        {"<provider><IPurchaseService><disabled value=\"TRUE\"/></IPurchaseService></provider>", false},
        {"<provider><IPurchaseService><disabled value=\"true\"/></IPurchaseService></provider>", false},
        {"<provider><IPurchaseService><disabled value=\"yes\"/></IPurchaseService></provider>", true},
        {"<provider><IPurchaseService><disabled/></IPurchaseService></provider>", true},
        {"<provider><IPurchaseService/></provider>", true},
        {"<provider/>", true},
    };
    for (const auto& testCase : cases)
    {
        // The manager of the previous case has to go before the new configuration is written and
        // started, or its registrations would be compared again.
        Vantle::ServiceManager::Destroy();
        WriteProviderFile(testCase.providerFile);
        Vantle::Provider_Apple* provider = Start();
        ASSERT_NE(nullptr, provider) << testCase.providerFile;
        EXPECT_TRUE(provider->IsEnabled());
        // A key is the provider name, a slash and the interface name.
        std::vector<std::string> expected = {"Provider_Apple/IAppStoreService", "Provider_Apple/ILocationService",
                                             "Provider_Apple/IShareService", "Provider_Apple/IWebViewService"};
        if (testCase.purchases)
            expected.push_back("Provider_Apple/IPurchaseService");
        std::vector<std::string> keys = Keys(*Manager());
        // Both lists are sorted, so the order of registration does not matter.
        std::sort(keys.begin(), keys.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, keys) << testCase.providerFile;
        // A disabled service is absent from the provider as well, not just unregistered.
        EXPECT_EQ(testCase.purchases, provider->GetPurchaseService() != nullptr);
    }
}

TEST_F(ProviderAppleTest, RegisteringAServiceAgainChangesNothing)
{
    Vantle::Provider_Apple* provider = Start();
    ASSERT_NE(nullptr, provider);
    Vantle::IAppStoreServiceAggregate* aggregate = Manager()->GetServiceAggregate<Vantle::IAppStoreServiceAggregate>();
    ASSERT_NE(nullptr, aggregate);
    const size_t services = Manager()->GetServices().size();
    // Adding the same service object a second time must leave both the aggregate and the manager's
    // table at their old sizes.
    Manager()->AddService<Vantle::AppStoreServiceAggregate>(provider->GetAppStoreService());
    EXPECT_EQ(1, aggregate->GetServiceCount());
    EXPECT_EQ(services, Manager()->GetServices().size());
}

TEST_F(ProviderAppleTest, AppStoreOpensApplicationsByTheirSchemeAndOneColon)
{
    Vantle::Provider_Apple* provider = Start();
    ASSERT_NE(nullptr, provider);
    Vantle::IAppStoreServiceAggregate* aggregate = Manager()->GetServiceAggregate<Vantle::IAppStoreServiceAggregate>();
    ASSERT_NE(nullptr, aggregate);
    m_system.InstallScheme("maps");
    const Application maps("maps", "123");
    const Application missing("nothing", "456");
    // An empty scheme counts as not installed, so it is refused like an unknown one.
    const Application noScheme("", "789");
    EXPECT_TRUE(aggregate->IsAppInstalled(&maps));
    EXPECT_FALSE(aggregate->IsAppInstalled(&missing));
    EXPECT_FALSE(aggregate->IsAppInstalled(&noScheme));
    EXPECT_FALSE(aggregate->IsAppInstalled(nullptr));
    EXPECT_TRUE(aggregate->OpenInstalledApp(&maps));
    EXPECT_FALSE(aggregate->OpenInstalledApp(&missing));
    // One entry shows that the refused application was not handed to the system, and that the URL
    // is the scheme plus a single colon.
    EXPECT_EQ(std::vector<std::string>({"maps:"}), m_system.GetOpenedUrls());

    Vantle::AppleAppStoreService* store = provider->GetAppStoreService();
    EXPECT_STREQ("Apple", store->GetStoreName());
    // The store page is found by the store id "123", not by the scheme.
    EXPECT_TRUE(store->ShowStorePage(&maps));
    EXPECT_EQ(std::vector<std::string>({"123"}), m_system.GetProductSheets());
    const Application noStoreId("maps", "");
    EXPECT_FALSE(store->ShowStorePage(&noStoreId));
    // The product sheet needs a root view to appear on. Without one the call fails and the count
    // below stays at 1.
    m_system.SetRootView(false, 0, 0);
    EXPECT_FALSE(store->ShowStorePage(&maps));
    EXPECT_EQ(1u, m_system.GetProductSheets().size());
}

TEST_F(ProviderAppleTest, AppStoreServiceConfiguredOffIsAbsent)
{
    // The attribute is read without regard to case, and turning off one service leaves the others
    // running.
    WriteProviderFile("<provider><IAppStoreService enabled=\"FALSE\"/></provider>");
    Vantle::Provider_Apple* provider = Start();
    ASSERT_NE(nullptr, provider);
    EXPECT_EQ(nullptr, provider->GetAppStoreService());
    EXPECT_NE(nullptr, provider->GetShareService());
}

} // namespace
