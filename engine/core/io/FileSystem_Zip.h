#pragma once

#include "core/io/FileArchiveEntry.h"
#include "core/io/IFile.h"
#include "core/io/IFileSystem.h"

#include <memory>
#include <string>
#include <vector>

struct zip;

namespace Vantle
{

// The files of a zip archive, read-only, found by FileStringHash (so names
// match ignoring ASCII case and backslash against slash). Only the files under
// the root folder are served, by their names relative to it. Calls into the
// archive library hold File::LockSharedFileAccess. An entry's declared size
// is never trusted: its bytes are read in bounded chunks and must come to
// exactly that size, and an entry declaring more than the per-file limit is
// refused with an error.
class FileSystem_Zip : public IFileSystem
{
public:
    // The per-file limit unless SetMaxFileSize says otherwise.
    static constexpr u64 kDefaultMaxFileSize = u64(256) << 20;

    FileSystem_Zip();
    ~FileSystem_Zip() override;

    // Opens the archive and builds the sorted entry table. root null or empty
    // means the whole archive; password null for none. An archive that cannot
    // be opened gives an empty system.
    void Initialise(char const* archivePath, char const* root, char const* password);

    bool FileExists(char const* path) override;
    u32 FileSize(char const* path) override;
    bool GetFileData(char const* path, void** data, unsigned int* size, bool& allocated) override;
    // Mode 0 only: the file gets a private copy of the entry's bytes.
    IFile* OpenFile(char const* path, unsigned int mode) override;

    // Largest entry, in bytes, that loads or opens; larger declared sizes are
    // refused. Sizes are counted in 32 bits by the file interface, so the
    // limit never goes past 4 GiB - 1 whatever is set.
    void SetMaxFileSize(u64 bytes) { m_maxFileSize = bytes; }
    u64 GetMaxFileSize() const { return m_maxFileSize; }

private:
    FILE_ARCHIVE_ENTRY* Find(char const* path);
    // False, with an error naming the file, when the entry declares more than the limit.
    bool IsWithinLimit(FILE_ARCHIVE_ENTRY const& entry, char const* path) const;
    // Reads up to count bytes of the entry into destination under the shared
    // lock; true when exactly count bytes were read.
    bool ReadEntry(FILE_ARCHIVE_ENTRY const& entry, void* destination, u32 count);
    // Reads the whole entry into bytes, growing the buffer only as bytes
    // arrive; true when they come to exactly the declared size.
    bool ReadWholeEntry(FILE_ARCHIVE_ENTRY const& entry, std::vector<u8>& bytes);

    zip* m_archive;
    u64 m_maxFileSize;
    std::string m_root;
    std::vector<FILE_ARCHIVE_ENTRY> m_entries;
};

// A file of a zip archive, held whole in memory.
class IFile_Zip : public IFile
{
public:
    // Takes the block (allocated with new[]).
    IFile_Zip(IFileSystem* fileSystem, u8* data, u32 size);
    ~IFile_Zip() override;

    u32 Size() const override;
    void Close() override;
    // Copies what is left up to count; true only when all count bytes were there.
    bool Read(void* destination, unsigned int count) override;
    bool Write(void const* source, unsigned int count) override;
    // As a device file: positions 0..size are valid; a negative target fails
    // and keeps the position, a target past the end stops at the end and fails.
    bool Seek(unsigned int mode, int offset, bool readOnly) override;
    u32 Tell() const override;

private:
    std::unique_ptr<u8[]> m_data;
    u32 m_size;
    u32 m_position;
};

}  // namespace Vantle
