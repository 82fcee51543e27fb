#include "core/streams/XmlTextParser.h"

#include <cstring>
#include <memory>

namespace Vantle
{

// Padding rather than rejecting malformed UTF-8 before parsing: TinyXML also reads documents in
// the legacy single-byte encoding, where any byte is valid, and padding changes nothing for a
// document that parses today. The buffer is exactly text plus padding, so a sanitizer sees any
// read beyond it.
bool XmlTextParser::Parse(TiXmlDocument& document, char const* text, size_t length, TiXmlEncoding encoding)
{
    std::unique_ptr<char[]> padded(new char[length + kZeroPadding]);
    if (length > 0)
    {
        std::memcpy(padded.get(), text, length);
    }
    std::memset(padded.get() + length, 0, kZeroPadding);
    document.Parse(padded.get(), nullptr, encoding);
    return !document.Error();
}

} // namespace Vantle
