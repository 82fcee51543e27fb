/*
 * Checks what the Firebase analytics service writes to its local log, which holds one JSON object
 * per event with the name and its parameters. Tests emit an event and read the file back, either
 * parsed line by line or as raw text. The rules covered are the limit of 25 parameters, the naming
 * of purchase events and the absence of secret values.
 */
#include "services/online/OnlineTestSupport.h"

#include "services/online/FireCppAnalyticsService.h"

namespace
{
namespace FirebaseAnalyticsTestLocal
{
using namespace OnlineTestSupport;

class FirebaseAnalyticsTest : public OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        Vantle::Provider_FirebaseCPP* provider = StartFirebase();
        // A failed assertion in SetUp() keeps the test body from running, so tests can use
        // m_analytics without checking it.
        ASSERT_NE(provider, nullptr);
        m_analytics = provider->GetServiceAnalytics("default");
        ASSERT_NE(m_analytics, nullptr);
    }

    /// The parameters of the last event logged.
    Json::Value LastParams() const
    {
        // An empty log yields a null JSON value instead of reading past the end of the list.
        const std::vector<Json::Value> lines = ReadLines(Vantle::LocalFirebase::kAnalyticsFile);
        return lines.empty() ? Json::Value() : lines.back()["params"];
    }

    // Builds parameters p0, p1 and so on, each with its index as value, so a test can see from the
    // names which ones were cut.
    static Vantle::AnalyticsV2EventParamList Numbered(int count)
    {
        Vantle::AnalyticsV2EventParamList params;
        for (int index = 0; index < count; ++index)
        {
            params.Add(("p" + std::to_string(index)).c_str(), static_cast<i64>(index));
        }
        return params;
    }

    Vantle::FireCppAnalyticsService* m_analytics = nullptr;
};

TEST_F(FirebaseAnalyticsTest, AnEventIsLoggedWithItsFirst25Parameters)
{
    // Of p0 to p29 the first 25 are kept, which makes p24 the last one logged and p25 the first
    // one missing.
    m_analytics->Emit("wave_cleared", Numbered(30));
    const std::vector<Json::Value> lines = ReadLines(Vantle::LocalFirebase::kAnalyticsFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"].asString(), "wave_cleared");
    EXPECT_EQ(lines[0]["params"].size(), 25u);
    EXPECT_EQ(lines[0]["params"]["p24"].asInt(), 24);
    EXPECT_FALSE(lines[0]["params"].isMember("p25"));
}

TEST_F(FirebaseAnalyticsTest, PurchaseParametersFollowTheCallersAndOnlyTheFirst25AreSent)
{
    // The caller's 19 parameters come first and leave room for 6 purchase parameters. The
    // reference id and the value still fit, while the currency falls beyond the limit. The value
    // sent is 2.15, the second price, and not 1.99.
    m_analytics->EmitIAPPurchased(true, "ref-1", "store-9", 1.99, "EUR", 2.15, Numbered(19));
    const std::vector<Json::Value> lines = ReadLines(Vantle::LocalFirebase::kAnalyticsFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"].asString(), "iap_complete_valid");
    const Json::Value& params = lines[0]["params"];
    EXPECT_EQ(params["reference_id"].asString(), "ref-1");
    EXPECT_DOUBLE_EQ(params["value"].asDouble(), 2.15);
    EXPECT_FALSE(params.isMember("currency"));

    // Without caller parameters the currency fits. It is logged as USD although EUR is passed in,
    // and the false flag selects the event name for an invalid purchase.
    m_analytics->EmitIAPPurchased(false, "ref-2", "store-9", 1.0, "EUR", 1.0, Vantle::AnalyticsV2EventParamList());
    EXPECT_EQ(ReadLines(Vantle::LocalFirebase::kAnalyticsFile).back()["event"].asString(), "iap_complete_invalid");
    EXPECT_EQ(LastParams()["currency"].asString(), "USD");
}

TEST_F(FirebaseAnalyticsTest, TheLogNeverHoldsValuesUnderSecretNames)
{
    Vantle::AnalyticsV2EventParamList params;
    params.Add("password", "hunter2");
    params.Add("id_token", "abc.def");
    params.Add("screen", "landing");
    m_analytics->Emit("login_attempt", params);
    // The raw text is searched, not the parsed parameters, so a secret would be found wherever in
    // the file it ended up. The harmless "screen" value shows that the event itself is still
    // logged.
    const std::string log = ReadSave(Vantle::LocalFirebase::kAnalyticsFile);
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    EXPECT_EQ(log.find("abc.def"), std::string::npos);
    EXPECT_EQ(LastParams()["screen"].asString(), "landing");
}

} // namespace FirebaseAnalyticsTestLocal
} // namespace
