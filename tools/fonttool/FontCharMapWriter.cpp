#include "tools/fonttool/FontCharMapWriter.h"

#include "tools/common/ToolFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>

namespace Vantle
{

static const char kUsage[] =
    "usage: fonttool SOURCE.ttf DEST.ttf [NEW=EXISTING ...]  (code points in hexadecimal, e.g. E000=A4)";
static const u32 kDirectoryHeaderSize = 12;
static const u32 kTableRecordSize = 16;
static const u32 kHeadChecksumOffset = 8;
static const u32 kChecksumMagic = 0xB1B0AFBAu;
static const u32 kLastBmpCode = 0xFFFE;
static const u32 kMaxFormat4Length = 0xFFFF;
static const u32 kMaxCodePoint = 0x10FFFF;

namespace
{
struct TableRecord
{
    u32 m_tag;
    u32 m_offset;
    u32 m_length;
};

u32 ReadU32(u8 const* bytes)
{
    return (u32(bytes[0]) << 24) | (u32(bytes[1]) << 16) | (u32(bytes[2]) << 8) | u32(bytes[3]);
}

u16 ReadU16(u8 const* bytes)
{
    return u16((bytes[0] << 8) | bytes[1]);
}

void PutU16(std::vector<u8>& out, u32 value)
{
    out.push_back(u8(value >> 8));
    out.push_back(u8(value));
}

void PutU32(std::vector<u8>& out, u32 value)
{
    PutU16(out, value >> 16);
    PutU16(out, value & 0xFFFF);
}

void SetU32(std::vector<u8>& out, size_t at, u32 value)
{
    out[at] = u8(value >> 24);
    out[at + 1] = u8(value >> 16);
    out[at + 2] = u8(value >> 8);
    out[at + 3] = u8(value);
}

u32 Tag(char const* text)
{
    return ReadU32(reinterpret_cast<u8 const*>(text));
}

// The sum of the big-endian words of the bytes, the last word padded with zeros.
u32 Checksum(u8 const* bytes, size_t count)
{
    u32 sum = 0;
    for (size_t i = 0; i < count; i += 4)
    {
        u8 word[4] = {0, 0, 0, 0};
        std::memcpy(word, bytes + i, count - i < 4 ? count - i : 4);
        sum += ReadU32(word);
    }
    return sum;
}

// Every Unicode mapping of the font, through FreeType's own reading of its character maps.
bool ReadMappings(std::vector<u8> const& font, std::map<u32, u32>& mappings, std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType did not start";
        return false;
    }
    FT_Face face = nullptr;
    bool ok = FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face) == 0;
    if (!ok)
    {
        error = "not a font FreeType can open";
    }
    else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
    {
        error = "the font has no Unicode character map";
        ok = false;
    }
    else
    {
        FT_UInt glyph = 0;
        for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph))
        {
            mappings[u32(code)] = glyph;
        }
    }
    if (face != nullptr)
    {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ok;
}

// Runs of consecutive code points whose glyphs are consecutive too.
struct Run
{
    u32 m_first;
    u32 m_last;
    u32 m_firstGlyph;
};

std::vector<Run> Runs(std::map<u32, u32> const& mappings, u32 lastCode)
{
    std::vector<Run> runs;
    for (auto const& [code, glyph] : mappings)
    {
        if (code > lastCode)
        {
            break;
        }
        if (!runs.empty() && runs.back().m_last + 1 == code &&
            runs.back().m_firstGlyph + (code - runs.back().m_first) == glyph)
        {
            runs.back().m_last = code;
        }
        else
        {
            runs.push_back(Run{code, code, glyph});
        }
    }
    return runs;
}

bool Format4(std::map<u32, u32> const& mappings, std::vector<u8>& out, std::string& error)
{
    std::vector<Run> runs = Runs(mappings, kLastBmpCode);
    // The closing segment every format 4 table ends with.
    runs.push_back(Run{0xFFFF, 0xFFFF, 0});
    u32 const segments = u32(runs.size());
    u32 const length = 16 + 8 * segments;
    if (length > kMaxFormat4Length)
    {
        error = "too many character ranges for a format 4 character map";
        return false;
    }
    u32 power = 1;
    u32 log = 0;
    while (power * 2 <= segments)
    {
        power *= 2;
        ++log;
    }
    PutU16(out, 4);
    PutU16(out, length);
    PutU16(out, 0);
    PutU16(out, segments * 2);
    PutU16(out, power * 2);
    PutU16(out, log);
    PutU16(out, segments * 2 - power * 2);
    for (Run const& run : runs)
    {
        PutU16(out, run.m_last);
    }
    PutU16(out, 0);
    for (Run const& run : runs)
    {
        PutU16(out, run.m_first);
    }
    for (Run const& run : runs)
    {
        // The last segment maps 0xFFFF to glyph 0: a delta of 1 wraps it round.
        PutU16(out, run.m_first == 0xFFFF ? 1 : (run.m_firstGlyph - run.m_first) & 0xFFFF);
    }
    for (size_t i = 0; i < runs.size(); ++i)
    {
        PutU16(out, 0);
    }
    return true;
}

void Format12(std::map<u32, u32> const& mappings, std::vector<u8>& out)
{
    std::vector<Run> const runs = Runs(mappings, kMaxCodePoint);
    PutU16(out, 12);
    PutU16(out, 0);
    PutU32(out, 16 + 12 * u32(runs.size()));
    PutU32(out, 0);
    PutU32(out, u32(runs.size()));
    for (Run const& run : runs)
    {
        PutU32(out, run.m_first);
        PutU32(out, run.m_last);
        PutU32(out, run.m_firstGlyph);
    }
}

bool CharacterMap(std::map<u32, u32> const& mappings, std::vector<u8>& out, std::string& error)
{
    std::vector<u8> format4;
    if (!Format4(mappings, format4, error))
    {
        return false;
    }
    std::vector<u8> format12;
    Format12(mappings, format12);
    u32 const headerSize = 4 + 2 * 8;
    PutU16(out, 0);
    PutU16(out, 2);
    PutU16(out, 3);
    PutU16(out, 1);
    PutU32(out, headerSize);
    PutU16(out, 3);
    PutU16(out, 10);
    PutU32(out, headerSize + u32(format4.size()));
    out.insert(out.end(), format4.begin(), format4.end());
    out.insert(out.end(), format12.begin(), format12.end());
    return true;
}

bool ReadDirectory(std::vector<u8> const& font, std::vector<TableRecord>& tables, std::string& error)
{
    if (font.size() < kDirectoryHeaderSize)
    {
        error = "too short for a font";
        return false;
    }
    u32 const count = ReadU16(font.data() + 4);
    if (kDirectoryHeaderSize + u64(count) * kTableRecordSize > font.size())
    {
        error = "the table directory runs past the end of the file";
        return false;
    }
    for (u32 i = 0; i < count; ++i)
    {
        u8 const* const record = font.data() + kDirectoryHeaderSize + i * kTableRecordSize;
        TableRecord table{ReadU32(record), ReadU32(record + 8), ReadU32(record + 12)};
        if (u64(table.m_offset) + table.m_length > font.size())
        {
            error = "a table runs past the end of the file";
            return false;
        }
        tables.push_back(table);
    }
    return true;
}
} // namespace

bool FontCharMapWriter::AddMappings(std::vector<u8> const& font, std::vector<CodeMapping> const& added,
                                    std::vector<u8>& output, std::string& error)
{
    std::vector<TableRecord> tables;
    std::map<u32, u32> mappings;
    if (!ReadDirectory(font, tables, error) || !ReadMappings(font, mappings, error))
    {
        return false;
    }
    for (CodeMapping const& mapping : added)
    {
        auto const existing = mappings.find(mapping.second);
        if (existing == mappings.end() || mapping.first > kMaxCodePoint)
        {
            error = "the font has no glyph for a code point to map onto";
            return false;
        }
        mappings[mapping.first] = existing->second;
    }
    std::vector<u8> characterMap;
    if (!CharacterMap(mappings, characterMap, error))
    {
        return false;
    }
    output.assign(font.begin(), font.begin() + kDirectoryHeaderSize + tables.size() * kTableRecordSize);
    size_t headChecksumAt = 0;
    bool hasCharacterMap = false;
    for (size_t i = 0; i < tables.size(); ++i)
    {
        TableRecord const& table = tables[i];
        u8 const* data = font.data() + table.m_offset;
        size_t length = table.m_length;
        if (table.m_tag == Tag("cmap"))
        {
            data = characterMap.data();
            length = characterMap.size();
            hasCharacterMap = true;
        }
        size_t const offset = output.size();
        output.insert(output.end(), data, data + length);
        output.resize((output.size() + 3) & ~size_t(3), 0);
        if (table.m_tag == Tag("head") && length >= kHeadChecksumOffset + 4)
        {
            headChecksumAt = offset + kHeadChecksumOffset;
            SetU32(output, headChecksumAt, 0);
        }
        size_t const record = kDirectoryHeaderSize + i * kTableRecordSize;
        SetU32(output, record + 4, Checksum(output.data() + offset, length));
        SetU32(output, record + 8, u32(offset));
        SetU32(output, record + 12, u32(length));
    }
    if (!hasCharacterMap)
    {
        error = "the font has no character map table";
        return false;
    }
    if (headChecksumAt != 0)
    {
        SetU32(output, headChecksumAt, kChecksumMagic - Checksum(output.data(), output.size()));
    }
    return true;
}

bool FontCharMapWriter::ParseMapping(std::string const& text, CodeMapping& mapping)
{
    size_t const equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 >= text.size())
    {
        return false;
    }
    char* end = nullptr;
    std::string const left = text.substr(0, equals);
    std::string const right = text.substr(equals + 1);
    unsigned long const newCode = std::strtoul(left.c_str(), &end, 16);
    if (*end != '\0' || newCode > kMaxCodePoint)
    {
        return false;
    }
    unsigned long const existingCode = std::strtoul(right.c_str(), &end, 16);
    if (*end != '\0' || existingCode > kMaxCodePoint)
    {
        return false;
    }
    mapping = CodeMapping(u32(newCode), u32(existingCode));
    return true;
}

int FontCharMapWriter::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        out << kUsage << "\n";
        return 0;
    }
    if (argc < 3)
    {
        err << "fonttool: " << kUsage << "\n";
        return 2;
    }
    std::vector<CodeMapping> mappings;
    for (int i = 3; i < argc; ++i)
    {
        CodeMapping mapping;
        if (!ParseMapping(argv[i], mapping))
        {
            err << "fonttool: not a mapping NEW=EXISTING: " << argv[i] << "\n";
            return 2;
        }
        mappings.push_back(mapping);
    }
    std::string text;
    std::string error;
    std::vector<u8> output;
    if (!ToolFiles::Read(argv[1], text, error))
    {
        err << "fonttool: " << error << "\n";
        return 1;
    }
    if (!AddMappings(std::vector<u8>(text.begin(), text.end()), mappings, output, error))
    {
        err << "fonttool: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (!ToolFiles::Write(argv[2], output, error))
    {
        err << "fonttool: " << error << "\n";
        return 1;
    }
    return 0;
}
} // namespace Vantle
