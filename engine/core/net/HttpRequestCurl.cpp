/*
 * Carries one request over a curl easy handle attached to the client's multi handle. Submit
 * creates the response, configures the handle and adds it; while the client pumps transfers, curl
 * calls back with header lines and body chunks, which gather in members. OnTransferDone moves them
 * into the response, marks the request finished and releases the handle. If set-up fails, the
 * request is marked finished at once with status 0, so the client handles it like any other
 * finished one.
 */
#include "core/net/HttpRequestCurl.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Vantle
{

namespace
{
namespace HttpRequestCurlLocal
{
// Only the web's own schemes: a URL from data must not reach files or other services.
char const* const kAllowedProtocols = "http,https";
const long kMaxRedirects = 10;
// A transfer slower than this many bytes per second for the whole time-out fails.
const long kLowSpeedLimitBytes = 1;
const int kInterimStatusMin = 100;
const int kInterimStatusMax = 199;
char const* const kStatusLinePrefix = "HTTP/";
char const* const kContentTypeName = "content-type:";
// Turns off curl's "Expect: 100-continue" on large bodies, which would stall
// the upload on servers that do not answer it.
char const* const kNoExpectHeader = "Expect:";
// curl reads the body from stdin when POST is set without data.
char const kEmptyBody[] = "";

bool HasLineBreak(std::string const& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string Trim(std::string const& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
    {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1]))
    {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Accepts only strict UTF-8: stray continuation bytes, cut-off sequences, overlong forms,
// surrogates and values above 0x10FFFF all fail. Empty text passes.
bool IsValidUtf8(std::string const& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned int codePoint = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            codePoint = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            codePoint = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            codePoint = lead & 0x07;
        }
        else
        {
            return false;
        }
        // The last continuation byte sits at i + extra and must exist. A three-byte lead at index
        // 4 of a 6-byte text gives 4 + 2 >= 6 and is refused before the loop could read past the
        // end.
        if (i + extra >= text.size())
        {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k)
        {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
            {
                return false;
            }
            // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6)
            // | 0x29 = 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by extra, the smallest value that needs that many continuation bytes. C0 AF
        // decodes to 0x2F, below 0x80, so this overlong form is refused. Entry 0 is not reached,
        // as single bytes took the branch above.
        static const unsigned int kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kMinForLength[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

/// The curl header line for a request header string "Name:value", or an
/// empty string when it is not sent: it must split at ':' into exactly two
/// parts, have a name and hold no line break (which would let the value add
/// headers of its own).
std::string ToCurlHeader(std::string const& header)
{
    // "Accept:text/html" passes, while "Host:example:80" has a second colon and is left out.
    size_t colon = header.find(':');
    if (colon == std::string::npos || header.find(':', colon + 1) != std::string::npos)
    {
        return std::string();
    }
    std::string name = header.substr(0, colon);
    std::string value = header.substr(colon + 1);
    if (name.empty() || HasLineBreak(header))
    {
        return std::string();
    }
    // curl drops a header whose value is blank; "Name;" is its way to send it empty.
    if (Trim(value).empty())
    {
        return name + ";";
    }
    return name + ":" + value;
}
} // namespace HttpRequestCurlLocal
} // namespace

// The base copy leaves cookies and response behind; the client adds its own cookies before Submit.
// No curl handle exists until StartTransfer makes one.
HttpRequestCurl::HttpRequestCurl(HttpRequest const& request, CURLM* multi)
    : HttpRequest(request),
      m_multi(multi),
      m_easy(nullptr),
      m_headerList(nullptr),
      m_interimResponse(false),
      m_finished(0)
{
}

// Matters for a request dropped while its transfer still runs: curl holds a pointer to this
// object, so the handle must leave the multi handle first.
HttpRequestCurl::~HttpRequestCurl()
{
    ReleaseTransfer();
}

void HttpRequestCurl::CreateResponse()
{
    SetResponse(std::make_unique<HttpResponse>());
}

void HttpRequestCurl::Submit()
{
    // The response has to exist before anything can finish, because both OnTransferDone and
    // FinishWithoutConnection write to it unchecked.
    CreateResponse();
    if (!StartTransfer())
    {
        // StartTransfer can fail with the easy handle and part of the header list already made, so
        // these are freed here.
        ReleaseTransfer();
        FinishWithoutConnection();
    }
}

bool HttpRequestCurl::StartTransfer()
{
    using namespace HttpRequestCurlLocal;
    if (m_multi == nullptr)
    {
        return false;
    }
    // curl only parses the URL when the transfer runs; an unusable one counts
    // as a connection that could not be created.
    CURLU* parsedUrl = curl_url();
    if (parsedUrl == nullptr)
    {
        return false;
    }
    // With no flags set, a URL lacking a scheme, such as "example.com/a", is refused instead of
    // having one guessed.
    CURLUcode parsed = curl_url_set(parsedUrl, CURLUPART_URL, GetURL().c_str(), 0);
    curl_url_cleanup(parsedUrl);
    if (parsed != CURLUE_OK)
    {
        return false;
    }

    m_easy = curl_easy_init();
    if (m_easy == nullptr)
    {
        return false;
    }
    // Zero or a negative time-out becomes 60 seconds; a low-speed time of 0 would switch curl's
    // stall check off. The value limits connecting and then stalling, not the total duration, so a
    // long download that keeps moving is not cut off.
    int timeout = GetRequestTimeout() > 0 ? GetRequestTimeout() : kDefaultRequestTimeout;
    // The chain stops at the first option that fails. CURLOPT_PRIVATE stores this object's
    // address, which the client reads back to find the request for a finished handle, so the
    // object must stay in place while the transfer lives. NOSIGNAL keeps curl from using signals
    // for time-outs, which is unsuitable with several threads.
    bool ok = curl_easy_setopt(m_easy, CURLOPT_URL, GetURL().c_str()) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(this)) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout)) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimitBytes) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeout)) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &HttpRequestCurl::OnHeaderLine) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &HttpRequestCurl::OnBodyData) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this) == CURLE_OK && ApplyMethodAndBody(m_easy) &&
              ApplyHeaders(m_easy);
    if (!ok)
    {
        return false;
    }
    return curl_multi_add_handle(m_multi, m_easy) == CURLM_OK;
}

bool HttpRequestCurl::ApplyMethodAndBody(CURL* easy)
{
    using namespace Network::HttpRequestType;
    HttpRequestType type = GetRequestType();
    if (type == HTTPREQUESTTYPE_POST || type == HTTPREQUESTTYPE_PUT)
    {
        // The size must be read before the consuming read empties the request's buffer. For an
        // empty body data() may be null, which Read answers by copying nothing.
        m_sentBody.resize(GetBodySize());
        ReadFromRequestBuffer(m_sentBody.data(), static_cast<unsigned int>(m_sentBody.size()), true);
        char const* data = m_sentBody.empty() ? HttpRequestCurlLocal::kEmptyBody
                                              : reinterpret_cast<char const*>(m_sentBody.data());
        // curl does not copy POSTFIELDS, so m_sentBody must stay unchanged until ReleaseTransfer.
        // The explicit size lets a body contain zero bytes, which would otherwise end it early.
        bool ok = curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                   static_cast<curl_off_t>(m_sentBody.size())) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data) == CURLE_OK;
        if (ok && type == HTTPREQUESTTYPE_PUT)
        {
            // PUT uses the same body path as POST; only the method word on the request line is
            // replaced.
            ok = curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT") == CURLE_OK;
        }
        return ok;
    }
    if (type == HTTPREQUESTTYPE_HEAD)
    {
        // Tells curl not to wait for a body, even when the reply's headers announce a length.
        return curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
    }
    if (curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) != CURLE_OK)
    {
        return false;
    }
    // Set up as a GET, so no body is sent, and then only the method word changes.
    if (type == HTTPREQUESTTYPE_DELETE)
    {
        return curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE") == CURLE_OK;
    }
    return true;
}

bool HttpRequestCurl::ApplyHeaders(CURL* easy)
{
    using namespace HttpRequestCurlLocal;
    for (std::string const& header : GetHeaders())
    {
        std::string line = ToCurlHeader(header);
        if (line.empty())
        {
            continue;
        }
        // On failure curl_slist_append returns null and leaves the old list intact. Keeping the
        // result in a local first means m_headerList still points to a list that ReleaseTransfer
        // can free.
        curl_slist* extended = curl_slist_append(m_headerList, line.c_str());
        if (extended == nullptr)
        {
            return false;
        }
        m_headerList = extended;
    }
    curl_slist* extended = curl_slist_append(m_headerList, kNoExpectHeader);
    if (extended == nullptr)
    {
        return false;
    }
    m_headerList = extended;
    if (curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headerList) != CURLE_OK)
    {
        return false;
    }

    std::string cookies;
    for (std::string const& cookie : GetCookies())
    {
        // A line break would let a cookie start a header of its own, so that cookie is skipped and
        // the rest are still sent: "a=1" and "b=2" become "a=1;b=2".
        if (HasLineBreak(cookie))
        {
            continue;
        }
        if (!cookies.empty())
        {
            cookies += ';';
        }
        cookies += cookie;
    }
    if (cookies.empty())
    {
        return true;
    }
    // curl copies the string.
    return curl_easy_setopt(easy, CURLOPT_COOKIE, cookies.c_str()) == CURLE_OK;
}

// curl passes one header line at a time without a terminating zero, hence the explicit length.
// Returning a count other than the one received would make curl abort the transfer.
size_t HttpRequestCurl::OnHeaderLine(char* data, size_t size, size_t count, void* owner)
{
    size_t bytes = size * count;
    static_cast<HttpRequestCurl*>(owner)->HandleHeaderLine(std::string(data, bytes));
    return bytes;
}

// Runs once per chunk, so the body is appended to, not replaced.
size_t HttpRequestCurl::OnBodyData(char* data, size_t size, size_t count, void* owner)
{
    size_t bytes = size * count;
    std::vector<u8>& body = static_cast<HttpRequestCurl*>(owner)->m_receivedBody;
    body.insert(body.end(), reinterpret_cast<u8*>(data), reinterpret_cast<u8*>(data) + bytes);
    return bytes;
}

void HttpRequestCurl::HandleHeaderLine(std::string const& rawLine)
{
    using namespace HttpRequestCurlLocal;
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
    {
        line.pop_back();
    }
    if (line.compare(0, std::strlen(kStatusLinePrefix), kStatusLinePrefix) == 0)
    {
        // A new response begins (after an interim reply or a redirect): what
        // came before belongs to another response.
        size_t space = line.find(' ');
        // For "HTTP/1.1 404 Not Found" the number after the first space gives 404. A line without
        // a space gives 0, which does not count as interim.
        int status = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
        m_interimResponse = status >= kInterimStatusMin && status <= kInterimStatusMax;
        m_currentHeaders.clear();
        m_completeHeaders.clear();
        m_receivedBody.clear();
        m_contentType.clear();
        return;
    }
    // Skips an interim reply's headers and its closing blank line until the next status line
    // resets the flag.
    if (m_interimResponse)
    {
        return;
    }
    if (line.empty())
    {
        // The blank line closes the header block. Only then do the lines count as complete, so a
        // connection lost halfway through the headers passes none of them on.
        m_completeHeaders = m_currentHeaders;
        return;
    }
    HttpResponse::ParseHeader(line.c_str(), kContentTypeName, m_contentType);
    m_currentHeaders.push_back(line);
}

void HttpRequestCurl::CommitHeaders()
{
    using namespace HttpRequestCurlLocal;
    HttpResponse* response = GetResponse();
    for (std::string const& line : m_completeHeaders)
    {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
        {
            continue;
        }
        std::string name = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        if (name.empty() || !IsValidUtf8(name) || !IsValidUtf8(value))
        {
            continue;
        }
        response->AddHeader((name + ": " + value).c_str());
    }
    m_completeHeaders.clear();
    m_currentHeaders.clear();
}

// Runs for success and failure alike. Headers that arrived complete are kept either way, but body
// and content type only on success. A time-out, curl code 28, gives status -28. ReleaseTransfer
// must come last, since it frees the handle queried here and the received body.
void HttpRequestCurl::OnTransferDone(CURLcode result)
{
    HttpResponse* response = GetResponse();
    long httpStatus = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &httpStatus);
    // Without a status line the reply was not HTTP, whatever curl made of it.
    if (result == CURLE_OK && httpStatus == 0)
    {
        result = CURLE_WEIRD_SERVER_REPLY;
    }
    CommitHeaders();
    if (result == CURLE_OK)
    {
        response->SetStatus(static_cast<int>(httpStatus));
        response->SetContentType(AsciiString(m_contentType.c_str()));
        response->WriteToResponseBuffer(m_receivedBody.data(), static_cast<unsigned int>(m_receivedBody.size()));
    }
    else
    {
        // Negative, so a transport failure never reads as an HTTP status.
        response->SetStatus(-static_cast<int>(result));
    }
    response->SetCompleted(true);
    m_finished = 1;
    ReleaseTransfer();
}

// Safe to repeat, as after OnTransferDone and again in the destructor, because the pointers are
// nulled. The easy handle goes first, since it still refers to the header list and the sent body.
void HttpRequestCurl::ReleaseTransfer()
{
    if (m_easy != nullptr)
    {
        if (m_multi != nullptr)
        {
            curl_multi_remove_handle(m_multi, m_easy);
        }
        curl_easy_cleanup(m_easy);
        m_easy = nullptr;
    }
    if (m_headerList != nullptr)
    {
        curl_slist_free_all(m_headerList);
        m_headerList = nullptr;
    }
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity
    // until the request is deleted.
    std::vector<u8>().swap(m_sentBody);
    std::vector<u8>().swap(m_receivedBody);
}

void HttpRequestCurl::FinishWithoutConnection()
{
    HttpResponse* response = GetResponse();
    // Zero stands apart from the positive HTTP statuses and the negative curl codes set by
    // OnTransferDone, so it marks a request that never started.
    response->SetStatus(0);
    response->SetCompleted(true);
    m_finished = 1;
}

} // namespace Vantle
