// The real game played through the shell's input path: a scripted tap on the main menu's ATTACK
// button takes it into space and one on CONTINUE from there into a city, where the robot fights among the buildings, the same way on every
// run with the same seed and script; given up from the pause panel, the fight ends in the menu
// with its result on screen and the progress saved. The HUD's wave label follows the waves of a
// fight of several, and a supply drop's prism counted in on the HUD lets the fight go on.
#include "ShellGameProcess.h"
#include "ShellScreenshot.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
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
/// The ATTACK button's middle (data/ui/screens/main.xml), tapped once the menu has settled, then
/// space's tutorial of a new player's first visit played (each core dragged on) and CONTINUE
/// (data/ui/screens/Intro.xml): the white flash hands over to the city about 40 frames later.
const std::string kAttackScript = "300 tap 1020 491\n" + ShellTestSupport::SpaceTutorialThenContinue(300);
/// The robot has landed, walked into the city and met the first wave by then.
const int kFightFrames = 2400;
/// In the fight: the HUD's pause button, then the pause panel's GIVE UP (data/ui/screens/game.xml).
const std::string kGiveUpScript = kAttackScript + "2000 tap 1224 128\n2060 tap 820 485\n";
/// The given-up robot has blown itself apart and the menu's result banner is on screen by then.
const int kResultFrames = 2550;
/// The banner's photo of the fight's end, inside its frame (data/ui/screens/main.xml), in
/// workspace units.
const int kPhotoLeft = 490;
const int kPhotoTop = 382;
const int kPhotoRight = 658;
const int kPhotoBottom = 474;
/// The banner's headline (data/ui/screens/main.xml), in workspace units.
const int kHeadlineLeft = 130;
const int kHeadlineTop = 212;
const int kHeadlineRight = 670;
const int kHeadlineBottom = 256;
/// The ATTACK fill beside its caption, in workspace units.
const int kAttackFillX = ShellTestSupport::Menu::kAttackFill.x;
const int kAttackFillY = ShellTestSupport::Menu::kAttackFill.y;
/// Skips the account dashboard that a first start opens by itself.
const char* const kShownFirstStartup = "{\"QuillmarkPlus::DeviceProperties\": {\"shown_first_startup\": true}}";

RunResult Play(const VantleTestSupport::TemporaryFolder& folder, const std::string& run, int frames,
               const std::string& script = kAttackScript)
{
    std::filesystem::create_directories(folder / (run + "-save"));
    VantleTestSupport::WriteFile(folder / (run + "-save/VantleUserDeviceSettings.json"), kShownFirstStartup);
    VantleTestSupport::WriteFile(folder / (run + ".script"), script);
    std::vector<std::string> const arguments = {
        "--headless", "--frames", std::to_string(frames), "--size", kSize, "--screenshot", folder / (run + ".png"),
        "--save-dir", folder / (run + "-save"), "--cache-dir", folder / (run + "-cache"), "--data", WYRMCRUSHER_BUNDLE,
        "--seed", "73", "--script", folder / (run + ".script")};
    GameProcess game(arguments, folder.Path());
    return game.Wait();
}

/// Whether the pixel is city: the grey blocks and the asphalt of the streets, where the menu shows
/// a blue sea, green land and dark panels.
bool IsCityGrey(u8 const* pixel)
{
    int const low = std::min({pixel[0], pixel[1], pixel[2]});
    int const high = std::max({pixel[0], pixel[1], pixel[2]});
    return high - low < 24 && high > 40;
}

/// The share of the picture below the top bar that is city.
float CityShare(Picture const& picture)
{
    int city = 0;
    int total = 0;
    for (int y = picture.m_height / 8; y < picture.m_height; y += 2)
    {
        for (int x = 0; x < picture.m_width; x += 2)
        {
            city += IsCityGrey(picture.GetPixel(x, y)) ? 1 : 0;
            ++total;
        }
    }
    return total > 0 ? static_cast<float>(city) / static_cast<float>(total) : 0.0f;
}

/// The share of the workspace box that is city.
float CityShareIn(Picture const& picture, int left, int top, int right, int bottom)
{
    int city = 0;
    int total = 0;
    for (int y = static_cast<int>(top * kWorkspaceToSize); y < static_cast<int>(bottom * kWorkspaceToSize); ++y)
    {
        for (int x = static_cast<int>(left * kWorkspaceToSize); x < static_cast<int>(right * kWorkspaceToSize); ++x)
        {
            city += IsCityGrey(picture.GetPixel(x, y)) ? 1 : 0;
            ++total;
        }
    }
    return total > 0 ? static_cast<float>(city) / static_cast<float>(total) : 0.0f;
}

bool IsAttackRed(Picture const& picture)
{
    u8 const* attack = picture.GetPixel(static_cast<int>(kAttackFillX * kWorkspaceToSize),
                                        static_cast<int>(kAttackFillY * kWorkspaceToSize));
    return attack[0] > attack[1] + 60 && attack[0] > attack[2] + 60;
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

/// The second city's fight (the save the first continent's first city leaves) at seed 3, its
/// player helping the robot as on the first continent: its waves follow one another, each
/// scenario's dialogue between them.
const char* const kWavesSeed = "3";
/// The HUD is looked at every so many frames, from the robot's landing on, as a player glances.
const int kGlanceEvery = 60;
const int kFirstGlance = 1000;
/// More frames than the landing's waves, its closing dialogue and the robot's walk to the next
/// scenario take: the fight is over by then.
const int kMostFightFrames = 7200;
std::string WavesScript()
{
    std::string glances;
    for (int frame = kFirstGlance; frame < kMostFightFrames; frame += kGlanceEvery)
    {
        glances += std::to_string(frame) + " snapshot glance" + std::to_string(frame) + "\n";
    }
    return ShellTestSupport::InFrameOrder("300 tap 1020 491\n360 tap 1150 610\n" +
                                          ShellTestSupport::HelpingDrags(700, kMostFightFrames) + glances);
}

/// The text the HUD's wave label draws in a snapshot's text list; empty when none is drawn.
std::string WaveLabel(std::string const& texts)
{
    std::size_t const at = texts.find("\tgame.gameHUD.wave\n");
    if (at == std::string::npos)
    {
        return std::string();
    }
    std::size_t const line = texts.rfind('\n', at);
    std::size_t const start = line == std::string::npos ? 0 : line + 1;
    return texts.substr(start, texts.find('\t', start) - start);
}

/// What a glance saw: the wave label and the HUD's prism counter (each empty when not drawn).
struct Glance
{
    int m_frame;
    std::string m_wave;
    std::string m_prisms;
};

std::vector<Glance> Glances(const VantleTestSupport::TemporaryFolder& folder)
{
    std::vector<Glance> glances;
    for (int frame = kFirstGlance; frame < kMostFightFrames; frame += kGlanceEvery)
    {
        std::string const texts = VantleTestSupport::ReadFile(folder / ("glance" + std::to_string(frame) + ".txt"));
        glances.push_back({frame, WaveLabel(texts),
                           ShellTestSupport::DrawnText(texts, "game.gameHUD.premiumHolder.premiumAmount")});
    }
    return glances;
}

/// The number of a label "WAVE N"; 0 for any other text.
int WaveNumber(std::string const& label)
{
    return label.rfind("WAVE ", 0) == 0 ? std::atoi(label.c_str() + 5) : 0;
}

/// The second city (the save the first continent's first city leaves) at seed 9, its player
/// dragging what flies in onto the robot as on the first continent, comes to a supply drop, a new
/// player's first: the drop's prism is among what the drags bring onto the robot. It pays at once
/// in the top bar; on the HUD it flies to the prism counter, and once it is counted in the drop is
/// collected: the fight moves on to its next scenario, whose wave label follows.
const char* const kSupplyDropSeed = "9";
/// What the drop's prism pays (data/properties/powerupProperties.xml).
const char* const kPrismsOfTheDrop = "9";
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
    EXPECT_FALSE(IsAttackRed(picture));
    EXPECT_GT(CityShare(picture), 0.5f);
    // The robot's coloured segments stand among them.
    EXPECT_GT(SaturatedPixels(picture), 100);
    // The same seed and the same touches fight the same fight.
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "first.png"), VantleTestSupport::ReadFile(folder / "second.png"));
}

TEST(ShellFightRunTest, AFightGivenUpEndsInTheMenuWithItsResultAndTheProgressSaved)
{
    using namespace ShellFightRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    RunResult const played = Play(folder, "givenUp", kResultFrames, kGiveUpScript);
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "givenUp.png", picture));
    // Back in the menu, its banner says in red that the city held.
    EXPECT_TRUE(IsAttackRed(picture));
    int red = 0;
    for (int y = static_cast<int>(kHeadlineTop * kWorkspaceToSize); y < static_cast<int>(kHeadlineBottom * kWorkspaceToSize); ++y)
    {
        for (int x = static_cast<int>(kHeadlineLeft * kWorkspaceToSize); x < static_cast<int>(kHeadlineRight * kWorkspaceToSize); ++x)
        {
            u8 const* pixel = picture.GetPixel(x, y);
            red += pixel[0] > 200 && pixel[1] < 170 && pixel[2] < 160 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 40);
    // The mini map still marks the city that held as the one under threat, and none taken.
    const auto bar = [&picture](int x) {
        return picture.GetPixel(static_cast<int>(x * kWorkspaceToSize), static_cast<int>(ShellTestSupport::kMiniMapBarY * kWorkspaceToSize));
    };
    EXPECT_TRUE(ShellTestSupport::IsCurrentOrange(bar(ShellTestSupport::kMiniMapFirstBarX)));
    EXPECT_FALSE(ShellTestSupport::IsTakenGreen(bar(ShellTestSupport::kMiniMapFirstBarX)));
    // The save holds the lost city's threat level and the score paid out as money.
    std::string const save = VantleTestSupport::ReadFile(folder / "givenUp-save/save.xml");
    EXPECT_NE(std::string::npos, save.find("<lp failed=\"0\" />")) << save;
    std::size_t const money = save.find("<mny amount=\"");
    ASSERT_NE(std::string::npos, money) << save;
    EXPECT_GT(std::atoi(save.c_str() + money + 13), 0) << save;
}

// The fight's last frame is drawn a second time, into the game's render target, and the menu's
// result banner shows it: the city's streets in the banner's photo, where an undrawn target would
// leave it black.
TEST(ShellFightRunTest, TheResultBannerShowsTheLastFrameOfTheFight)
{
    using namespace ShellFightRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    RunResult const played = Play(folder, "photo", kResultFrames, kGiveUpScript);
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "photo.png", picture));
    ASSERT_TRUE(IsAttackRed(picture));
    EXPECT_GT(CityShareIn(picture, kPhotoLeft, kPhotoTop, kPhotoRight, kPhotoBottom), 0.5f);
}

TEST(ShellFightRunTest, TheHudsWaveLabelFollowsTheWavesOfTheFight)
{
    using namespace ShellFightRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    ShellTestSupport::PrepareReturningPlayer(folder / "waves-save");
    std::string const start =
        VantleTestSupport::ReadFile(std::string(WYRMCRUSHER_CONTINENT_SAVES) + "/after-first-city.xml");
    ASSERT_FALSE(start.empty());
    VantleTestSupport::WriteFile(folder / "waves-save/save.xml", start);

    RunResult const fight =
        ShellTestSupport::PlayScripted(folder, "waves", WavesScript(), kMostFightFrames, {"--seed", kWavesSeed});
    ASSERT_EQ(0, fight.m_status) << fight.m_stderr;
    // The label counts on, one wave after the other, from the first.
    int shown = 0;
    std::string seen;
    for (Glance const& glance : Glances(folder))
    {
        seen += std::to_string(glance.m_frame) + ":" + glance.m_wave + " ";
        int const number = WaveNumber(glance.m_wave);
        if (glance.m_wave.empty())
        {
            continue;
        }
        EXPECT_TRUE(number == shown || number == shown + 1) << "frame " << glance.m_frame << ": " << glance.m_wave
                                                            << " after WAVE " << shown;
        shown = number;
    }
    EXPECT_GE(shown, 2) << "the second wave never showed: " << seen;
}

TEST(ShellFightRunTest, ANewPlayersSupplyDropEndsOnceItsPrismIsCountedInOnTheHud)
{
    using namespace ShellFightRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    ShellTestSupport::PrepareReturningPlayer(folder / "drop-save");
    std::string const start =
        VantleTestSupport::ReadFile(std::string(WYRMCRUSHER_CONTINENT_SAVES) + "/after-first-city.xml");
    ASSERT_FALSE(start.empty());
    VantleTestSupport::WriteFile(folder / "drop-save/save.xml", start);

    RunResult const fight =
        ShellTestSupport::PlayScripted(folder, "drop", WavesScript(), kMostFightFrames, {"--seed", kSupplyDropSeed});
    ASSERT_EQ(0, fight.m_status) << fight.m_stderr;
    std::vector<Glance> const glances = Glances(folder);
    // The glance at which the counter first counts prisms in, and the first at which it shows all
    // the drop's prisms.
    auto const counting = std::find_if(glances.begin(), glances.end(), [](Glance const& glance) {
        return !glance.m_prisms.empty() && glance.m_prisms != "0";
    });
    auto const counted = std::find_if(glances.begin(), glances.end(),
                                      [](Glance const& glance) { return glance.m_prisms == kPrismsOfTheDrop; });
    ASSERT_NE(glances.end(), counted) << "the drop's prism was never counted in";
    ASSERT_NE(glances.begin(), counting);
    EXPECT_EQ("0", (counting - 1)->m_prisms) << "frame " << (counting - 1)->m_frame;
    // The drop's wave runs on while its prism is counted in; the next begins only after.
    int const dropWave = WaveNumber((counting - 1)->m_wave);
    ASSERT_GT(dropWave, 0) << "frame " << (counting - 1)->m_frame << ": " << (counting - 1)->m_wave;
    EXPECT_EQ(dropWave, WaveNumber(counted->m_wave)) << "frame " << counted->m_frame;
    auto const next = std::find_if(counted, glances.end(),
                                   [dropWave](Glance const& glance) { return WaveNumber(glance.m_wave) == dropWave + 1; });
    EXPECT_NE(glances.end(), next) << "the fight did not move on after the drop";
}

// The menu's NEWS and PRIVACY buttons belong to the menu: a tap on them in a fight would open a
// page over the running fight, so they leave with the top bar's menu when the attack begins. The
// bar's prism counter leaves too: the fight counts its prisms on its own HUD, and two counters of
// the same prisms showed side by side.
TEST(ShellFightRunTest, TheTopBarShowsItsMenuAndPrismCounterInTheMenuAndNotOverTheFight)
{
    VantleTestSupport::TemporaryFolder folder;
    ShellTestSupport::PrepareReturningPlayer(folder / "buttons-save");
    ShellTestSupport::RunResult const played = ShellTestSupport::PlayScripted(
        folder, "buttons", "200 snapshot menu\n" + ShellFightRunTestLocal::kAttackScript + "1600 snapshot fight\n", 1602,
        {"--seed", "1"});
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    std::string const menu = VantleTestSupport::ReadFile(folder / "menu.txt");
    std::string const fight = VantleTestSupport::ReadFile(folder / "fight.txt");
    for (char const* caption : {"NEWS", "PRIVACY"})
    {
        EXPECT_NE(std::string::npos, menu.find(std::string(caption) + "\t")) << caption << "\n" << menu;
        EXPECT_EQ(std::string::npos, fight.find(std::string(caption) + "\t")) << caption << "\n" << fight;
    }
    EXPECT_NE(std::string::npos, fight.find("game.gameHUD")) << "the fight's HUD is up\n" << fight;
    char const* const barPrisms = "\ttopBar.tokenAmount";
    char const* const hudPrisms = "\tgame.gameHUD.premiumHolder.premiumAmount";
    EXPECT_NE(std::string::npos, menu.find(barPrisms)) << menu;
    EXPECT_EQ(std::string::npos, fight.find(barPrisms)) << fight;
    EXPECT_NE(std::string::npos, fight.find(hudPrisms)) << fight;
    EXPECT_NE(std::string::npos, fight.find("\ttopBar.currency")) << "the bar keeps its cash counter\n" << fight;
}

// The keyboard's Escape pauses a fight as a controller's Start does, under the pause panel, and
// resumes it; the frozen fight draws the same picture frame after frame.
TEST(ShellFightRunTest, EscapePausesTheFightAndEscapeAgainResumesIt)
{
    VantleTestSupport::TemporaryFolder folder;
    ShellTestSupport::PrepareReturningPlayer(folder / "escape-save");
    ShellTestSupport::RunResult const played = ShellTestSupport::PlayScripted(
        folder, "escape",
        ShellFightRunTestLocal::kAttackScript + "1400 key Escape\n1430 snapshot paused\n1490 snapshot stillPaused\n"
            "1500 key Escape\n1530 snapshot resumed\n1590 snapshot playing\n",
        1592, {"--seed", "1"});
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    char const* const title = "PAUSED\t";
    EXPECT_NE(std::string::npos, VantleTestSupport::ReadFile(folder / "paused.txt").find(title));
    std::string const resumed = VantleTestSupport::ReadFile(folder / "resumed.txt");
    EXPECT_FALSE(resumed.empty());
    EXPECT_EQ(std::string::npos, resumed.find(title)) << resumed;
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "paused.png"), VantleTestSupport::ReadFile(folder / "stillPaused.png"));
    EXPECT_NE(VantleTestSupport::ReadFile(folder / "resumed.png"), VantleTestSupport::ReadFile(folder / "playing.png"));
}

// The result banner lies over the menu's small globe: a tap on the banner is the banner's, and
// must not fall through to the globe and open the world map.
TEST(ShellFightRunTest, ATapOnTheResultBannerStaysOnTheBanner)
{
    using namespace ShellFightRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::string const script = kGiveUpScript + "2600 tap 394 404\n";
    RunResult const played = Play(folder, "banner", kResultFrames + 150, script);
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "banner.png", picture));
    // Still the menu: the world map, full screen, would cover its red ATTACK.
    EXPECT_TRUE(IsAttackRed(picture));
}
