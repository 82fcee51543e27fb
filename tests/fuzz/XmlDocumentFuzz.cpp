// XML documents as the engine loads them from memory: text (through the padded parse) or the
// binary form, chosen by the data itself.
#include "core/streams/XmlDocumentLoader.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    TiXmlDocument document;
    if (Vantle::XmlDocumentLoader::LoadFromMemory(document, reinterpret_cast<char const*>(data), size))
    {
        TiXmlPrinter printer;
        document.Accept(&printer);
    }
    return 0;
}
