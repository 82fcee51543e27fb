// Runs of the game executable driven by --script: timed touches and keys entering as window input.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ShellScriptRunTestLocal
{
using namespace ShellTestSupport;

/// Frames enough for the main menu to show and settle (it shows from about frame 148).
const int kFrames = 400;
/// The top bar's account button (data/ui/screens/topBar.xml), in workspace units.
const char* const kTapAccountButton = "300 tap 1248 40\n";

/// A run of the game past its first start, with the script (none when empty).
RunResult Play(const VantleTestSupport::TemporaryFolder& folder, const std::string& run, const std::string& script,
               std::vector<std::string> extra = {}, int frames = kFrames)
{
    PrepareReturningPlayer(folder / (run + "-save"));
    return PlayScripted(folder, run, script, frames, extra);
}

bool AttackFillIsRed(const VantleTestSupport::TemporaryFolder& folder, const std::string& run)
{
    Picture picture;
    if (!ReadPicture(folder, (run + ".png").c_str(), picture))
    {
        ADD_FAILURE() << "no screenshot of " << run;
        return false;
    }
    return ShellTestSupport::AttackFillIsRed(picture);
}
} // namespace ShellScriptRunTestLocal

TEST(ShellScriptRunTest, AScriptedTapOnTheAccountButtonOpensTheDashboard)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult untouched = Play(folder, "untouched", "");
    ASSERT_EQ(0, untouched.m_status) << untouched.m_stderr;
    const RunResult tapped = Play(folder, "tapped", kTapAccountButton);
    ASSERT_EQ(0, tapped.m_status) << tapped.m_stderr;
    EXPECT_TRUE(AttackFillIsRed(folder, "untouched"));
    EXPECT_FALSE(AttackFillIsRed(folder, "tapped"));
}

TEST(ShellScriptRunTest, AScriptedQuitEndsTheRunWithItsLastFrameShown)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    // Far more frames than the script lets run: the quit, not the limit, ends it.
    const RunResult run = Play(folder, "quit", "# the menu shows by now\n250 quit\n", {}, 1000000);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_TRUE(AttackFillIsRed(folder, "quit"));
}

TEST(ShellScriptRunTest, AMalformedScriptIsRefusedBeforeTheGameStarts)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult run = Play(folder, "malformed", "# a comment\n300 tap 1248\n400 quit\n");
    EXPECT_EQ(2, run.m_status);
    EXPECT_EQ(0u, run.m_stderr.rfind("wyrmcrusher: script ", 0)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("line 2: tap needs X Y")) << run.m_stderr;
    EXPECT_EQ(run.m_stderr.size() - 1, run.m_stderr.find('\n')) << run.m_stderr;
    EXPECT_FALSE(std::filesystem::exists(folder / "malformed.png"));
}

TEST(ShellScriptRunTest, TheSameSeedAndScriptGiveTheSamePictureAndSave)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    for (const char* run : {"first", "second"})
    {
        const RunResult played = Play(folder, run, kTapAccountButton, {"--seed", "1234"});
        ASSERT_EQ(0, played.m_status) << played.m_stderr;
    }
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "first.png"), VantleTestSupport::ReadFile(folder / "second.png"));
    const std::string save = VantleTestSupport::ReadFile(folder / "first-save/save.xml");
    EXPECT_FALSE(save.empty());
    EXPECT_EQ(save, VantleTestSupport::ReadFile(folder / "second-save/save.xml"));
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "first-save/VantleUserDeviceSettings.json"),
              VantleTestSupport::ReadFile(folder / "second-save/VantleUserDeviceSettings.json"));
}

TEST(ShellScriptRunTest, TheNewsOpenedFromTheMenuWhileTheAccountDashboardIsOpenTakesItsPlace)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    // The menu's NEWS button stays within reach beside the dashboard's panel. Launching the
    // dashboard again while it was open once destroyed the screen the launch went on using, and the
    // next frame crashed in the news page's update.
    const RunResult run = Play(folder, "news", std::string(kTapAccountButton) + "360 tap 1025 699\n");
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_FALSE(AttackFillIsRed(folder, "news"));
}
