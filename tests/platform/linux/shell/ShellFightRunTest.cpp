// The real game played through the shell's input path: a scripted tap on the main menu's ATTACK
// button takes it into a city, where the robot fights among the buildings, the same way on every
// run with the same seed and script.
#include "ShellGameProcess.h"
#include "ShellScreenshot.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ShellFightRunTestLocal
{
using ShellTestSupport::GameProcess;
using ShellTestSupport::Picture;
using ShellTestSupport::ReadPicture;
using ShellTestSupport::RunResult;

/// A quarter of the workspace on each side: scripts speak in workspace units whatever the size.
const char* const kSize = "320x180";
const float kWorkspaceToSize = 0.25f;
/// The ATTACK button's middle (data/ui/screens/main.xml), tapped once the menu has settled.
const char* const kAttackScript = "300 tap 1020 491\n";
/// The robot has landed, walked into the city and met the first wave by then.
const int kFightFrames = 1900;
/// The ATTACK fill beside its caption, in workspace units.
const int kAttackFillX = 810;
const int kAttackFillY = 470;
/// Skips the account dashboard that a first start opens by itself.
const char* const kShownFirstStartup = "{\"QuillmarkPlus::DeviceProperties\": {\"shown_first_startup\": true}}";

RunResult Play(const VantleTestSupport::TemporaryFolder& folder, const std::string& run, int frames)
{
    std::filesystem::create_directories(folder / (run + "-save"));
    VantleTestSupport::WriteFile(folder / (run + "-save/VantleUserDeviceSettings.json"), kShownFirstStartup);
    VantleTestSupport::WriteFile(folder / (run + ".script"), kAttackScript);
    std::vector<std::string> const arguments = {
        "--headless", "--frames", std::to_string(frames), "--size", kSize, "--screenshot", folder / (run + ".png"),
        "--save-dir", folder / (run + "-save"), "--cache-dir", folder / (run + "-cache"), "--data", WYRMCRUSHER_BUNDLE,
        "--seed", "73", "--script", folder / (run + ".script")};
    GameProcess game(arguments, folder.Path());
    return game.Wait();
}

/// The share of the picture below the top bar that is city: the grey blocks and the asphalt of
/// the streets, where the menu shows a blue sea, green land and dark panels.
float CityShare(Picture const& picture)
{
    int city = 0;
    int total = 0;
    for (int y = picture.m_height / 8; y < picture.m_height; y += 2)
    {
        for (int x = 0; x < picture.m_width; x += 2)
        {
            u8 const* pixel = picture.GetPixel(x, y);
            int const low = std::min({pixel[0], pixel[1], pixel[2]});
            int const high = std::max({pixel[0], pixel[1], pixel[2]});
            city += high - low < 24 && high > 40 ? 1 : 0;
            ++total;
        }
    }
    return total > 0 ? static_cast<float>(city) / static_cast<float>(total) : 0.0f;
}

/// Pixels strongly of one segment colour (the robot's blue, purple or red bodies and the enemies'
/// paint), none of which the city's greys hold.
int SaturatedPixels(Picture const& picture)
{
    int count = 0;
    for (int y = picture.m_height / 8; y < picture.m_height; ++y)
    {
        for (int x = 0; x < picture.m_width; ++x)
        {
            u8 const* pixel = picture.GetPixel(x, y);
            int const low = std::min({pixel[0], pixel[1], pixel[2]});
            int const high = std::max({pixel[0], pixel[1], pixel[2]});
            count += high - low > 120 ? 1 : 0;
        }
    }
    return count;
}
} // namespace ShellFightRunTestLocal

TEST(ShellFightRunTest, AScriptedAttackFromTheMenuFightsInTheCityAlikeOnEveryRun)
{
    using namespace ShellFightRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    for (char const* run : {"first", "second"})
    {
        RunResult const played = Play(folder, run, kFightFrames);
        ASSERT_EQ(0, played.m_status) << played.m_stderr;
    }
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "first.png", picture));
    // The menu is gone: no red ATTACK button, the city's streets fill the view.
    u8 const* attack = picture.GetPixel(static_cast<int>(kAttackFillX * kWorkspaceToSize),
                                        static_cast<int>(kAttackFillY * kWorkspaceToSize));
    EXPECT_FALSE(attack[0] > attack[1] + 60 && attack[0] > attack[2] + 60);
    EXPECT_GT(CityShare(picture), 0.5f);
    // The robot's coloured segments stand among them.
    EXPECT_GT(SaturatedPixels(picture), 100);
    // The same seed and the same touches fight the same fight.
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "first.png"), VantleTestSupport::ReadFile(folder / "second.png"));
}
