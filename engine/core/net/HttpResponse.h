#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <string>
#include <vector>

namespace Vantle
{

/// The reply to an HTTP request: status, headers, content type and body.
/// Filled by the platform request; final once completed.
class HttpResponse
{
public:
    /// Status 200, everything else empty.
    HttpResponse();

    /// Copies up to count body bytes into destination and returns how many;
    /// with consume set those bytes are removed from the front of the body.
    unsigned int ReadFromResponseBuffer(unsigned char* destination, unsigned int count, bool consume);
    /// Appends bytes to the body.
    void WriteToResponseBuffer(unsigned char const* source, unsigned int count);
    /// Appends one "Name: value" header; a Content-Length header also sets the content length.
    void AddHeader(char const* header);

    /// Splits a header line into name (up to and including the first ':') and
    /// value (blanks trimmed). Stores a non-empty value in value and returns
    /// whether the name equals wantedName ignoring ASCII case.
    static bool ParseHeader(char const* line, char const* wantedName, std::string& value);

    /// The HTTP status on completion; a negative transport error code when the
    /// transfer failed; 0 when no connection could be made.
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    /// The reply's Content-Type value, filled on successful completion.
    AsciiString const& GetContentType() const { return m_contentType; }
    void SetContentType(AsciiString const& contentType) { m_contentType = contentType; }
    std::vector<u8> const& GetBody() const { return m_body; }
    /// Header strings, each "Name: value".
    std::vector<std::string> const& GetHeaders() const { return m_headers; }
    /// True once the request has finished in any way.
    bool IsCompleted() const { return m_completed != 0; }
    void SetCompleted(bool completed) { m_completed = completed ? 1 : 0; }
    /// The value of the last Content-Length header, 0 until one arrives.
    int GetContentLength() const { return m_contentLength; }

private:
    AsciiString m_contentType;
    std::vector<u8> m_body;
    int m_status;
    std::vector<std::string> m_headers;
    u8 m_completed;
    int m_contentLength;
};

} // namespace Vantle
