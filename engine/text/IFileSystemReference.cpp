/*
 * Reads a whole file through the reference's own file system or else the file manager, and copies
 * it into the caller's vector, which stays untouched on failure.
 */
#include "text/IFileSystemReference.h"

#include "core/io/FileManager.h"
#include "core/io/IFileSystem.h"

#include <cstdlib>

namespace Vantle
{
bool IFileSystemReference::ReadWholeFile(char const* path, std::vector<u8>& bytes) const
{
    void* data = nullptr;
    unsigned int size = 0;
    bool allocated = false;
    bool read = false;
    if (m_fileSystem != nullptr)
    {
        read = m_fileSystem->GetFileData(path, &data, &size, allocated);
    }
    else if (FileManager* manager = FileManager::GetInstance())
    {
        read = manager->GetFileData(path, &data, &size, m_fileSystemId, allocated);
    }
    if (read && data != nullptr)
    {
        u8 const* begin = static_cast<u8 const*>(data);
        bytes.assign(begin, begin + size);
    }
    else if (read)
    {
        bytes.clear();
    }
    // The flag says the buffer was allocated for this call; it is freed only after the copy above.
    if (allocated)
    {
        std::free(data);
    }
    return read;
}
} // namespace Vantle
