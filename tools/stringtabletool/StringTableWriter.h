#pragma once

#include "core/base/Types.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace Vantle
{
// A string table in its readable form: the table's id, the file version and, per language,
// its tag, file id, second name and texts by key.
struct StringTableSource
{
    struct Language
    {
        std::string m_tag;
        std::string m_fileId;
        std::string m_secondName;
        std::map<std::string, std::string> m_strings;
    };

    std::string m_id;
    u32 m_version = 3;
    std::vector<Language> m_languages;
};

// Writes string tables: a header file with every key in strcmp order (the order the
// engine's lookups halve over) and one language file per language. A key a language lacks
// takes the first language's text.
class StringTableWriter
{
public:
    // Reads the JSON form: {"id", "version", "languages": [{"tag", "file", "name", "strings"}]}.
    static bool ParseSource(std::string const& json, StringTableSource& source, std::string& error);
    static std::vector<u8> BuildHeader(StringTableSource const& source);
    static std::vector<u8> BuildLanguage(StringTableSource const& source, size_t language);
    // Writes the header to headerPath and each language file beside it, named by replacing
    // the last "header" in the path with the language's file id.
    static bool WriteFiles(StringTableSource const& source, std::string const& headerPath, std::string& error);
    // The command line: SOURCE.json OUTPUT_header.str. Returns the exit code.
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};
} // namespace Vantle
