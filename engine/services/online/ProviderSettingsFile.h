#pragma once

#include <map>
#include <string>

namespace Vantle
{

/// The settings file of an online provider: each child element of a top-level "provider"
/// element (compared without regard to case) is one setting, keyed by its element name, with
/// its "value" attribute as value (empty without one); a later child replaces an earlier one.
namespace ProviderSettingsFile
{
/// Clears the map and reads the file at path when it exists on any file system, else the
/// fallback; the map stays empty when neither loads.
void Load(const char* path, const char* fallbackPath, std::map<std::string, std::string>& settings);
} // namespace ProviderSettingsFile

} // namespace Vantle
