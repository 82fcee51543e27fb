// The campaign as a player meets it, driven through the shell's input path by a script of timed
// touches (campaign.script): the splash, loading, the main menu, the world map, space, a first city
// won by dragging what drops onto the robot, its result in the menu, the armoury where the prisms
// it paid buy a weapon, a second city given up from the pause panel, the menu again and a quit; a
// second start finds the progress, the wallet and the weapon, and the same seed and script play
// the same game twice. Each picture is the last frame of a run stopped at that frame: runs with
// the same seed and script repeat exactly.
#include "ShellCampaignScript.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace ShellCampaignRunTestLocal
{
using namespace ShellTestSupport;

/// The launch image's chain segment (data/Default.png), in the middle of the view while it is held.
const int kSegment[3] = {232, 152, 40};
const int kSegmentTolerance = 8;

/// What a checkpoint's picture shows.
enum Sight
{
    SIGHT_SPLASH,
    SIGHT_MENU,
    SIGHT_NOT_MENU,
    SIGHT_CITY,
};

struct Checkpoint
{
    const char* m_name;
    int m_frame;
    Sight m_sight;
};

void PrintTo(const Checkpoint& checkpoint, std::ostream* out)
{
    *out << checkpoint.m_name << " at frame " << checkpoint.m_frame;
}

const Checkpoint kCheckpoints[] = {
    {"Splash", 60, SIGHT_SPLASH},
    {"MainMenu", 340, SIGHT_MENU},
    {"WorldMapFullScreen", 420, SIGHT_NOT_MENU},
    {"BackFromTheWorldMap", 540, SIGHT_MENU},
    {"SpaceBeforeTheFirstCity", 600, SIGHT_NOT_MENU},
    {"FirstCityFight", kCampaignFirstFightFrame, SIGHT_CITY},
    {"FirstCityWonInTheMenu", kCampaignFirstCityWonFrame, SIGHT_MENU},
    {"Armoury", kCampaignArmouryFrame, SIGHT_NOT_MENU},
    {"BackFromTheArmoury", kCampaignBackFromTheArmouryFrame, SIGHT_MENU},
    {"SecondCityFight", kCampaignSecondFightFrame, SIGHT_CITY},
    {"SecondCityLostInTheMenu", kCampaignSecondCityLostFrame, SIGHT_MENU},
};

std::string SaveFolder(const VantleTestSupport::TemporaryFolder& folder, const std::string& run)
{
    return folder / (run + "-save");
}

RunResult Play(const VantleTestSupport::TemporaryFolder& folder, const std::string& run, const std::string& script,
               int frames, bool freshSave = true)
{
    if (freshSave)
    {
        PrepareReturningPlayer(SaveFolder(folder, run));
    }
    return PlayScripted(folder, run, script, frames, {"--seed", kCampaignSeed});
}

bool IsSegment(const Picture& picture)
{
    const u8* pixel = AtWorkspacePoint(picture, 640, 360);
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(pixel[channel] - kSegment[channel]) > kSegmentTolerance)
        {
            return false;
        }
    }
    return true;
}

/// The share of the view below the top bar in the light, unsaturated greys of the city's blocks:
/// the menu, the world map and the armoury are dark panels, blue sea and bright buttons.
float LightGreyShare(const Picture& picture)
{
    return ToneShare(picture, Tone::LightGrey);
}

std::string Read(const std::string& path)
{
    return VantleTestSupport::ReadFile(path);
}

class ShellCampaignCheckpointTest : public ::testing::TestWithParam<Checkpoint>
{
};

TEST_P(ShellCampaignCheckpointTest, ShowsWhatThePlayerReachedByThen)
{
    const Checkpoint& checkpoint = GetParam();
    VantleTestSupport::TemporaryFolder folder("campaign");
    const RunResult run = Play(folder, "checkpoint", CampaignScript(), checkpoint.m_frame);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "checkpoint.png", picture));
    switch (checkpoint.m_sight)
    {
    case SIGHT_SPLASH:
        EXPECT_TRUE(IsSegment(picture));
        break;
    case SIGHT_MENU:
        EXPECT_TRUE(AttackFillIsRed(picture));
        break;
    case SIGHT_NOT_MENU:
        EXPECT_FALSE(AttackFillIsRed(picture));
        EXPECT_LT(LightGreyShare(picture), 0.2f);
        break;
    case SIGHT_CITY:
        EXPECT_FALSE(AttackFillIsRed(picture));
        EXPECT_GT(LightGreyShare(picture), 0.3f);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, ShellCampaignCheckpointTest, ::testing::ValuesIn(kCheckpoints),
                         [](const ::testing::TestParamInfo<Checkpoint>& info) { return std::string(info.param.m_name); });
} // namespace ShellCampaignRunTestLocal

TEST(ShellCampaignRunTest, TheCampaignWinsBuysLosesAndQuitsRestartsWithItsProgressWalletAndWeaponAndPlaysAlikeTwice)
{
    using namespace ShellCampaignRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("campaign");
    const std::string script = CampaignScript();
    for (const char* run : {"first", "second"})
    {
        // Far more frames than the script lets run: its quit, back in the menu, ends the run.
        const RunResult played = Play(folder, run, script, kCampaignQuitFrame * 2);
        ASSERT_EQ(0, played.m_status) << played.m_stderr;
    }
    Picture menu;
    ASSERT_TRUE(ReadPicture(folder, "first.png", menu));
    EXPECT_TRUE(AttackFillIsRed(menu));
    const std::string save = Read(SaveFolder(folder, "first") + "/save.xml");
    const std::string settings = Read(SaveFolder(folder, "first") + "/VantleUserDeviceSettings.json");
    EXPECT_EQ("0", SavedAttribute(save, "music", "value")) << save;
    EXPECT_NE(std::string::npos, settings.find("\"music\" : false")) << settings;
    // Two cities fought: the first won raised the threat level, the second lost at that level is
    // kept as the last one failed; both paid their scores as cash.
    EXPECT_EQ("2", SavedAttribute(save, "tg", "tg")) << save;
    EXPECT_EQ("1", SavedAttribute(save, "lp", "failed")) << save;
    const std::string threat = SavedAttribute(save, "tl", "threatlevel");
    const std::string money = SavedAttribute(save, "mny", "amount");
    const std::string prisms = SavedAttribute(save, "psm", "amount");
    EXPECT_GT(std::atoi(money.c_str()), 0) << save;
    // The weapon bought with the first city's prisms is owned and equipped.
    EXPECT_EQ("1", SavedAttribute(save, kCampaignWeapon, "owned")) << save;
    EXPECT_EQ(EquippedWeaponRecord(kCampaignWeapon), SavedAttribute(save, "we", kCampaignWeaponColour)) << save;

    // The same seed and script: the same picture, the same final score paid and the same save.
    EXPECT_EQ(Read(folder / "first.png"), Read(folder / "second.png"));
    EXPECT_EQ(save, Read(SaveFolder(folder, "second") + "/save.xml"));
    EXPECT_EQ(settings, Read(SaveFolder(folder, "second") + "/VantleUserDeviceSettings.json"));

    // A second start on the first run's folder reads it all back: the game saves again as it
    // starts, and would write the switch on, no progress, an empty wallet and the first weapon had
    // it not found them.
    const RunResult again = Play(folder, "first", "", 300, false);
    ASSERT_EQ(0, again.m_status) << again.m_stderr;
    const std::string restarted = Read(SaveFolder(folder, "first") + "/save.xml");
    EXPECT_EQ("0", SavedAttribute(restarted, "music", "value")) << restarted;
    EXPECT_EQ(threat, SavedAttribute(restarted, "tl", "threatlevel")) << restarted;
    EXPECT_EQ("2", SavedAttribute(restarted, "tg", "tg")) << restarted;
    EXPECT_EQ("1", SavedAttribute(restarted, "lp", "failed")) << restarted;
    EXPECT_EQ(money, SavedAttribute(restarted, "mny", "amount")) << restarted;
    EXPECT_EQ(prisms, SavedAttribute(restarted, "psm", "amount")) << restarted;
    EXPECT_EQ("1", SavedAttribute(restarted, kCampaignWeapon, "owned")) << restarted;
    EXPECT_EQ(EquippedWeaponRecord(kCampaignWeapon), SavedAttribute(restarted, "we", kCampaignWeaponColour))
        << restarted;
    EXPECT_NE(std::string::npos,
              Read(SaveFolder(folder, "first") + "/VantleUserDeviceSettings.json").find("\"music\" : false"));
}
