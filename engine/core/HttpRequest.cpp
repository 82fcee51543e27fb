/*
 * Holds what an HTTP request is made of: address, type, headers, cookies, timeout and a body used
 * as a byte queue. Writes append to the body and reads take from its front. The request owns its
 * response and lends it to the callback as a plain pointer.
 */
#include "core/HttpRequest.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{

// A null address becomes an empty string, since std::string must not be built from null.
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
    if (destination == nullptr)
    {
        return 0;
    }
    // Clamped to what is there, so the returned count may be smaller than asked and is 0 for an
    // empty body.
    size_t copied = std::min<size_t>(count, m_body.size());
    if (copied > 0)
    {
        std::memcpy(destination, m_body.data(), copied);
    }
    // With a body of 10 bytes, a consuming read of 4 leaves 6; without consume the next read
    // returns the same 4 again.
    if (consume)
    {
        m_body.erase(m_body.begin(), m_body.begin() + static_cast<std::ptrdiff_t>(copied));
    }
    return static_cast<unsigned int>(copied);
}

void HttpRequest::WriteToRequestBuffer(unsigned char const* source, unsigned int count)
{
    if (source == nullptr || count == 0)
    {
        return;
    }
    m_body.insert(m_body.end(), source, source + count);
}

void HttpRequest::SetResponseCallback(ResponseDelegate const& callback)
{
    m_responseCallback = callback;
}

} // namespace Vantle
