// Runs of the game executable that a script plays through the main menu's world map: the globe
// opened with a tap, a capital picked on it, the choice made and the attack begun through space.
#include "ShellGameProcess.h"
#include "ShellScreenshot.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ShellWorldMapScriptTestLocal
{
using ShellTestSupport::Picture;
using ShellTestSupport::ReadPicture;
using ShellTestSupport::RunResult;

const float kWorkspaceToSize = ShellTestSupport::kWorkspaceToScriptedRun;

/// A scripted run of a player past the first start.
ShellTestSupport::RunResult PlayReturning(const VantleTestSupport::TemporaryFolder& folder, const std::string& run,
                                          const std::string& script, int frames)
{
    ShellTestSupport::PrepareReturningPlayer(folder / (run + "-save"));
    return ShellTestSupport::PlayScripted(folder, run, script, frames);
}

// Where the script taps, in workspace units (data/ui/screens/main.xml): the small globe, the
// marker of the second capital (still locked on a new campaign) as the opened globe shows it, and
// the buttons beside the opened globe and of the menu.
const char* const kOpenGlobe = "300 tap 394 404\n";
const char* const kTapLockedMarker = "380 tap 877 455\n";
const char* const kTapBack = "460 tap 1120 442\n";
const char* const kTapCampaign = "380 tap 1120 342\n";
const char* const kTapAttack = "440 tap 1020 490\n";
/// In space a new player's first visit teaches the robot: each of the tutorial's cores dragged
/// on, then CONTINUE (data/ui/screens/Intro.xml): the white flash hands over to the city.
const std::string kTapContinue = ShellTestSupport::SpaceTutorialThenContinue(440);

/// Points to look at, in workspace units: the fill of the button beside the opened globe
/// ("CAMPAIGN" red, gone when the capital picked is locked), the "ATTACK" fill of the menu, and
/// the ocean below the small globe's middle.
const int kChoiceX = 1020;
const int kChoiceY = 320;
const int kAttackX = 810;
const int kAttackY = 470;
const int kSmallGlobeX = 394;
const int kSmallGlobeY = 570;
/// CONTINUE's green fill in space, beside its caption.
const int kContinueX = 1060;
const int kContinueY = 640;
/// The result banner's headline in the menu (data/ui/screens/main.xml).
const int kHeadlineLeft = 130;
const int kHeadlineTop = 212;
const int kHeadlineRight = 670;
const int kHeadlineBottom = 256;

/// The whole round from the world map and back, after the campaign is chosen and the attack
/// begun: in the city the HUD's pause button and the pause panel's GIVE UP (data/ui/screens/
/// game.xml), then, with the result in the menu, the small globe opened again by its part below
/// the result banner (a tap on the banner stays on the banner).
const char* const kTapPause = "2140 tap 1224 128\n";
const char* const kTapGiveUp = "2200 tap 820 485\n";
const char* const kOpenGlobeAgain = "2640 tap 394 560\n";

/// The last frame of the run, or an empty picture and a failure.
Picture Shot(const VantleTestSupport::TemporaryFolder& folder, const std::string& run)
{
    Picture picture;
    if (!ReadPicture(folder, (run + ".png").c_str(), picture))
    {
        ADD_FAILURE() << "no screenshot of " << run;
    }
    return picture;
}

bool IsRed(Picture const& picture, int x, int y)
{
    if (picture.m_pixels.empty())
    {
        return false;
    }
    const u8* pixel = picture.GetPixel(static_cast<int>(x * kWorkspaceToSize), static_cast<int>(y * kWorkspaceToSize));
    return pixel[0] > pixel[1] + 60 && pixel[0] > pixel[2] + 60;
}

bool IsGreen(Picture const& picture, int x, int y)
{
    if (picture.m_pixels.empty())
    {
        return false;
    }
    const u8* pixel = picture.GetPixel(static_cast<int>(x * kWorkspaceToSize), static_cast<int>(y * kWorkspaceToSize));
    return pixel[1] > pixel[0] + 40 && pixel[1] > pixel[2] + 20;
}

/// A rectangle of the workspace (data/ui/screens/main.xml), left, top, right, bottom.
struct Area
{
    int m_left;
    int m_top;
    int m_right;
    int m_bottom;
};

/// The result banner's headline.
const Area kHeadline = {kHeadlineLeft, kHeadlineTop, kHeadlineRight, kHeadlineBottom};
/// The bars of the result banner's colour-usage graph.
const Area kGraphBars = {230, 386, 570, 486};
/// The caption of the CREDITS button under the menu.
const Area kCreditsCaption = {790, 652, 930, 676};

/// Pixels of the area that `match` accepts (given red, green, blue).
template <typename Match>
int CountPixels(Picture const& picture, Area const& area, Match match)
{
    int count = 0;
    if (picture.m_pixels.empty())
    {
        return count;
    }
    for (int y = static_cast<int>(area.m_top * kWorkspaceToSize); y < static_cast<int>(area.m_bottom * kWorkspaceToSize); ++y)
    {
        for (int x = static_cast<int>(area.m_left * kWorkspaceToSize); x < static_cast<int>(area.m_right * kWorkspaceToSize); ++x)
        {
            const u8* pixel = picture.GetPixel(x, y);
            count += match(pixel[0], pixel[1], pixel[2]) ? 1 : 0;
        }
    }
    return count;
}

/// Red pixels of the result banner's headline.
int RedHeadlinePixels(Picture const& picture)
{
    return CountPixels(picture, kHeadline, [](int r, int g, int b) { return r > 200 && g < 170 && b < 160; });
}

/// Strongly coloured pixels: a bar of the graph, never the banner's grey-blue frame.
int VividPixels(Picture const& picture, Area const& area)
{
    return CountPixels(picture, area, [](int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 100; });
}

/// Light grey pixels, as of a caption on a dark button.
int LightGreyPixels(Picture const& picture, Area const& area)
{
    return CountPixels(picture, area, [](int r, int g, int b) {
        return std::max({r, g, b}) > 120 && std::max({r, g, b}) - std::min({r, g, b}) < 24;
    });
}

bool IsOcean(Picture const& picture, int x, int y)
{
    if (picture.m_pixels.empty())
    {
        return false;
    }
    const u8* pixel = picture.GetPixel(static_cast<int>(x * kWorkspaceToSize), static_cast<int>(y * kWorkspaceToSize));
    return pixel[2] > pixel[0] + 40 && pixel[2] > 100;
}
} // namespace ShellWorldMapScriptTestLocal

TEST(ShellWorldMapScriptTest, ATapOpensTheGlobeWhereALockedCapitalCannotBeChosenAndBackClosesIt)
{
    using namespace ShellWorldMapScriptTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::string const open = kOpenGlobe;
    std::string const locked = open + kTapLockedMarker;
    std::string const back = locked + kTapBack;
    RunResult const opened = PlayReturning(folder, "open", open, 380);
    ASSERT_EQ(0, opened.m_status) << opened.m_stderr;
    RunResult const picked = PlayReturning(folder, "locked", locked, 460);
    ASSERT_EQ(0, picked.m_status) << picked.m_stderr;
    RunResult const closed = PlayReturning(folder, "back", back, 540);
    ASSERT_EQ(0, closed.m_status) << closed.m_stderr;

    // Opened, the globe fills the middle: the menu's buttons make way for the campaign's.
    Picture const openShot = Shot(folder, "open");
    EXPECT_TRUE(IsRed(openShot, kChoiceX, kChoiceY));
    EXPECT_FALSE(IsRed(openShot, kAttackX, kAttackY));
    // The locked capital picked offers no choice.
    EXPECT_FALSE(IsRed(Shot(folder, "locked"), kChoiceX, kChoiceY));
    // Back: the small globe and the menu again.
    Picture const backShot = Shot(folder, "back");
    EXPECT_TRUE(IsRed(backShot, kAttackX, kAttackY));
    EXPECT_FALSE(IsRed(backShot, kChoiceX, kChoiceY));
    EXPECT_TRUE(IsOcean(backShot, kSmallGlobeX, kSmallGlobeY));
}

TEST(ShellWorldMapScriptTest, TheCampaignChosenOnTheGlobeIsAttackedFromTheMenu)
{
    using namespace ShellWorldMapScriptTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::string const chosen = std::string(kOpenGlobe) + kTapCampaign;
    RunResult const menu = PlayReturning(folder, "chosen", chosen, 430);
    ASSERT_EQ(0, menu.m_status) << menu.m_stderr;
    RunResult const attack = PlayReturning(folder, "attack", chosen + kTapAttack + kTapContinue, 1100);
    ASSERT_EQ(0, attack.m_status) << attack.m_stderr;

    // The choice closes the globe and the menu is back.
    Picture const menuShot = Shot(folder, "chosen");
    EXPECT_TRUE(IsRed(menuShot, kAttackX, kAttackY));
    EXPECT_TRUE(IsOcean(menuShot, kSmallGlobeX, kSmallGlobeY));
    // The attack leaves the menu and its globe for the city.
    Picture const cityShot = Shot(folder, "attack");
    EXPECT_FALSE(IsRed(cityShot, kAttackX, kAttackY));
    EXPECT_FALSE(IsOcean(cityShot, kSmallGlobeX, kSmallGlobeY));
}

TEST(ShellWorldMapScriptTest, ARoundGoesFromTheWorldMapThroughSpaceAndACityToItsResultAndBackToTheWorldMap)
{
    using namespace ShellWorldMapScriptTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::string const toSpace = std::string(kOpenGlobe) + kTapCampaign + kTapAttack;
    std::string const round = toSpace + kTapContinue + kTapPause + kTapGiveUp + kOpenGlobeAgain;
    struct Stop
    {
        const char* m_run;
        int m_frame;
    };
    const Stop stops[] = {{"space", 895}, {"city", 1700}, {"result", 2600}, {"globeAgain", 2720}};
    for (Stop const& stop : stops)
    {
        RunResult const run = PlayReturning(folder, stop.m_run, round, stop.m_frame);
        ASSERT_EQ(0, run.m_status) << stop.m_run << ": " << run.m_stderr;
    }

    // Space: the menu and its globe gone for a dark sky, with CONTINUE green in the corner.
    Picture const space = Shot(folder, "space");
    EXPECT_FALSE(IsRed(space, kAttackX, kAttackY));
    EXPECT_FALSE(IsOcean(space, kSmallGlobeX, kSmallGlobeY));
    EXPECT_GT(ShellTestSupport::ToneShare(space, ShellTestSupport::Tone::Dark), 0.6f);
    EXPECT_TRUE(IsGreen(space, kContinueX, kContinueY));
    // The city: its light streets and blocks fill the view.
    Picture const city = Shot(folder, "city");
    EXPECT_FALSE(IsRed(city, kAttackX, kAttackY));
    EXPECT_GT(ShellTestSupport::ToneShare(city, ShellTestSupport::Tone::LightGrey), 0.3f);
    // Given up, the menu with its small globe is back, the banner saying in red that the city held.
    Picture const result = Shot(folder, "result");
    EXPECT_TRUE(IsRed(result, kAttackX, kAttackY));
    EXPECT_TRUE(IsOcean(result, kSmallGlobeX, kSmallGlobeY));
    EXPECT_GT(RedHeadlinePixels(result), 40);
    // Under the score the graph shows the colours the robot fought with.
    EXPECT_GT(VividPixels(result, kGraphBars), 40);
    EXPECT_GT(LightGreyPixels(result, kCreditsCaption), 0);
    // And the world map opens again from there, the banner and the rest of the menu making way.
    Picture const globe = Shot(folder, "globeAgain");
    EXPECT_TRUE(IsRed(globe, kChoiceX, kChoiceY));
    EXPECT_FALSE(IsRed(globe, kAttackX, kAttackY));
    EXPECT_EQ(0, RedHeadlinePixels(globe));
    EXPECT_EQ(0, LightGreyPixels(globe, kCreditsCaption));
}

// The menu's continent panel names the continent the player fights on: the first for a new
// campaign, the next one once its capital has fallen.
TEST(ShellWorldMapScriptTest, TheContinentPanelNamesTheContinentOfTheCampaign)
{
    struct Case
    {
        const char* m_capitalsTaken;
        const char* m_name;
    };
    const Case cases[] = {{"0", "THE IRON STEPPES"}, {"1", "THE SUNSCORCH SANDS"}, {"3", "THE CINDER REACHES"}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.m_capitalsTaken);
        VantleTestSupport::TemporaryFolder folder("continent");
        ShellTestSupport::PrepareReturningPlayer(folder / "menu-save");
        VantleTestSupport::WriteFile(folder / "menu-save/save.xml",
                                     std::string("<save_file>\n  <player_progress>\n    <cp capitalprogression=\"") +
                                         each.m_capitalsTaken + "\" />\n    <in intro=\"1\" />\n  </player_progress>\n</save_file>\n");
        const ShellTestSupport::RunResult run = ShellTestSupport::PlayScripted(folder, "menu", "300 snapshot panel\n", 302);
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        const std::string texts = VantleTestSupport::ReadFile(folder / "panel.txt");
        EXPECT_EQ(each.m_name, ShellTestSupport::DrawnText(texts, "main.sidePanel.continent")) << texts;
    }
}
