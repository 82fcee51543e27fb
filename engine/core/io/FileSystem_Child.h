#pragma once

#include "core/io/IFileSystem.h"

#include <string>

namespace Vantle
{

// A sub-folder of another file system, mounted under its own id: every
// request goes to the parent with the sub-folder prefixed.
class FileSystem_Child : public IFileSystem
{
public:
    FileSystem_Child();
    ~FileSystem_Child() override;

    // The parent is not owned and must outlive this system.
    void Initialise(IFileSystem* parent, char const* subFolder);
    // The parent is the system registered under parentId at this moment.
    void Initialise(unsigned int parentId, char const* subFolder);

    bool FileExists(char const* path) override;
    u32 FileSize(char const* path) override;
    bool GetFileData(char const* path, void** data, unsigned int* size, bool& allocated) override;
    IFile* OpenFile(char const* path, unsigned int mode) override;

private:
    // The name inside the parent; false when the name is refused or too long.
    bool Translate(char const* path, char* out, unsigned long size) const;

    // Not owned.
    IFileSystem* m_parent;
    std::string m_subFolder;
};

}  // namespace Vantle
