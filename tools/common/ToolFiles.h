#pragma once

#include "core/base/Types.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace Vantle
{
// File reading and atomic writing for the data tools. Every error they give is one line that
// starts with the file's name, so a tool prints it after its own name as it stands.
class ToolFiles
{
public:
    // Reads the whole file; a missing file, a folder or an unreadable file each say so.
    static bool Read(std::string const& path, std::string& text, std::string& error);
    // Writes to the path with "tmp" appended, then renames over the path. A failed write leaves
    // no temporary file behind and the error names the path, not the temporary file.
    static bool Write(std::string const& path, std::vector<u8> const& bytes, std::string& error);
    // Parses JSON source text whose top level must be an object; the error is one line without
    // the file's name.
    static bool ParseJsonObject(std::string const& json, Json::Value& root, std::string& error);
};
} // namespace Vantle
