#pragma once

namespace Vantle
{

// Folder operations on the device's own file system.
namespace FileFunctions
{
// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateDirectory(char const* path);
// Removes the file or the folder (with its contents) at the path.
bool RemoveDirectory(char const* path);
}  // namespace FileFunctions

}  // namespace Vantle
