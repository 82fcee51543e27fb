// What the first continent pays and what its first purchase costs, played through the game
// executable on one save at a fixed seed: the first city won pays about three thousand (its kills
// and the patrol's bonus, the score its result banner shows, with no bonus line promising more),
// enough for a segment in space at once; the segment bought there is paid, dragged onto the robot
// and kept with it. The ranges are the economy table of the README.
// A fight paused under its panel keeps its view still, camera included, and the turned view of the
// city shows ground up to its corners, never the black beyond the map; the top bar over the fight
// keeps its counters and leaves its slide menu (the switches and buttons) to the menu.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ShellEconomyRunTestLocal
{
using namespace ShellTestSupport;

const char* const kSeed = "73";
/// ATTACK, space's tutorial of a new player's first visit played (each core dragged on), then
/// CONTINUE: the first city, a patrol the robot wins by itself; the menu's result banner kept in a
/// snapshot just before the run ends.
const int kFirstCityWonFrame = 4700;
const std::string kFirstCity = "300 tap 1020 491\n" + SpaceTutorialThenContinue(300) +
                               std::to_string(kFirstCityWonFrame - 10) + " snapshot won\n";
/// The economy table: a won patrol city pays its kills and a bonus of 1,500.
const long long kWonPatrolLeast = 2500;
const long long kWonPatrolMost = 4000;
/// The table's price of a segment in space, the first one bought.
const long long kSegmentPrice = 1500;
const int kSecondCityEnteredFrame = 700;

/// A fight paused while the camera still zooms in after the landing; the picture a few frames
/// later and seconds later.
const std::string kPauseAfterLanding = "300 tap 1020 491\n" + SpaceTutorialThenContinue(300) + "960 tap 1224 128\n";
const int kPausedSoon = 1000;
const int kPausedLong = 1300;
/// Only the score popups under the panel may still fade; a moving camera changes most pixels.
const float kMostChangedShare = 0.02f;
/// Pixels this dark are the empty space beyond the map; the veiled city's darkest streets are lighter.
const int kEmptyLevel = 6;
const float kMostEmptyShare = 0.002f;
/// The top bar's green achievements button (data/ui/screens/topBar.xml), in workspace units.
const int kAchievementsLeft = 1166;
const int kAchievementsTop = 14;
const int kAchievementsRight = 1218;
const int kAchievementsBottom = 66;

/// Strongly green pixels of the achievements button's box.
int AchievementsGreen(const Picture& picture)
{
    int count = 0;
    for (int y = kAchievementsTop; y < kAchievementsBottom; y += 4)
    {
        for (int x = kAchievementsLeft; x < kAchievementsRight; x += 4)
        {
            const u8* pixel = AtWorkspacePoint(picture, x, y);
            count += pixel[1] > pixel[0] + 40 && pixel[1] > pixel[2] + 20 ? 1 : 0;
        }
    }
    return count;
}
} // namespace ShellEconomyRunTestLocal

TEST(ShellEconomyRunTest, TheFirstCityWonPaysForASegmentInSpaceAsTheEconomyTableSays)
{
    using namespace ShellEconomyRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("economy");
    PrepareReturningPlayer(folder / "campaign-save");
    const RunResult won = PlayScripted(folder, "campaign", kFirstCity, kFirstCityWonFrame, {"--seed", kSeed});
    ASSERT_EQ(0, won.m_status) << won.m_stderr;
    const std::string afterFirst = VantleTestSupport::ReadFile(folder / "campaign-save/save.xml");
    ASSERT_EQ("1", SavedAttribute(afterFirst, "tl", "threatlevel")) << afterFirst;
    const long long firstPay = SavedWallet(afterFirst);
    EXPECT_GE(firstPay, kWonPatrolLeast) << afterFirst;
    EXPECT_LE(firstPay, kWonPatrolMost) << afterFirst;
    // The result banner's score is what the wallet was paid, the patrol's bonus in it; no bonus
    // line claims more.
    const std::string banner = VantleTestSupport::ReadFile(folder / "won.txt");
    EXPECT_EQ(std::to_string(firstPay), DrawnText(banner, "main.news.score")) << banner;
    EXPECT_EQ(std::string::npos, banner.find("BONUS")) << banner;

    // The same save: space sells the segment for the first city's pay and the robot keeps it.
    const RunResult bought = PlayScripted(folder, "campaign", kBuySegmentAndAttack, kSecondCityEnteredFrame, {"--seed", kSeed});
    ASSERT_EQ(0, bought.m_status) << bought.m_stderr;
    const std::string afterBuying = VantleTestSupport::ReadFile(folder / "campaign-save/save.xml");
    EXPECT_EQ(firstPay - kSegmentPrice, SavedWallet(afterBuying)) << afterBuying;
    EXPECT_EQ("1", SavedAttribute(afterBuying, "sg", "bought")) << afterBuying;
    // The bought red segment joined the yellow one: they mixed into orange.
    EXPECT_EQ("orange", SavedAttribute(afterBuying, "segment", "id")) << afterBuying;
}

TEST(ShellEconomyRunTest, APausedFightHoldsItsCameraStillOverGroundToTheViewsCorners)
{
    using namespace ShellEconomyRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("pause");
    for (auto const& run : {std::make_pair("soon", kPausedSoon), std::make_pair("long", kPausedLong)})
    {
        PrepareReturningPlayer(folder / (std::string(run.first) + "-save"));
        const RunResult played = PlayScripted(folder, run.first, kPauseAfterLanding, run.second, {"--seed", kSeed});
        ASSERT_EQ(0, played.m_status) << played.m_stderr;
    }
    Picture soon;
    Picture later;
    ASSERT_TRUE(ReadPicture(folder, "soon.png", soon));
    ASSERT_TRUE(ReadPicture(folder, "long.png", later));
    ASSERT_EQ(soon.m_width, later.m_width);
    ASSERT_EQ(soon.m_height, later.m_height);
    int changed = 0;
    int empty = 0;
    for (int y = 0; y < soon.m_height; ++y)
    {
        for (int x = 0; x < soon.m_width; ++x)
        {
            const u8* a = soon.GetPixel(x, y);
            const u8* b = later.GetPixel(x, y);
            changed += a[0] != b[0] || a[1] != b[1] || a[2] != b[2] ? 1 : 0;
            empty += std::max({b[0], b[1], b[2]}) < kEmptyLevel ? 1 : 0;
        }
    }
    const float pixels = static_cast<float>(soon.m_width * soon.m_height);
    EXPECT_LT(static_cast<float>(changed), kMostChangedShare * pixels);
    EXPECT_LT(static_cast<float>(empty), kMostEmptyShare * pixels);
    // The slide menu is gone from over the fight; the menu shows it (the run that set up the saves
    // played the menu alone for its first 300 frames).
    EXPECT_EQ(0, AchievementsGreen(later));
    PrepareReturningPlayer(folder / "menu-save");
    const RunResult menuRun = PlayScripted(folder, "menu", "", 300, {"--seed", kSeed});
    ASSERT_EQ(0, menuRun.m_status) << menuRun.m_stderr;
    Picture menu;
    ASSERT_TRUE(ReadPicture(folder, "menu.png", menu));
    EXPECT_GT(AchievementsGreen(menu), 10);
}
