/*
 * Checks how the Firebase provider starts, which services it publishes, and how further projects
 * are added. Starting builds the default project; its analytics and remote configuration also
 * appear in the service manager's aggregates, while authentication and cloud functions are asked
 * for by project name. Each test prepares the bundle or the backend first and then calls
 * StartFirebase, because configuration and settings are read at that point. Extra projects are
 * added afterwards from a configuration file in the bundle.
 */
#include "services/online/OnlineTestSupport.h"

#include "services/aggregates/AnalyticsV2ServiceAggregate.h"
#include "services/online/FireCppRemoteConfigServiceAggregate.h"
#include "services/online/FirebaseProject.h"

namespace
{
namespace FirebaseProviderTestLocal
{
using namespace OnlineTestSupport;

const char kExtraConfig[] = R"({"project_info":{"project_id":"wyrm-account"},
  "client":[{"client_info":{"mobilesdk_app_id":"1:42:ios:7"},"api_key":[{"current_key":"local-key"}]}]})";

// Has no SetUp of its own, so each test can change the backend or write files before it starts the
// provider.
class FirebaseProviderTest : public OnlineTest
{
};

TEST_F(FirebaseProviderTest, StartUpMakesTheDefaultProjectAndPublishesItsServices)
{
    // Made before the provider starts and used again afterwards: the same object first finds
    // nothing and then the new project, so it looks projects up at each call. An empty name stands
    // for the default project.
    Vantle::FireCppAppService lookup;
    EXPECT_EQ(lookup.GetProject(""), nullptr);

    Vantle::Provider_FirebaseCPP* provider = StartFirebase();
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(provider->IsEnabled());
    Vantle::FirebaseProject* project = lookup.GetProject("");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetName(), "default");
    EXPECT_NE(provider->GetServiceAuthentication("default"), nullptr);
    EXPECT_NE(provider->GetServiceAnalytics("default"), nullptr);
    EXPECT_NE(provider->GetServiceCloudFunctions("default"), nullptr);
    auto* analytics = Manager()->GetServiceAggregate<Vantle::IAnalyticsV2ServiceAggregate>();
    auto* remoteConfig = Manager()->GetServiceAggregate<Vantle::IFirebaseRemoteConfigServiceAggregate>();
    ASSERT_NE(analytics, nullptr);
    ASSERT_NE(remoteConfig, nullptr);
    EXPECT_EQ(analytics->GetServiceCount(), 1);
    EXPECT_EQ(remoteConfig->GetServiceCount(), 1);
    EXPECT_EQ(remoteConfig->GetServiceAt(0)->GetCustomName(), Vantle::AsciiString("Provider_FirebaseCPP_default"));
}

TEST_F(FirebaseProviderTest, WithoutTheDefaultAppTheProviderStaysDisabledAndPublishesNothing)
{
    // Has to come before StartFirebase, which creates the default app.
    Backend().SetDefaultConfigAvailable(false);
    Vantle::Provider_FirebaseCPP* provider = StartFirebase();
    ASSERT_NE(provider, nullptr);
    // The provider object still exists but has no services. The aggregates are null rather than
    // empty, so code that asks for them must check the pointer.
    EXPECT_FALSE(provider->IsEnabled());
    EXPECT_EQ(provider->GetServiceAuthentication("default"), nullptr);
    EXPECT_EQ(Manager()->GetServiceAggregate<Vantle::IFirebaseRemoteConfigServiceAggregate>(), nullptr);
    EXPECT_EQ(Manager()->GetServiceAggregate<Vantle::IAnalyticsV2ServiceAggregate>(), nullptr);
}

TEST_F(FirebaseProviderTest, AnExtraProjectHasEveryServiceButAnalytics)
{
    WriteBundle("config/account.json", kExtraConfig);
    Vantle::Provider_FirebaseCPP* provider = StartFirebase();
    EXPECT_EQ(provider->CreateExtraInstance("config/account.json", "account"), 0);
    EXPECT_NE(provider->GetServiceAuthentication("account"), nullptr);
    EXPECT_NE(provider->GetServiceCloudFunctions("account"), nullptr);
    EXPECT_EQ(provider->GetServiceAnalytics("account"), nullptr);
    // The default project's service plus the one just added; the aggregate spans projects.
    EXPECT_EQ(Manager()->GetServiceAggregate<Vantle::IFirebaseRemoteConfigServiceAggregate>()->GetServiceCount(), 2);

    // Made again under the same name, the project is replaced with fresh services.
    Vantle::FireCppAuthenticationService* first = provider->GetServiceAuthentication("account");
    provider->CreateExtraInstance("config/account.json", "account");
    EXPECT_NE(provider->GetServiceAuthentication("account"), nullptr);
    // The old pointer is just compared, never used: after the replacement, callers must fetch the
    // service again by name.
    EXPECT_NE(provider->GetServiceAuthentication("account"), first);
}

TEST_F(FirebaseProviderTest, AMissingConfigurationMakesNoProjectAndUnknownProjectsAnswerFalse)
{
    Vantle::Provider_FirebaseCPP* provider = StartFirebase();
    provider->CreateExtraInstance("config/missing.json", "account");
    EXPECT_EQ(provider->GetServiceAuthentication("account"), nullptr);
    // Without a project of that name there is nothing to attach a service to, so the call answers
    // false; the default project on the last line shows the successful case.
    EXPECT_FALSE(provider->CreateAuthenticationInstance("account"));
    EXPECT_FALSE(provider->CreateStorageInstance("nowhere"));
    EXPECT_TRUE(provider->CreateStorageInstance("default"));
}

TEST_F(FirebaseProviderTest, SettingsComeFromProviderElementsInAnyLetterCase)
{
    // The later alpha replaces the earlier one, so "2" remains. beta has no value and becomes an
    // empty string, gamma sits outside a provider element and is ignored, and delta counts
    // although its element is in capitals.
    WriteBundle("services/provider_firebasecpp.xml",
                "<Provider><alpha value=\"1\"/><beta/><alpha value=\"2\"/></Provider>"
                "<other><gamma value=\"3\"/></other><PROVIDER><delta value=\"4\"/></PROVIDER>");
    Vantle::Provider_FirebaseCPP* provider = StartFirebase();
    const std::map<std::string, std::string> expected = {{"alpha", "2"}, {"beta", ""}, {"delta", "4"}};
    EXPECT_EQ(provider->GetSettings(), expected);
}

} // namespace FirebaseProviderTestLocal
} // namespace
