/*
 * Checks that FontCharMapWriter can give a new code point the glyph of an existing one without
 * disturbing the rest of the font. The edited bytes are read back through FreeType, an independent
 * reader, and compared with the source font mapping by mapping, and the sum of the whole output is
 * checked as well. Further tests cover refused fonts, the text form of a mapping and the exit
 * codes of the command line.
 */
#include "tools/fonttool/FontCharMapWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

using namespace Vantle;

namespace
{
// A font that cannot be opened gives an empty vector, not an error, so a caller that needs the
// font has to check for that.
std::vector<u8> ReadFont(char const* name)
{
    std::ifstream file(std::string(VANTLE_DEJAVU_DIR) + "/" + name, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every Unicode mapping FreeType reads from the font, and the character map it picked.
std::map<u32, u32> Mappings(std::vector<u8> const& font, int& platform, int& encoding)
{
    std::map<u32, u32> mappings;
    FT_Library library = nullptr;
    EXPECT_EQ(0, FT_Init_FreeType(&library));
    FT_Face face = nullptr;
    EXPECT_EQ(0, FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face));
    // If the font does not open, platform and encoding keep the caller's values and the returned
    // map is empty.
    if (face != nullptr)
    {
        platform = face->charmap != nullptr ? face->charmap->platform_id : -1;
        encoding = face->charmap != nullptr ? face->charmap->encoding_id : -1;
        FT_UInt glyph = 0;
        // FreeType signals the end with glyph index 0, not with a special code, so the loop tests
        // glyph.
        for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph))
        {
            mappings[u32(code)] = glyph;
        }
        // The BMP subtable the font caches prefer answers the same.
        for (int i = 0; i < face->num_charmaps; ++i)
        {
            if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 1)
            {
                // This changes the face's active character map, so it has to come after the full
                // listing above, which reads the map FreeType chose by itself.
                EXPECT_EQ(0, FT_Set_Charmap(face, face->charmaps[i]));
                auto const cash = mappings.find(0xE000);
                EXPECT_EQ(mappings.at('A'), FT_Get_Char_Index(face, 'A'));
                // FT_Get_Char_Index returns 0 for an unmapped code, so the same check serves the
                // source font, where 0xE000 is absent, and the edited one.
                EXPECT_EQ(cash == mappings.end() ? 0u : cash->second, FT_Get_Char_Index(face, 0xE000));
            }
        }
        // FreeType reads the font from the caller's memory without copying it, so the face is
        // released while font is still alive, and before its library.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return mappings;
}

// Adds the bytes as big-endian 32-bit words, wrapping on overflow, with a short last word padded
// by zeros. The bytes 00 00 00 01 02 give 0x00000001 + 0x02000000 = 0x02000001.
u32 WholeFileSum(std::vector<u8> const& bytes)
{
    u32 sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4)
    {
        u32 word = 0;
        for (size_t j = 0; j < 4; ++j)
        {
            word = (word << 8) | (i + j < bytes.size() ? bytes[i + j] : 0);
        }
        sum += word;
    }
    return sum;
}
} // namespace

TEST(FontToolTest, AddedCodePointShowsTheExistingGlyphAndEveryOtherMappingStays)
{
    std::vector<u8> const source = ReadFont("DejaVuSans-BoldOblique.ttf");
    ASSERT_FALSE(source.empty());
    std::vector<u8> output;
    std::string error;
    ASSERT_TRUE(FontCharMapWriter::AddMappings(source, {{0xE000, 0xA4}}, output, error)) << error;

    int platform = 0;
    int encoding = 0;
    std::map<u32, u32> before = Mappings(source, platform, encoding);
    std::map<u32, u32> const after = Mappings(output, platform, encoding);
    ASSERT_EQ(0u, before.count(0xE000));
    ASSERT_EQ(1u, after.count(0xE000));
    EXPECT_EQ(before.at(0xA4), after.at(0xE000));
    // Adding the one expected change to the old map lets a single comparison prove that nothing
    // else was added, lost or moved.
    before[0xE000] = before.at(0xA4);
    EXPECT_EQ(before, after);
    // A whole font sums to the magic number once its head table holds the adjustment.
    EXPECT_EQ(0xB1B0AFBAu, WholeFileSum(output));
}

TEST(FontToolTest, RefusesMappingsOntoMissingGlyphsAndBrokenFonts)
{
    std::vector<u8> const source = ReadFont("DejaVuSans.ttf");
    std::vector<u8> output;
    std::string error;
    // 0x4E2D is a CJK ideograph the font has no glyph for, so there is nothing for 0xE001 to show.
    EXPECT_FALSE(FontCharMapWriter::AddMappings(source, {{0xE001, 0x4E2D}}, output, error));
    EXPECT_FALSE(error.empty());

    // Forty bytes hold the 12-byte font header, one 16-byte table record and only part of the
    // second record.
    std::vector<u8> truncated(source.begin(), source.begin() + 40);
    EXPECT_FALSE(FontCharMapWriter::AddMappings(truncated, {}, output, error));
    // A table directory that points past the end of the file.
    std::vector<u8> cut(source.begin(), source.begin() + source.size() / 2);
    EXPECT_FALSE(FontCharMapWriter::AddMappings(cut, {}, output, error));
    EXPECT_FALSE(FontCharMapWriter::AddMappings(std::vector<u8>(), {}, output, error));
}

TEST(FontToolTest, MappingsAreHexadecimalPairs)
{
    struct Case
    {
        char const* m_text;
        bool m_valid;
        u32 m_new;
        u32 m_existing;
    };
    // Both letter cases and leading zeros are accepted. Either side missing, trailing text or a
    // non-hexadecimal digit is refused, and so is 110000, which is one past the last Unicode code
    // point, 10FFFF.
    Case const cases[] = {{"E000=A4", true, 0xE000, 0xA4}, {"e000=00a4", true, 0xE000, 0xA4},
                          {"E000", false, 0, 0},         {"=A4", false, 0, 0},
                          {"E000=", false, 0, 0},        {"E000=A4x", false, 0, 0},
                          {"110000=41", false, 0, 0},    {"G=41", false, 0, 0}};
    for (Case const& c : cases)
    {
        FontCharMapWriter::CodeMapping mapping(0, 0);
        EXPECT_EQ(c.m_valid, FontCharMapWriter::ParseMapping(c.m_text, mapping)) << c.m_text;
        if (c.m_valid)
        {
            EXPECT_EQ(c.m_new, mapping.first);
            EXPECT_EQ(c.m_existing, mapping.second);
        }
    }
}

TEST(FontToolTest, HelpPrintsUsageAndBadArgumentsFail)
{
    std::ostringstream out;
    std::ostringstream err;
    char const* help[] = {"fonttool", "--help"};
    EXPECT_EQ(0, FontCharMapWriter::Run(2, help, out, err));
    EXPECT_NE(std::string::npos, out.str().find("usage"));
    char const* missing[] = {"fonttool", "/nonexistent/font.ttf", "/tmp/never.ttf"};
    EXPECT_EQ(1, FontCharMapWriter::Run(3, missing, out, err));
    // This test creates no a.ttf, so code 2 instead of 1 relies on the mapping being parsed before
    // the font is opened.
    char const* badMapping[] = {"fonttool", "a.ttf", "b.ttf", "nonsense"};
    EXPECT_EQ(2, FontCharMapWriter::Run(4, badMapping, out, err));
}
