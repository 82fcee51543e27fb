#pragma once

#include "core/base/Types.h"

#include <json/value.h>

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
    // Parses JSON source text whose top level must be an object.
    static bool ParseJsonObject(std::string const& json, Json::Value& root, std::string& error);
};
} // namespace Vantle
