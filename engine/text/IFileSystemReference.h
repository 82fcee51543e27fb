#pragma once

#include "core/base/Types.h"

#include <vector>

namespace Vantle
{
class IFileSystem;

// Where a reader opens its files: a file system of its own, or none to go
// through the file manager with the given file-system id (0: any).
struct IFileSystemReference
{
    // Not owned: the application keeps its file systems alive while readers use them.
    IFileSystem* m_fileSystem = nullptr;
    u32 m_fileSystemId = 0;

    // Reads the whole file into bytes; false when it cannot be read.
    bool ReadWholeFile(char const* path, std::vector<u8>& bytes) const;
};
} // namespace Vantle
