/*
 * Starts the online providers from the service and configuration files that the bundle really
 * carries, so a broken or renamed entry there fails a test. The fixture copies the two folders
 * before Start() is called; the test then reads settings, brings up Firebase and pumps it before
 * asking for a remote config value.
 */
#include "services/online/QuillmarkPlusTestSupport.h"

#include "services/online/FireCppRemoteConfigServiceAggregate.h"

#include <filesystem>

namespace
{
namespace BundleOnlineFilesTestLocal
{
using namespace QuillmarkPlusTestSupport;

// The bundle's own service files and backend configuration, as the game reads them.
class BundleOnlineFilesTest : public QuillmarkPlusTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, and the copy replaces any file of the same name it may
        // have left, so the bundle's own content is what gets read.
        QuillmarkPlusTest::SetUp();
        for (const char* folder : {"Services", "config"})
        {
            std::filesystem::copy(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/" + folder, m_bundle / folder,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
    }
};

TEST_F(BundleOnlineFilesTest, BothProvidersStartFromTheBundlesFiles)
{
    Vantle::Provider_QuillmarkPlus* provider = Start();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetSetting("applicationID"), "wyrmcrusher");
    EXPECT_EQ(provider->GetSetting("landscape"), "true");
    EXPECT_FALSE(provider->GetSetting("privacyUrl").empty());
    ASSERT_NE(provider->GetDashboardService(), nullptr);
    EXPECT_TRUE(provider->GetDashboardService()->IsEnabled());

    provider->InitialiseFirebase();
    ASSERT_NE(provider->GetAuthenticationService(), nullptr);
    ASSERT_NE(provider->GetCloudFunctionsService(), nullptr);
    // The bundle's files give this provider authentication and cloud functions but no analytics
    // service.
    EXPECT_EQ(provider->GetAnalyticsService(), nullptr);

    // Remote config values are not asked for until a few updates have run. They come back as text,
    // hence "3" and not a number.
    Pump(4);
    std::string value;
    auto* config = Manager()->GetServiceAggregate<Vantle::IFirebaseRemoteConfigServiceAggregate>();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->GetStringValue("gate_after_cities", value));
    EXPECT_EQ(value, "3");
}
} // namespace BundleOnlineFilesTestLocal
} // namespace
