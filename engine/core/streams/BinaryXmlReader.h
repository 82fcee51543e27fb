#pragma once

#include <string>

class TiXmlDocument;

namespace Vantle
{

/// Reads the engine's pre-parsed XML form, "bxml", into a TinyXML document,
/// building the same node tree the text parser would. The form:
///   "bxml", u16 version (1), u16 maximum element nesting depth,
///   u32 string-table size, the table (zero-terminated strings),
///   u32 top-level node count, then the nodes in document order, each a kind
///   byte (1 element, 2 comment, 3 unknown, 4 text, 5 declaration) and its
///   fields; strings are u32 offsets into the table; numbers are little-endian.
/// Every offset and count is checked against the buffer: a truncated or
/// corrupt buffer is rejected and never read past its end.
class BinaryXmlReader
{
public:
    /// True when the zero-terminated text begins with "bxml".
    static bool IsBinaryFile(char const* text);
    /// True when the buffer is longer than the magic and begins with it.
    static bool IsBinaryFile(char const* data, unsigned long length);

    /// Appends the buffer's nodes to the document after clearing its error
    /// state. Returns a pointer just past the last node read, or null:
    /// - version other than 1: TinyXML error 2 ("Failed to open file");
    /// - nesting deeper than the header's depth: error 4 ("Error parsing
    ///   Element."), the offending element's name going to `errorText`;
    /// - a truncated or inconsistent buffer: error 1 ("Error");
    /// - an unknown node kind: no error.
    /// Nodes appended before a failure stay in the document.
    static char const* Parse(TiXmlDocument& document, char const* data, unsigned long length,
                             std::string* errorText = nullptr);
};

} // namespace Vantle
