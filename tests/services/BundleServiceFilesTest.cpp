/*
 * Copies the real service files into the test's bundle, then starts the service manager once per
 * platform value and checks which providers and services result. The local analytics provider
 * depends on the platform value, while the default version service and the remote configuration
 * address are expected for all of them.
 */
#include "services/ServiceConfiguration.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/interfaces/IAnalyticsV2Service.h"
#include "services/interfaces/IVersionService.h"

#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

namespace
{
// The service files the bundle carries, read with each platform's filter value.
class BundleServiceFilesTest : public ServicesTestSupport::ServicesTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the copy below writes into the bundle folder the base
        // class supplies.
        ServicesTest::SetUp();
        std::filesystem::copy(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/Services", m_bundle / "Services",
                              std::filesystem::copy_options::recursive);
    }
};

TEST_F(BundleServiceFilesTest, TheLocalRecorderRunsOnlyOnThisPlatform)
{
    const struct
    {
        const char* platform;
        bool created;
        bool recording;
    } cases[] = {{"linux", true, true}, {"Linux", true, true}, {"ios", false, false}, {"other", true, true}};
    for (const auto& testCase : cases)
    {
        // Each case needs a fresh manager, since the platform value is passed in at
        // initialisation. The provider is registered before InitialiseProviders, so it is known
        // when the providers are created.
        Vantle::ServiceManager::Destroy();
        InitialiseManager(testCase.platform);
        Vantle::ServiceProviders::RegisterProvider_LocalAnalytics();
        Manager()->InitialiseProviders();
        EXPECT_EQ(Manager()->GetProvider("Provider_LocalAnalytics") != nullptr, testCase.created)
            << testCase.platform;
        EXPECT_EQ(Manager()->GetService<Vantle::IAnalyticsV2Service>("Provider_LocalAnalytics") != nullptr,
                  testCase.recording)
            << testCase.platform;
        EXPECT_NE(Manager()->GetService<Vantle::IVersionService>("Provider_Default"), nullptr) << testCase.platform;
        EXPECT_EQ(Manager()->GetConfiguration()->GetRemoteConfigAddress(), "remoteConfig");
    }
}

} // namespace
