/*
 * Checks the analytics recorder that writes events as JSON, one record to a line, into the save
 * folder. Tests start it through its provider, send events through the service aggregate and then
 * call Update on the manager, which is when records reach the disk. The file is read back and
 * parsed line by line, so the checks cover what was really written.
 */
#include "services/LocalAnalyticsService.h"
#include "services/Provider_LocalAnalytics.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/interfaces/IAnalyticsV2Service.h"

#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using Vantle::LocalAnalyticsService;

class LocalAnalyticsServiceTest : public ServicesTestSupport::ServicesTest
{
protected:
    // Returns null when the configuration switches the recorder off. The save file system is set
    // before the providers are initialised; without it the recorder writes nothing.
    Vantle::IAnalyticsV2ServiceAggregate* StartRecorder()
    {
        InitialiseManager();
        Manager()->SetFileSystemId(ServicesTestSupport::SystemId("save"));
        Vantle::ServiceProviders::RegisterProvider_LocalAnalytics();
        Manager()->InitialiseProviders();
        return Manager()->GetServiceAggregate<Vantle::IAnalyticsV2ServiceAggregate>();
    }

    std::string FileText() const { return VantleTestSupport::ReadFile(m_save / LocalAnalyticsService::kFileName); }

    std::vector<Json::Value> Records() const
    {
        std::vector<Json::Value> records;
        std::istringstream lines(FileText());
        std::string line;
        while (std::getline(lines, line))
        {
            Json::Value record;
            Json::Reader reader;
            // A line that does not parse fails the test but still adds a record, so the size of
            // the result equals the number of lines.
            EXPECT_TRUE(reader.parse(line, record)) << line;
            records.push_back(record);
        }
        return records;
    }
};

TEST_F(LocalAnalyticsServiceTest, EventsReachTheFileAtTheNextUpdate)
{
    Vantle::IAnalyticsV2ServiceAggregate* analytics = StartRecorder();
    ASSERT_NE(analytics, nullptr);
    Vantle::AnalyticsV2EventParamList params;
    params.Add("city", "Lisbon");
    params.Add("wave", static_cast<i64>(7));
    analytics->Emit("city_destroyed", params);
    // Emit alone leaves the file untouched; the record waits for the Update below.
    EXPECT_EQ(FileText(), "");

    Manager()->Update(0.016f);
    const std::vector<Json::Value> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["kind"].asString(), "Emit");
    EXPECT_EQ(records[0]["event"].asString(), "city_destroyed");
    EXPECT_EQ(records[0]["params"]["city"].asString(), "Lisbon");
    EXPECT_EQ(records[0]["params"]["wave"].asInt64(), 7);
}

TEST_F(LocalAnalyticsServiceTest, SecretsAndIdentitiesAreNeverWritten)
{
    Vantle::IAnalyticsV2ServiceAggregate* analytics = StartRecorder();
    // Two parameters with secret names, in different case, beside a harmless one. The same list
    // goes out again with the purchase.
    Vantle::AnalyticsV2EventParamList params;
    params.Add("authToken", "abc123-token-value");
    params.Add("Password", "hunter2");
    params.Add("score", static_cast<i64>(10));
    analytics->Emit("login", params);
    analytics->SetUserId("player-secret-id");
    analytics->SetUserProperty("session_key", "s3cr3t");
    analytics->SetUserProperty("level", static_cast<i64>(3));
    analytics->EmitIAPPurchased(true, "prisms", "USD", 1.0, "receipt-data", 0.99, params);
    Manager()->Update(0.016f);

    const std::string text = FileText();
    for (const char* secret : {"abc123-token-value", "hunter2", "player-secret-id", "s3cr3t", "receipt-data"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_NE(text.find("\"level\""), std::string::npos);
    // One record for each of the five calls: the secret values are left out, but the calls
    // themselves are still recorded.
    EXPECT_EQ(Records().size(), 5u);
}

TEST_F(LocalAnalyticsServiceTest, TheFileKeepsTheNewestRecordsWithinItsBound)
{
    Vantle::IAnalyticsV2ServiceAggregate* analytics = StartRecorder();
    // Makes each record longer than 1000 bytes, so the 200 records sent come to more than 200000
    // bytes and old ones have to go.
    const std::string filler(1000, 'x');
    for (int frame = 0; frame < 20; ++frame)
    {
        for (int index = 0; index < 10; ++index)
        {
            Vantle::AnalyticsV2EventParamList params;
            params.Add("n", static_cast<i64>(frame * 10 + index));
            params.Add("filler", filler.c_str());
            analytics->Emit("bulk", params);
        }
        Manager()->Update(0.016f);
        // Checked after each frame, since the bound must hold all the time and not just at the
        // end.
        ASSERT_LE(FileText().size(), LocalAnalyticsService::kMaxFileBytes);
    }
    const std::vector<Json::Value> records = Records();
    ASSERT_FALSE(records.empty());
    // The last record sent has n = 19 * 10 + 9 = 199. It must survive, so trimming takes the
    // oldest records first.
    EXPECT_EQ(records.back()["params"]["n"].asInt64(), 199);
    EXPECT_LT(records.size(), 200u);
}

TEST_F(LocalAnalyticsServiceTest, LineBreaksInTextsStayInsideTheirRecord)
{
    Vantle::IAnalyticsV2ServiceAggregate* analytics = StartRecorder();
    // A raw line break would spread this record over two lines, and the reader would count two.
    // Escaped as JSON text it stays on one, and the kind remains the recorder's own.
    analytics->Emit("name\n{\"kind\":\"forged\"}", Vantle::AnalyticsV2EventParamList());
    Manager()->Update(0.016f);
    const std::vector<Json::Value> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["kind"].asString(), "Emit");
}

TEST_F(LocalAnalyticsServiceTest, WithoutASaveFileSystemNothingIsWritten)
{
    // Started by hand because StartRecorder would set the save file system. The aggregate still
    // exists and accepts the event.
    InitialiseManager();
    Vantle::ServiceProviders::RegisterProvider_LocalAnalytics();
    Manager()->InitialiseProviders();
    Manager()->GetServiceAggregate<Vantle::IAnalyticsV2ServiceAggregate>()->Emit(
        "lost", Vantle::AnalyticsV2EventParamList());
    Manager()->Update(0.016f);
    EXPECT_FALSE(VantleTestSupport::FileExists(m_save / LocalAnalyticsService::kFileName));
    // The bundle folder is looked at too, so that the recorder cannot have fallen back to writing
    // there.
    EXPECT_FALSE(VantleTestSupport::FileExists(m_bundle / LocalAnalyticsService::kFileName));
}

TEST_F(LocalAnalyticsServiceTest, TheRecorderCanBeSwitchedOffByConfiguration)
{
    // Written before the start so that the provider finds it. The provider remains registered but
    // reports itself as not enabled, and no analytics aggregate is handed out.
    WriteConfig("Provider_LocalAnalytics.xml", "<provider><IAnalyticsV2Service enabled=\"false\"/></provider>");
    EXPECT_EQ(StartRecorder(), nullptr);
    ASSERT_NE(Manager()->GetProvider("Provider_LocalAnalytics"), nullptr);
    EXPECT_FALSE(Manager()->GetProvider("Provider_LocalAnalytics")->IsEnabled());
}

TEST_F(LocalAnalyticsServiceTest, SecretNamesAreRecognisedWithoutRegardToCase)
{
    // Longer names built around a secret word, such as refreshToken, count as secret too. A null
    // name is accepted and is not secret.
    const struct
    {
        const char* name;
        bool secret;
    } cases[] = {{"password", true}, {"AUTH_code", true}, {"refreshToken", true}, {"city", false},
                 {"score", false},   {nullptr, false},     {"api_key", true}};
    for (const auto& testCase : cases)
        EXPECT_EQ(LocalAnalyticsService::IsSecretName(testCase.name), testCase.secret)
            << (testCase.name != nullptr ? testCase.name : "null");
}

} // namespace
