#pragma once

#include "core/base/Types.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace Vantle
{
// Rewrites the character map of a TrueType font so that further code points show glyphs the
// font already has (the game's private-use cash sign shows the font's currency sign). Every
// other table is copied unchanged.
class FontCharMapWriter
{
public:
    // (new code point, code point whose glyph it shows)
    typedef std::pair<u32, u32> CodeMapping;

    // The font with a character map of every Unicode mapping it had plus the given ones, as a
    // Windows Unicode BMP subtable (format 4) and a full-repertoire subtable (format 12).
    static bool AddMappings(std::vector<u8> const& font, std::vector<CodeMapping> const& mappings,
                            std::vector<u8>& output, std::string& error);
    // Reads "NEW=EXISTING" with both code points in hexadecimal.
    static bool ParseMapping(std::string const& text, CodeMapping& mapping);
    // fonttool SOURCE DEST [NEW=EXISTING ...]
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};
} // namespace Vantle
