#pragma once

#include <tinyxml.h>

namespace Vantle
{

/// The engine's way of loading XML documents: text or the binary form
/// (BinaryXmlReader), whole documents from memory or from the engine's files.
class XmlDocumentLoader
{
public:
    /// Replaces the document's content with the parsed buffer. A buffer longer
    /// than the magic that starts with "bxml" is read as binary; anything else
    /// is XML text whose line ends are normalised to "\n" first, as TinyXML's
    /// own file loading does. False when the data does not parse.
    static bool LoadFromMemory(TiXmlDocument& document, char const* data, unsigned long length,
                               TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    /// Loads the named file through the file manager (every file system, in
    /// priority order) and parses it as LoadFromMemory does; the document takes
    /// the path as its value. False, with TinyXML's error 2 ("Failed to open
    /// file"), when no file system has the file.
    static bool LoadFile(TiXmlDocument& document, char const* path, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
};

} // namespace Vantle
