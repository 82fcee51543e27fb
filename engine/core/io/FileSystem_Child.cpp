/*
 * Forwards file requests to a parent file system after putting the sub-folder in front of the
 * requested name. Each request builds the joined path in a stack buffer through Translate and
 * calls the parent only when that succeeds, so a refused name is answered here. Initialise has to
 * run first: until a parent is set, Translate fails and so does each request.
 */
#include "core/io/FileSystem_Child.h"

#include "core/io/FileManager.h"
#include "core/io/FolderPath.h"

namespace Vantle
{

FileSystem_Child::FileSystem_Child() : m_parent(nullptr) {}

FileSystem_Child::~FileSystem_Child() = default;

void FileSystem_Child::Initialise(IFileSystem* parent, char const* subFolder)
{
    m_parent = parent;
    m_subFolder = subFolder ? subFolder : "";
}

void FileSystem_Child::Initialise(unsigned int parentId, char const* subFolder)
{
    Initialise(FileManager::GetInstance()->FindSystem(parentId), subFolder);
}

bool FileSystem_Child::Translate(char const* path, char* out, unsigned long size) const
{
    // The sub-folder is a name inside the parent, never an absolute path.
    return m_parent && path && FolderPath::IsContainedName(m_subFolder.c_str()) &&
           FolderPath::Join(m_subFolder.c_str(), path, out, size);
}

bool FileSystem_Child::FileExists(char const* path)
{
    char joined[FolderPath::kMaxPath];
    return Translate(path, joined, sizeof(joined)) && m_parent->FileExists(joined);
}

u32 FileSystem_Child::FileSize(char const* path)
{
    char joined[FolderPath::kMaxPath];
    // A name that cannot be translated gets the same answer as a missing file.
    if (!Translate(path, joined, sizeof(joined)))
        return kMissingFileSize;
    return m_parent->FileSize(joined);
}

bool FileSystem_Child::GetFileData(char const* path, void** data, unsigned int* size, bool& allocated)
{
    char joined[FolderPath::kMaxPath];
    if (!Translate(path, joined, sizeof(joined)))
    {
        // The parent, which otherwise fills in this flag, is not reached on this path.
        allocated = false;
        return false;
    }
    return m_parent->GetFileData(joined, data, size, allocated);
}

IFile* FileSystem_Child::OpenFile(char const* path, unsigned int mode)
{
    char joined[FolderPath::kMaxPath];
    if (!Translate(path, joined, sizeof(joined)))
        return nullptr;
    return m_parent->OpenFile(joined, mode);
}

}  // namespace Vantle
