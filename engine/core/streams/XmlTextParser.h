#pragma once

#include <tinyxml.h>

#include <cstddef>

namespace Vantle
{

/// Hands XML text to TinyXML so that no text, however it ends, lets the parser read past it.
/// Every reader of XML text parses through here rather than calling TiXmlDocument::Parse.
class XmlTextParser
{
public:
    /// Zero bytes that follow the text in the buffer TinyXML reads. TinyXML steps over a
    /// multi-byte character by the length its lead byte declares without looking at the bytes it
    /// skips, so a lead byte among the last bytes of the text (a truncated sequence) lands up to
    /// three bytes past the terminating zero; with four zeros there, wherever it lands is still a
    /// zero and the parse ends.
    static constexpr size_t kZeroPadding = 4;

    /// Parses length bytes of text into the document. A zero byte inside
    /// the text ends it, as it always has for TinyXML. False when the text does not parse (the
    /// document holds TinyXML's error).
    static bool Parse(TiXmlDocument& document, char const* text, size_t length,
                      TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
};

} // namespace Vantle
