#include "core/io/FileFunctions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace Vantle
{
namespace FileFunctions
{

namespace
{
/// The folders the engine makes hold one user's saves and caches.
const mode_t kFolderMode = 0700;
} // namespace

bool CreateDirectory(char const* path, std::string* error)
{
    if (!path || !*path)
        return false;
    std::string const folder = path;
    // Each missing folder from the top down, so every one made gets the private mode.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        std::string const prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST)
        {
            if (error)
                *error = "cannot create folder " + prefix + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    std::error_code status;
    if (std::filesystem::is_directory(path, status))
        return true;
    if (error)
        *error = "not a folder: " + folder;
    return false;
}

bool RemoveDirectory(char const* path)
{
    if (!path || !*path)
        return false;
    std::error_code error;
    // Symbolic links are removed themselves, never followed.
    std::uintmax_t const removed = std::filesystem::remove_all(path, error);
    return !error && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

}  // namespace FileFunctions
}  // namespace Vantle
