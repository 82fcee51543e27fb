// The first continent played on one save through the game executable, a fight at a time: the
// wallet after each won city against the economy table of the README, and the result banner's
// score as what the wallet was paid (with no bonus line promising more).
//
// Each fight starts from the save the fight before it leaves. A whole continent is some forty-four
// thousand frames, more than one test should take, so the saves the earlier fights leave are kept
// beside this file (continent/) and each fight checks that it leaves the save the next one starts
// from: the chain stays the game's own, and a change that moves it shows in the fight that drifts.
// When a change to the game moves a fight on purpose, the failing check prints the save the fight
// left: that save, kept in continent/, is the next fight's start (then check that fight again).
// The games run with OpenAL's null device, as every run of these tests does; what the sound does
// does not move a fight (ShellContinentSoundRunTest).
//
// The ground troops walk on from waypoint to waypoint and close on the robot, so a robot nobody
// helps does not hold the second city (at its seed here it falls in the second wave). The player
// helps as a player does on this continent, where nothing steers the robot: fingers drag
// the loose segments that fly in from the view's edges, and what fallen enemies leave, onto it.
// What the player does, at the fight's seed:
// - the first city (a patrol): ATTACK, space's tutorial of a new player's first visit played
//   (each core dragged on), CONTINUE; the robot holds the landing by itself;
// - the second city: SEGMENT in space with the first city's pay, the bought segment dragged onto
//   the robot's tail, CONTINUE, then the drags until the city falls;
// - the third city: ATTACK, CONTINUE with the robot the second city kept, and the drags; it leaves
//   the save at threat level 3 that the account gate's test starts from;
// - the capital: from threat level 3 on space asks for an account, so a verified one is signed in;
//   ATTACK, CONTINUE and the drags until the capital falls, which takes the continent's capital.
#include "ShellScriptedRun.h"
#include "ShellSignedInAccount.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ShellContinentRunTestLocal
{
using namespace ShellTestSupport;

/// A won city of the first continent, played from the save the fight before it left.
struct Fight
{
    /// The test's name.
    const char* m_name;
    /// The kept save the fight starts from (in continent/); a new player's save when empty.
    const char* m_startSave;
    /// The kept save the fight must leave for the next one; none when empty.
    const char* m_leavesSave;
    const char* m_seed;
    /// The player's touches in the menu and in space; the drags in the fight and the banner's
    /// snapshot are added.
    const char* m_script;
    /// The player drags what flies in onto the robot until this frame (the city has fallen by
    /// then); 0 when the robot is left to itself.
    int m_dragsUntil;
    /// A verified account is signed in (space asks for one from threat level 3 on).
    bool m_signedIn;
    /// Back in the menu, the result banner rolled up to its score.
    int m_bannerFrame;
    /// What the player spent in space before the fight.
    long long m_spent;
    /// The economy table's range for what the city pays.
    long long m_payLeast;
    long long m_payMost;
    /// The threat level and the capitals taken that the won city leaves.
    const char* m_threatLevel;
    const char* m_capitalsTaken;
};

/// A failing fight names itself rather than its bytes.
void PrintTo(const Fight& fight, std::ostream* out)
{
    *out << fight.m_name;
}

/// ATTACK, then CONTINUE in space.
const char* const kAttack = "300 tap 1020 491\n360 tap 1150 610\n";
/// A new player's ATTACK: space's tutorial played (each core dragged on), then CONTINUE.
const std::string kFirstAttack = "300 tap 1020 491\n" + SpaceTutorialThenContinue(300);
/// The economy table's first segment in space.
const long long kFirstSegmentPrice = 1500;
/// The table: the first city won pays about 3,000; a later city of the first continent, its kills
/// and two scenario bonuses, about 11,000 to 16,000; the capital its target score, 8,000, and the
/// last kills.
const long long kFirstCityLeast = 2500;
const long long kFirstCityMost = 4000;
const long long kLaterCityLeast = 9500;
const long long kLaterCityMost = 17000;
const long long kCapitalLeast = 8000;
const long long kCapitalMost = 12000;

/// The drags start once the robot has landed.
const int kFirstDrag = 700;

/// The first city (after space's tutorial) is won and its banner up by about frame 4600; the
/// second falls by about frame 9150 and the third by about 17450, each scenario's end waiting for
/// its dialogue, their banners up some 900 frames later (the robot the tutorial began grows long,
/// and the fights grow with it). The capital falls by about frame 11150; its banner rolls up to
/// its score by about 12440; some three seconds in it rolls away for the capital's fall on the
/// globe.
const Fight kFights[] = {
    {"FirstCity", "", "after-first-city.xml", "73", kFirstAttack.c_str(), 0, false, 4690, 0, kFirstCityLeast, kFirstCityMost, "1", "0"},
    {"SecondCity", "after-first-city.xml", "after-second-city.xml", "5", kBuySegmentAndAttack, 9200, false, 10100,
     kFirstSegmentPrice, kLaterCityLeast, kLaterCityMost, "2", "0"},
    {"ThirdCity", "after-second-city.xml", "after-third-city.xml", "4", kAttack, 17500, false, 18400, 0, kLaterCityLeast,
     kLaterCityMost, "3", "0"},
    {"Capital", "after-third-city.xml", "", "3", kAttack, 11200, true, 12460, 0, kCapitalLeast, kCapitalMost, "0", "1"},
};

/// The fight's script: the touches before it and the drags.
std::string FightScript(const Fight& fight)
{
    return fight.m_script + HelpingDrags(kFirstDrag, fight.m_dragsUntil);
}

/// The run ends a few frames after the banner's snapshot.
const int kFramesAfterBanner = 10;

/// The save's robot: its segments as the save lists them.
std::string SavedRobot(const std::string& save)
{
    const size_t start = save.find("<sn>");
    const size_t end = save.find("</sn>");
    return start == std::string::npos || end == std::string::npos ? std::string() : save.substr(start, end - start);
}

std::string KeptSave(const char* name)
{
    return VantleTestSupport::ReadFile(std::string(WYRMCRUSHER_CONTINENT_SAVES) + "/" + name);
}

class ShellContinentRunTest : public testing::TestWithParam<Fight>
{
};
} // namespace ShellContinentRunTestLocal

using ShellContinentRunTestLocal::ShellContinentRunTest;

TEST_P(ShellContinentRunTest, TheWonCityPaysTheWalletWhatTheEconomyTableAndItsBannerSay)
{
    using namespace ShellContinentRunTestLocal;
    const Fight& fight = GetParam();
    VantleTestSupport::TemporaryFolder folder("continent");
    const std::string saveFolder = folder / "fight-save";
    PrepareReturningPlayer(saveFolder);
    long long before = 0;
    if (*fight.m_startSave != '\0')
    {
        const std::string start = KeptSave(fight.m_startSave);
        ASSERT_FALSE(start.empty()) << fight.m_startSave;
        VantleTestSupport::WriteFile(saveFolder + "/save.xml", start);
        before = SavedWallet(start);
    }
    if (fight.m_signedIn)
    {
        ASSERT_TRUE(SignInAccount(saveFolder, true));
    }
    const std::string script = FightScript(fight) + std::to_string(fight.m_bannerFrame) + " snapshot banner\n";
    const RunResult played =
        PlayScripted(folder, "fight", script, fight.m_bannerFrame + kFramesAfterBanner, {"--seed", fight.m_seed, "--verbose"});
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    // The fight and the menus around it ask the bundle only for names it has.
    EXPECT_EQ("", MissingNameLines(played.m_stderr));

    const std::string save = VantleTestSupport::ReadFile(saveFolder + "/save.xml");
    ASSERT_EQ(fight.m_threatLevel, SavedAttribute(save, "tl", "threatlevel")) << save;
    EXPECT_EQ(fight.m_capitalsTaken, SavedAttribute(save, "cp", "capitalprogression")) << save;
    const long long pay = SavedWallet(save) - (before - fight.m_spent);
    EXPECT_GE(pay, fight.m_payLeast) << save;
    EXPECT_LE(pay, fight.m_payMost) << save;
    // The banner says the city fell and shows what was paid, the scenarios' bonuses in it.
    const std::string banner = VantleTestSupport::ReadFile(folder / "banner.txt");
    EXPECT_EQ("CITY DESTROYED", DrawnText(banner, "main.news.headlineVictory")) << banner;
    EXPECT_EQ(std::to_string(pay), DrawnText(banner, "main.news.score")) << banner;
    EXPECT_EQ(std::string::npos, banner.find("BONUS")) << banner;
    // The next fight starts from the save this one leaves.
    if (*fight.m_leavesSave != '\0')
    {
        const std::string kept = KeptSave(fight.m_leavesSave);
        EXPECT_EQ(SavedWallet(kept), SavedWallet(save)) << fight.m_leavesSave;
        EXPECT_EQ(SavedAttribute(kept, "tl", "threatlevel"), SavedAttribute(save, "tl", "threatlevel"));
        EXPECT_EQ(SavedAttribute(kept, "sg", "bought"), SavedAttribute(save, "sg", "bought"));
        EXPECT_EQ(SavedAttribute(kept, "psm", "amount"), SavedAttribute(save, "psm", "amount"));
        EXPECT_EQ(SavedRobot(kept), SavedRobot(save)) << save;
    }
}

INSTANTIATE_TEST_SUITE_P(FirstContinent, ShellContinentRunTest, testing::ValuesIn(ShellContinentRunTestLocal::kFights),
                         [](const testing::TestParamInfo<ShellContinentRunTestLocal::Fight>& info) {
                             return std::string(info.param.m_name);
                         });

namespace ShellContinentRunTestLocal
{
/// Far enough into the second city for a few hundred sound cues, bursts of them where enemies fall
/// together; a text snapshot every so many frames from the landing on.
const int kSoundFightFrames = 7500;
const int kSoundFirstSnapshot = 1000;
const int kSoundSnapshotEvery = 500;
} // namespace ShellContinentRunTestLocal

// Whether a sound cue plays is not the game's to decide: a cue whose voices are still busy is
// refused, and the mixer that frees them plays in real time, however fast or slow the headless
// frames go; with no device at all no voice is ever busy. The second city played from the same save
// and seed, with OpenAL's null device and with no device, fights the same fight.
TEST(ShellContinentSoundRunTest, TheSecondCityFightsAlikeWithAndWithoutASoundDevice)
{
    using namespace ShellContinentRunTestLocal;
    const Fight& fight = kFights[1];
    VantleTestSupport::TemporaryFolder folder("continent-sound");
    const std::map<std::string, const char*> noDevice = {{"ALSOFT_DRIVERS", "no-such-driver"}};
    for (const char* run : {"device", "none"})
    {
        const std::string saveFolder = folder / (std::string(run) + "-save");
        PrepareReturningPlayer(saveFolder);
        VantleTestSupport::WriteFile(saveFolder + "/save.xml", KeptSave(fight.m_startSave));
        std::string script = FightScript(fight);
        for (int frame = kSoundFirstSnapshot; frame <= kSoundFightFrames; frame += kSoundSnapshotEvery)
        {
            script += std::to_string(frame) + " snapshot " + run + std::to_string(frame) + "\n";
        }
        const bool silent = std::string(run) == "none";
        const RunResult played = PlayScripted(folder, run, InFrameOrder(script), kSoundFightFrames + 2, {"--seed", fight.m_seed},
                                              silent ? noDevice : std::map<std::string, const char*>());
        ASSERT_EQ(0, played.m_status) << played.m_stderr;
        ASSERT_EQ(silent, played.m_stderr.find("no sound") != std::string::npos) << played.m_stderr;
    }
    for (int frame = kSoundFirstSnapshot; frame <= kSoundFightFrames; frame += kSoundSnapshotEvery)
    {
        const std::string heard = VantleTestSupport::ReadFile(folder / ("device" + std::to_string(frame) + ".txt"));
        ASSERT_FALSE(heard.empty()) << frame;
        EXPECT_EQ(heard, VantleTestSupport::ReadFile(folder / ("none" + std::to_string(frame) + ".txt"))) << "frame " << frame;
    }
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "device-save/save.xml"), VantleTestSupport::ReadFile(folder / "none-save/save.xml"));
}
