// The real game wins the first city of the campaign through the shell's input path: one tap on
// ATTACK, and the robot fights the short first city (a patrol: the landing is its whole fight)
// by itself until the landing's waves are survived. The victory sequence shows the mission's
// banner over the city in slow motion, the game returns to the menu with the won result, and the
// save holds the next threat level and the score paid out.
//
// The winning script, at the seed below: "300 tap 1020 491" (ATTACK, once the menu has settled),
// then "360 tap 1150 610" (CONTINUE in space).
// The robot flies in and walks into the city until about frame 1300, the landing's phase runs
// its 40 s of waves, the city is won at about frame 3900, the banner shows from about frame 3920
// and the menu is back by frame 4100.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ShellVictoryRunTestLocal
{
using namespace ShellTestSupport;

const char* const kSeed = "73";
/// ATTACK into space, where a new player's first visit teaches the robot: each of the tutorial's
/// cores dragged on, then CONTINUE into the first city.
const std::string kWinningScript = "300 tap 1020 491   # ATTACK: into space\n" + SpaceTutorialThenContinue(300);
/// The victory sequence is playing: the mission banner is up over the city.
const int kBannerFrame = 4370;
/// Back in the menu with the result.
const int kMenuFrame = 4500;

/// The mission-complete banner's plate and first line (data/ui/screens/game.xml), in workspace units.
const int kBannerLeft = 340;
const int kBannerTop = 280;
const int kBannerRight = 940;
const int kBannerLineBottom = 340;
/// The menu's result headline (data/ui/screens/main.xml), in workspace units.
const int kHeadlineLeft = 130;
const int kHeadlineTop = 212;
const int kHeadlineRight = 670;
const int kHeadlineBottom = 256;

/// Plays the winning script for the frames; true when the run ended well and its picture was read.
bool PlayAndLook(const VantleTestSupport::TemporaryFolder& folder, const std::string& run, int frames, Picture& picture)
{
    PrepareReturningPlayer(folder / (run + "-save"));
    RunResult const played = PlayScripted(folder, run, kWinningScript, frames, {"--seed", kSeed});
    EXPECT_EQ(0, played.m_status) << played.m_stderr;
    return played.m_status == 0 && ReadPicture(folder, (run + ".png").c_str(), picture);
}

/// Pixels of the workspace box that pass the test.
template <typename Test>
int CountIn(const Picture& picture, int left, int top, int right, int bottom, Test test)
{
    int count = 0;
    for (int y = static_cast<int>(top * kWorkspaceToScriptedRun); y < static_cast<int>(bottom * kWorkspaceToScriptedRun); ++y)
    {
        for (int x = static_cast<int>(left * kWorkspaceToScriptedRun); x < static_cast<int>(right * kWorkspaceToScriptedRun);
             ++x)
        {
            count += test(picture.GetPixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}
} // namespace ShellVictoryRunTestLocal

TEST(ShellVictoryRunTest, TheFirstCityIsWonShowsItsBannerAndEndsInTheMenuWithTheWonResultSaved)
{
    using namespace ShellVictoryRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;

    Picture banner;
    ASSERT_TRUE(PlayAndLook(folder, "banner", kBannerFrame, banner));
    // Still over the city, with the banner's cream headline on its dark plate.
    EXPECT_FALSE(AttackFillIsRed(banner));
    int const cream = CountIn(banner, kBannerLeft, kBannerTop, kBannerRight, kBannerLineBottom, [](const u8* pixel) {
        return pixel[0] > 200 && pixel[1] > 180 && pixel[2] > 110 && pixel[2] < 200 && pixel[0] > pixel[2] + 40;
    });
    EXPECT_GT(cream, 40);

    Picture menu;
    ASSERT_TRUE(PlayAndLook(folder, "won", kMenuFrame, menu));
    // Back in the menu, its banner says in green that the city was destroyed.
    EXPECT_TRUE(AttackFillIsRed(menu));
    int const green = CountIn(menu, kHeadlineLeft, kHeadlineTop, kHeadlineRight, kHeadlineBottom, [](const u8* pixel) {
        return pixel[1] > 180 && pixel[1] > pixel[0] + 40 && pixel[1] > pixel[2] + 30;
    });
    EXPECT_GT(green, 40);
    // The mini map marks the won city taken and the next one under threat.
    EXPECT_TRUE(IsTakenGreen(AtWorkspacePoint(menu, kMiniMapFirstBarX, kMiniMapBarY)));
    EXPECT_TRUE(IsCurrentOrange(AtWorkspacePoint(menu, kMiniMapSecondBarX, kMiniMapBarY)));
    // The save holds the won city: the threat level one up, no failed level, one finished session
    // and the score paid out as money.
    std::string const save = VantleTestSupport::ReadFile(folder / "won-save/save.xml");
    EXPECT_EQ("1", SavedAttribute(save, "tl", "threatlevel")) << save;
    EXPECT_EQ("-1", SavedAttribute(save, "lp", "failed")) << save;
    EXPECT_EQ("1", SavedAttribute(save, "tg", "tg")) << save;
    EXPECT_GT(std::atoll(SavedAttribute(save, "mny", "amount").c_str()), 0) << save;
}
