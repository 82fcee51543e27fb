/*
 * Reads and writes whole files and parses JSON objects for command-line tools. Each public
 * function returns false on failure and puts a message in error. Write fills a temporary file and
 * then renames it over the target, so a failed write leaves the old file in place.
 */
#include "tools/common/ToolFiles.h"

#include "core/json/JsonParser.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace Vantle
{

namespace
{
// The reason the last system call gave, when it gave one.
std::string SystemReason()
{
    // Successful calls need not clear errno, so callers set it to 0 before the work they report
    // on.
    return errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string();
}

// Parser messages span several lines; a tool's error is one.
std::string OneLine(std::string const& text)
{
    std::string line;
    bool space = false;
    for (char c : text)
    {
        bool const blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (blank)
        {
            // A run of blanks is only remembered and is written before the next character, so
            // leading and trailing blanks vanish: "\n a\t b \n" becomes "a b".
            space = !line.empty();
            continue;
        }
        if (space)
        {
            line += ' ';
            space = false;
        }
        line += c;
    }
    return line;
}
} // namespace

bool ToolFiles::Read(std::string const& path, std::string& text, std::string& error)
{
    std::error_code code;
    std::filesystem::file_status const status = std::filesystem::status(path, code);
    // Missing files and folders get their own messages; other status problems are left for the
    // open below to report.
    if (status.type() == std::filesystem::file_type::not_found)
    {
        error = path + ": no such file";
        return false;
    }
    if (status.type() == std::filesystem::file_type::directory)
    {
        error = path + ": a folder, not a file";
        return false;
    }
    errno = 0;
    // Binary mode keeps the bytes unchanged, which picture and atlas files need.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = path + ": cannot be read" + SystemReason();
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        error = path + ": cannot be read" + SystemReason();
        return false;
    }
    return true;
}

bool ToolFiles::ParseJsonObject(std::string const& json, Json::Value& root, std::string& error)
{
    std::string reason;
    if (!JsonParser::Parse(json, root, &reason))
    {
        error = "not a JSON object: " + OneLine(reason);
        return false;
    }
    // Valid JSON such as [1] parses but is still refused.
    if (!root.isObject())
    {
        error = "not a JSON object";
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
    // Being in the target's folder lets the rename replace the file without copying across file
    // systems.
    std::string const temporary = path + "tmp";
    errno = 0;
    bool written = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
        file.flush();
        file.close();
        // The fail state persists, so this one test covers open, write, flush and close.
        written = !file.fail();
    }
    if (!written)
    {
        error = path + ": cannot be written" + SystemReason();
        std::filesystem::remove(temporary, code);
        return false;
    }
    std::filesystem::rename(temporary, target, code);
    if (code)
    {
        // The message is taken first because remove overwrites code.
        error = path + ": cannot be replaced (" + code.message() + ")";
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}
} // namespace Vantle
