#pragma once

#include "core/base/Types.h"
#include "core/net/HttpRequest.h"

#include <curl/curl.h>

#include <string>
#include <vector>

namespace Vantle
{

/// One request carried by a curl transfer in the client's multi handle. curl
/// reports headers and body to it while the client pumps transfers; the
/// client delivers it once it is finished.
class HttpRequestCurl : public HttpRequest
{
public:
    /// A copy of request; multi is the client's handle, which outlives this
    /// request (null when the client could not create one).
    HttpRequestCurl(HttpRequest const& request, CURLM* multi);
    ~HttpRequestCurl() override;

    void Submit() override;
    void CreateResponse() override;

    /// True once the response is final, whether the transfer succeeded or not.
    bool IsFinished() const { return m_finished != 0; }
    /// Called by the client when curl reports the transfer done.
    void OnTransferDone(CURLcode result);

private:
    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* owner);
    static size_t OnBodyData(char* data, size_t size, size_t count, void* owner);

    /// Sets up the transfer; false when it cannot be created.
    bool StartTransfer();
    bool ApplyMethodAndBody(CURL* easy);
    bool ApplyHeaders(CURL* easy);
    void HandleHeaderLine(std::string const& line);
    /// Moves the last complete header block into the response.
    void CommitHeaders();
    /// Takes the transfer out of the multi handle and frees it.
    void ReleaseTransfer();
    void FinishWithoutConnection();

    CURLM* m_multi;
    CURL* m_easy;
    curl_slist* m_headerList;
    /// The body being sent; curl reads it in place until the transfer ends.
    std::vector<u8> m_sentBody;
    std::vector<u8> m_receivedBody;
    /// Header lines of the response being received, and of the last one
    /// received whole.
    std::vector<std::string> m_currentHeaders;
    std::vector<std::string> m_completeHeaders;
    std::string m_contentType;
    /// True while reading the headers of an interim (1xx) response.
    bool m_interimResponse;
    u8 m_finished;
};

} // namespace Vantle
