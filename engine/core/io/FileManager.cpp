/*
 * Routes each file request to the mounted systems in list order, which AddSystem establishes and
 * the lookups then rely on. Asks decides which systems take part, and a system that cannot serve
 * the request passes it on to the next. The engine cache is held apart from the list and is
 * reached through its own getter.
 */
#include "core/io/FileManager.h"

#include "core/io/IFile.h"
#include "core/io/IFileSystem.h"

namespace
{
namespace FileManagerLocal
{
// The priority that hides a system from existence tests and loads by id 0.
const int kHiddenPriority = -1;
}  // namespace FileManagerLocal
}  // namespace

FileManager* FileManager::GetInstance()
{
    static FileManager s_instance;
    return &s_instance;
}

FileManager::FileManager() = default;

FileManager::~FileManager()
{
    // The default member order would destroy the engine cache first; this clears the listed
    // systems while the cache still exists.
    ClearSystems();
    m_engineCache.reset();
}

void FileManager::AddSystem(Vantle::IFileSystem* system, unsigned int id, int priority)
{
    if (!system)
        return;
    system->SetRegistration(id, priority);
    auto it = m_systems.begin();
    // Equal priorities keep their order of registration: with 10, 5, 5, -1 in the list, a new 5
    // goes in just before the -1.
    while (it != m_systems.end() && (*it)->GetPriority() >= priority)
        ++it;
    m_systems.insert(it, std::unique_ptr<Vantle::IFileSystem>(system));
}

void FileManager::RemoveSystem(Vantle::IFileSystem* system)
{
    if (!system)
        return;
    for (auto it = m_systems.begin(); it != m_systems.end(); ++it)
    {
        if (it->get() == system)
        {
            m_systems.erase(it);
            return;
        }
    }
}

void FileManager::ClearSystems()
{
    m_systems.clear();
}

Vantle::IFileSystem* FileManager::FindSystem(unsigned int id) const
{
    for (auto const& system : m_systems)
    {
        if (system->GetId() == id)
            return system.get();
    }
    return nullptr;
}

void FileManager::SetEngineCache(Vantle::IFileSystem* system)
{
    m_engineCache.reset(system);
}

bool FileManager::Asks(Vantle::IFileSystem const& system, unsigned int id, bool includeHidden)
{
    // A nonzero id must match exactly and ignores priority, so a hidden system still answers to
    // its own id.
    if (id != 0)
        return system.GetId() == id;
    return includeHidden || system.GetPriority() != FileManagerLocal::kHiddenPriority;
}

bool FileManager::FileExists(char const* path, unsigned int id) const
{
    for (auto const& system : m_systems)
    {
        if (Asks(*system, id, false) && system->FileExists(path))
            return true;
    }
    return false;
}

bool FileManager::GetFileData(char const* path, void** data, unsigned int* size, unsigned int id,
                              bool& allocated) const
{
    for (auto const& system : m_systems)
    {
        if (Asks(*system, id, false) && system->GetFileData(path, data, size, allocated))
            return true;
    }
    return false;
}

u32 FileManager::FileSize(char const* path, unsigned int id) const
{
    for (auto const& system : m_systems)
    {
        if (!Asks(*system, id, true))
            continue;
        u32 size = system->FileSize(path);
        // Size 0 is a valid answer: an empty file in a higher system ends the search.
        if (size != Vantle::IFileSystem::kMissingFileSize)
            return size;
    }
    return Vantle::IFileSystem::kMissingFileSize;
}

Vantle::IFile* FileManager::OpenFile(char const* path, unsigned int mode, unsigned int id) const
{
    for (auto const& system : m_systems)
    {
        if (!Asks(*system, id, true))
            continue;
        // A null result, such as a memory file that already has a stream, moves the search on, so
        // the file may come from a lower system.
        if (Vantle::IFile* file = system->OpenFile(path, mode))
            return file;
    }
    return nullptr;
}
