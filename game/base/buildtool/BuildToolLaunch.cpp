#include "BuildToolLaunch.h"

#include "FileSystem_BuildTool.h"

#include "core/io/FileManager.h"
#include "core/text/StringHash.h"
#include "game/base/DeveloperHooks.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"

#include <cstring>

namespace
{
namespace BuildToolLaunchLocal
{
const char* const kFileSystemName = "BuildToolFileSystem";
/// The file system that would hold the build's list of file checksums; the game registers none
/// under it, so the start-up request is made only when a developer adds one.
const char* const kListFileSystemName = "fileZip";

/// Owned by the file manager once registered.
Vantle::FileSystem_BuildTool* s_fileSystem = nullptr;

u32 NameHash(char const* name)
{
    return StringHash(name, static_cast<int>(std::strlen(name)));
}

struct HookRegistration
{
    HookRegistration()
    {
        DeveloperHooks::SetLaunchUrlHandler(&BuildToolLaunch::OnLaunchUrl);
        DeveloperHooks::SetFrameHandler(&BuildToolLaunch::OnFrame);
    }
};
const HookRegistration s_hookRegistration;
} // namespace BuildToolLaunchLocal
} // namespace

namespace BuildToolLaunch
{
u32 GetFileSystemId()
{
    return BuildToolLaunchLocal::NameHash(BuildToolLaunchLocal::kFileSystemName);
}

Vantle::FileSystem_BuildTool* GetFileSystem()
{
    // The file manager may have dropped every system since (the game rebuilds its set-up).
    if (BuildToolLaunchLocal::s_fileSystem != nullptr &&
        FileManager::GetInstance()->FindSystem(GetFileSystemId()) != BuildToolLaunchLocal::s_fileSystem)
    {
        BuildToolLaunchLocal::s_fileSystem = nullptr;
    }
    return BuildToolLaunchLocal::s_fileSystem;
}

void OnLaunchUrl(char const* url)
{
    if (GetFileSystem() != nullptr)
    {
        return;
    }
    Vantle::FileSystem_BuildTool* created = Vantle::FileSystem_BuildTool::CreateFromURL(
        url, BuildToolLaunchLocal::NameHash(BuildToolLaunchLocal::kListFileSystemName));
    if (created == nullptr)
    {
        return;
    }
    FileManager::GetInstance()->AddSystem(created, GetFileSystemId(), kPriority);
    BuildToolLaunchLocal::s_fileSystem = created;
}

void OnFrame(float seconds)
{
    Vantle::FileSystem_BuildTool* system = GetFileSystem();
    if (system == nullptr)
    {
        return;
    }
    system->Update(seconds);
    for (u32 hash : system->TakeReloadHashes())
    {
        Vantle::SmartPtr<Vantle::Texture> texture = Vantle::TextureManager::GetInstance()->Find(hash);
        if (texture)
        {
            // Loads again through the file manager, and so from the server.
            texture->ReleaseCache();
            texture->Cache();
        }
    }
}
} // namespace BuildToolLaunch
