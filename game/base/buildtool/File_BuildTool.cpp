/*
 * Reads a server file from memory: the first Read or Seek fetches all its bytes through the
 * build-tool file system, and later calls work on that copy. Size can ask the server for the
 * length without fetching the bytes. Close drops the copy and rewinds, so a read after it fetches
 * the file anew.
 */
#include "File_BuildTool.h"

#include "FileSystem_BuildTool.h"

#include "core/io/SeekTarget.h"

#include <cstring>

namespace Vantle
{
File_BuildTool::File_BuildTool(FileSystem_BuildTool* fileSystem, char const* path)
    : IFile(fileSystem), m_buildTool(fileSystem), m_path(path != nullptr ? path : ""), m_cached(false), m_size(-1),
      m_readPosition(0)
{
}

File_BuildTool::~File_BuildTool() = default;

u32 File_BuildTool::Size() const
{
    // Only a positive size is remembered; an unknown or zero size is asked for again on each call.
    if (m_size > 0)
    {
        return static_cast<u32>(m_size);
    }
    u32 const reported = m_buildTool->RequestSize(m_path.c_str());
    m_size = reported == IFileSystem::kMissingFileSize ? -1 : static_cast<i64>(reported);
    return reported;
}

void File_BuildTool::Cache()
{
    if (m_cached)
    {
        return;
    }
    m_readPosition = 0;
    // Set before the request, so a failed fetch is not repeated by every read; only Close allows
    // another try.
    m_cached = true;
    if (!m_buildTool->RequestData(m_path.c_str(), m_data))
    {
        m_data.clear();
    }
    // Replaces the size the server reported, since the file may have changed between the two
    // requests.
    m_size = static_cast<i64>(m_data.size());
}

void File_BuildTool::Close()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_cached = false;
    m_size = 0;
    m_readPosition = 0;
}

bool File_BuildTool::Read(void* destination, unsigned int count)
{
    Cache();
    // The sum is made in 64 bits so that a large count cannot wrap around and pass the check.
    if (static_cast<u64>(m_readPosition) + count > m_data.size() || (destination == nullptr && count > 0))
    {
        return false;
    }
    if (count > 0)
    {
        std::memcpy(destination, m_data.data() + m_readPosition, count);
    }
    m_readPosition += count;
    return true;
}

bool File_BuildTool::Write(void const*, unsigned int)
{
    return false;
}

bool File_BuildTool::Seek(unsigned int mode, int offset, bool)
{
    // The size is the fetched data's, so a seek before the first read still has a size to check.
    Cache();
    i64 const target = SeekTarget(mode, offset, m_readPosition, static_cast<u32>(m_data.size()));
    if (target < 0 || target >= static_cast<i64>(m_data.size()))
    {
        return false;
    }
    m_readPosition = static_cast<u32>(target);
    return true;
}
} // namespace Vantle
