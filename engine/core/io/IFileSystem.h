#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class IFile;

// One source of files (a device folder, a sub-folder of another system, a zip
// archive, a memory store). Registered with FileManager under a 32-bit id (the
// StringHash of its name) and a priority.
class IFileSystem
{
public:
    // The size reported for a missing file.
    static const u32 kMissingFileSize = 0xFFFFFFFFu;

    IFileSystem();
    virtual ~IFileSystem();

    IFileSystem(IFileSystem const&) = delete;
    IFileSystem& operator=(IFileSystem const&) = delete;

    virtual bool FileExists(char const* path) = 0;
    // Size in bytes, or kMissingFileSize.
    virtual u32 FileSize(char const* path) = 0;
    // Loads a whole file. With *data null the system allocates the block with
    // malloc, sets allocated and the caller frees it with free(); otherwise at
    // most *size bytes go into the caller's block. *size becomes the bytes given.
    virtual bool GetFileData(char const* path, void** data, unsigned int* size, bool& allocated) = 0;
    // A new file owned by the caller, or null. mode is a FileOpenMode::Type.
    virtual IFile* OpenFile(char const* path, unsigned int mode) = 0;
    // Removes a file or a folder with its contents; false unless supported.
    virtual bool RemoveDirectory(char const* path);
    // The device folder the system serves, or null.
    virtual char const* GetRootDirectory() const;
    // Per-frame hook.
    virtual void Update(float frameTime);

    u32 GetId() const { return m_id; }
    int GetPriority() const { return m_priority; }
    // Called by FileManager when the system is registered.
    void SetRegistration(u32 id, int priority);

protected:
    u32 m_id;
    int m_priority;
};

}  // namespace Vantle
