#pragma once

namespace Vantle
{

// Joining names given by data or callers to a folder, without letting them
// leave it.
namespace FolderPath
{
// Size of the buffers translated paths are built in.
const unsigned long kMaxPath = 512;

// False for an absolute name or one with a ".." element.
bool IsContainedName(char const* name);

// Joins folder and name into out (size bytes, including the terminator).
// Refuses, with a message on stderr, a name that could leave the folder; a
// result that does not fit is refused silently. A refused join leaves out
// empty and returns false. An absolute folder stays absolute.
bool Join(char const* folder, char const* name, char* out, unsigned long size);
}  // namespace FolderPath

}  // namespace Vantle
