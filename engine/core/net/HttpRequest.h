#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/net/HttpRequestType.h"
#include "core/net/HttpResponse.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

/// An HTTP request as a caller builds it: URL, method, headers, body,
/// time-out and the delegate called with the response. The client sends a
/// copy, so the caller's request may be destroyed once it is handed over.
class HttpRequest
{
public:
    typedef Delegate<void(HttpRequest*, HttpResponse*)> ResponseDelegate;

    /// Seconds without progress after which a request fails.
    static const int kDefaultRequestTimeout = 60;

    /// A null url gives an empty one. No headers, body or cookies.
    HttpRequest(char const* url, Network::HttpRequestType::HttpRequestType requestType);
    /// Copies URL, type, delegate, time-out, headers and body; not the cookies
    /// nor the response.
    HttpRequest(HttpRequest const& other);
    HttpRequest& operator=(HttpRequest const&) = delete;
    virtual ~HttpRequest();

    /// Starts the request; nothing in the base.
    virtual void Submit();
    /// Creates the response this request fills; nothing in the base.
    virtual void CreateResponse();
    /// Null until CreateResponse; owned by this request.
    virtual HttpResponse* GetResponse();
    /// Calls the response delegate with this request and its response.
    virtual void OnResponseReady();

    /// Appends one header string, "Name:value".
    void AddHeader(char const* header);
    /// Appends one cookie string, "name=value".
    void AddCookie(char const* cookie);
    /// Copies up to count body bytes into destination and returns how many;
    /// with consume set those bytes are removed from the front of the body.
    unsigned int ReadFromRequestBuffer(unsigned char* destination, unsigned int count, bool consume);
    /// Appends bytes to the body; only POST and PUT send it.
    void WriteToRequestBuffer(unsigned char const* source, unsigned int count);
    void SetResponseCallback(ResponseDelegate const& callback);
    /// Seconds without progress before the request fails.
    int GetRequestTimeout() const { return m_requestTimeout; }
    void SetRequestTimeout(int seconds) { m_requestTimeout = seconds; }

    std::string const& GetURL() const { return m_url; }
    Network::HttpRequestType::HttpRequestType GetRequestType() const { return m_requestType; }
    std::vector<std::string> const& GetHeaders() const { return m_headers; }
    std::vector<std::string> const& GetCookies() const { return m_cookies; }
    unsigned int GetBodySize() const { return static_cast<unsigned int>(m_body.size()); }

protected:
    /// Takes ownership of the response a platform request creates.
    void SetResponse(std::unique_ptr<HttpResponse> response) { m_response = std::move(response); }

private:
    std::string m_url;
    Network::HttpRequestType::HttpRequestType m_requestType;
    std::vector<std::string> m_headers;
    std::vector<u8> m_body;
    std::unique_ptr<HttpResponse> m_response;
    ResponseDelegate m_responseCallback;
    std::vector<std::string> m_cookies;
    int m_requestTimeout;
};

} // namespace Vantle
