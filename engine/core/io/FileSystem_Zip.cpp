/*
 * Looks names up in a table built by Initialise and goes back to the archive when an entry's bytes
 * are wanted. GetFileData and OpenFile hash the path, find the entry, check its declared size
 * against the limit, and then decompress it. An opened file holds its own copy in memory, so
 * reading and seeking in it need neither the archive nor the lock. SharedAccess covers the library
 * calls but not the table lookups, so Initialise must not overlap with other requests.
 */
#include "core/io/FileSystem_Zip.h"

#include "core/io/File.h"
#include "core/io/SeekTarget.h"
#include "core/text/DebugPrint.h"
#include "core/text/StringHash.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace
{
namespace FileSystemZipLocal
{
// Bytes read from an entry at a time: the buffer grows by at most this much
// beyond what has actually been decompressed.
const u32 kReadChunk = 64 * 1024;
// The file interface counts sizes in 32 bits.
const u64 kLargestFileSize = 0xFFFFFFFFu - 1;

// Holds the process-wide lock for the archive library's calls.
struct SharedAccess
{
    // Tied to scope, so early returns in the methods below release the lock as well.
    SharedAccess() { Vantle::File::LockSharedFileAccess(); }
    ~SharedAccess() { Vantle::File::UnlockSharedFileAccess(); }
    SharedAccess(SharedAccess const&) = delete;
    SharedAccess& operator=(SharedAccess const&) = delete;
};
}  // namespace FileSystemZipLocal
}  // namespace

namespace Vantle
{

FileSystem_Zip::FileSystem_Zip() : m_archive(nullptr), m_maxFileSize(kDefaultMaxFileSize) {}

FileSystem_Zip::~FileSystem_Zip()
{
    if (!m_archive)
        return;
    FileSystemZipLocal::SharedAccess access;
    // Closes the archive without writing anything back to it.
    zip_discard(m_archive);
}

void FileSystem_Zip::Initialise(char const* archivePath, char const* root, char const* password)
{
    FileSystemZipLocal::SharedAccess access;
    // A repeated call drops the previous archive and its table first, so entries never refer to an
    // archive that has been closed.
    if (m_archive)
        zip_discard(m_archive);
    m_entries.clear();
    m_root = root ? root : "";
    // The root has to end in a slash for the prefix test below: "data" becomes "data/", which
    // keeps "database/x" from passing as a file of data.
    if (!m_root.empty() && m_root.back() == '\\')
        m_root.back() = '/';
    if (!m_root.empty() && m_root.back() != '/')
        m_root.push_back('/');

    int error = 0;
    m_archive = archivePath ? zip_open(archivePath, 0, &error) : nullptr;
    if (!m_archive)
        return;
    if (password)
        zip_set_default_password(m_archive, password);

    zip_int64_t const count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t index = 0; index < count; ++index)
    {
        char const* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(index), 0);
        if (!name)
            continue;
        // The root folder's own entry is not one of its files.
        if (index == 0 && !m_root.empty() && m_root == name)
            continue;
        // This comparison is exact, so the root must be spelled as in the archive, although
        // lookups below it ignore case.
        if (std::strncmp(name, m_root.c_str(), m_root.size()) != 0)
            continue;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            continue;
        FILE_ARCHIVE_ENTRY entry;
        // Hashes the part after the root: with root "data/", the entry "data/ui/a.png" is found as
        // "ui/a.png".
        entry.hash = FileStringHash(name + m_root.size());
        entry.size = stat.size;
        entry.index = static_cast<u32>(index);
        m_entries.push_back(entry);
    }
    // The empty check matters because size() - 1 would wrap around to a huge last index.
    if (!m_entries.empty())
        FileArc_Sort(m_entries.data(), 0, static_cast<unsigned int>(m_entries.size() - 1));
}

FILE_ARCHIVE_ENTRY* FileSystem_Zip::Find(char const* path)
{
    if (!path)
        return nullptr;
    // Must use the same hash function as the table. Just the hash is passed on, so names
    // themselves are not compared.
    return FileArc_FindEntry(m_entries.data(), static_cast<unsigned int>(m_entries.size()), FileStringHash(path));
}

bool FileSystem_Zip::IsWithinLimit(FILE_ARCHIVE_ENTRY const& entry, char const* path) const
{
    // The smaller of the two limits applies: setting 8 GiB still refuses anything above 4294967294
    // bytes.
    u64 const limit = m_maxFileSize < FileSystemZipLocal::kLargestFileSize ? m_maxFileSize
                                                                          : FileSystemZipLocal::kLargestFileSize;
    if (entry.size <= limit)
        return true;
    DebugPrint("Zip entry refused, it declares %llu bytes, more than the %llu-byte limit: %s\n",
               static_cast<unsigned long long>(entry.size), static_cast<unsigned long long>(limit), path);
    return false;
}

bool FileSystem_Zip::ReadEntry(FILE_ARCHIVE_ENTRY const& entry, void* destination, u32 count)
{
    FileSystemZipLocal::SharedAccess access;
    zip_file_t* file = zip_fopen_index(m_archive, entry.index, 0);
    if (!file)
        return false;
    // A count of zero skips the read and succeeds, provided the entry can be opened.
    zip_int64_t const read = count > 0 ? zip_fread(file, destination, count) : 0;
    zip_fclose(file);
    return read == static_cast<zip_int64_t>(count);
}

bool FileSystem_Zip::ReadWholeEntry(FILE_ARCHIVE_ENTRY const& entry, std::vector<u8>& bytes)
{
    bytes.clear();
    FileSystemZipLocal::SharedAccess access;
    zip_file_t* file = zip_fopen_index(m_archive, entry.index, 0);
    if (!file)
        return false;
    // One byte past the declared size is asked for, so an entry holding more than it declares
    // is caught too; the buffer never grows past what has arrived plus one chunk.
    u64 const wanted = entry.size + 1;
    bool failed = false;
    // For an entry declaring 100000 bytes, wanted is 100001. The first read asks for 65536 bytes
    // and the second for 34465, of which 34464 arrive. The third asks for the one byte left, gets
    // 0 and ends the loop with exactly 100000.
    while (bytes.size() < wanted)
    {
        u64 const left = wanted - bytes.size();
        size_t const chunk = left < FileSystemZipLocal::kReadChunk ? static_cast<size_t>(left)
                                                                  : FileSystemZipLocal::kReadChunk;
        size_t const have = bytes.size();
        bytes.resize(have + chunk);
        zip_int64_t const read = zip_fread(file, bytes.data() + have, chunk);
        // Cuts the buffer back to what arrived, since a read may return less than the chunk and
        // the next one has to continue right behind it.
        bytes.resize(have + static_cast<size_t>(read > 0 ? read : 0));
        if (read <= 0)
        {
            failed = read < 0;
            break;
        }
    }
    zip_fclose(file);
    return !failed && bytes.size() == entry.size;
}

bool FileSystem_Zip::FileExists(char const* path)
{
    return Find(path) != nullptr;
}

u32 FileSystem_Zip::FileSize(char const* path)
{
    FILE_ARCHIVE_ENTRY const* entry = Find(path);
    if (!entry)
        return kMissingFileSize;
    // A size the interface cannot count is reported as its largest; loading it is refused.
    return entry->size < FileSystemZipLocal::kLargestFileSize ? static_cast<u32>(entry->size)
                                                             : static_cast<u32>(FileSystemZipLocal::kLargestFileSize);
}

bool FileSystem_Zip::GetFileData(char const* path, void** data, unsigned int* size, bool& allocated)
{
    allocated = false;
    FILE_ARCHIVE_ENTRY const* entry = Find(path);
    if (!entry || !IsWithinLimit(*entry, path))
        return false;
    if (*data != nullptr)
    {
        // The caller's block bounds the read.
        u32 const count = *size < entry->size ? *size : static_cast<u32>(entry->size);
        if (!ReadEntry(*entry, *data, count))
            return false;
        *size = count;
        return true;
    }
    // Collected in a vector first, so *data stays null when the entry turns out to be unreadable
    // or of the wrong size.
    std::vector<u8> bytes;
    if (!ReadWholeEntry(*entry, bytes))
        return false;
    *data = std::malloc(bytes.empty() ? 1 : bytes.size());
    // An empty entry asks for one byte because malloc(0) may return null, which would look like a
    // failure here. Such an entry therefore loads with *size at 0.
    if (!*data)
        return false;
    if (!bytes.empty())
        std::memcpy(*data, bytes.data(), bytes.size());
    *size = static_cast<unsigned int>(bytes.size());
    allocated = true;
    return true;
}

IFile* FileSystem_Zip::OpenFile(char const* path, unsigned int mode)
{
    if (mode != 0)
        return nullptr;
    FILE_ARCHIVE_ENTRY const* entry = Find(path);
    if (!entry || !IsWithinLimit(*entry, path))
        return nullptr;
    std::vector<u8> bytes;
    if (!ReadWholeEntry(*entry, bytes))
        return nullptr;
    // Allocated with new[] to match the delete[] in IFile_Zip, which takes the block over on
    // release.
    std::unique_ptr<u8[]> data(new u8[bytes.empty() ? 1 : bytes.size()]);
    if (!bytes.empty())
        std::memcpy(data.get(), bytes.data(), bytes.size());
    return new IFile_Zip(this, data.release(), static_cast<u32>(bytes.size()));
}

IFile_Zip::IFile_Zip(IFileSystem* fileSystem, u8* data, u32 size)
    : IFile(fileSystem), m_data(data), m_size(size), m_position(0)
{
}

IFile_Zip::~IFile_Zip() = default;

u32 IFile_Zip::Size() const
{
    return m_size;
}

void IFile_Zip::Close()
{
    // With the size at zero as well, later reads find nothing available and do not touch the
    // released block.
    m_data.reset();
    m_size = 0;
    m_position = 0;
}

bool IFile_Zip::Read(void* destination, unsigned int count)
{
    // With 10 bytes in all and the position at 8, a read of 5 copies 2, moves to 10 and returns
    // false.
    u32 const available = m_position < m_size ? m_size - m_position : 0;
    u32 const copied = count < available ? count : available;
    if (copied > 0)
        std::memcpy(destination, m_data.get() + m_position, copied);
    m_position += copied;
    return copied == count;
}

bool IFile_Zip::Write(void const*, unsigned int)
{
    return false;
}

bool IFile_Zip::Seek(unsigned int mode, int offset, bool)
{
    // Held in 64 signed bits so that a target before the start shows up as negative instead of
    // wrapping to a large position.
    i64 const target = SeekTarget(mode, offset, m_position, m_size);
    if (target < 0)
        return false;
    if (target > m_size)
    {
        m_position = m_size;
        return false;
    }
    m_position = static_cast<u32>(target);
    return true;
}

u32 IFile_Zip::Tell() const
{
    return m_position;
}

}  // namespace Vantle
