#include "core/io/FileSystem_Zip.h"

#include "core/io/File.h"
#include "core/io/SeekTarget.h"
#include "core/text/StringHash.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace
{
namespace FileSystemZipLocal
{
// Holds the process-wide lock for the archive library's calls.
struct SharedAccess
{
    SharedAccess() { Vantle::File::LockSharedFileAccess(); }
    ~SharedAccess() { Vantle::File::UnlockSharedFileAccess(); }
    SharedAccess(SharedAccess const&) = delete;
    SharedAccess& operator=(SharedAccess const&) = delete;
};
}  // namespace FileSystemZipLocal
}  // namespace

namespace Vantle
{

FileSystem_Zip::FileSystem_Zip() : m_archive(nullptr) {}

FileSystem_Zip::~FileSystem_Zip()
{
    if (!m_archive)
        return;
    FileSystemZipLocal::SharedAccess access;
    zip_discard(m_archive);
}

void FileSystem_Zip::Initialise(char const* archivePath, char const* root, char const* password)
{
    FileSystemZipLocal::SharedAccess access;
    if (m_archive)
        zip_discard(m_archive);
    m_entries.clear();
    m_root = root ? root : "";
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
        if (std::strncmp(name, m_root.c_str(), m_root.size()) != 0)
            continue;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            continue;
        FILE_ARCHIVE_ENTRY entry;
        entry.hash = FileStringHash(name + m_root.size());
        entry.size = static_cast<u32>(stat.size);
        entry.index = static_cast<u32>(index);
        m_entries.push_back(entry);
    }
    if (!m_entries.empty())
        FileArc_Sort(m_entries.data(), 0, static_cast<unsigned int>(m_entries.size() - 1));
}

FILE_ARCHIVE_ENTRY* FileSystem_Zip::Find(char const* path)
{
    if (!path)
        return nullptr;
    return FileArc_FindEntry(m_entries.data(), static_cast<unsigned int>(m_entries.size()), FileStringHash(path));
}

bool FileSystem_Zip::ReadEntry(FILE_ARCHIVE_ENTRY const& entry, void* destination, u32 count)
{
    FileSystemZipLocal::SharedAccess access;
    zip_file_t* file = zip_fopen_index(m_archive, entry.index, 0);
    if (!file)
        return false;
    zip_int64_t const read = count > 0 ? zip_fread(file, destination, count) : 0;
    zip_fclose(file);
    return read == static_cast<zip_int64_t>(count);
}

bool FileSystem_Zip::FileExists(char const* path)
{
    return Find(path) != nullptr;
}

u32 FileSystem_Zip::FileSize(char const* path)
{
    FILE_ARCHIVE_ENTRY const* entry = Find(path);
    return entry ? entry->size : kMissingFileSize;
}

bool FileSystem_Zip::GetFileData(char const* path, void** data, unsigned int* size, bool& allocated)
{
    allocated = false;
    FILE_ARCHIVE_ENTRY const* entry = Find(path);
    if (!entry)
        return false;
    bool const allocate = *data == nullptr;
    u32 const count = allocate ? entry->size : (*size < entry->size ? *size : entry->size);
    if (allocate)
        *data = std::malloc(count > 0 ? count : 1);
    if (!*data || !ReadEntry(*entry, *data, count))
    {
        if (allocate)
        {
            std::free(*data);
            *data = nullptr;
        }
        return false;
    }
    *size = count;
    allocated = allocate;
    return true;
}

IFile* FileSystem_Zip::OpenFile(char const* path, unsigned int mode)
{
    if (mode != 0)
        return nullptr;
    FILE_ARCHIVE_ENTRY const* entry = Find(path);
    if (!entry)
        return nullptr;
    std::unique_ptr<u8[]> data(new u8[entry->size > 0 ? entry->size : 1]);
    if (!ReadEntry(*entry, data.get(), entry->size))
        return nullptr;
    return new IFile_Zip(this, data.release(), entry->size);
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
    m_data.reset();
    m_size = 0;
    m_position = 0;
}

bool IFile_Zip::Read(void* destination, unsigned int count)
{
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
