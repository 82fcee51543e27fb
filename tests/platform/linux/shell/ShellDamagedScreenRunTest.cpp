// A damaged screen of the menu's side pages (the armoury, the gadgets, the credits) never strands
// the player: the tap that would open it is told in one line naming the file, and the menu stays
// with its buttons, the way on to a fight and to the other pages.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ShellDamagedScreenRunTestLocal
{
using namespace ShellTestSupport;

struct DamagedScreenCase
{
    const char* m_name;
    /// The screen file cut off in its middle, as a failed copy would leave it.
    const char* m_file;
    /// The menu button that opens it, in workspace units (data/ui/screens/main.xml).
    int m_x;
    int m_y;
};

const DamagedScreenCase kCases[] = {
    {"Weapons", "ui/screens/weapons.uiscreen", 898, 602},
    {"Gadgets", "ui/screens/gadgets.uiscreen", 1140, 602},
    {"Credits", "ui/screens/credits.uiscreen", 860, 664},
};

/// The tap at frame 300, past the menu's opening; the snapshot well after a state change would
/// have shown its screen.
const int kTapFrame = 300;
const int kSnapshotFrame = 420;
const int kFrames = 430;

/// The snapshot's texts drawn under the main menu's screen.
bool ShowsTheMenu(const std::string& texts)
{
    return texts.find("ATTACK\t") != std::string::npos && texts.find("main.toGameHolder.toGame.btnText") != std::string::npos;
}

class ShellDamagedScreenRunTest : public ::testing::TestWithParam<DamagedScreenCase>
{
};

TEST_P(ShellDamagedScreenRunTest, IsToldInOneLineAndTheMenuStays)
{
    const DamagedScreenCase& damaged = GetParam();
    VantleTestSupport::TemporaryFolder folder("damaged-screen");
    const std::filesystem::path bundle = folder / "bundle";
    std::filesystem::copy(WYRMCRUSHER_BUNDLE, bundle, std::filesystem::copy_options::recursive);
    const std::string file = (bundle / damaged.m_file).string();
    const std::string bytes = VantleTestSupport::ReadFile(file);
    VantleTestSupport::WriteFile(file, bytes.substr(0, bytes.size() / 2));
    PrepareReturningPlayer(folder / "menu-save");
    const std::string script = std::to_string(kTapFrame) + " tap " + std::to_string(damaged.m_x) + " " +
                               std::to_string(damaged.m_y) + "\n" + std::to_string(kSnapshotFrame) + " snapshot after\n";
    const RunResult run = PlayScripted(folder, "menu", script, kFrames, {"--data", bundle.string()});
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(0u, run.m_stderr.find("wyrmcrusher: ")) << run.m_stderr;
    EXPECT_EQ(run.m_stderr.size() - 1, run.m_stderr.find('\n')) << "one line: " << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find(damaged.m_file)) << run.m_stderr;
    EXPECT_TRUE(ShowsTheMenu(VantleTestSupport::ReadFile(folder / "after.txt")));
}

INSTANTIATE_TEST_SUITE_P(Screens, ShellDamagedScreenRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamagedScreenCase>& info) {
                             return std::string(info.param.m_name);
                         });
} // namespace ShellDamagedScreenRunTestLocal
