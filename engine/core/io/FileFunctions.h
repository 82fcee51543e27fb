#pragma once

#include <string>

namespace Vantle
{

// Folder operations on the device's own file system.
namespace FileFunctions
{
// Creates the folder and every missing parent, each readable by the user alone (0700); true
// when it exists afterwards, else false with a one-line reason in error (when given).
bool CreateDirectory(char const* path, std::string* error = nullptr);
// Removes the file or the folder (with its contents) at the path.
bool RemoveDirectory(char const* path);
}  // namespace FileFunctions

}  // namespace Vantle
