/*
 * Pins down the observable rules of the HTTP request and response objects without any network
 * traffic. The response tests write bytes or header lines in directly, then read them back to
 * check how the body is consumed, how a header line is split and how the content length is
 * derived. The request tests cover default values, what a copy carries over, and the callback path
 * through OnResponseReady. Each test builds its own objects, so the tests don't depend on the
 * order they run in.
 */
#include "core/net/HttpRequest.h"
#include "core/net/HttpResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HttpRequestTestLocal
{
using Vantle::HttpRequest;
using Vantle::HttpResponse;
namespace RequestType = Vantle::Network::HttpRequestType;

// Fills the buffer with 1, 2, 3 and so on, so a byte's value tells its position and differs from a
// zeroed destination buffer. This holds up to 255 bytes; the 256th would wrap to 0.
std::vector<unsigned char> Bytes(unsigned int count)
{
    std::vector<unsigned char> bytes(count);
    for (unsigned int i = 0; i < count; ++i)
    {
        bytes[i] = static_cast<unsigned char>(i + 1);
    }
    return bytes;
}

TEST(HttpResponseTest, StartsAsSuccessWithNothingReceived)
{
    HttpResponse response;
    // The status is 200 before anything has arrived, so it can't show that a transfer took place;
    // IsCompleted is the one that is still false here.
    EXPECT_EQ(200, response.GetStatus());
    EXPECT_FALSE(response.IsCompleted());
    EXPECT_EQ(0, response.GetContentLength());
    EXPECT_TRUE(response.GetBody().empty());
    EXPECT_TRUE(response.GetHeaders().empty());
    EXPECT_TRUE(response.GetContentType().IsEmpty());
}

TEST(HttpResponseTest, ConsumingReadsTakeBytesFromTheFront)
{
    HttpResponse response;
    std::vector<unsigned char> body = Bytes(25);
    response.WriteToResponseBuffer(body.data(), 25);

    unsigned char buffer[100] = {};
    // Taking 10 of 25 bytes hands out 1 to 10 and leaves 15, so the new front byte is 11.
    ASSERT_EQ(10u, response.ReadFromResponseBuffer(buffer, 10, true));
    EXPECT_EQ(std::vector<unsigned char>(body.begin(), body.begin() + 10), std::vector<unsigned char>(buffer, buffer + 10));
    ASSERT_EQ(15u, response.GetBody().size());
    EXPECT_EQ(11, response.GetBody().front());

    // A request for more than is left is cut to the remaining 15 bytes. Only the returned count
    // says how much of the buffer is valid.
    ASSERT_EQ(15u, response.ReadFromResponseBuffer(buffer, 100, true));
    EXPECT_EQ(std::vector<unsigned char>(body.begin() + 10, body.end()), std::vector<unsigned char>(buffer, buffer + 15));
    EXPECT_TRUE(response.GetBody().empty());
    EXPECT_EQ(0u, response.ReadFromResponseBuffer(buffer, 100, true));
}

TEST(HttpResponseTest, PeekingLeavesTheBody)
{
    HttpResponse response;
    std::vector<unsigned char> body = Bytes(8);
    response.WriteToResponseBuffer(body.data(), 8);
    unsigned char buffer[4] = {};
    // With false as the last argument no read position moves: a second peek again offers 4 bytes
    // and the body keeps all 8.
    EXPECT_EQ(4u, response.ReadFromResponseBuffer(buffer, 4, false));
    EXPECT_EQ(4u, response.ReadFromResponseBuffer(buffer, 4, false));
    EXPECT_EQ(8u, response.GetBody().size());
    // A null destination yields 0 and removes nothing, even though this call asks to consume.
    EXPECT_EQ(0u, response.ReadFromResponseBuffer(nullptr, 4, true));
    EXPECT_EQ(8u, response.GetBody().size());
}

struct ParseHeaderCase
{
    char const* line;
    // Written in lower case and, where the line has a colon, including that colon.
    char const* wanted;
    // False doesn't imply that the out string was left alone: a line with another name still
    // delivers its value.
    bool matches;
    char const* value; // what the out string holds afterwards, starting from "unchanged"
};

// The name runs up to and including the first colon, so "X-Time: 12:30" keeps "12:30" whole. In
// "Content-Length : 5" the space before the colon stays in the name, which then fails to match
// although "5" is still extracted. An empty value leaves the out string as it was, and a blank
// line doesn't match even an empty wanted name.
const ParseHeaderCase kParseHeaderCases[] = {
    {"Content-Length: 1234", "content-length:", true, "1234"},
    {"  CONTENT-length:\t 1234 \r\n", "content-length:", true, "1234"},
    {"content-type: text/html; charset=utf-8", "content-type:", true, "text/html; charset=utf-8"},
    {"Content-Type: text/plain", "content-length:", false, "text/plain"},
    {"Content-Length : 5", "content-length:", false, "5"},
    {"Content-Length:", "content-length:", true, "unchanged"},
    {"Content-Length:   ", "content-length:", true, "unchanged"},
    {"Connection  ", "connection", true, "unchanged"},
    {"   \t\r\n", "", false, "unchanged"},
    {"", "", false, "unchanged"},
    {"X-Time: 12:30", "x-time:", true, "12:30"},
};

TEST(HttpResponseTest, ParseHeaderSplitsNameAndValue)
{
    for (ParseHeaderCase const& c : kParseHeaderCases)
    {
        std::string value = "unchanged";
        EXPECT_EQ(c.matches, HttpResponse::ParseHeader(c.line, c.wanted, value)) << c.line;
        EXPECT_EQ(c.value, value) << c.line;
    }
}

TEST(HttpResponseTest, ContentLengthHeaderInAnyCaseSetsTheLength)
{
    struct Case
    {
        char const* header;
        int length;
    };
    // A number too large for int is held at 2147483647 instead of wrapping. Text that isn't a
    // number gives 0, the same as having no length header, so callers can't tell the two apart.
    const Case cases[] = {
        {"content-length:  1234  ", 1234},
        {"CONTENT-LENGTH: 1234", 1234},
        {"Content-Type: 99", 0},
        {"Content-Length: 99999999999999999999", 2147483647},
        {"Content-Length: junk", 0},
    };
    for (Case const& c : cases)
    {
        HttpResponse response;
        response.AddHeader(c.header);
        EXPECT_EQ(c.length, response.GetContentLength()) << c.header;
        ASSERT_EQ(1u, response.GetHeaders().size());
        // The header is stored exactly as given, outer spaces included; trimming affects only the
        // parsed value.
        EXPECT_EQ(c.header, response.GetHeaders()[0]);
    }
}

TEST(HttpRequestTest, NewRequestHasDefaults)
{
    HttpRequest request("http://example.invalid/a", RequestType::HTTPREQUESTTYPE_DEFAULT);
    EXPECT_EQ("http://example.invalid/a", request.GetURL());
    EXPECT_EQ(RequestType::HTTPREQUESTTYPE_DEFAULT, request.GetRequestType());
    EXPECT_EQ(60, request.GetRequestTimeout());
    EXPECT_EQ(nullptr, request.GetResponse());
    EXPECT_TRUE(request.GetHeaders().empty());
    EXPECT_TRUE(request.GetCookies().empty());
    EXPECT_EQ(0u, request.GetBodySize());

    // A null URL is accepted and reads back as an empty string.
    HttpRequest noUrl(nullptr, RequestType::HTTPREQUESTTYPE_GET);
    EXPECT_TRUE(noUrl.GetURL().empty());
}

TEST(HttpRequestTest, CopyKeepsEverythingButCookies)
{
    int calls = 0;
    HttpRequest* seen = nullptr;
    HttpRequest original("http://host/x", RequestType::HTTPREQUESTTYPE_POST);
    original.AddHeader("Accept:text/plain");
    original.AddHeader("X-One:1");
    original.AddCookie("a=1");
    original.SetRequestTimeout(7);
    std::vector<unsigned char> body = Bytes(5);
    original.WriteToRequestBuffer(body.data(), 5);
    // The lambda refers to calls and seen, which are declared before both requests and so outlive
    // every copy of the callback. The response argument is null because no response was set up.
    original.SetResponseCallback([&](HttpRequest* request, HttpResponse* response) {
        ++calls;
        seen = request;
        EXPECT_EQ(nullptr, response);
    });

    HttpRequest copy(original);
    EXPECT_EQ(original.GetURL(), copy.GetURL());
    EXPECT_EQ(RequestType::HTTPREQUESTTYPE_POST, copy.GetRequestType());
    EXPECT_EQ(original.GetHeaders(), copy.GetHeaders());
    EXPECT_TRUE(copy.GetCookies().empty());
    EXPECT_EQ(7, copy.GetRequestTimeout());
    unsigned char buffer[16] = {};
    // Draining the copy leaves the original's 5 bytes in place, which shows that the two don't
    // share a body buffer.
    ASSERT_EQ(5u, copy.ReadFromRequestBuffer(buffer, 16, true));
    EXPECT_EQ(body, std::vector<unsigned char>(buffer, buffer + 5));
    EXPECT_EQ(0u, copy.GetBodySize());
    EXPECT_EQ(5u, original.GetBodySize());

    // The copied callback is invoked with the address of the copy, not of the request it was set
    // on.
    copy.OnResponseReady();
    EXPECT_EQ(1, calls);
    EXPECT_EQ(&copy, seen);
}

TEST(HttpRequestTest, ResponseReadyWithoutCallbackDoesNothing)
{
    HttpRequest request("http://host/", RequestType::HTTPREQUESTTYPE_GET);
    // Neither call gives this request a response, so GetResponse stays null, and the notification
    // below must cope with both a missing response and a missing callback.
    request.Submit();
    request.CreateResponse();
    EXPECT_EQ(nullptr, request.GetResponse());
    request.OnResponseReady();
}
} // namespace HttpRequestTestLocal
