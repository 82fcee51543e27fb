/*
 * Builds binary string table files from a JSON source: a header with the keys and languages, and
 * one file of texts per language. Run reads the source, ParseSource checks it into a
 * StringTableSource, and WriteFiles builds and writes the files. The files are tied together by
 * position: BuildHeader and BuildLanguage both walk SortedKeys, so text number n belongs to key
 * number n. Texts are stored through a Blob that hands out offsets, and it must be complete before
 * it is copied into a payload.
 */
#include "tools/stringtabletool/StringTableWriter.h"

#include "text/StringTable.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolJson.h"

#include <json/value.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace Vantle
{
namespace
{
const u32 kIdSize = 64;
const u32 kNewestVersion = 3;
const u32 kFirstBlobVersion = 2;
const char kUsage[] = "usage: stringtabletool SOURCE.json OUTPUT_header.str";
const char kLanguageNeeds[] = "every language needs a \"tag\" and a \"strings\" object";

// Lowest byte first, whatever the machine's own order: 0x0102 becomes 02 01 00 00.
void PutU32(std::vector<u8>& bytes, u32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(u8(value >> shift));
    }
}

// Counts the bytes that do not continue a UTF-8 character, which have the form 10xxxxxx. "é" is C3
// A9, two bytes, and counts as one.
u32 CountCodePoints(std::string const& text)
{
    return u32(std::count_if(text.begin(), text.end(), [](char c) { return (u8(c) & 0xC0) != 0x80; }));
}

// The string blob of one file: each distinct text once, NUL-terminated.
class Blob
{
public:
    // Returns the text's byte offset. In an empty blob "" gets 0, "ab" then gets 1 and "c" gets 4,
    // as each text also takes a terminator; adding "ab" again returns 1.
    u32 Add(std::string const& text)
    {
        auto found = m_offsets.find(text);
        if (found != m_offsets.end())
        {
            return found->second;
        }
        u32 const offset = u32(m_bytes.size());
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        m_offsets[text] = offset;
        return offset;
    }
    // Writes twelve bytes: offset, length in code points and length in bytes, the terminator not
    // counted. "é" at offset 1 gives 1, 1, 2.
    void PutReference(std::vector<u8>& bytes, std::string const& text)
    {
        PutU32(bytes, Add(text));
        PutU32(bytes, CountCodePoints(text));
        PutU32(bytes, u32(text.size()));
    }
    std::vector<u8> const& Bytes() const { return m_bytes; }

private:
    std::vector<u8> m_bytes;
    std::map<std::string, u32> m_offsets;
};

// Joins the keys of all languages, so a key missing from one of them still takes up a place in its
// file.
std::vector<std::string> SortedKeys(StringTableSource const& source)
{
    // std::string orders its characters as unsigned bytes, as strcmp does.
    std::set<std::string> keys;
    for (StringTableSource::Language const& language : source.m_languages)
    {
        for (auto const& entry : language.m_strings)
        {
            keys.insert(entry.first);
        }
    }
    return std::vector<std::string>(keys.begin(), keys.end());
}

// Puts the common front before a payload: version, id and payload size, 4 + 64 + 4 bytes, so the
// payload starts at byte 72.
std::vector<u8> Assemble(StringTableSource const& source, std::vector<u8> const& payload)
{
    std::vector<u8> file;
    PutU32(file, source.m_version);
    // The zeroed array pads a short id, and the copy cuts a longer one at 64 bytes. An id of 64
    // bytes or more leaves no terminating zero.
    u8 id[kIdSize] = {};
    std::memcpy(id, source.m_id.data(), std::min<size_t>(source.m_id.size(), kIdSize));
    file.insert(file.end(), id, id + kIdSize);
    PutU32(file, u32(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// The size goes first so that a reader can find the data that follows the blob.
void PutBlob(std::vector<u8>& payload, Blob const& blob)
{
    PutU32(payload, u32(blob.Bytes().size()));
    payload.insert(payload.end(), blob.Bytes().begin(), blob.Bytes().end());
}
} // namespace

// Resets the source and then fills it step by step, so after a false result it may be half filled
// and should not be used.
bool StringTableWriter::ParseSource(std::string const& json, StringTableSource& source, std::string& error)
{
    Json::Value root;
    if (!ToolFiles::ParseJsonObject(json, root, error))
    {
        return false;
    }
    source = StringTableSource();
    source.m_version = kNewestVersion;
    if (!ToolJson::GetString(root, "id", source.m_id, error) || !ToolJson::GetUInt(root, "version", source.m_version, error))
    {
        return false;
    }
    // The message spells out the limit, so it has to change together with kNewestVersion.
    if (source.m_version > kNewestVersion)
    {
        error = "version must be 0 to 3";
        return false;
    }
    Json::Value const& languages = root["languages"];
    // A missing member reads as null and fails the array test. The list must not be empty because
    // BuildLanguage takes its fallback texts from the first language.
    if (!languages.isArray() || languages.empty())
    {
        error = "\"languages\" must be a non-empty array";
        return false;
    }
    for (Json::Value const& entry : languages)
    {
        StringTableSource::Language language;
        // Tested before the members are read, since JsonCpp does not allow a lookup by name in a
        // number or a string.
        if (!entry.isObject())
        {
            error = kLanguageNeeds;
            return false;
        }
        if (!ToolJson::GetString(entry, "tag", language.m_tag, error))
        {
            return false;
        }
        // The tag is the starting value for both names: the tag "en" gives the file id "en" unless
        // "file" says otherwise.
        language.m_fileId = language.m_tag;
        language.m_secondName = language.m_tag;
        if (!ToolJson::GetString(entry, "file", language.m_fileId, error) ||
            !ToolJson::GetString(entry, "name", language.m_secondName, error))
        {
            return false;
        }
        Json::Value const& strings = entry["strings"];
        if (language.m_tag.empty() || !strings.isObject())
        {
            error = kLanguageNeeds;
            return false;
        }
        for (std::string const& key : strings.getMemberNames())
        {
            // asString would quietly turn a number into text, 5 into "5", so the type is checked
            // first.
            if (!strings[key].isString())
            {
                error = "the text of \"" + key + "\" is not a string";
                return false;
            }
            language.m_strings[key] = strings[key].asString();
        }
        source.m_languages.push_back(language);
    }
    return true;
}

std::vector<u8> StringTableWriter::BuildHeader(StringTableSource const& source)
{
    std::vector<std::string> const keys = SortedKeys(source);
    Blob blob;
    // Added first so that the empty text sits at offset 0, which makes the reference to it three
    // zeros.
    blob.Add("");
    std::vector<u8> records;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // A record takes 40 bytes: three references of 12, the last two to the empty text, and the
        // key's index.
        blob.PutReference(records, keys[i]);
        blob.PutReference(records, "");
        blob.PutReference(records, "");
        PutU32(records, u32(i));
    }
    std::vector<u8> payload;
    // The old layout has no language list and no blob size; the blob comes last and runs to the
    // end of the payload.
    if (source.m_version < kFirstBlobVersion)
    {
        PutU32(payload, u32(keys.size()));
        payload.insert(payload.end(), records.begin(), records.end());
        payload.insert(payload.end(), blob.Bytes().begin(), blob.Bytes().end());
        return Assemble(source, payload);
    }
    // Built before the blob is written, because the language names are added to that same blob and
    // a copy made earlier would lack them.
    std::vector<u8> languages;
    PutU32(languages, u32(source.m_languages.size()));
    // Stored column by column: all tags, then all file ids, then from version 3 the second names.
    // Two languages at version 3 take 28 bytes, the count and six offsets.
    for (auto const& language : source.m_languages)
    {
        PutU32(languages, blob.Add(language.m_tag));
    }
    for (auto const& language : source.m_languages)
    {
        PutU32(languages, blob.Add(language.m_fileId));
    }
    if (source.m_version >= kNewestVersion)
    {
        for (auto const& language : source.m_languages)
        {
            PutU32(languages, blob.Add(language.m_secondName));
        }
    }
    PutBlob(payload, blob);
    PutU32(payload, u32(keys.size()));
    payload.insert(payload.end(), records.begin(), records.end());
    payload.insert(payload.end(), languages.begin(), languages.end());
    return Assemble(source, payload);
}

// The index must be below the number of languages; it is not checked here.
std::vector<u8> StringTableWriter::BuildLanguage(StringTableSource const& source, size_t language)
{
    std::vector<std::string> const keys = SortedKeys(source);
    StringTableSource::Language const& texts = source.m_languages[language];
    StringTableSource::Language const& first = source.m_languages.front();
    Blob blob;
    std::vector<u8> references;
    for (std::string const& key : keys)
    {
        // A missing key takes the first language's text, and stays empty if that lacks it too. A
        // key present with an empty text counts as found and gets no fallback.
        auto found = texts.m_strings.find(key);
        std::string text;
        if (found != texts.m_strings.end())
        {
            text = found->second;
        }
        else if ((found = first.m_strings.find(key)) != first.m_strings.end())
        {
            text = found->second;
        }
        blob.PutReference(references, text);
    }
    std::vector<u8> payload;
    if (source.m_version < kFirstBlobVersion)
    {
        PutU32(payload, u32(keys.size()));
        payload.insert(payload.end(), references.begin(), references.end());
        payload.insert(payload.end(), blob.Bytes().begin(), blob.Bytes().end());
        return Assemble(source, payload);
    }
    // Version 3 language files carry an extra zero value before the blob; the header file does
    // not.
    if (source.m_version >= kNewestVersion)
    {
        PutU32(payload, 0);
    }
    PutBlob(payload, blob);
    PutU32(payload, u32(keys.size()));
    payload.insert(payload.end(), references.begin(), references.end());
    return Assemble(source, payload);
}

bool StringTableWriter::WriteFiles(StringTableSource const& source, std::string const& headerPath, std::string& error)
{
    StringTable names;
    // The template is used to split the header's name into the prefix and suffix of the language
    // files. Checking it before the first write means a refused name leaves no files behind.
    if (!names.SetFileNameTemplate(headerPath.c_str(), IFileSystemReference()))
    {
        error = "the output name must contain \"header\": " + headerPath;
        return false;
    }
    if (!ToolFiles::Write(headerPath, BuildHeader(source), error))
    {
        return false;
    }
    // Stops at the first failed write; the header and the language files written before it stay on
    // disk.
    for (size_t i = 0; i < source.m_languages.size(); ++i)
    {
        std::string const path = names.GetFileNamePrefix() + source.m_languages[i].m_fileId + names.GetFileNameSuffix();
        if (!ToolFiles::Write(path, BuildLanguage(source, i), error))
        {
            return false;
        }
    }
    return true;
}

// Returns 0 on success, 1 when reading, parsing or writing fails, and 2 for a wrong number of
// arguments. Help is recognised when it is the sole argument.
int StringTableWriter::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        out << kUsage << "\n";
        return 0;
    }
    if (argc != 3)
    {
        err << "stringtabletool: " << kUsage << "\n";
        return 2;
    }
    std::string text;
    std::string error;
    StringTableSource source;
    if (!ToolFiles::Read(argv[1], text, error))
    {
        err << "stringtabletool: " << error << "\n";
        return 1;
    }
    if (!ParseSource(text, source, error))
    {
        err << "stringtabletool: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (!WriteFiles(source, argv[2], error))
    {
        err << "stringtabletool: " << error << "\n";
        return 1;
    }
    return 0;
}
} // namespace Vantle
