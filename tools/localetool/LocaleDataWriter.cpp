/*
 * Turns a JSON description of locale data into three binary files. Run checks the command line and
 * reads the text, ParseSource fills a LocaleDataSourceText, and WriteFiles passes that to the
 * three builders and then writes their bytes. The builders share two helpers: Output appends
 * integers in a chosen byte order, and StringArea packs zero-terminated text and hands back 16-bit
 * offsets. Failures travel back as false plus an error text, which Run prints.
 */
#include "tools/localetool/LocaleDataWriter.h"

#include "tools/common/ToolFiles.h"
#include "tools/common/ToolJson.h"

#include <json/value.h>

#include <algorithm>
#include <cstring>
#include <ostream>

namespace Vantle
{
namespace
{
const u8 kLikelyMark[4] = {'L', 'S', 't', 1};
// Written through Output::U32, so its bytes show the file's order: 04 03 02 01 when little-endian,
// 01 02 03 04 when big-endian.
const u32 kMarkValue = 0x01020304;
const u32 kM49Version = 1;
// Stands where a list's start index would go and says that the next 16 bits hold the one value
// itself. BuildM49 uses it for parents, BuildRegistry for field values.
const u16 kSingleParent = 0xFFFF;
const u32 kLargestOffset = 0xFFFF;
const char kUsage[] = "usage: localetool SOURCE.json FOLDER [--big-endian]";
const char kLikelySubtagsName[] = "likelySubtags.dat";
const char kM49Name[] = "m49lookup.dat";
const char kRegistryName[] = "language-subtag-registry.dat";

class Output
{
public:
    explicit Output(bool bigEndian = false) : m_big(bigEndian) {}
    void U16(u16 value)
    {
        // The cast to u8 keeps the low byte, so 0x1234 becomes 34 12 in little-endian order and 12
        // 34 in big-endian.
        m_bytes.push_back(u8(m_big ? value >> 8 : value));
        m_bytes.push_back(u8(m_big ? value : value >> 8));
    }
    void U32(u32 value)
    {
        for (int i = 0; i < 4; ++i)
        {
            int const shift = m_big ? 24 - 8 * i : 8 * i;
            m_bytes.push_back(u8(value >> shift));
        }
    }
    void Byte(u8 value) { m_bytes.push_back(value); }
    void Bytes(std::vector<u8> const& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    std::vector<u8>& Result() { return m_bytes; }

private:
    bool m_big;
    std::vector<u8> m_bytes;
};

// A string area whose offsets must fit in 16 bits.
class StringArea
{
public:
    bool Add(std::string const& text, u16& offset)
    {
        // Only the start of a string has to fit: one that starts at 65535 is accepted though its
        // end lies beyond. BuildRegistry limits the total size as well.
        if (m_bytes.size() > kLargestOffset)
        {
            return false;
        }
        offset = u16(m_bytes.size());
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        return true;
    }
    // Stores equal texts once: a second request for "region" gets the offset of the first and adds
    // no bytes.
    bool AddShared(std::string const& text, u16& offset)
    {
        auto found = m_shared.find(text);
        if (found != m_shared.end())
        {
            offset = found->second;
            return true;
        }
        if (!Add(text, offset))
        {
            return false;
        }
        m_shared[text] = offset;
        return true;
    }
    std::vector<u8> const& Bytes() const { return m_bytes; }

private:
    std::vector<u8> m_bytes;
    std::map<std::string, u16> m_shared;
};

// Changes ASCII letters only, so the result does not depend on the C locale.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return text;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
    return text;
}

// Up to three digits are taken as the code itself, without a look at m_regions, so "001" gives 1.
// Other text is upper-cased and looked up, so "fr" finds "FR". On failure code keeps its old
// value.
bool RegionCode(LocaleDataSourceText const& source, std::string const& text, u16& code)
{
    // The empty test is needed because all_of is true for an empty range and std::stoi would throw
    // on it. Three digits give 999 at most, which fits in u16.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        text.size() <= 3)
    {
        code = u16(std::stoi(text));
        return true;
    }
    auto found = source.m_regions.find(Upper(text));
    if (found == source.m_regions.end())
    {
        return false;
    }
    code = found->second;
    return true;
}

// One record of the language-subtag registry: its "Type" and its other fields, each a text or a
// list of texts.
bool ReadRegistryRecord(Json::Value const& record, LocaleDataSourceText& source, std::string& error)
{
    if (!record.isObject())
    {
        error = "every registry record must be an object";
        return false;
    }
    LocaleDataSourceText::RegistryRecord parsed;
    if (!ToolJson::GetString(record, "Type", parsed.m_type, error))
    {
        return false;
    }
    parsed.m_type = Lower(parsed.m_type);
    // JsonCpp keeps members sorted by name, so fields are stored in that order and not in the
    // order of the source text.
    for (std::string const& name : record.getMemberNames())
    {
        if (Lower(name) == "type")
        {
            continue;
        }
        LocaleDataSourceText::RegistryField field;
        field.m_name = Lower(name);
        field.m_list = record[name].isArray();
        // A single text needs its slot ready, because front() below must not be called on an empty
        // vector.
        field.m_values.resize(field.m_list ? 0 : 1);
        bool const read = field.m_list ? ToolJson::GetStrings(record, name, field.m_values, error)
                                       : ToolJson::GetString(record, name, field.m_values.front(), error);
        if (!read)
        {
            return false;
        }
        parsed.m_fields.push_back(field);
    }
    if (parsed.m_type.empty())
    {
        error = "a registry record without \"Type\"";
        return false;
    }
    source.m_registry.push_back(parsed);
    return true;
}
} // namespace

// If the text cannot be parsed, source keeps its old content; a later failure leaves it partly
// filled. Regions named in "contains" stay as text until BuildM49 resolves them.
bool LocaleDataWriter::ParseSource(std::string const& json, LocaleDataSourceText& source, std::string& error)
{
    Json::Value root;
    if (!ToolFiles::ParseJsonObject(json, root, error))
    {
        return false;
    }
    source = LocaleDataSourceText();
    Json::Value const* likely = nullptr;
    Json::Value const* regions = nullptr;
    Json::Value const* contains = nullptr;
    Json::Value const* registry = nullptr;
    if (!ToolJson::GetObject(root, "likelySubtags", likely, error) || !ToolJson::GetObject(root, "regions", regions, error) ||
        !ToolJson::GetObject(root, "contains", contains, error) || !ToolJson::GetArray(root, "registry", registry, error))
    {
        return false;
    }
    for (std::string const& key : likely->getMemberNames())
    {
        if (!ToolJson::GetString(*likely, key, source.m_likelySubtags[key], error))
        {
            return false;
        }
    }
    for (std::string const& key : regions->getMemberNames())
    {
        Json::Value const& region = (*regions)[key];
        // BuildM49 writes exactly two bytes of each key, hence the length check. isUInt turns away
        // negative and fractional numbers, and the upper bound keeps the kSingleParent value from
        // being a region number.
        if (key.size() != 2 || !region.isUInt() || region.asUInt() >= kSingleParent)
        {
            error = "region \"" + key + "\" needs two letters and a number below 65535";
            return false;
        }
        // RegionCode looks up upper-case keys. "fr" and "FR" share one entry, and the one read
        // later wins.
        source.m_regions[Upper(key)] = u16(region.asUInt());
    }
    for (std::string const& key : contains->getMemberNames())
    {
        std::vector<std::string> children;
        if (!ToolJson::GetStrings(*contains, key, children, error))
        {
            return false;
        }
        source.m_contains.emplace_back(key, children);
    }
    for (Json::Value const& record : *registry)
    {
        if (!ReadRegistryRecord(record, source, error))
        {
            return false;
        }
    }
    return true;
}

// Lays out the mark, the entry count, a pair of offsets per entry and then the text. Offsets count
// from the start of the text, not of the file: with two entries the text begins at byte 4 + 2 + 2
// * 4 = 14.
bool LocaleDataWriter::BuildLikelySubtags(LocaleDataSourceText const& source, std::vector<u8>& bytes,
                                          std::string& error)
{
    // The reader halves over the keys ignoring case.
    std::vector<std::pair<std::string, std::string>> entries(source.m_likelySubtags.begin(),
                                                             source.m_likelySubtags.end());
    // The map orders by raw bytes, which puts "ZH" before "en"; comparing in lower case puts it
    // after.
    std::sort(entries.begin(), entries.end(), [](auto const& a, auto const& b) { return Lower(a.first) < Lower(b.first); });
    StringArea area;
    Output records;
    for (auto const& entry : entries)
    {
        std::string value = entry.second;
        // "zh_Hant_TW" becomes three zero-terminated strings in a row, 11 bytes with the zero that
        // Add appends, so one offset reaches all three parts. The key keeps its underscores.
        std::replace(value.begin(), value.end(), '_', '\0');
        if (std::count(value.begin(), value.end(), '\0') != 2)
        {
            error = "likely subtags of \"" + entry.first + "\" must be language_Script_REGION";
            return false;
        }
        u16 key = 0;
        u16 offset = 0;
        if (!area.Add(entry.first, key) || !area.Add(value, offset))
        {
            error = "too much likely-subtags text";
            return false;
        }
        records.U16(key);
        records.U16(offset);
    }
    Output file;
    for (u8 byte : kLikelyMark)
    {
        file.Byte(byte);
    }
    // The count fits in 16 bits: an entry takes at least four bytes of text, namely two separators
    // and two terminators, so Add fails long before 65536 entries.
    file.U16(u16(entries.size()));
    file.Bytes(records.Result());
    file.Bytes(area.Bytes());
    bytes = file.Result();
    return true;
}

// Turns the lists of children around into a list of parents per child. Both maps iterate in
// ascending order, so the regions come out sorted by letters and the children by code.
bool LocaleDataWriter::BuildM49(LocaleDataSourceText const& source, bool bigEndian, std::vector<u8>& bytes,
                                std::string& error)
{
    std::map<u16, std::vector<u16>> parents;
    for (auto const& entry : source.m_contains)
    {
        u16 parent = 0;
        if (!RegionCode(source, entry.first, parent))
        {
            error = "unknown region \"" + entry.first + "\"";
            return false;
        }
        for (std::string const& child : entry.second)
        {
            u16 code = 0;
            if (!RegionCode(source, child, code))
            {
                error = "unknown region \"" + child + "\"";
                return false;
            }
            parents[code].push_back(parent);
        }
    }
    Output file(bigEndian);
    file.U32(kMarkValue);
    file.U32(kM49Version);
    file.U16(u16(source.m_regions.size()));
    for (auto const& region : source.m_regions)
    {
        file.Byte(u8(region.first[0]));
        file.Byte(u8(region.first[1]));
        file.U16(region.second);
    }
    file.U16(u16(parents.size()));
    std::vector<u16> list;
    for (auto const& entry : parents)
    {
        file.U16(entry.first);
        // Child 250 with the sole parent 155 is written as 250, 0xFFFF, 155 and takes no room in
        // the list.
        if (entry.second.size() == 1)
        {
            file.U16(kSingleParent);
            file.U16(entry.second.front());
            continue;
        }
        // Start and exclusive end: if the list is empty, two parents give 0 and 2, and a following
        // child with three gives 2 and 5.
        file.U16(u16(list.size()));
        list.insert(list.end(), entry.second.begin(), entry.second.end());
        file.U16(u16(list.size()));
    }
    file.U16(u16(list.size()));
    for (u16 parent : list)
    {
        file.U16(parent);
    }
    bytes = file.Result();
    return true;
}

// Flattens the registry into tables linked by ranges with exclusive ends: a group covers items, an
// item covers fields, and a field holds one value or covers a range of values. Records of type
// language, region, language with two fields each give groups 0-2 and 2-3 and items 0-2, 2-4 and
// 4-6.
bool LocaleDataWriter::BuildRegistry(LocaleDataSourceText const& source, std::vector<u8>& bytes, std::string& error)
{
    // Records keep their order within a type; types appear in the order first met.
    std::vector<std::string> types;
    for (auto const& record : source.m_registry)
    {
        if (std::find(types.begin(), types.end(), record.m_type) == types.end())
        {
            types.push_back(record.m_type);
        }
    }
    StringArea area;
    Output groups;
    Output items;
    Output fields;
    std::vector<u16> values;
    // Counted in 32 bits while the tables get 16, so that an overflow is still visible in the
    // check after the loops.
    u32 itemCount = 0;
    u32 fieldCount = 0;
    bool fits = true;
    for (std::string const& type : types)
    {
        u16 name = 0;
        // Once a text does not fit, fits stays false and later adds are skipped. The loops run on
        // with zero offsets, and the check below discards the result.
        fits = fits && area.AddShared(type, name);
        groups.U16(name);
        groups.U16(u16(itemCount));
        for (auto const& record : source.m_registry)
        {
            if (record.m_type != type)
            {
                continue;
            }
            items.U16(u16(fieldCount));
            for (auto const& field : record.m_fields)
            {
                u16 fieldName = 0;
                fits = fits && area.AddShared(field.m_name, fieldName);
                fields.U16(fieldName);
                if (!field.m_list && field.m_values.size() == 1)
                {
                    u16 value = 0;
                    fits = fits && area.AddShared(field.m_values.front(), value);
                    fields.U16(kSingleParent);
                    fields.U16(value);
                }
                else
                {
                    fields.U16(u16(values.size()));
                    for (std::string const& text : field.m_values)
                    {
                        u16 value = 0;
                        fits = fits && area.AddShared(text, value);
                        values.push_back(value);
                    }
                    fields.U16(u16(values.size()));
                }
                ++fieldCount;
            }
            items.U16(u16(fieldCount));
            ++itemCount;
        }
        groups.U16(u16(itemCount));
    }
    // Makes up for the unchecked casts above. The number of types needs no test of its own, since
    // each type has at least one record and so cannot exceed itemCount.
    if (!fits || itemCount > kLargestOffset || fieldCount > kLargestOffset || values.size() > kLargestOffset ||
        area.Bytes().size() > kLargestOffset)
    {
        error = "the registry is too large for 16-bit offsets";
        return false;
    }
    Output file;
    // The mark and two zero words take 12 bytes, so the type count sits at byte 12.
    file.U32(kMarkValue);
    file.U32(0);
    file.U32(0);
    file.U16(u16(types.size()));
    file.Bytes(groups.Result());
    file.U16(u16(itemCount));
    file.Bytes(items.Result());
    file.U16(u16(fieldCount));
    file.Bytes(fields.Result());
    file.U16(u16(values.size()));
    for (u16 value : values)
    {
        file.U16(value);
    }
    file.U16(u16(area.Bytes().size()));
    file.Bytes(area.Bytes());
    bytes = file.Result();
    return true;
}

// Builds all three files in memory before writing the first, so bad data leaves the folder as it
// was. If a write fails, the files written before it remain. Only the M.49 file follows bigEndian.
bool LocaleDataWriter::WriteFiles(LocaleDataSourceText const& source, std::string const& folder, bool bigEndian,
                                  std::string& error)
{
    std::vector<u8> likely;
    std::vector<u8> m49;
    std::vector<u8> registry;
    return BuildLikelySubtags(source, likely, error) && BuildM49(source, bigEndian, m49, error) &&
           BuildRegistry(source, registry, error) &&
           ToolFiles::Write(folder + "/" + kLikelySubtagsName, likely, error) &&
           ToolFiles::Write(folder + "/" + kM49Name, m49, error) &&
           ToolFiles::Write(folder + "/" + kRegistryName, registry, error);
}

// Returns 0 for success or --help, 1 when reading, parsing or writing fails, and 2 for a wrong
// command line.
int LocaleDataWriter::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        out << kUsage << "\n";
        return 0;
    }
    // Testing argc first means argv[3] is read only when it was given. An unknown option in that
    // place leaves this false and ends as a usage error.
    bool const bigEndian = argc == 4 && std::strcmp(argv[3], "--big-endian") == 0;
    if (argc != 3 && !bigEndian)
    {
        err << "localetool: " << kUsage << "\n";
        return 2;
    }
    std::string text;
    std::string error;
    LocaleDataSourceText source;
    if (!ToolFiles::Read(argv[1], text, error))
    {
        err << "localetool: " << error << "\n";
        return 1;
    }
    if (!ParseSource(text, source, error))
    {
        err << "localetool: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (!WriteFiles(source, argv[2], bigEndian, error))
    {
        err << "localetool: " << error << "\n";
        return 1;
    }
    return 0;
}
} // namespace Vantle
