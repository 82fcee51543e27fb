#pragma once

#include "core/io/IFile.h"

#include <cstdio>
#include <string>

namespace Vantle
{

// An open file of FileSystem_Direct. For writing modes the stream is the
// temporary file, which Close renames over the target after flushing it to
// the device; a failed write or a file destroyed without Close leaves the
// target untouched and no temporary file behind.
class IFile_Direct : public IFile
{
public:
    // Takes the stream; path is the opened path (the temporary one when writing).
    IFile_Direct(IFileSystem* fileSystem, std::FILE* stream, u32 size, unsigned int mode, char const* path);
    ~IFile_Direct() override;

    // The size when opened; writes do not change it.
    u32 Size() const override;
    void Close() override;
    bool CloseFailed() const override { return m_closeFailed; }
    bool Read(void* destination, unsigned int count) override;
    bool EncryptWrite(void const* source, unsigned int count) override;
    bool Write(void const* source, unsigned int count) override;
    bool Seek(unsigned int mode, int offset, bool readOnly) override;
    u32 Tell() const override;

private:
    // Flushes, syncs and closes the stream; error gets the first failure's errno value.
    bool CommitWrite(int& error);

    std::FILE* m_stream;
    u32 m_size;
    u32 m_position;
    unsigned int m_mode;
    std::string m_path;
    // Set by a short write: the temporary file is then discarded at Close.
    bool m_writeFailed;
    // Set when Close discarded the write or could not rename it over the target.
    bool m_closeFailed;
    // The errno value of the first short write.
    int m_writeError;
};

}  // namespace Vantle
