/*
 * Checks that a fetch downloads a .dat and .sig pair over HTTP and replaces the pair in the save
 * folder only when the signature fits the data. The download tests serve fixed bodies from a
 * loopback server, with data encrypted and signed by the fixture's signer, whose keys are the
 * built-in ones while the fixture lives. They then pump the client's Update until the completion
 * has run, and compare the stored files byte for byte. The remaining tests cover names that are
 * refused at once and a fetcher destroyed in the middle of a fetch.
 */
#include "services/remoteconfig/RemoteConfigFetcher.h"

#include "core/net/HttpClient.h"
#include "services/ServiceConfiguration.h"
#include "services/ServicesTestSupport.h"
#include "services/remoteconfig/RemoteConfigSigner.h"
#include "support/BoundedWait.h"
#include "support/HttpLoopbackServer.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <stdlib.h>

#include <map>
#include <memory>
#include <string>

namespace
{
using HttpLoopbackServerLocal::Connection;
using HttpLoopbackServerLocal::LoopbackServer;
using HttpLoopbackServerLocal::ReceivedRequest;
using RemoteConfigTestSupport::Signer;
using Vantle::RemoteConfigFetcher;

// Serves as the last part of the URL and as the name of the cache files: with a base URL ending in
// /config, the fetch asks for /config/remoteConfig.dat and /config/remoteConfig.sig.
const char kName[] = "remoteConfig";

// The length is the body's size in bytes, so encrypted data with zero bytes in it passes whole.
// The handler answers one request per connection, which "Connection: close" tells the client.
std::string Reply(int status, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

/// Answers by path with a fixed body, 404 for the rest.
LoopbackServer::Handler Routes(std::map<std::string, std::string> bodies)
{
    // Captured by value, because the handler runs after Routes has returned.
    return [bodies](Connection& connection) {
        ReceivedRequest request;
        if (!connection.ReadRequest(request))
            return;
        const auto found = bodies.find(request.path);
        connection.Send(found != bodies.end() ? Reply(200, found->second) : Reply(404, ""));
    };
}

class RemoteConfigFetcherTest : public ServicesTestSupport::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without usable
        // keys.
        ASSERT_TRUE(m_signer.Ok());
        // The servers are on this machine: never through a proxy.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        m_client.reset(Vantle::HttpClient::CreateInstance());
        m_client->Initialize();
        m_fetcher = std::make_unique<RemoteConfigFetcher>(*m_client);
    }

    void TearDown() override
    {
        // The fetcher was built on a reference to the client, so it has to go first.
        m_fetcher.reset();
        m_client.reset();
        ServicesTest::TearDown();
    }

    /// Fetches from the base URL and pumps the client until the completion; its answer.
    bool FetchFrom(const std::string& baseUrl)
    {
        // A counter rather than a flag, so that a completion run twice within one Update shows.
        int calls = 0;
        bool stored = false;
        const bool begun = m_fetcher->Fetch(baseUrl.c_str(), kName, ServicesTestSupport::SystemId("save"),
                                            [&](bool result) {
                                                ++calls;
                                                stored = result;
                                            });
        EXPECT_TRUE(begun);
        EXPECT_TRUE(VantleTestSupport::WaitUntil([&] {
            m_client->Update();
            return calls > 0;
        }));
        EXPECT_EQ(1, calls);
        // A fetcher still busy would refuse the next Fetch, and some tests call this method
        // several times.
        EXPECT_FALSE(m_fetcher->IsFetching());
        return stored;
    }

    // The fetch is told to store into SystemId("save"), which is the folder m_save read here.
    std::string Cached(const char* extension) const
    {
        return VantleTestSupport::ReadFile(m_save / (std::string(kName) + extension));
    }

    Signer m_signer;
    std::unique_ptr<Vantle::HttpClient> m_client;
    std::unique_ptr<RemoteConfigFetcher> m_fetcher;
};

TEST_F(RemoteConfigFetcherTest, VerifiedPairBecomesTheCache)
{
    const std::string data = m_signer.Encrypt(R"({"storeUrl":"https://store.example/app"})");
    const std::string signature = m_signer.Sign(data);
    LoopbackServer server(Routes({{"/config/remoteConfig.dat", data}, {"/config/remoteConfig.sig", signature}}));
    ASSERT_TRUE(server.IsListening());
    EXPECT_TRUE(FetchFrom(server.Url("/config")));
    EXPECT_EQ(data, Cached(".dat"));
    EXPECT_EQ(signature, Cached(".sig"));
    // The remoteConfig value names the pair that was just stored, so loading it shows that the
    // downloaded bytes, still encrypted, are a cache the configuration can verify and decrypt.
    WriteConfig("ServiceManager.xml", "<serviceManager><remoteConfig value=\"remoteConfig\"/></serviceManager>");
    Vantle::ServiceConfiguration configuration(ServicesTestSupport::kConfigFolder, nullptr);
    ASSERT_NE(nullptr, configuration.GetRemoteConfig("storeUrl"));
    EXPECT_EQ("https://store.example/app", configuration.GetRemoteConfig("storeUrl")->asString());
}

TEST_F(RemoteConfigFetcherTest, FailedDownloadsKeepThePreviousCache)
{
    const std::string data = m_signer.Encrypt(R"({"storeUrl":"old"})");
    const std::string signature = m_signer.Sign(data);
    VantleTestSupport::WriteFile(m_save / "remoteConfig.dat", data);
    VantleTestSupport::WriteFile(m_save / "remoteConfig.sig", signature);
    const std::string fresh = m_signer.Encrypt(R"({"storeUrl":"new"})");
    // The first two cases get a 404 for the absent half. In the third the signature is genuine but
    // belongs to the old data, and in the fourth 4 of its 128 bytes are cut off.
    const struct
    {
        const char* what;
        std::map<std::string, std::string> bodies;
    } cases[] = {
        {"signature missing", {{"/c/remoteConfig.dat", fresh}}},
        {"data missing", {{"/c/remoteConfig.sig", m_signer.Sign(fresh)}}},
        {"signature of other bytes", {{"/c/remoteConfig.dat", fresh}, {"/c/remoteConfig.sig", signature}}},
        {"signature cut short", {{"/c/remoteConfig.dat", fresh}, {"/c/remoteConfig.sig", m_signer.Sign(fresh).substr(4)}}},
    };
    // The cases share one fetcher and one cache, so each starts from what the one before left.
    // Both files are compared, since a new .dat beside an old .sig would no longer verify.
    for (const auto& testCase : cases)
    {
        LoopbackServer server(Routes(testCase.bodies));
        ASSERT_TRUE(server.IsListening());
        EXPECT_FALSE(FetchFrom(server.Url("/c"))) << testCase.what;
        EXPECT_EQ(data, Cached(".dat")) << testCase.what;
        EXPECT_EQ(signature, Cached(".sig")) << testCase.what;
    }
    // No server at all: the connection is refused.
    std::string closedUrl;
    {
        // Opened only to obtain a URL with a port; it is destroyed at the end of this block,
        // before the fetch.
        LoopbackServer closed(Routes({}));
        closedUrl = closed.Url("/c");
    }
    EXPECT_FALSE(FetchFrom(closedUrl));
    EXPECT_EQ(data, Cached(".dat"));
}

// The refusal is the return value of Fetch itself, so no server is needed and the completion can
// stay empty.
TEST_F(RemoteConfigFetcherTest, NamesThatAreNoPlainFileNamesAreRefused)
{
    for (const char* name : {"", "..", ".", "a/b", "../x", "a\\b"})
        EXPECT_FALSE(m_fetcher->Fetch("http://127.0.0.1:9", name, 0, {})) << name;
    EXPECT_FALSE(m_fetcher->Fetch(nullptr, kName, 0, {}));
    EXPECT_FALSE(m_fetcher->IsFetching());
}

TEST_F(RemoteConfigFetcherTest, AbandonedFetchNeverCallsBack)
{
    LoopbackServer server(Routes({}));
    int calls = 0;
    ASSERT_TRUE(m_fetcher->Fetch(server.Url("/c").c_str(), kName, 0, [&](bool) { ++calls; }));
    // One fetch at a time: a second is refused while the first is under way.
    EXPECT_FALSE(m_fetcher->Fetch(server.Url("/c").c_str(), kName, 0, {}));
    // The client outlives the fetcher and is still pumped below, so a completion left behind would
    // have its chance to run and raise the count.
    m_fetcher.reset();
    // Here the wait is meant to run out; kMustNotHappen bounds how long the test watches for a
    // call.
    EXPECT_FALSE(VantleTestSupport::WaitUntil(
        [&] {
            m_client->Update();
            return calls > 0;
        },
        VantleTestSupport::kMustNotHappen));
}

} // namespace
