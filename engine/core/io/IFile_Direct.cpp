/*
 * Reads and writes one device file through a stdio stream, keeping its own byte position beside
 * it. Written bytes go to a temporary file; a short write is remembered, and Close then either
 * discards that file or renames it over the target. For targets in the save folder, the guard
 * prepares the replacement before the rename and is told afterwards how it went. A null stream
 * marks the file as closed, so later reads, writes and seeks return false.
 */
#include "core/io/IFile_Direct.h"

#include "core/base/ConsoleLog.h"
#include "core/io/AtomicFile.h"
#include "core/io/FileOpenMode.h"
#include "core/io/FileScramble.h"
#include "core/io/SaveFolderGuard.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Vantle
{

IFile_Direct::IFile_Direct(IFileSystem* fileSystem, std::FILE* stream, u32 size, unsigned int mode, char const* path)
    : IFile(fileSystem), m_stream(stream), m_size(size), m_position(0), m_mode(mode), m_path(path),
      m_writeFailed(false), m_closeFailed(false), m_writeError(0)
{
}

IFile_Direct::~IFile_Direct()
{
    // Destroyed without Close: the write is abandoned, its temporary file goes
    // and the target keeps its previous content.
    if (!m_stream)
        return;
    std::fclose(m_stream);
    if (FileOpenMode::IsWriting(m_mode))
        std::remove(m_path.c_str());
}

u32 IFile_Direct::Size() const
{
    return m_size;
}

bool IFile_Direct::CommitWrite(int& error)
{
    error = m_writeError;
    // fflush hands the buffered bytes to the kernel and fsync puts them on the device; without
    // both, a power loss after the rename could leave the target incomplete.
    bool const flushed = std::fflush(m_stream) == 0 && fsync(fileno(m_stream)) == 0;
    if (!flushed && error == 0)
        error = errno;
    bool const closed = std::fclose(m_stream) == 0;
    if (!closed && error == 0)
        error = errno;
    // fclose ends the stream even when it reports an error, so the pointer is cleared or the
    // destructor would close it again.
    m_stream = nullptr;
    return flushed && closed && !m_writeFailed;
}

void IFile_Direct::Close()
{
    if (!m_stream)
        return;
    m_position = 0;
    size_t const suffixLength = std::strlen(AtomicFile::kTemporarySuffix);
    if (!FileOpenMode::IsWriting(m_mode) || m_path.size() <= suffixLength)
    {
        std::fclose(m_stream);
        m_stream = nullptr;
        return;
    }
    // With a 12-character path and a 4-character suffix, the first 8 characters are the target.
    std::string const target = m_path.substr(0, m_path.size() - suffixLength);
    SaveFolderGuard& saves = SaveFolderGuard::GetInstance();
    int error = 0;
    if (!CommitWrite(error))
    {
        // An incomplete temporary file must never replace the target.
        std::remove(m_path.c_str());
        m_closeFailed = true;
        if (saves.Covers(target))
            saves.ReportWriteFailure(target, error);
        else
            Vantle::ConsoleLog::WriteLine("Error writing file " + target + "; the previous version is kept");
        return;
    }
    // The rename replaces the target atomically: readers see the old or the new file.
    if (!saves.PrepareReplace(m_path, target) || !AtomicFile::Replace(m_path, target))
    {
        // Read before remove, which may overwrite errno.
        error = errno;
        std::remove(m_path.c_str());
        m_closeFailed = true;
        if (saves.Covers(target))
            saves.ReportWriteFailure(target, error);
        else
            Vantle::ConsoleLog::WriteLine("Error replacing file " + target + " (" + std::strerror(error) +
                                          "); the previous version is kept");
        return;
    }
    // Marks the target as good, which lets the next replacement keep this content as the backup.
    saves.NoteWritten(target);
}

bool IFile_Direct::Read(void* destination, unsigned int count)
{
    if (!m_stream)
        return false;
    size_t const read = std::fread(destination, 1, count, m_stream);
    m_position += static_cast<u32>(read);
    return read == count;
}

bool IFile_Direct::Write(void const* source, unsigned int count)
{
    if (!m_stream)
        return false;
    size_t const written = std::fwrite(source, 1, count, m_stream);
    m_position += static_cast<u32>(written);
    // Only the first short write sets the error, so Close reports the original cause. Later writes
    // may succeed, but the file is discarded all the same.
    if (written != count && !m_writeFailed)
    {
        m_writeFailed = true;
        m_writeError = errno;
    }
    return written == count;
}

bool IFile_Direct::EncryptWrite(void const* source, unsigned int count)
{
    std::vector<u8> scrambled(static_cast<u8 const*>(source), static_cast<u8 const*>(source) + count);
    // The position is the offset where these bytes will land, so it must be used before Write
    // advances it. The source is const, hence the copy.
    FileScramble::Apply(scrambled.data(), count, m_position);
    return Write(scrambled.data(), count);
}

bool IFile_Direct::Seek(unsigned int mode, int offset, bool)
{
    if (!m_stream)
        return false;
    // A mode above 2 goes to the start whatever the offset, because the offset is cleared and the
    // origin stays SEEK_SET.
    int origin = SEEK_SET;
    if (mode == 1)
        origin = SEEK_CUR;
    else if (mode == 2)
        origin = SEEK_END;
    else if (mode != 0)
        offset = 0;
    bool const ok = std::fseek(m_stream, offset, origin) == 0;
    // The stream knows where it is, also after writes that grew the file.
    long const position = std::ftell(m_stream);
    if (position >= 0)
        m_position = static_cast<u32>(position);
    return ok;
}

u32 IFile_Direct::Tell() const
{
    return m_position;
}

}  // namespace Vantle
