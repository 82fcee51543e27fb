/*
 * Keeps one handler for launch links and one for frames, and forwards each event only while its
 * handler is set. Setting a handler replaces the previous one, and setting null removes it.
 */
#include "DeveloperHooks.h"

namespace
{
namespace DeveloperHooksLocal
{
// Both pointers start as constant nulls, set before any code runs, so a tool registering during
// another file's static initialisation can't have its handler overwritten afterwards.
DeveloperHooks::LaunchUrlHandler s_launchUrlHandler = nullptr;
DeveloperHooks::FrameHandler s_frameHandler = nullptr;
} // namespace DeveloperHooksLocal
} // namespace

namespace DeveloperHooks
{
void SetLaunchUrlHandler(LaunchUrlHandler handler)
{
    DeveloperHooksLocal::s_launchUrlHandler = handler;
}

void SetFrameHandler(FrameHandler handler)
{
    DeveloperHooksLocal::s_frameHandler = handler;
}

bool IsDeveloperBuild()
{
    return DeveloperHooksLocal::s_launchUrlHandler != nullptr || DeveloperHooksLocal::s_frameHandler != nullptr;
}

void OnLaunchUrl(char const* url)
{
    if (DeveloperHooksLocal::s_launchUrlHandler != nullptr && url != nullptr)
    {
        DeveloperHooksLocal::s_launchUrlHandler(url);
    }
}

void OnFrame(float seconds)
{
    if (DeveloperHooksLocal::s_frameHandler != nullptr)
    {
        DeveloperHooksLocal::s_frameHandler(seconds);
    }
}
} // namespace DeveloperHooks
