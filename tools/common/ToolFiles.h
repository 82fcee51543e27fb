#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{
// File reading and atomic writing for the data tools.
class ToolFiles
{
public:
    static bool Read(std::string const& path, std::string& text, std::string& error);
    // Writes to the path with "tmp" appended, then renames over the path.
    static bool Write(std::string const& path, std::vector<u8> const& bytes, std::string& error);
};
} // namespace Vantle
