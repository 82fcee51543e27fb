/*
 * Loads a TinyXML document from a buffer or a file, with the file path ending in the buffer path.
 * LoadFromMemory resets the document, then picks the binary reader by the buffer's first bytes or
 * else copies the text with its line ends rewritten and parses the copy.
 */
#include "core/streams/XmlDocumentLoader.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/streams/BinaryXmlReader.h"
#include "core/streams/XmlTextParser.h"

#include <string>

namespace Vantle
{

bool XmlDocumentLoader::LoadFromMemory(TiXmlDocument& document, char const* data, unsigned long length,
                                       TiXmlEncoding encoding)
{
    document.Clear();
    document.ClearError();
    if (data == nullptr || length == 0)
    {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (BinaryXmlReader::IsBinaryFile(data, length))
    {
        // The binary form was normalised when it was made: no line-end rewriting.
        return BinaryXmlReader::Parse(document, data, length) != nullptr && !document.Error();
    }

    // TinyXML parses zero-terminated text with "\n" line ends: CR LF and lone CR become LF.
    std::string text;
    // Enough for the whole text, since rewriting never makes it longer.
    text.reserve(length);
    for (unsigned long i = 0; i < length; ++i)
    {
        char c = data[i];
        if (c == '\r')
        {
            text.push_back('\n');
            // "a", CR, LF, CR, "b" becomes "a", LF, LF, "b": the pair is merged by skipping its
            // LF, and the lone CR is replaced. The bound keeps a final CR from looking past the
            // buffer.
            if (i + 1 < length && data[i + 1] == '\n')
            {
                ++i;
            }
            continue;
        }
        text.push_back(c);
    }
    return XmlTextParser::Parse(document, text.data(), text.size(), encoding);
}

bool XmlDocumentLoader::LoadFile(TiXmlDocument& document, char const* path, TiXmlEncoding encoding)
{
    document.Clear();
    document.ClearError();
    // Clear removes child nodes but not the value, so the path survives the second Clear in
    // LoadFromMemory.
    document.SetValue(path != nullptr ? path : "");
    File file(path, FileOpenMode::FILEOPENMODE_READ);
    if (path == nullptr || !file.Load(nullptr, 0))
    {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    return LoadFromMemory(document, static_cast<char const*>(file.Data()), file.Size(), encoding);
}

} // namespace Vantle
