#pragma once

#include "core/base/Types.h"

namespace Vantle
{
class FileSystem_BuildTool;
}

/// How the game meets the build-tool file system: the first launch link that names a build-tool
/// server registers one with the file manager ahead of every other file system, and each frame
/// polls it and reloads the textures it names. Registered with the developer hooks when linked.
namespace BuildToolLaunch
{
/// The file manager's id of the build-tool file system, and the priority above the game's own.
u32 GetFileSystemId();
const int kPriority = 1000;

/// Creates and registers the file system once; later links change nothing.
void OnLaunchUrl(char const* url);
/// Polls the server, then reloads every cached texture a poll named.
void OnFrame(float seconds);
/// The registered file system, or null (also once the file manager has dropped it).
Vantle::FileSystem_BuildTool* GetFileSystem();
} // namespace BuildToolLaunch
