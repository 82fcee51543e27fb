/*
 * Gathers the reply to a request: body bytes, header lines and the content length found among
 * them. Body reads and writes both go through HttpBodyHelpers on one byte vector, so a consuming
 * read takes from what earlier writes appended. AddHeader keeps each line as it was given and also
 * passes it to ParseHeader, which does the splitting.
 */
#include "core/net/HttpResponse.h"
#include "core/text/StringFunctions.h"

#include "core/net/HttpBodyHelpers.h"

#include <climits>
#include <cstdlib>
#include <strings.h>

namespace Vantle
{

namespace
{
namespace HttpResponseLocal
{
const int kInitialStatus = 200;
// The colon belongs here because ParseHeader hands back names with their colon.
char const* const kContentLengthName = "content-length:";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Decimal text to int as atoi reads it, but clamped to the int range instead
/// of overflowing on a hostile or broken header.
int ParseDecimalClamped(char const* text)
{
    return Vantle::StringFunctions::ToIntSaturated(text, 10);
}
} // namespace HttpResponseLocal
} // namespace

HttpResponse::HttpResponse()
    : m_status(HttpResponseLocal::kInitialStatus), m_completed(0), m_contentLength(0)
{
}

unsigned int HttpResponse::ReadFromResponseBuffer(unsigned char* destination, unsigned int count, bool consume)
{
    return HttpBodyHelpers::Read(m_body, destination, count, consume);
}

void HttpResponse::WriteToResponseBuffer(unsigned char const* source, unsigned int count)
{
    HttpBodyHelpers::Write(m_body, source, count);
}

void HttpResponse::AddHeader(char const* header)
{
    if (header == nullptr)
    {
        return;
    }
    m_headers.emplace_back(header);
    std::string value;
    if (ParseHeader(header, HttpResponseLocal::kContentLengthName, value))
    {
        m_contentLength = HttpResponseLocal::ParseDecimalClamped(value.c_str());
    }
}

bool HttpResponse::ParseHeader(char const* line, char const* wantedName, std::string& value)
{
    using HttpResponseLocal::IsBlank;
    if (line == nullptr || wantedName == nullptr)
    {
        return false;
    }
    std::string text(line);
    size_t nameBegin = 0;
    while (nameBegin < text.size() && IsBlank(text[nameBegin]))
    {
        ++nameBegin;
    }
    // For " Content-Length: 42\r\n" nameBegin is 1, the name becomes "Content-Length:" and the
    // value "42".
    size_t colon = text.find(':', nameBegin);
    std::string name;
    std::string headerValue;
    if (colon == std::string::npos)
    {
        // Without a colon the whole trimmed line is the name and the value stays empty, so it
        // cannot match a wanted name that ends in a colon.
        size_t nameEnd = text.size();
        while (nameEnd > nameBegin && IsBlank(text[nameEnd - 1]))
        {
            --nameEnd;
        }
        name = text.substr(nameBegin, nameEnd - nameBegin);
    }
    else
    {
        name = text.substr(nameBegin, colon + 1 - nameBegin);
        size_t valueBegin = colon + 1;
        size_t valueEnd = text.size();
        while (valueBegin < valueEnd && IsBlank(text[valueBegin]))
        {
            ++valueBegin;
        }
        while (valueEnd > valueBegin && IsBlank(text[valueEnd - 1]))
        {
            --valueEnd;
        }
        headerValue = text.substr(valueBegin, valueEnd - valueBegin);
    }
    if (name.empty())
    {
        return false;
    }
    // An empty value leaves the caller's string untouched. A non-empty one is stored before the
    // names are compared, so the return value alone tells whether it belongs to the wanted header.
    if (!headerValue.empty())
    {
        value = headerValue;
    }
    return strcasecmp(name.c_str(), wantedName) == 0;
}

} // namespace Vantle
