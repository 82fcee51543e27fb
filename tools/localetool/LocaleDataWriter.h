#pragma once

#include "core/base/Types.h"

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vantle
{
// The locale data in its readable form.
struct LocaleDataSourceText
{
    // One subtag-registry record: its fields in order, each with one value or a list.
    struct RegistryField
    {
        std::string m_name;
        std::vector<std::string> m_values;
        // Written as a value list even when it holds one value.
        bool m_list = false;
    };
    struct RegistryRecord
    {
        std::string m_type;
        std::vector<RegistryField> m_fields;
    };

    // Key ("en", "zh_TW", "und_Cyrl") to "language_Script_REGION".
    std::map<std::string, std::string> m_likelySubtags;
    // Two-letter region code to its M.49 number.
    std::map<std::string, u16> m_regions;
    // A region (code or two letters) to the regions it directly contains.
    std::vector<std::pair<std::string, std::vector<std::string>>> m_contains;
    std::vector<RegistryRecord> m_registry;
};

// Writes the three locale data files: "likelySubtags.dat", "m49lookup.dat" (either byte order)
// and "language-subtag-registry.dat".
class LocaleDataWriter
{
public:
    // Reads the JSON form: {"likelySubtags": {key: value}, "regions": {AA: number},
    // "contains": {region: [region...]}, "registry": [{"Type": ..., field: value or [values]}]}.
    static bool ParseSource(std::string const& json, LocaleDataSourceText& source, std::string& error);
    static bool BuildLikelySubtags(LocaleDataSourceText const& source, std::vector<u8>& bytes, std::string& error);
    static bool BuildM49(LocaleDataSourceText const& source, bool bigEndian, std::vector<u8>& bytes,
                         std::string& error);
    static bool BuildRegistry(LocaleDataSourceText const& source, std::vector<u8>& bytes, std::string& error);
    // Writes the three files into folder.
    static bool WriteFiles(LocaleDataSourceText const& source, std::string const& folder, bool bigEndian,
                           std::string& error);
    // The command line: SOURCE.json FOLDER [--big-endian]. Returns the exit code.
    static int Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err);
};
} // namespace Vantle
