// Inline markup of displayed text from string tables: tags are parsed, the text rewritten and
// every character's style looked up. No font is running, so tags naming fonts load nothing.
#include "text/fonts/TextColourisation.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    typedef Vantle::BakedStringTTF::TextColourisation TextColourisation;
    TextColourisation::NamedStyleList named(1);
    named[0].first = "title";
    named[0].second.m_sizeChange = 20;
    TextColourisation table(&named);
    std::string const input(reinterpret_cast<char const*>(data), size);
    Vantle::AsciiString text(input.c_str());
    table.ParseAndUpdateText(text, nullptr);
    for (int index = 0; index <= int(text.GetLength()); ++index)
    {
        Colour colour;
        int pointSize = 0;
        table.GetColourOverrideForCharacter(index, colour);
        table.GetPointSizeForCharacter(index, pointSize);
        table.GetStyleForCharacter(index);
    }
    return 0;
}
