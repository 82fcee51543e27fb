#pragma once

#include <map>
#include <string>

namespace Vantle
{

/// The bundle's manifest: the string entries of the top-level dictionary of an XML property
/// list ("Info.plist" at the bundle root). The shell reads it from the bundle folder at start-up,
/// the device facts through the file manager; both read it here.
class InfoPlist
{
public:
    /// Reads the file; false with a one-line reason, "PATH: reason", when it is missing, is a
    /// folder, cannot be read, is empty, is not XML or is no property list with a top-level
    /// dictionary.
    bool Load(const std::string& path, std::string& error);
    /// Parses property-list text; false with a one-line reason as Load (without the file name).
    bool Parse(const std::string& text, std::string& error);
    /// The string under key; empty when absent or not a string.
    std::string GetString(const char* key) const;
    /// Whether the dictionary holds a string (perhaps empty) under key.
    bool HasString(const char* key) const;

private:
    std::map<std::string, std::string> m_strings;
};

} // namespace Vantle
