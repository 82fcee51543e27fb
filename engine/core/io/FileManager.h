#pragma once

#include "core/base/Types.h"

#include <memory>
#include <vector>

namespace Vantle
{
class IFile;
class IFileSystem;
}  // namespace Vantle

// The registry of mounted file systems, highest priority first. Every lookup
// walks the list in that order, so a file in a higher system shadows the same
// name lower down. Id 0 means "any system". The list is set up at start-up and
// then only read, so lookups may run on worker threads.
class FileManager
{
public:
    // Created on first use, destroyed at exit with every system it owns.
    static FileManager* GetInstance();

    FileManager();
    ~FileManager();

    FileManager(FileManager const&) = delete;
    FileManager& operator=(FileManager const&) = delete;

    // Takes ownership; goes after the systems of equal or higher priority.
    // Priority -1 hides the system from FileExists and GetFileData with id 0.
    void AddSystem(Vantle::IFileSystem* system, unsigned int id, int priority);
    // Unlinks and destroys a registered system; others are ignored.
    void RemoveSystem(Vantle::IFileSystem* system);
    void ClearSystems();
    // The first registered system with the id, or null.
    Vantle::IFileSystem* FindSystem(unsigned int id) const;

    // Takes ownership of the engine cache, destroying the previous one. The
    // cache is never searched by the lookups below.
    void SetEngineCache(Vantle::IFileSystem* system);
    Vantle::IFileSystem* GetEngineCache() const { return m_engineCache.get(); }

    bool FileExists(char const* path, unsigned int id = 0) const;
    // See IFileSystem::GetFileData; the first system that succeeds wins.
    bool GetFileData(char const* path, void** data, unsigned int* size, unsigned int id, bool& allocated) const;
    // The first size found, or 0xFFFFFFFF. Id 0 asks priority -1 systems too.
    u32 FileSize(char const* path, unsigned int id = 0) const;
    // The first file that opens, owned by the caller. Id 0 asks priority -1 systems too.
    Vantle::IFile* OpenFile(char const* path, unsigned int mode, unsigned int id = 0) const;

private:
    // Whether a lookup on id asks the system; hidden systems only when asked.
    static bool Asks(Vantle::IFileSystem const& system, unsigned int id, bool includeHidden);

    std::vector<std::unique_ptr<Vantle::IFileSystem>> m_systems;
    std::unique_ptr<Vantle::IFileSystem> m_engineCache;
};
