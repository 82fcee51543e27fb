#pragma once

#include "ShellGameProcess.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ShellTestSupport
{
/// Scripted runs are drawn at a quarter of the workspace on each side: scripts speak in workspace
/// units whatever the size.
inline const char* const kScriptedRunSize = "320x180";
inline const float kScriptedRunScale = 0.25f;

/// A headless run of the game past its first start (the account dashboard stays shut), played
/// by the script (none when empty), ending at the frame with its screenshot RUN.png in the folder.
inline RunResult PlayScript(const VantleTestSupport::TemporaryFolder& folder, const std::string& run,
                            const std::string& script, int frames, const std::vector<std::string>& extra = {})
{
    std::filesystem::create_directories(folder / (run + "-save"));
    VantleTestSupport::WriteFile(folder / (run + "-save/VantleUserDeviceSettings.json"),
                                 "{\"QuillmarkPlus::DeviceProperties\": {\"shown_first_startup\": true}}");
    std::vector<std::string> arguments = {"--headless", "--frames", std::to_string(frames), "--size",
                                          kScriptedRunSize, "--screenshot", folder / (run + ".png"), "--save-dir",
                                          folder / (run + "-save"), "--cache-dir", folder / (run + "-cache"),
                                          "--data", WYRMCRUSHER_BUNDLE};
    if (!script.empty())
    {
        VantleTestSupport::WriteFile(folder / (run + ".script"), script);
        arguments.push_back("--script");
        arguments.push_back(folder / (run + ".script"));
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    GameProcess game(arguments, folder.Path());
    return game.Wait();
}
} // namespace ShellTestSupport
