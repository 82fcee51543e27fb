/*
 * The base supplies empty steps for a platform client to override, keeps the cookie strings and
 * picks libcurl as the concrete client.
 */
#include "core/net/HttpClient.h"

#include "core/net/HttpClientCurl.h"

namespace Vantle
{

HttpClient* HttpClient::CreateInstance()
{
    return new HttpClientCurl();
}

HttpClient::~HttpClient() = default;

void HttpClient::Initialize()
{
}

void HttpClient::Destroy()
{
}

void HttpClient::Update()
{
}

void HttpClient::BeginRequest(HttpRequest const&)
{
}

void HttpClient::AddCookie(char const* cookie)
{
    if (cookie != nullptr)
    {
        m_cookies.emplace_back(cookie);
    }
}

} // namespace Vantle
