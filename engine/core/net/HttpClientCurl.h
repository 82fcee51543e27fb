#pragma once

#include "core/net/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <vector>

namespace Vantle
{

class HttpRequestCurl;

/// The HTTP client on libcurl's multi interface. Transfers advance only inside
/// Update, which also delivers finished requests, so every callback runs on
/// the thread that calls Update.
class HttpClientCurl : public HttpClient
{
public:
    HttpClientCurl();
    ~HttpClientCurl() override;

    void Destroy() override;
    void Update() override;
    void BeginRequest(HttpRequest const& request) override;
    bool HasPendingRequests() const override { return !m_activeRequests.empty(); }

private:
    /// Lets curl move every transfer forward and marks those it finished.
    void PumpTransfers();
    /// Calls the delegates of finished requests, in the order they began, and deletes them.
    void DeliverFinished();

    CURLM* m_multi;
    /// Requests begun and not yet delivered, in the order they began.
    std::vector<std::unique_ptr<HttpRequestCurl>> m_activeRequests;
    /// True until Destroy runs or the client is deleted; a delivery in progress
    /// holds a copy and stops once it turns false, because a delegate may
    /// destroy the client it was called from.
    std::shared_ptr<bool> m_deliveryAllowed;
};

} // namespace Vantle
