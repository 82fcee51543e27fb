/*
 * Drives the HTTP client against servers on the same machine and checks what reaches the response
 * delegate. A test begins a request, then calls Update repeatedly until the delegate has run; the
 * delegate copies the response into an Outcome that the test inspects afterwards. A positive
 * status is the server's own, a negative one is a negated libcurl code, and 0 marks a URL that
 * could not be used. Further tests cover dropping requests, deleting the client and starting new
 * requests from inside a delegate.
 */
#include "core/net/HttpClient.h"
#include "core/net/HttpRequest.h"
#include "core/net/HttpResponse.h"

#include "support/BoundedWait.h"
#include "support/HttpLoopbackServer.h"
#include "support/TemporaryFolder.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace HttpClientTestLocal
{
using HttpLoopbackServerLocal::Connection;
using HttpLoopbackServerLocal::LoopbackServer;
using HttpLoopbackServerLocal::ReceivedRequest;
using Vantle::HttpClient;
using Vantle::HttpRequest;
using Vantle::HttpResponse;
namespace RequestType = Vantle::Network::HttpRequestType;

/// What a response delegate saw; the response itself dies after the call.
struct Outcome
{
    int calls = 0;
    int status = 0;
    bool completed = false;
    std::string body;
    std::string contentType;
    std::vector<std::string> headers;
    int contentLength = 0;

    bool HasHeader(std::string const& header) const
    {
        for (std::string const& h : headers)
        {
            if (h == header)
            {
                return true;
            }
        }
        return false;
    }
};

// The delegate keeps a reference to outcome, so outcome must stay in place until the last Update
// that could deliver the request. Everything is copied out during the call, because the response
// can't be read later.
HttpRequest::ResponseDelegate Recorder(Outcome& outcome)
{
    return [&outcome](HttpRequest*, HttpResponse* response) {
        ++outcome.calls;
        outcome.status = response->GetStatus();
        outcome.completed = response->IsCompleted();
        outcome.body.assign(response->GetBody().begin(), response->GetBody().end());
        outcome.contentType = response->GetContentType()._GetPtr();
        outcome.headers = response->GetHeaders();
        outcome.contentLength = response->GetContentLength();
    };
}

// Content-Length is taken from the body, so the reply is well formed for bodies holding zero bytes
// too. For example, the body "late" gives Content-Length: 4. Each line in extraHeaders must bring
// its own line ending, since the blank line that ends the headers follows directly.
std::string Reply(int status, char const* reason, std::string const& body, std::string const& extraHeaders = "")
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

/// Answers by path: a fixed reply per path, 404 for the rest.
LoopbackServer::Handler Routes(std::map<std::string, std::string> replies)
{
    // The map is captured by copy, so the handler doesn't depend on the caller's map staying
    // alive.
    return [replies](Connection& connection) {
        ReceivedRequest request;
        if (!connection.ReadRequest(request))
        {
            return;
        }
        auto found = replies.find(request.path);
        connection.Send(found != replies.end() ? found->second : Reply(404, "Not Found", "no route"));
    };
}

/// Reads the request, then replies only once the test releases it.
LoopbackServer::Handler HeldReply(std::string const& reply)
{
    return [reply](Connection& connection) {
        ReceivedRequest request;
        // When the hold ends without a release, nothing is sent and the client sees no reply.
        if (connection.ReadRequest(request) && connection.Server().HoldUntilReleased())
        {
            connection.Send(reply);
        }
    };
}

// Gives each test a fresh client and the two helpers most tests use: one to start a recorded
// request, one to run the client until something has happened.
class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client honours proxy settings from the environment; the test
        // servers are on this machine and must be reached directly.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        // Both spellings are set because libcurl looks at either one. The last argument replaces a
        // value already present in the environment.
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        m_client.reset(HttpClient::CreateInstance());
        ASSERT_NE(nullptr, m_client);
        m_client->Initialize();
    }

    /// Calls Update until done holds, the client is gone or the time limit passes; whether done holds.
    bool PumpUntil(std::function<bool()> const& done)
    {
        bool const ended = VantleTestSupport::WaitUntil([&] {
            // The condition is tested before each Update, so no further Update runs once it holds.
            // The null check is needed because a delegate may delete the client during the
            // previous Update.
            if (done() || m_client == nullptr)
            {
                return true;
            }
            m_client->Update();
            return false;
        });
        // The wait also ends when the client is gone, which alone is no success, so the condition
        // is evaluated once more.
        return ended && done();
    }

    /// Begins a request built by configure; the built request dies before any Update.
    void Begin(std::string const& url, RequestType::HttpRequestType type, Outcome& outcome,
               std::function<void(HttpRequest&)> const& configure = nullptr)
    {
        // The request is a local that ends with this method, so the client has to keep what it
        // needs from it, including the callback, before BeginRequest returns.
        HttpRequest request(url.c_str(), type);
        request.SetResponseCallback(Recorder(outcome));
        if (configure)
        {
            configure(request);
        }
        m_client->BeginRequest(request);
    }

    // Tests may reset this to null to delete the client early; PumpUntil allows for that.
    std::unique_ptr<HttpClient> m_client;
};

struct SuccessCase
{
    char const* path;
    int status;
    char const* body;
    char const* contentType;
};

// An HTTP error such as 404 is a normal delivery with its positive status and its body, not a
// failure. The empty 204 reply shows that a body of length 0 also completes.
TEST_F(HttpClientTest, RepliesArriveWithStatusBodyAndHeaders)
{
    const SuccessCase cases[] = {
        {"/ok", 200, "hello world", "text/plain"},
        {"/missing", 404, "<html>not here</html>", "text/html"},
        {"/empty", 204, "", "application/octet-stream"},
    };
    std::map<std::string, std::string> routes;
    for (SuccessCase const& c : cases)
    {
        routes[c.path] = Reply(c.status, "Reply", c.body, std::string("Content-Type: ") + c.contentType + "\r\n");
    }
    LoopbackServer server(Routes(routes));
    ASSERT_TRUE(server.IsListening());

    for (SuccessCase const& c : cases)
    {
        Outcome outcome;
        Begin(server.Url(c.path), RequestType::HTTPREQUESTTYPE_GET, outcome);
        // The request counts as pending as soon as it has begun, before any Update, and no longer
        // counts once its delegate has run.
        EXPECT_TRUE(m_client->HasPendingRequests());
        ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; })) << c.path;
        EXPECT_EQ(1, outcome.calls);
        EXPECT_EQ(c.status, outcome.status) << c.path;
        EXPECT_TRUE(outcome.completed);
        EXPECT_EQ(c.body, outcome.body) << c.path;
        EXPECT_EQ(c.contentType, outcome.contentType) << c.path;
        EXPECT_TRUE(outcome.HasHeader("Content-Length: " + std::to_string(std::string(c.body).size()))) << c.path;
        EXPECT_EQ(static_cast<int>(std::string(c.body).size()), outcome.contentLength);
        EXPECT_FALSE(m_client->HasPendingRequests());
    }
}

TEST_F(HttpClientTest, SlowReplyCompletesOnlyInAnUpdateAfterItArrives)
{
    LoopbackServer server(HeldReply(Reply(200, "OK", "late")));
    ASSERT_TRUE(server.IsListening());
    Outcome outcome;
    Begin(server.Url("/slow"), RequestType::HTTPREQUESTTYPE_GET, outcome);
    // Waiting until the server has read the request makes sure the updates below run while a reply
    // is truly outstanding, not while the connection is still being made.
    ASSERT_TRUE(PumpUntil([&] { return server.ReceivedCount() == 1; }));

    const int kUpdatesWhileHeld = 50;
    for (int i = 0; i < kUpdatesWhileHeld; ++i)
    {
        // The reply is released only after this loop, so an Update that waited for it would be
        // held up here. None of the 50 calls may reach the delegate.
        m_client->Update();
    }
    EXPECT_EQ(0, outcome.calls);
    EXPECT_TRUE(m_client->HasPendingRequests());

    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(200, outcome.status);
    EXPECT_EQ("late", outcome.body);
}

// Ways for a transfer to fail. FailureHandler turns the last three into server behaviour; the
// first has no handler of its own, because the test points the URL at a port that refuses
// connections.
enum FailureServer
{
    FAILURESERVER_NONE_LISTENING,
    FAILURESERVER_SILENT,
    FAILURESERVER_DROPS_MID_BODY,
    FAILURESERVER_PLAIN_TEXT_FOR_TLS,
};

struct FailureCase
{
    char const* name;
    FailureServer server;
    bool secure;
    // 0 leaves the request's timeout as it is.
    int timeoutSeconds;
    // The negated libcurl code: a refused connection has code 7, so the delegate sees -7.
    int status;
    // Whether headers that arrived before the failure are still handed to the delegate.
    bool keepsHeaders;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in messages in place
// of the raw bytes of the struct.
void PrintTo(FailureCase const& failure, std::ostream* out)
{
    *out << failure.name;
}

class HttpClientFailureTest : public HttpClientTest, public ::testing::WithParamInterface<FailureCase>
{
};

LoopbackServer::Handler FailureHandler(FailureServer kind)
{
    switch (kind)
    {
    case FAILURESERVER_SILENT:
        // The test never releases this reply, so the request can end only by its own timeout.
        return HeldReply(Reply(200, "OK", "too late"));
    case FAILURESERVER_DROPS_MID_BODY:
        return [](Connection& connection) {
            ReceivedRequest request;
            if (connection.ReadRequest(request))
            {
                // Announces 100000 bytes but sends 1000 and returns, so the transfer ends 99000
                // bytes short.
                connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'x'));
            }
        };
    case FAILURESERVER_PLAIN_TEXT_FOR_TLS:
        return [](Connection& connection) {
            // The client opens with a TLS handshake, which is not an HTTP request, so the handler
            // waits for some bytes instead of a parsed request and then answers in plain text.
            if (connection.ReadSome())
            {
                connection.Send(Reply(200, "OK", "not encrypted"));
            }
        };
    default:
        return [](Connection&) {};
    }
}

TEST_P(HttpClientFailureTest, FailureReachesTheDelegateAsANegativeStatus)
{
    FailureCase const& c = GetParam();
    LoopbackServer server(FailureHandler(c.server));
    ASSERT_TRUE(server.IsListening());
    std::string url = c.secure ? server.SecureUrl("/fail") : server.Url("/fail");

    // A bound socket that never listens refuses connections, and holding it
    // keeps the port from being reused during the test.
    int refusing = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (c.server == FAILURESERVER_NONE_LISTENING)
    {
        // The zeroed port asks the system to pick a free one, and getsockname reads back which it
        // was. The port is in network byte order, hence ntohs for the URL.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ASSERT_EQ(0, bind(refusing, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        ASSERT_EQ(0, getsockname(refusing, reinterpret_cast<sockaddr*>(&address), &length));
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/fail";
    }

    Outcome outcome;
    Begin(url, RequestType::HTTPREQUESTTYPE_GET, outcome, [&](HttpRequest& request) {
        if (c.timeoutSeconds > 0)
        {
            request.SetRequestTimeout(c.timeoutSeconds);
        }
    });
    bool delivered = PumpUntil([&] { return outcome.calls > 0; });
    // Closed before the assertion, because a failed ASSERT leaves the function at once.
    close(refusing);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_TRUE(outcome.completed);
    // The body is withheld on failure even when part of it came: the dropped transfer delivers
    // none of its 1000 bytes, though its headers stay readable.
    EXPECT_TRUE(outcome.body.empty());
    EXPECT_EQ(c.keepsHeaders, outcome.HasHeader("Content-Length: 100000"));
    EXPECT_FALSE(m_client->HasPendingRequests());
}

// The last argument names each instance after its case, so a failing run shows, for example,
// Refused instead of an index. GoogleTest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Failures, HttpClientFailureTest,
    ::testing::Values(FailureCase{"Refused", FAILURESERVER_NONE_LISTENING, false, 0, -CURLE_COULDNT_CONNECT, false},
                      FailureCase{"TimedOut", FAILURESERVER_SILENT, false, 1, -CURLE_OPERATION_TIMEDOUT, false},
                      FailureCase{"DroppedMidBody", FAILURESERVER_DROPS_MID_BODY, false, 0, -CURLE_PARTIAL_FILE, true},
                      FailureCase{"TlsHandshakeFails", FAILURESERVER_PLAIN_TEXT_FOR_TLS, true, 0,
                                  -CURLE_SSL_CONNECT_ERROR, false}),
    [](::testing::TestParamInfo<FailureCase> const& info) { return std::string(info.param.name); });

/// An "openssl s_server" on a loopback port with a freshly made self-signed
/// certificate: a TLS peer that no trusted authority vouches for.
class SelfSignedTlsServer
{
public:
    // Makes the certificate, starts the server and learns its port, in that order. Each early
    // return leaves the port at 0, which the test takes as a sign that no server is available.
    SelfSignedTlsServer()
    {
        if (m_folder.Path().empty())
        {
            return;
        }
        std::string key = m_folder / "key.pem";
        std::string certificate = m_folder / "cert.pem";
        char const* makeCertificate[] = {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                         "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=localhost",
                                         "-days", "1", "-keyout", key.c_str(), "-out", certificate.c_str(),
                                         nullptr};
        pid_t maker = Spawn(makeCertificate, -1);
        int makerStatus = 0;
        // The server reads both files when it starts, so the maker must have finished with exit
        // code 0 first. Waiting also reaps the process.
        if (maker <= 0 || waitpid(maker, &makerStatus, 0) != maker || !WIFEXITED(makerStatus) ||
            WEXITSTATUS(makerStatus) != 0)
        {
            return;
        }
        int output[2];
        if (pipe(output) != 0)
        {
            return;
        }
        // stdbuf makes the server's stdout line-buffered so its port line arrives at once.
        char const* serve[] = {"stdbuf", "-oL", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", certificate.c_str(),
                               "-key", key.c_str(), "-www", nullptr};
        // stdbuf replaces itself with the openssl process, so the stored process id is the one the
        // destructor has to stop.
        m_server = Spawn(serve, output[1]);
        // The parent gives up its write end so that the pipe reports end of file if the server
        // dies early. With it open, the reader would wait out its whole time limit.
        close(output[1]);
        m_port = ReadAcceptedPort(output[0]);
        close(output[0]);
    }

    ~SelfSignedTlsServer()
    {
        // The guard matters beyond skipping work: a failed Spawn leaves -1 here, and kill with -1
        // signals every process the user may signal. Waiting after the signal reaps the server
        // before the key folder is removed.
        if (m_server > 0)
        {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    int Port() const { return m_port; }

private:
    // Starts a program found through PATH and returns its process id, or -1 when it can't be
    // started. The argument list must end with a null pointer. A negative outputFd leaves standard
    // output alone; error output is always thrown away.
    static pid_t Spawn(char const* const* arguments, int outputFd)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (outputFd >= 0)
        {
            posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        }
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // posix_spawnp reports failure through its return value, not errno. The cast only fits its
        // older signature, which takes non-const strings.
        int failed = posix_spawnp(&pid, arguments[0], &actions, nullptr, const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0 ? pid : -1;
    }

    /// The port from the server's "ACCEPT 127.0.0.1:PORT" line; 0 when it does not come in time.
    static int ReadAcceptedPort(int fd)
    {
        const int kStartLimitMs = 10000;
        char const* const kAcceptLine = "ACCEPT ";
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            size_t start = text.find(kAcceptLine);
            // The line counts only once its newline has come, because a read may stop in the
            // middle of the number and yield a shorter port.
            size_t end = start == std::string::npos ? start : text.find('\n', start);
            if (end != std::string::npos)
            {
                size_t colon = text.rfind(':', end);
                return colon > start ? std::atoi(text.c_str() + colon + 1) : 0;
            }
            pollfd readable = {fd, POLLIN, 0};
            // Waiting in short slices brings the loop back to its deadline check even when the
            // server prints nothing.
            if (poll(&readable, 1, LoopbackServer::kPollSliceMs) <= 0)
            {
                continue;
            }
            char buffer[256];
            ssize_t got = read(fd, buffer, sizeof(buffer));
            // End of file or a read error means that no port line will follow, so the method gives
            // up before the deadline.
            if (got <= 0)
            {
                break;
            }
            text.append(buffer, static_cast<size_t>(got));
        }
        return 0;
    }

    // The key and the certificate; removed once the server has stopped.
    VantleTestSupport::TemporaryFolder m_folder{"vantle-http-tls"};
    pid_t m_server = -1;
    int m_port = 0;
};

TEST_F(HttpClientTest, UntrustedCertificateFailsVerification)
{
    SelfSignedTlsServer server;
    if (server.Port() == 0)
    {
        // A machine without a usable openssl command or stdbuf skips the test instead of failing
        // it.
        GTEST_SKIP() << "the openssl command could not start a TLS server";
    }
    Outcome outcome;
    Begin("https://127.0.0.1:" + std::to_string(server.Port()) + "/", RequestType::HTTPREQUESTTYPE_GET, outcome);
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(-CURLE_PEER_FAILED_VERIFICATION, outcome.status);
    EXPECT_TRUE(outcome.body.empty());
}

TEST_F(HttpClientTest, LargeBodyArrivesWhole)
{
    const size_t kLargeBodySize = 6 * 1024 * 1024 + 13;
    std::string body(kLargeBodySize, '\0');
    for (size_t i = 0; i < body.size(); ++i)
    {
        // The pattern repeats every 256 bytes but shifts by one after each 4099, so a lost,
        // repeated or swapped block changes the content even when its size is a round number.
        body[i] = static_cast<char>((i * 131 + i / 4099) & 0xFF);
    }
    LoopbackServer server(Routes({{"/large", Reply(200, "OK", body)}}));
    ASSERT_TRUE(server.IsListening());
    Outcome outcome;
    Begin(server.Url("/large"), RequestType::HTTPREQUESTTYPE_GET, outcome);
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(200, outcome.status);
    ASSERT_EQ(body.size(), outcome.body.size());
    // Compared through a bool so that a mismatch doesn't print megabytes of data; the sizes were
    // compared first.
    EXPECT_TRUE(body == outcome.body);
}

struct MethodCase
{
    int type;
    char const* method;
    bool sendsBody;
};

// The same payload is attached to every request, and only POST and PUT may send it. Types 4 and 99
// show that values without a method of their own fall back to GET.
TEST_F(HttpClientTest, RequestTypeChoosesMethodAndWhetherTheBodyIsSent)
{
    const MethodCase cases[] = {
        {0, "GET", false},    {1, "POST", true},   {2, "PUT", true},   {3, "DELETE", false},
        {4, "GET", false},    {5, "HEAD", false},  {99, "GET", false},
    };
    LoopbackServer server([](Connection& connection) {
        ReceivedRequest request;
        if (connection.ReadRequest(request))
        {
            connection.Send(Reply(200, "OK", ""));
        }
    });
    ASSERT_TRUE(server.IsListening());
    // The length is given explicitly because the payload holds a zero byte: 7 + 1 + 5 = 13. Built
    // from the literal alone, it would end after 7.
    const std::string kPayload("payload\0bytes", 13);
    // Sized before the first request, since the delegates hold references to the elements and
    // growing the vector would move them.
    std::vector<Outcome> outcomes(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        Begin(server.Url(("/m" + std::to_string(i)).c_str()),
              static_cast<RequestType::HttpRequestType>(cases[i].type), outcomes[i], [&](HttpRequest& request) {
                  request.WriteToRequestBuffer(reinterpret_cast<unsigned char const*>(kPayload.data()),
                                               static_cast<unsigned int>(kPayload.size()));
              });
    }
    ASSERT_TRUE(PumpUntil([&] {
        for (Outcome const& outcome : outcomes)
        {
            if (outcome.calls == 0)
            {
                return false;
            }
        }
        return true;
    }));

    // The requests run side by side and may arrive in a different order, so they are matched by
    // path instead of position.
    std::map<std::string, ReceivedRequest> byPath;
    for (ReceivedRequest const& request : server.Received())
    {
        byPath[request.path] = request;
    }
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(200, outcomes[i].status) << cases[i].type;
        // A path that never arrived yields an empty record here, so the comparisons fail with a
        // message instead of reading a missing entry.
        ReceivedRequest const& received = byPath["/m" + std::to_string(i)];
        EXPECT_EQ(cases[i].method, received.method) << cases[i].type;
        EXPECT_EQ(cases[i].sendsBody ? kPayload : std::string(), received.body) << cases[i].type;
    }
}

TEST_F(HttpClientTest, HeadersAndClientCookiesReachTheServer)
{
    LoopbackServer server(Routes({{"/post", Reply(200, "OK", "done")}, {"/plain", Reply(200, "OK", "done")}}));
    ASSERT_TRUE(server.IsListening());
    m_client->AddCookie("a=1");
    m_client->AddCookie("b=2");
    Outcome outcome;
    Begin(server.Url("/post"), RequestType::HTTPREQUESTTYPE_POST, outcome, [](HttpRequest& request) {
        request.AddHeader("Accept:text/plain");
        // A header needs exactly one colon and no line break. The second colon here, the line
        // break in X-Split and the missing colon in NoColon each cause the whole header to be left
        // out.
        request.AddHeader("X-Time:12:30");
        request.AddHeader("X-Split:a\r\nInjected:1");
        // An empty value must still be sent. libcurl takes a name with a bare colon as an order to
        // drop that header, so the client can't pass this text on unchanged.
        request.AddHeader("X-Empty:");
        request.AddHeader("NoColon");
        request.AddCookie("own=1");
        static const unsigned char kBody[] = {'k', '=', 'v'};
        request.WriteToRequestBuffer(kBody, sizeof(kBody));
    });
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    ASSERT_EQ(200, outcome.status);
    ASSERT_EQ(1u, server.ReceivedCount());
    ReceivedRequest received = server.Received()[0];
    EXPECT_EQ("POST", received.method);
    EXPECT_EQ("k=v", received.body);
    EXPECT_EQ("text/plain", received.Header("Accept"));
    // A count of 1 shows that the request's Accept replaces the one libcurl sends by default
    // instead of joining it.
    EXPECT_EQ(1, received.CountHeader("Accept"));
    EXPECT_EQ(0, received.CountHeader("X-Time"));
    EXPECT_EQ(0, received.CountHeader("X-Split"));
    EXPECT_EQ(0, received.CountHeader("Injected"));
    EXPECT_EQ(1, received.CountHeader("X-Empty"));
    EXPECT_EQ("", received.Header("X-Empty"));
    EXPECT_EQ(0, received.CountHeader("NoColon"));
    EXPECT_EQ(1, received.CountHeader("Cookie"));
    // The client's cookies share one header in the order they were added. The request's own
    // cookie, own=1, is not part of it.
    EXPECT_EQ("a=1;b=2", received.Header("Cookie"));

    // A second client, given no cookies, shows that cookies belong to the client they were added
    // to and that no empty Cookie header is sent.
    std::unique_ptr<HttpClient> plainClient(HttpClient::CreateInstance());
    Outcome plainOutcome;
    HttpRequest plain(server.Url("/plain").c_str(), RequestType::HTTPREQUESTTYPE_GET);
    plain.SetResponseCallback(Recorder(plainOutcome));
    plainClient->BeginRequest(plain);
    // PumpUntil only updates the fixture's client, so this one gets its own wait loop.
    VantleTestSupport::WaitUntil([&] {
        plainClient->Update();
        return plainOutcome.calls > 0;
    });
    ASSERT_EQ(1, plainOutcome.calls);
    ASSERT_EQ(2u, server.ReceivedCount());
    EXPECT_EQ(0, server.Received()[1].CountHeader("Cookie"));
}

// BeginRequest must not call the delegate itself, even when it already knows the URL is unusable.
// The request stays pending and one Update delivers it, so callers see the same order as for any
// other request.
TEST_F(HttpClientTest, UnusableUrlDeliversStatusZeroAtTheNextUpdate)
{
    const char* const urls[] = {"", "not a url", "http://", "http://exa mple.invalid/"};
    for (char const* url : urls)
    {
        Outcome outcome;
        Begin(url, RequestType::HTTPREQUESTTYPE_GET, outcome);
        EXPECT_EQ(0, outcome.calls) << url;
        EXPECT_TRUE(m_client->HasPendingRequests());
        m_client->Update();
        EXPECT_EQ(1, outcome.calls) << url;
        EXPECT_EQ(0, outcome.status) << url;
        EXPECT_TRUE(outcome.completed) << url;
        EXPECT_FALSE(m_client->HasPendingRequests());
    }
}

// Only the sign of the status is checked, not a particular code. For the file URL the empty body
// also shows that no local content was handed over.
TEST_F(HttpClientTest, SchemesOtherThanHttpAreRefused)
{
    const char* const urls[] = {"file:///etc/hostname", "ftp://127.0.0.1:1/x", "gopher://127.0.0.1:1/"};
    for (char const* url : urls)
    {
        Outcome outcome;
        Begin(url, RequestType::HTTPREQUESTTYPE_GET, outcome);
        ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; })) << url;
        EXPECT_LT(outcome.status, 0) << url;
        EXPECT_TRUE(outcome.body.empty()) << url;
    }
}

TEST_F(HttpClientTest, RedirectIsFollowedToTheFinalReply)
{
    LoopbackServer server(Routes({{"/old", Reply(302, "Found", "moved away", "Location: /new\r\n")},
                                  {"/new", Reply(200, "OK", "arrived", "Content-Type: text/plain\r\n")}}));
    ASSERT_TRUE(server.IsListening());
    Outcome outcome;
    Begin(server.Url("/old"), RequestType::HTTPREQUESTTYPE_GET, outcome);
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(200, outcome.status);
    EXPECT_EQ("arrived", outcome.body);
    EXPECT_EQ("text/plain", outcome.contentType);
    // The delegate sees only the final reply: neither the body nor the headers of the 302 on the
    // way are mixed in.
    EXPECT_FALSE(outcome.HasHeader("Location: /new"));
}

TEST_F(HttpClientTest, DestroyDropsRequestsInFlightWithoutCallingThem)
{
    LoopbackServer server([](Connection& connection) {
        ReceivedRequest request;
        if (!connection.ReadRequest(request))
        {
            return;
        }
        if (request.path == "/held")
        {
            connection.Server().HoldUntilReleased();
        }
        connection.Send(Reply(200, "OK", "reply"));
    });
    ASSERT_TRUE(server.IsListening());
    Outcome first;
    Outcome second;
    Begin(server.Url("/held"), RequestType::HTTPREQUESTTYPE_GET, first);
    Begin(server.Url("/held"), RequestType::HTTPREQUESTTYPE_GET, second);
    // Both requests must have reached the server before Destroy, so that there are truly two
    // transfers in flight to drop.
    ASSERT_TRUE(PumpUntil([&] { return server.ReceivedCount() == 2; }));

    m_client->Destroy();
    EXPECT_FALSE(m_client->HasPendingRequests());
    // Lets the held handlers answer, so replies to the dropped requests are on offer while the
    // later request runs.
    server.Release();

    // The client stays usable; by the time a later request is delivered the
    // dropped ones have had every chance to report.
    Outcome later;
    Begin(server.Url("/fast"), RequestType::HTTPREQUESTTYPE_GET, later);
    ASSERT_TRUE(PumpUntil([&] { return later.calls > 0; }));
    EXPECT_EQ(200, later.status);
    EXPECT_EQ(0, first.calls);
    EXPECT_EQ(0, second.calls);
}

TEST_F(HttpClientTest, DeletingTheClientWithRequestsInFlightCallsNoDelegate)
{
    LoopbackServer server(HeldReply(Reply(200, "OK", "reply")));
    ASSERT_TRUE(server.IsListening());
    Outcome first;
    Outcome second;
    Begin(server.Url("/a"), RequestType::HTTPREQUESTTYPE_POST, first);
    Begin(server.Url("/b"), RequestType::HTTPREQUESTTYPE_GET, second);
    ASSERT_TRUE(PumpUntil([&] { return server.ReceivedCount() == 2; }));
    m_client.reset();
    server.Release();
    // Stops the server before the counts are read, so no late reply is still being sent at that
    // point.
    server.Stop();
    EXPECT_EQ(0, first.calls);
    EXPECT_EQ(0, second.calls);
}

TEST_F(HttpClientTest, DelegateMayBeginTheNextRequest)
{
    LoopbackServer server(Routes({{"/poll", Reply(200, "OK", "tick")}}));
    ASSERT_TRUE(server.IsListening());
    const int kPolls = 3;
    int delivered = 0;
    std::string url = server.Url("/poll");
    // Declared before it is assigned so that the lambda can refer to itself by reference and start
    // the next round.
    std::function<void()> beginPoll;
    beginPoll = [&] {
        HttpRequest request(url.c_str(), RequestType::HTTPREQUESTTYPE_GET);
        request.SetResponseCallback([&](HttpRequest*, HttpResponse* response) {
            EXPECT_EQ(200, response->GetStatus());
            // The next request begins while Update is still delivering this one, so the client
            // must accept new entries in the middle of that work. The third delivery makes 3 < 3
            // false and ends the chain.
            if (++delivered < kPolls)
            {
                beginPoll();
            }
        });
        m_client->BeginRequest(request);
    };
    beginPoll();
    // Waiting for no pending requests as well lets the client finish with the third request before
    // the count is compared.
    ASSERT_TRUE(PumpUntil([&] { return delivered == kPolls && !m_client->HasPendingRequests(); }));
    EXPECT_EQ(static_cast<size_t>(kPolls), server.ReceivedCount());
}

TEST_F(HttpClientTest, DelegateMayDeleteTheClient)
{
    LoopbackServer server(Routes({{"/bye", Reply(200, "OK", "bye")}}));
    ASSERT_TRUE(server.IsListening());
    int calls = 0;
    HttpRequest request(server.Url("/bye").c_str(), RequestType::HTTPREQUESTTYPE_GET);
    request.SetResponseCallback([&](HttpRequest*, HttpResponse*) {
        ++calls;
        // Deletes the client while its own Update is still on the stack, so after calling a
        // delegate Update must not touch the client's members until it knows the client still
        // exists.
        m_client.reset();
    });
    m_client->BeginRequest(request);
    // Beginning the same request twice leaves a second one waiting when the first delegate deletes
    // the client. It must be dropped without a call, so the count stays at 1.
    m_client->BeginRequest(request);
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(1, calls);
    EXPECT_EQ(nullptr, m_client);
}
} // namespace HttpClientTestLocal
