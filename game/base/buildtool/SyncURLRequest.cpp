/*
 * Runs a single blocking HTTP request with libcurl, collecting the body in the caller's vector
 * through a write callback that enforces a size limit. A handle is created and released within
 * each call, so only the one-time library setup is shared.
 */
#include "SyncURLRequest.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace
{
namespace SyncURLRequestLocal
{
const long kStatusOk = 200;
const long kConnectTimeoutSeconds = 10;
const long kTransferTimeoutSeconds = 60;

struct ReplyBuffer
{
    std::vector<u8>* m_bytes;
    size_t m_limit;
    bool m_overflow;
};

/// Appends each part of the body as it arrives; a body past the limit ends the transfer.
size_t Receive(char* data, size_t size, size_t count, void* user)
{
    ReplyBuffer* buffer = static_cast<ReplyBuffer*>(user);
    size_t const bytes = size * count;
    // Written as a subtraction because the stored size never exceeds the limit, so it cannot wrap
    // as a sum could. With a limit of 10 and 8 bytes stored, a part of 3 is refused.
    if (bytes > buffer->m_limit - buffer->m_bytes->size())
    {
        buffer->m_overflow = true;
        // Returning a count other than the bytes offered makes libcurl abort the transfer with a
        // write error.
        return 0;
    }
    buffer->m_bytes->insert(buffer->m_bytes->end(), reinterpret_cast<u8*>(data), reinterpret_cast<u8*>(data) + bytes);
    return bytes;
}

std::once_flag s_initialised;
} // namespace SyncURLRequestLocal
} // namespace

namespace Vantle
{
bool SyncURLRequest(char const* method, char const* url, std::vector<u8>& reply, u8 const* body, i32 bodyLength,
                    size_t maxReplyBytes)
{
    reply.clear();
    if (method == nullptr || url == nullptr)
    {
        return false;
    }
    // The global setup must finish before the first handle is made, and call_once makes other
    // threads wait for it.
    std::call_once(SyncURLRequestLocal::s_initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
    {
        return false;
    }
    SyncURLRequestLocal::ReplyBuffer buffer{&reply, maxReplyBytes, false};
    curl_easy_setopt(handle, CURLOPT_URL, url);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which matters when requests run on
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, SyncURLRequestLocal::kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, SyncURLRequestLocal::kTransferTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &SyncURLRequestLocal::Receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &buffer);
    if (body != nullptr && bodyLength > 0)
    {
        // libcurl does not copy the body, so it must stay valid until the transfer ends. The
        // explicit size below lets it contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(bodyLength));
    }
    CURLcode const result = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(handle);
    // A completed transfer is not enough: libcurl also reports success for an error page such as a
    // 404.
    if (result != CURLE_OK || buffer.m_overflow || status != SyncURLRequestLocal::kStatusOk)
    {
        // Parts may have arrived before the failure; they are dropped so that no caller sees half
        // a body.
        reply.clear();
        return false;
    }
    return true;
}
} // namespace Vantle
