#pragma once

#include <map>
#include <string>

namespace Vantle
{

/// The bundle's manifest: the string entries of the top-level dictionary of an XML property
/// list ("Info.plist" at the bundle root).
class InfoPlist
{
public:
    /// Reads the file; false with a one-line reason when it cannot be read or is no property
    /// list with a top-level dictionary.
    bool Load(const std::string& path, std::string& error);
    /// Parses property-list text; false with a reason as Load.
    bool Parse(const std::string& text, std::string& error);
    /// The string under key; empty when absent or not a string.
    std::string GetString(const char* key) const;

private:
    std::map<std::string, std::string> m_strings;
};

} // namespace Vantle
