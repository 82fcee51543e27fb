#pragma once

/// Where the developer-only tools join the game. Developer builds link tools that register
/// themselves here at static initialisation; other builds register nothing, so every call below
/// does nothing there.
namespace DeveloperHooks
{
/// Told of a link that opened the game.
typedef void (*LaunchUrlHandler)(char const* url);
/// Run once per frame after loading, with the frame time in seconds.
typedef void (*FrameHandler)(float seconds);

void SetLaunchUrlHandler(LaunchUrlHandler handler);
void SetFrameHandler(FrameHandler handler);
/// True once a developer tool has registered.
bool IsDeveloperBuild();

void OnLaunchUrl(char const* url);
void OnFrame(float seconds);
} // namespace DeveloperHooks
