// QUIT on the main menu, played through the game executable by script: the game asks first, STAY
// keeps it running, and QUIT in the question ends it at once with success.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ShellQuitRunTestLocal
{
using namespace ShellTestSupport;

/// Taps in workspace units (data/ui/screens/main.xml): QUIT beside CREDITS, then the question's
/// QUIT and STAY.
const char* const kTapQuit = "200 tap 1006 664\n";
const char* const kTapQuitInQuestion = "240 tap 530 392\n";
const char* const kTapStay = "240 tap 750 392\n";
/// A frame long after the question: a game still running keeps its picture.
const char* const kLateSnapshot = "400 snapshot late\n";
const int kFrames = 420;

/// PlayScripted without a screenshot: a game that quits by itself keeps no last frame to write.
RunResult PlayWithoutScreenshot(const VantleTestSupport::TemporaryFolder& folder, const std::string& run,
                                const std::string& script)
{
    VantleTestSupport::WriteFile(folder / (run + ".script"), script);
    const std::vector<std::string> arguments = {"--headless", "--frames", std::to_string(kFrames), "--size",
                                                kScriptedRunSize, "--save-dir", folder / (run + "-save"),
                                                "--cache-dir", folder / (run + "-cache"), "--data", WYRMCRUSHER_BUNDLE,
                                                "--script", folder / (run + ".script")};
    Launch launch;
    launch.m_workingFolder = folder.Path();
    GameProcess game(arguments, folder.Path(), launch);
    return game.Wait();
}
} // namespace ShellQuitRunTestLocal

TEST(ShellQuitRunTest, QuitOnTheMenuAsksAndEndsTheGameOnlyWhenTheAnswerIsQuit)
{
    using namespace ShellQuitRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("quit");
    PrepareReturningPlayer(folder / "quit-save");
    PrepareReturningPlayer(folder / "stay-save");

    const RunResult quit = PlayWithoutScreenshot(folder, "quit", std::string(kTapQuit) + kTapQuitInQuestion + kLateSnapshot);
    EXPECT_EQ(0, quit.m_status) << quit.m_stderr;
    EXPECT_FALSE(std::filesystem::exists(folder / "late.png")) << "the game ran on after QUIT";

    const RunResult stay = PlayWithoutScreenshot(folder, "stay", std::string(kTapQuit) + kTapStay + kLateSnapshot);
    EXPECT_EQ(0, stay.m_status) << stay.m_stderr;
    EXPECT_TRUE(std::filesystem::exists(folder / "late.png")) << "STAY ended the game";
}
