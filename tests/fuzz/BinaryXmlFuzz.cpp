// The engine's binary XML form, read into a TinyXML document whatever its header declares.
#include "core/streams/BinaryXmlReader.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    TiXmlDocument document;
    std::string errorText;
    Vantle::BinaryXmlReader::Parse(document, reinterpret_cast<char const*>(data), size, &errorText);
    // Whatever was read must print: every node and attribute it made is whole.
    TiXmlPrinter printer;
    document.Accept(&printer);
    return 0;
}
