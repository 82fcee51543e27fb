/*
 * Checks the service manager through its singleton: the life and update order of providers, the
 * registration and lookup of services, and the XML configuration that switches them off. The usual
 * path is to initialise the manager, add providers, call InitialiseProviders and then Update,
 * since updates reach only providers that were initialised successfully. Scripted providers append
 * their calls to one log, so a single comparison checks both which calls were made and their
 * order. Fake services that live on the stack are registered by address, so a test that registers
 * them removes them again before they go out of scope.
 */
#include "core/device/KeyStore.h"
#include "services/ServiceConfiguration.h"
#include "services/ServiceManager.h"
#include "services/aggregates/AnalyticsV2ServiceAggregate.h"
#include "services/aggregates/UserServiceAggregate.h"
#include "services/interfaces/ILoginService.h"
#include "services/interfaces/IPushService.h"
#include "services/interfaces/IVersionService.h"

#include "services/FakeServices.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using ServicesTestSupport::FakeAnalyticsService;
using ServicesTestSupport::FakeUser;
using ServicesTestSupport::FakeUserService;
using ServicesTestSupport::ScriptedBuilder;
using ServicesTestSupport::ScriptedProvider;
using Vantle::ServiceManager;

class ServiceManagerTest : public ServicesTestSupport::ServicesTest
{
protected:
    // Providers hold a pointer to this log and write to it even from their destructor. TearDown
    // destroys the manager before the fixture's members go, so the log outlives them.
    std::vector<std::string> m_log;
};

// The value -1 means that no update is running. The frame time can be read only from inside
// Update, here through the callback, and is reset once the update ends. The value 0.25 has an
// exact float form, so plain equality is enough.
TEST_F(ServiceManagerTest, DeltaTimeIsTheFrameTimeOnlyDuringTheUpdate)
{
    InitialiseManager();
    ScriptedProvider* provider = new ScriptedProvider(Manager(), "Provider_A", &m_log);
    float seen = 0.0f;
    provider->m_onUpdate = [&seen]() { seen = ServiceManager::GetInstance()->GetDeltaTime(); };
    Manager()->AddProvider(provider);
    Manager()->InitialiseProviders();

    EXPECT_EQ(Manager()->GetDeltaTime(), -1.0f);
    Manager()->Update(0.25f);
    EXPECT_EQ(seen, 0.25f);
    EXPECT_EQ(Manager()->GetDeltaTime(), -1.0f);
}

// An update before Initialise stores its frame time but returns without the reset to -1 that an
// initialised update makes, so 0.5 remains readable. The log is still empty because the provider
// was neither initialised nor updated, and its deletion comes only in TearDown.
TEST_F(ServiceManagerTest, UpdateBeforeInitialiseOnlyKeepsTheFrameTime)
{
    Manager()->AddProvider(new ScriptedProvider(Manager(), "Provider_A", &m_log));
    Manager()->Update(0.5f);
    EXPECT_EQ(Manager()->GetDeltaTime(), 0.5f);
    EXPECT_EQ(m_log, std::vector<std::string>());
}

TEST_F(ServiceManagerTest, DisableProviderNamesTheProvidersThatAreNeverCreated)
{
    // The file is written before the manager is initialised, so the disabled names are known by
    // the time the builders are offered. The entry "provider_b" does not match "Provider_B"
    // because of its case.
    WriteConfig("ServiceManager.xml", "<serviceManager>"
                                      "<disableProvider/>"
                                      "<disableProvider provider=\"provider_b\"/>"
                                      "<disableProvider provider=\"Provider_C\"/>"
                                      "</serviceManager>");
    InitialiseManager();
    // An element without a provider attribute disables nothing; names match exactly.
    const struct
    {
        const char* name;
        int created;
    } cases[] = {{"Provider_A", 1}, {"Provider_B", 1}, {"Provider_C", 0}};
    for (const auto& testCase : cases)
    {
        ScriptedBuilder builder(testCase.name, &m_log);
        Manager()->RequestProvider(builder);
        // The count shows that a disabled provider's builder is not even asked to create it; a
        // null lookup alone could also mean that the provider was made and then dropped.
        EXPECT_EQ(builder.m_created, testCase.created) << testCase.name;
        EXPECT_EQ(Manager()->GetProvider(testCase.name) != nullptr, testCase.created == 1) << testCase.name;
    }
}

TEST_F(ServiceManagerTest, ProvidersUpdateInOrderOfAdditionAndAreDeletedInReverse)
{
    InitialiseManager();
    // Initialise itself adds the default provider, so the list starts at one entry. It does not
    // write to the log, which is why the expected sequences below name only A and B.
    ASSERT_EQ(Manager()->GetProviderList().size(), 1u);
    EXPECT_STREQ(Manager()->GetProviderList()[0]->GetProviderName()._GetPtr(), "Provider_Default");
    Manager()->AddProvider(new ScriptedProvider(Manager(), "A", &m_log));
    Manager()->AddProvider(new ScriptedProvider(Manager(), "B", &m_log));
    Manager()->InitialiseProviders();
    // Drops the init and post entries, so that the comparison covers only the update and the
    // deletions.
    m_log.clear();

    Manager()->Update(0.016f);
    // Destroyed here rather than left to TearDown, so that the deletions can be compared. TearDown
    // calls Destroy again, so it has to accept that the manager is already gone.
    ServiceManager::Destroy();
    EXPECT_EQ(m_log, (std::vector<std::string>{"A update", "B update", "B delete", "A delete"}));
}

TEST_F(ServiceManagerTest, AFailedProviderStaysListedButIsNeitherUpdatedNorPostInitialised)
{
    InitialiseManager();
    // A false result from Initialise leaves the provider disabled but does not stop the next one
    // from being initialised.
    Manager()->AddProvider(new ScriptedProvider(Manager(), "Failing", &m_log, [](ScriptedProvider&) { return false; }));
    Manager()->AddProvider(new ScriptedProvider(Manager(), "Working", &m_log));
    Manager()->InitialiseProviders();
    Manager()->Update(0.016f);

    EXPECT_EQ(m_log, (std::vector<std::string>{"Failing init", "Working init", "Working post", "Working update"}));
    ASSERT_NE(Manager()->GetProvider("Failing"), nullptr);
    EXPECT_FALSE(Manager()->GetProvider("Failing")->IsEnabled());
}

TEST_F(ServiceManagerTest, AProviderRemovedDuringTheUpdateIsNotUpdatedAfterwards)
{
    InitialiseManager();
    ScriptedProvider* first = new ScriptedProvider(Manager(), "A", &m_log);
    // The callback removes a provider that stands later in the list while the manager is still
    // walking through it.
    first->m_onUpdate = []() { ServiceManager::GetInstance()->RemoveProvider("B"); };
    Manager()->AddProvider(first);
    Manager()->AddProvider(new ScriptedProvider(Manager(), "B", &m_log));
    Manager()->AddProvider(new ScriptedProvider(Manager(), "C", &m_log));
    Manager()->InitialiseProviders();
    m_log.clear();

    Manager()->Update(0.016f);
    // B is deleted at once, between the updates of A and C, and not at the end of the frame. C
    // still gets its update, so the removal must not make the walk skip the entry that follows.
    EXPECT_EQ(m_log, (std::vector<std::string>{"A update", "B delete", "C update"}));
}

// Counts the remote-configuration notices it receives.
class NoticingProvider : public ScriptedProvider
{
public:
    using ScriptedProvider::ScriptedProvider;
    void OnRemoteConfigChanged() override { ++m_notices; }
    int m_notices = 0;
};

TEST_F(ServiceManagerTest, RemoteConfigurationNoticesReachOnlyEnabledProviders)
{
    InitialiseManager();
    NoticingProvider* enabled = new NoticingProvider(Manager(), "On", &m_log);
    // Its Initialise returns false, which leaves it listed but disabled, so the notice must pass
    // it by.
    NoticingProvider* failed = new NoticingProvider(Manager(), "Off", &m_log, [](ScriptedProvider&) { return false; });
    Manager()->AddProvider(enabled);
    Manager()->AddProvider(failed);
    Manager()->InitialiseProviders();
    Manager()->OnRemoteConfigChanged();
    EXPECT_EQ(enabled->m_notices, 1);
    EXPECT_EQ(failed->m_notices, 0);
}

TEST_F(ServiceManagerTest, AProviderOfARegisteredNameReplacesAndDeletesTheOldOne)
{
    InitialiseManager();
    ScriptedProvider* first = new ScriptedProvider(Manager(), "A", &m_log);
    Manager()->AddProvider(first);
    // Adding the same object again has to change nothing. Treating it as a replacement would
    // delete the very provider that is being added.
    Manager()->AddProvider(first);
    // Two entries: the default provider and A.
    EXPECT_EQ(Manager()->GetProviderList().size(), 2u);
    ScriptedProvider* second = new ScriptedProvider(Manager(), "A", &m_log);
    Manager()->AddProvider(second);

    // Deletion is the only entry because InitialiseProviders was not called, so neither object was
    // initialised.
    EXPECT_EQ(m_log, std::vector<std::string>{"A delete"});
    EXPECT_EQ(Manager()->GetProvider("A"), second);
    EXPECT_EQ(Manager()->GetProviderList().size(), 2u);
    // A null provider is ignored and leaves the list as it was.
    Manager()->AddProvider(nullptr);
    EXPECT_EQ(Manager()->GetProviderList().size(), 2u);
}

TEST_F(ServiceManagerTest, GetServiceLooksForTheNamedProviderOrTakesTheFirst)
{
    InitialiseManager();
    FakeUserService local("Provider_Local");
    FakeUserService other("Provider_Other");
    Manager()->AddService<Vantle::UserServiceAggregate>(&local);
    Manager()->AddService<Vantle::UserServiceAggregate>(&other);

    // A name that matches no service gives null; the lookup does not fall back to the first
    // service. Only a null name, as below, takes the first one registered.
    EXPECT_EQ(Manager()->GetService<Vantle::IUserService>("Provider_GameCenter"), nullptr);
    EXPECT_EQ(Manager()->GetService<Vantle::IUserService>("Provider_Other"), &other);
    EXPECT_EQ(Manager()->GetService<Vantle::IUserService>(nullptr), &local);
    // Both services are locals, so the manager must let go of their addresses before the test
    // returns.
    Manager()->RemoveService(&local);
    Manager()->RemoveService(&other);
}

// The flag belongs to the aggregate type. A lookup by service interface raises the flag of the
// matching aggregate, and a direct lookup of an aggregate raises its own.
TEST_F(ServiceManagerTest, ALookupOfAnUnregisteredInterfaceIsNullAndRaisesItsWarnFlag)
{
    InitialiseManager();
    Manager()->InitialiseProviders();
    EXPECT_EQ(Manager()->GetService<Vantle::IPushService>(nullptr), nullptr);
    EXPECT_TRUE(ServiceManager::GetAggregateWarnFlag<Vantle::IPushServiceAggregate>());
    EXPECT_EQ(Manager()->GetServiceAggregate<Vantle::ILoginServiceAggregate>(), nullptr);
    EXPECT_TRUE(ServiceManager::GetAggregateWarnFlag<Vantle::ILoginServiceAggregate>());
    // The default provider registered its version service.
    EXPECT_NE(Manager()->GetServiceAggregate<Vantle::IVersionServiceAggregate>(), nullptr);
}

TEST_F(ServiceManagerTest, RegistrationKeysKeepOneServicePerProviderInterfaceAndCustomName)
{
    InitialiseManager();
    FakeUserService plain("Provider_X");
    FakeUserService sameKey("Provider_X");
    FakeUserService red("Provider_X", "red");
    FakeUserService blue("Provider_X", "blue");
    // The key is built from provider, interface and, if there is one, custom name. Both sameKey
    // and the repeated plain give "Provider_X/IUserService", which is already taken, so they are
    // ignored: the first service stays, whereas a provider with a taken name replaces the old one.
    for (FakeUserService* service : {&plain, &sameKey, &red, &blue, &plain})
    {
        Manager()->AddService<Vantle::UserServiceAggregate>(service);
    }
    Vantle::IUserServiceAggregate* aggregate = Manager()->GetServiceAggregate<Vantle::IUserServiceAggregate>();
    ASSERT_NE(aggregate, nullptr);
    EXPECT_EQ(aggregate->GetServices(), (Vantle::IService::ServiceList{&plain, &red, &blue}));
    EXPECT_EQ(Manager()->GetServices().count(Vantle::AsciiString("Provider_X/IUserService/red")), 1u);
    for (FakeUserService* service : {&plain, &red, &blue})
    {
        Manager()->RemoveService(service);
    }
    // The aggregate pointer is still usable after its last service has been removed; the aggregate
    // is then merely empty.
    EXPECT_EQ(aggregate->GetServiceCount(), 0);
}

TEST_F(ServiceManagerTest, DefaultUserAndDisplayNameComeFromTheProvidersUserService)
{
    InitialiseManager();
    FakeUser player("Pilot");
    FakeUserService gameServices("Provider_GameCenter", "", &player);
    EXPECT_EQ(ServiceManager::GetDefaultUser("Provider_GameCenter"), nullptr);
    EXPECT_STREQ(ServiceManager::DisplayName()._GetPtr(), "");
    Manager()->AddService<Vantle::UserServiceAggregate>(&gameServices);
    EXPECT_EQ(ServiceManager::GetDefaultUser("Provider_GameCenter"), &player);
    // A null name gives no user here, although GetService takes the first service for a null name.
    EXPECT_EQ(ServiceManager::GetDefaultUser(nullptr), nullptr);
    EXPECT_STREQ(ServiceManager::DisplayName()._GetPtr(), "Pilot");
    Manager()->RemoveService(&gameServices);
}

// A provider that offers one analytics service and can be removed while the game runs.
class AnalyticsProvider : public ScriptedProvider
{
public:
    // The lambda captures this but runs only at InitialiseProviders. By then m_service has been
    // constructed, which is not yet the case while the base constructor stores the lambda.
    AnalyticsProvider(ServiceManager* manager, const char* name, std::vector<std::string>* log)
        : ScriptedProvider(manager, name, log,
                           [this](ScriptedProvider&)
                           {
                               GetServiceManager()->AddService<Vantle::AnalyticsV2ServiceAggregate>(&m_service);
                               m_service.SetEnabled(true);
                               return true;
                           }),
          m_service(name, log)
    {
    }

    // Being a member, the service dies together with its provider. The manager therefore has to
    // drop its registration when it removes the provider, or the aggregate would keep a dangling
    // pointer.
    FakeAnalyticsService m_service;
};

TEST_F(ServiceManagerTest, AServiceOfARemovedProviderIsNeverCalledAgain)
{
    InitialiseManager();
    AnalyticsProvider* first = new AnalyticsProvider(Manager(), "First", &m_log);
    Manager()->AddProvider(first);
    Manager()->AddProvider(new AnalyticsProvider(Manager(), "Second", &m_log));
    Manager()->InitialiseProviders();
    Vantle::IAnalyticsV2ServiceAggregate* analytics =
        Manager()->GetServiceAggregate<Vantle::IAnalyticsV2ServiceAggregate>();
    ASSERT_NE(analytics, nullptr);
    // The first service's call removes the second provider in the middle of the fan-out.
    first->m_service.m_onEmit = []() { ServiceManager::GetInstance()->RemoveProvider("Second"); };
    // Drops the entries written during initialisation.
    m_log.clear();

    analytics->Emit("level_won", Vantle::AnalyticsV2EventParamList());
    analytics->Emit("level_lost", Vantle::AnalyticsV2EventParamList());
    Manager()->Update(0.016f);

    // First handles level_won and its callback deletes Second, so the same Emit must not go on to
    // Second. The later event and the update reach only First, whose provider is updated before
    // its service.
    EXPECT_EQ(m_log, (std::vector<std::string>{"First level_won 0", "Second delete", "First level_lost 0",
                                               "First update", "First service update"}));
    EXPECT_EQ(analytics->GetServiceCount(), 1);
    // Without a custom name the key ends after the interface name.
    EXPECT_EQ(Manager()->GetServices().count(Vantle::AsciiString("Second/IAnalyticsV2Service")), 0u);
}

TEST_F(ServiceManagerTest, RemovingAProviderForgetsItsCachedConfiguration)
{
    WriteConfig("Provider_A.xml", "<provider><IUserService enabled=\"true\"/></provider>");
    InitialiseManager();
    Vantle::ServiceConfiguration* configuration = Manager()->GetConfiguration();
    ASSERT_NE(configuration->GetServiceConfig("Provider_A", "IUserService"), nullptr);
    // The file now holds a different element, but the earlier lookup cached the old content, so
    // the next lookup still finds IUserService.
    WriteConfig("Provider_A.xml", "<provider><ILoginService/></provider>");
    EXPECT_NE(configuration->GetServiceConfig("Provider_A", "IUserService"), nullptr);

    // No provider of this name was ever added. The call still clears the cached configuration, and
    // the next lookup reads the file again.
    Manager()->RemoveProvider("Provider_A");
    EXPECT_EQ(configuration->GetServiceConfig("Provider_A", "IUserService"), nullptr);
    EXPECT_NE(configuration->GetServiceConfig("Provider_A", "ILoginService"), nullptr);
}

// Initialise returns false only when the service's own element says false, in any case: "FALSE"
// disables the service, while "no" does not. Provider_Y has no configuration file and stays
// enabled.
TEST_F(ServiceManagerTest, ServicesReadTheirEnabledFlagFromTheirElement)
{
    WriteConfig("Provider_X.xml", "<provider>"
                                  "<IUserService enabled=\"FALSE\"/>"
                                  "<ILoginService enabled=\"no\"/>"
                                  "</provider>");
    InitialiseManager();
    FakeUserService users("Provider_X");
    FakeUserService elsewhere("Provider_Y");
    EXPECT_FALSE(users.Initialise());
    EXPECT_TRUE(elsewhere.Initialise());

    // Only the provider name is supplied, so Initialise is the inherited one and finds its element
    // by provider and interface.
    class Login : public Vantle::ILoginService
    {
    public:
        Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_X"); }
    } login;
    EXPECT_TRUE(login.Initialise());
}

// The manager is not initialised here, since the device id needs only the key store, which SetUp
// points at this test's save folder.
TEST_F(ServiceManagerTest, TheDeviceIdIsMadeOnceAndKeptInTheKeyStore)
{
    Manager()->InitialiseDeviceId();
    std::string first;
    ASSERT_TRUE(Vantle::KeyStore::GetValue("DeviceID", first));
    // A search with rfind from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(first.rfind("hdid-", 0), 0u);
    Manager()->InitialiseDeviceId();
    std::string second;
    ASSERT_TRUE(Vantle::KeyStore::GetValue("DeviceID", second));
    EXPECT_EQ(first, second);
}

} // namespace
