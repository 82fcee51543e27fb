#include "tools/common/ToolFiles.h"

#include "core/json/JsonParser.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace Vantle
{
bool ToolFiles::Read(std::string const& path, std::string& text, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool ToolFiles::ParseJsonObject(std::string const& json, Json::Value& root, std::string& error)
{
    if (!JsonParser::Parse(json, root, &error) || !root.isObject())
    {
        error = "not a JSON object: " + error;
        return false;
    }
    return true;
}

bool ToolFiles::Write(std::string const& path, std::vector<u8> const& bytes, std::string& error)
{
    std::filesystem::path const target(path);
    std::error_code code;
    if (target.has_parent_path())
    {
        std::filesystem::create_directories(target.parent_path(), code);
    }
    std::string const temporary = path + "tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
        file.flush();
        if (!file)
        {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::filesystem::rename(temporary, target, code);
    if (code)
    {
        error = "cannot replace " + path + ": " + code.message();
        return false;
    }
    return true;
}
} // namespace Vantle
