#pragma once

namespace Vantle
{
class Version;

// Reads versions such as 1.4.2 or 1.4.2(117).
class VersionParser
{
public:
    // Returns whether the text was a valid version. The version is always
    // written: 0.0.0.0 for a null or empty text, otherwise the numbers stored
    // before parsing stopped (the rest 0). Reads at most 512 characters.
    static bool TryParse(char const* text, Version& version);
    // The same as TryParse.
    static bool Parse(char const* text, Version& version);
};
} // namespace Vantle
