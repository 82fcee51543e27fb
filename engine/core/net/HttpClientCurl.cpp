#include "core/net/HttpClientCurl.h"

#include "core/net/HttpRequestCurl.h"

#include <mutex>

namespace Vantle
{

namespace
{
namespace HttpClientCurlLocal
{
void InitializeCurlOnce()
{
    // curl's global set-up must run once before any handle exists; it is
    // never undone, since other clients may still be alive.
    static std::once_flag s_initialized;
    std::call_once(s_initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace HttpClientCurlLocal
} // namespace

HttpClientCurl::HttpClientCurl() : m_multi(nullptr), m_deliveryAllowed(std::make_shared<bool>(true))
{
    HttpClientCurlLocal::InitializeCurlOnce();
    m_multi = curl_multi_init();
}

HttpClientCurl::~HttpClientCurl()
{
    Destroy();
    if (m_multi != nullptr)
    {
        curl_multi_cleanup(m_multi);
    }
}

void HttpClientCurl::Destroy()
{
    *m_deliveryAllowed = false;
    m_deliveryAllowed = std::make_shared<bool>(true);
    // Each request's destructor takes its transfer out of the multi handle,
    // so curl never reports to a deleted request.
    m_activeRequests.clear();
}

void HttpClientCurl::BeginRequest(HttpRequest const& request)
{
    m_activeRequests.push_back(std::make_unique<HttpRequestCurl>(request, m_multi));
    HttpRequestCurl& copy = *m_activeRequests.back();
    for (std::string const& cookie : m_cookies)
    {
        copy.AddCookie(cookie.c_str());
    }
    copy.Submit();
}

void HttpClientCurl::Update()
{
    if (m_activeRequests.empty())
    {
        return;
    }
    PumpTransfers();
    DeliverFinished();
}

void HttpClientCurl::PumpTransfers()
{
    if (m_multi == nullptr)
    {
        return;
    }
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &remaining))
    {
        if (message->msg != CURLMSG_DONE)
        {
            continue;
        }
        // The message is freed when its handle leaves the multi handle: copy it first.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        if (owner != nullptr)
        {
            reinterpret_cast<HttpRequestCurl*>(owner)->OnTransferDone(result);
        }
    }
}

void HttpClientCurl::DeliverFinished()
{
    std::vector<std::unique_ptr<HttpRequestCurl>> finished;
    std::vector<std::unique_ptr<HttpRequestCurl>> stillActive;
    for (std::unique_ptr<HttpRequestCurl>& request : m_activeRequests)
    {
        (request->IsFinished() ? finished : stillActive).push_back(std::move(request));
    }
    m_activeRequests = std::move(stillActive);

    // Finished requests hold no transfer any more, so they can outlive the
    // client if a delegate deletes it; nothing below touches the client then.
    std::shared_ptr<bool> deliveryAllowed = m_deliveryAllowed;
    for (std::unique_ptr<HttpRequestCurl>& request : finished)
    {
        if (!*deliveryAllowed)
        {
            break;
        }
        request->OnResponseReady();
        request.reset();
    }
}

} // namespace Vantle
