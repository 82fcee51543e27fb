/*
 * Checks remote configuration from the fetch to the lookup, for the real service and for the
 * aggregate that stands in front of several. Values come from a bundle file, but a lookup answers
 * them just after a fetch has been completed and activated, which takes several rounds of Pump.
 * The clock in m_now decides whether a fetched set is still fresh. The last test replaces the real
 * services with small fixed ones to show how the aggregate chooses between them.
 */
#include "services/online/OnlineTestSupport.h"

#include "services/online/FireCppRemoteConfigService.h"
#include "services/online/FireCppRemoteConfigServiceAggregate.h"

namespace
{
namespace FirebaseRemoteConfigTestLocal
{
using namespace OnlineTestSupport;

// A string, a number and a boolean, since lookups return each of them as text: "hello", "3" and
// "true".
const char kRemoteConfig[] = R"({"default": {"greeting": "hello", "waves": 3, "hard": true},
                                 "account": {"greeting": "welcome back"}})";
const char kAccountConfig[] = R"({"project_info":{"project_id":"wyrm-account"}})";

class FirebaseRemoteConfigTest : public OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Written before the start so that the first fetch finds the values.
        WriteBundle("config/remote_config.json", kRemoteConfig);
        ASSERT_NE(StartFirebase(), nullptr);
        m_config = Manager()->GetServiceAggregate<Vantle::IFirebaseRemoteConfigServiceAggregate>();
        ASSERT_NE(m_config, nullptr);
    }

    std::string Value(const char* key)
    {
        // The marker tells a lookup that left the output alone from one that answered with an
        // empty string.
        std::string out = "<untouched>";
        m_config->GetStringValue(key, out);
        return out;
    }

    Vantle::IFirebaseRemoteConfigServiceAggregate* m_config = nullptr;
};

/// A remote configuration that answers one value and counts fetches.
class FixedRemoteConfig : public Vantle::IFirebaseRemoteConfigService
{
public:
    explicit FixedRemoteConfig(const char* value) : m_value(value) {}
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Fixed"); }
    int FetchConfig() override
    {
        ++m_fetches;
        return 0;
    }
    void ActivateFetchedConfig() override {}
    bool GetStringValue(const char*, std::string& out) override
    {
        out = m_value;
        return true;
    }
    std::string m_value;
    int m_fetches = 0;
};

TEST_F(FirebaseRemoteConfigTest, LookupsAnswerTheBundleValuesOnceTheFirstCycleActivated)
{
    EXPECT_EQ(Value("greeting"), "<untouched>");
    Pump(3);
    EXPECT_EQ(Value("greeting"), "hello");
    EXPECT_EQ(Value("waves"), "3");
    EXPECT_EQ(Value("hard"), "true");
    // After activation a missing key is answered with an empty string, unlike the untouched output
    // before it.
    EXPECT_EQ(Value("missing"), "");
}

TEST_F(FirebaseRemoteConfigTest, AChangedValueIsFetchedOnceTheCacheHasExpired)
{
    Pump(3);
    Backend().SetRemoteValue("default", "greeting", "hi");
    m_config->FetchConfig();
    Pump(2);
    EXPECT_EQ(Value("greeting"), "hello") << "fetched values stay fresh for 30 seconds";

    // Moves the clock by exactly the cache time, so values of that age already count as expired.
    m_now += Vantle::FireCppRemoteConfigService::kShortCacheSeconds;
    m_config->FetchConfig();
    Pump(2);
    EXPECT_EQ(Value("greeting"), "hi");
}

TEST_F(FirebaseRemoteConfigTest, OfflineTheCycleEndsSilentlyAndLookupsStayUnanswered)
{
    Pump();
    Backend().SetOffline(true);
    Pump(3);
    EXPECT_EQ(Value("greeting"), "<untouched>");
    Backend().SetOffline(false);
    // Being online again is not relied on to restart the cycle; the test asks for a new fetch
    // explicitly.
    m_config->FetchConfig();
    Pump(2);
    EXPECT_EQ(Value("greeting"), "hello");
}

TEST_F(FirebaseRemoteConfigTest, EveryServiceReadsThroughTheProjectInitialisedLast)
{
    WriteBundle("config/account.json", kAccountConfig);
    Manager()->GetProvider<Vantle::Provider_FirebaseCPP>()->CreateExtraInstance("config/account.json", "account");
    Pump(3);
    ASSERT_EQ(m_config->GetServiceCount(), 2);
    std::string value;
    // Index 0 was published by the default project, whose own greeting is "hello". It answers
    // "welcome back" because the project created later is the one being read.
    auto* first = static_cast<Vantle::FireCppRemoteConfigService*>(m_config->GetServiceAt(0));
    ASSERT_TRUE(first->GetStringValue("greeting", value));
    EXPECT_EQ(value, "welcome back");
}

TEST(FireCppRemoteConfigServiceAggregateTest, LookupsSkipDisabledServicesButFetchesReachAll)
{
    // Never enabled, which shows that a service starts out disabled. It is appended first, so the
    // lookup must pass over it to reach "second".
    FixedRemoteConfig disabled("first");
    FixedRemoteConfig enabled("second");
    enabled.SetEnabled(true);
    Vantle::FireCppRemoteConfigServiceAggregate aggregate;
    ASSERT_TRUE(aggregate.AppendService(&disabled));
    ASSERT_TRUE(aggregate.AppendService(&enabled));
    std::string out;
    EXPECT_TRUE(aggregate.GetStringValue("key", out));
    EXPECT_EQ(out, "second");
    EXPECT_EQ(aggregate.FetchConfig(), 0);
    // The fetch goes to the disabled service too, so its values are current if it is enabled
    // later.
    EXPECT_EQ(disabled.m_fetches, 1);
    EXPECT_EQ(enabled.m_fetches, 1);
    enabled.SetEnabled(false);
    out = "kept";
    EXPECT_FALSE(aggregate.GetStringValue("key", out));
    // With no enabled service the lookup answers false and leaves the caller's text alone, so a
    // default placed there beforehand survives.
    EXPECT_EQ(out, "kept");
}

} // namespace FirebaseRemoteConfigTestLocal
} // namespace
