/*
 * Holds what a caller sets up before sending: URL, type, headers, cookies, body bytes and the
 * response delegate. Submit and CreateResponse do nothing here; a platform subclass supplies them
 * and stores its response through SetResponse, which OnResponseReady then hands to the delegate.
 */
#include "core/net/HttpRequest.h"

#include "core/net/HttpBodyHelpers.h"

namespace Vantle
{

HttpRequest::HttpRequest(char const* url, Network::HttpRequestType::HttpRequestType requestType)
    : m_url(url != nullptr ? url : ""), m_requestType(requestType), m_requestTimeout(kDefaultRequestTimeout)
{
}

HttpRequest::HttpRequest(HttpRequest const& other)
    : m_url(other.m_url),
      m_requestType(other.m_requestType),
      m_body(other.m_body),
      m_responseCallback(other.m_responseCallback),
      m_requestTimeout(other.m_requestTimeout)
{
    for (std::string const& header : other.m_headers)
    {
        AddHeader(header.c_str());
    }
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Submit()
{
}

void HttpRequest::CreateResponse()
{
}

HttpResponse* HttpRequest::GetResponse()
{
    return m_response.get();
}

void HttpRequest::OnResponseReady()
{
    // Both pointers are borrowed. HttpClientCurl deletes the request, and the response it owns,
    // right after this call returns, so a delegate must copy what it wants to keep.
    m_responseCallback(this, GetResponse());
}

void HttpRequest::AddHeader(char const* header)
{
    if (header != nullptr)
    {
        m_headers.emplace_back(header);
    }
}

void HttpRequest::AddCookie(char const* cookie)
{
    if (cookie != nullptr)
    {
        m_cookies.emplace_back(cookie);
    }
}

unsigned int HttpRequest::ReadFromRequestBuffer(unsigned char* destination, unsigned int count, bool consume)
{
    return HttpBodyHelpers::Read(m_body, destination, count, consume);
}

void HttpRequest::WriteToRequestBuffer(unsigned char const* source, unsigned int count)
{
    HttpBodyHelpers::Write(m_body, source, count);
}

void HttpRequest::SetResponseCallback(ResponseDelegate const& callback)
{
    m_responseCallback = callback;
}

} // namespace Vantle
