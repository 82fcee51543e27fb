#pragma once

#include "core/io/IFileSystem.h"

#include <string>

namespace Vantle
{

// A folder of the device's file system; the only kind that writes lasting
// files. A writing open goes to the target's name with "tmp" appended, and
// closing the file renames it over the target, so a crash or a failed write
// leaves the previous file intact. Names that are missing as given are matched
// element by element without regard to ASCII case.
class FileSystem_Direct : public IFileSystem
{
public:
    FileSystem_Direct();
    ~FileSystem_Direct() override;

    // Root folder (null or empty: names are used as given) and read-only flag.
    // A read-only system refuses every writing open and every removal.
    void Initialise(char const* rootDirectory, bool readOnly);

    // The device path of a name into out (size bytes); false and empty for a
    // null, empty, refused or too long name.
    bool TranslateFileName(char const* name, char* out, unsigned long size) const;

    bool FileExists(char const* path) override;
    u32 FileSize(char const* path) override;
    // An empty file cannot be loaded whole.
    bool GetFileData(char const* path, void** data, unsigned int* size, bool& allocated) override;
    IFile* OpenFile(char const* path, unsigned int mode) override;
    bool RemoveDirectory(char const* path) override;
    char const* GetRootDirectory() const override;

private:
    std::string m_rootDirectory;
    bool m_hasRoot;
    bool m_readOnly;
};

}  // namespace Vantle
