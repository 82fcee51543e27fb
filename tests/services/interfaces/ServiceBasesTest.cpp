/*
 * Exercises the base classes for services and providers through two small subclasses that log
 * their hooks, together with the parameter list used for analytics events. SetEnabled() calls a
 * hook when the state changes, and the logs let a test compare the exact sequence. The parameter
 * list is checked for its upper limit and for keeping copies of names and texts.
 */
#include "services/interfaces/IProvider.h"
#include "services/interfaces/IService.h"
#include "services/interfaces/AnalyticsV2EventParamList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Supplies the overrides a service needs and records each hook call in order, so that repeated or
// missing calls both show up in the log.
class CountingService : public Vantle::IService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_Test"); }
    Vantle::AsciiString ServiceName() const override { return Vantle::AsciiString("ITestService"); }
    void OnEnabled() override { m_log.push_back("enabled"); }
    void OnDisabled() override { m_log.push_back("disabled"); }

    std::vector<std::string> m_log;
};

class CountingProvider : public Vantle::IProvider
{
public:
    CountingProvider() : IProvider(nullptr) {}
    bool Initialise() override { return true; }
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_Test"); }
    void OnEnabled() override { m_log.push_back("enabled"); }
    void OnDisabled() override { m_log.push_back("disabled"); }

    std::vector<std::string> m_log;
};

TEST(ServiceBasesTest, EnabledHooksRunOnlyOnAChange)
{
    CountingService service;
    CountingProvider provider;
    // Both objects start disabled, so the first true is a change. Of the five calls the second and
    // fourth repeat the current state and are ignored, which leaves three log entries.
    for (bool value : {true, true, false, false, true})
    {
        service.SetEnabled(value);
        provider.SetEnabled(value);
    }
    const std::vector<std::string> expected{"enabled", "disabled", "enabled"};
    EXPECT_EQ(service.m_log, expected);
    EXPECT_EQ(provider.m_log, expected);
}

// A service counts as available only while it is enabled and its own available flag is set. That
// flag starts out set, as SetEnabled(true) alone is enough here.
TEST(ServiceBasesTest, AvailableNeedsEnabledToo)
{
    CountingService service;
    EXPECT_FALSE(service.IsEnabled());
    EXPECT_FALSE(service.IsAvailable());
    service.SetEnabled(true);
    EXPECT_TRUE(service.IsAvailable());
    service.SetAvailable(false);
    EXPECT_FALSE(service.IsAvailable());
    // A plain service has no children: the list is empty, index 0 gives null and appending is
    // refused.
    EXPECT_EQ(service.GetServiceCount(), 0);
    EXPECT_EQ(service.GetServiceAt(0), nullptr);
    EXPECT_TRUE(service.GetServices().empty());
    EXPECT_FALSE(service.AppendService(&service));
}

TEST(ServiceBasesTest, WithoutAConfigurationAServiceInitialisesEnabled)
{
    // The lookup is shared by all services, so it is emptied first; otherwise one set elsewhere in
    // the test program could decide the result.
    Vantle::IService::SetConfigLookup(Vantle::IService::ConfigLookup());
    CountingService service;
    EXPECT_TRUE(service.Initialise());
}

TEST(ServiceBasesTest, EventParametersStopAtFiftyAndCopyTheirTexts)
{
    Vantle::AnalyticsV2EventParamList params;
    std::string name("city");
    std::string value("Lisbon");
    params.Add(name.c_str(), value.c_str());
    name = "x";
    value = "y";
    // A null text still takes up a slot, marked by m_hasText being false, which keeps it apart
    // from an empty text.
    params.Add("missing", static_cast<const char*>(nullptr));
    params.Add("score", static_cast<i64>(1200));
    params.Add("ratio", 0.5);
    ASSERT_EQ(params.GetCount(), 4u);
    EXPECT_EQ(params.GetParam(0).m_name, "city");
    EXPECT_EQ(params.GetParam(0).m_text, "Lisbon");
    EXPECT_FALSE(params.GetParam(1).m_hasText);
    EXPECT_EQ(params.GetParam(2).m_kind, Vantle::AnalyticsV2EventParamList::VALUEKIND_INTEGER);
    EXPECT_EQ(params.GetParam(3).m_double, 0.5);
    // Four parameters are already present, so of these 60 only 46 fit under the limit of 50. They
    // carry 0 to 45, which puts 45 at index 49; the rest are dropped and earlier entries are not
    // overwritten.
    for (int index = 0; index < 60; ++index)
        params.Add("n", static_cast<i64>(index));
    EXPECT_EQ(params.GetCount(), Vantle::AnalyticsV2EventParamList::kMaxParams);
    EXPECT_EQ(params.GetParam(49).m_integer, 45);
}

} // namespace
