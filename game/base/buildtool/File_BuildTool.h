#pragma once

#include "core/base/Types.h"
#include "core/io/IFile.h"

#include <string>
#include <vector>

namespace Vantle
{
class FileSystem_BuildTool;

/// A file served by the build-tool server, read-only. Its size and bytes are fetched when first
/// needed and kept until it is closed.
class File_BuildTool : public IFile
{
public:
    File_BuildTool(FileSystem_BuildTool* fileSystem, char const* path);
    ~File_BuildTool() override;

    u32 Size() const override;
    /// Fetches the bytes once; a failed fetch leaves an empty file.
    void Cache();
    void Close() override;
    /// All `count` bytes from the read position, or nothing and false.
    bool Read(void* destination, unsigned int count) override;
    /// Writing is refused.
    bool Write(void const* source, unsigned int count) override;
    /// Mode 0 from the start, 1 from the read position, 2 from the end; a target before the start
    /// or at or past the end is refused.
    bool Seek(unsigned int mode, int offset, bool readOnly) override;
    u32 Tell() const override { return m_readPosition; }

    std::string const& GetPath() const { return m_path; }

private:
    FileSystem_BuildTool* m_buildTool;
    std::string m_path;
    std::vector<u8> m_data;
    bool m_cached;
    /// -1 while unknown.
    mutable i64 m_size;
    u32 m_readPosition;
};
} // namespace Vantle
