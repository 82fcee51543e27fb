#include "core/io/FileFunctions.h"

#include <filesystem>
#include <system_error>

namespace Vantle
{
namespace FileFunctions
{

bool CreateDirectory(char const* path)
{
    if (!path || !*path)
        return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error && std::filesystem::is_directory(path, error);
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
