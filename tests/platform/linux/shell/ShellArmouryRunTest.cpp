// The armoury played through the game executable with money earned in play: the campaign's first
// city, won by script from a new save, pays the prisms of the pickup dragged onto the robot; the
// armoury then sells a weapon for them, of the colour of the robot the city kept, and the next
// fight's robot, rebuilt from the segments the first city recorded, takes that colour's segment
// into the city with the weapon.
#include "ShellCampaignScript.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ShellArmouryRunTestLocal
{
using namespace ShellTestSupport;

std::string PlayCampaignTo(const VantleTestSupport::TemporaryFolder& folder, const std::string& run, int frames)
{
    PrepareReturningPlayer(folder / (run + "-save"));
    const RunResult played = PlayScripted(folder, run, CampaignScript(), frames, {"--seed", kCampaignSeed});
    EXPECT_EQ(0, played.m_status) << played.m_stderr;
    return VantleTestSupport::ReadFile(folder / (run + "-save/save.xml"));
}

/// Whether the robot the save records for the next attack has a segment of that colour.
bool RecordsSegment(const std::string& save, const std::string& colour)
{
    const size_t begin = save.find("<sn>");
    const size_t end = save.find("</sn>");
    return begin != std::string::npos && end != std::string::npos &&
           save.substr(begin, end - begin).find("<segment id=\"" + colour + "\"") != std::string::npos;
}
} // namespace ShellArmouryRunTestLocal

TEST(ShellArmouryRunTest, PrismsEarnedInAWonCityBuyAWeaponThatTheNextFightsRobotCarries)
{
    using namespace ShellArmouryRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("armoury");
    // A new save holds no prisms: all that the first city's result shows were earned there.
    const std::string won = PlayCampaignTo(folder, "won", kCampaignFirstCityWonFrame);
    EXPECT_EQ("1", SavedAttribute(won, "tl", "threatlevel")) << won;
    const int earned = std::atoi(SavedAttribute(won, "psm", "amount").c_str());
    EXPECT_GE(earned, kCampaignWeaponPrice) << won;
    EXPECT_EQ("0", SavedAttribute(won, kCampaignWeapon, "owned")) << won;
    EXPECT_TRUE(RecordsSegment(won, kCampaignWeaponColour)) << won;

    // Bought, equipped, and the next fight under way with the recorded robot.
    const std::string fighting = PlayCampaignTo(folder, "fighting", kCampaignSecondFightFrame);
    EXPECT_EQ(std::to_string(earned - kCampaignWeaponPrice), SavedAttribute(fighting, "psm", "amount")) << fighting;
    EXPECT_EQ("1", SavedAttribute(fighting, kCampaignWeapon, "owned")) << fighting;
    EXPECT_EQ(EquippedWeaponRecord(kCampaignWeapon), SavedAttribute(fighting, "we", kCampaignWeaponColour)) << fighting;
    EXPECT_TRUE(RecordsSegment(fighting, kCampaignWeaponColour)) << fighting;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "fighting.png", picture));
    EXPECT_FALSE(AttackFillIsRed(picture));
}

namespace ShellArmouryRunTestLocal
{
/// WEAPONS, a swipe to the first red weapon, BUY (on this first visit the armour page comes back),
/// then long looks at the bought weapon, the weapon beside it and the bought weapon again, a swipe
/// each way between them, and BACK: long enough on each page for the demo's enemies to be killed
/// and spawned again (their group is deleted by the last of them to die).
const char* const kBuyAndBrowseScript = "300 tap 898 602\n"
                                        "400 touch-down 1000 420\n404 touch-move 800 420\n408 touch-move 600 420\n"
                                        "412 touch-move 400 420\n414 touch-up 400 420\n"
                                        "500 tap 280 605\n"
                                        "600 touch-down 1000 420\n604 touch-move 800 420\n608 touch-move 600 420\n"
                                        "612 touch-move 400 420\n614 touch-up 400 420\n"
                                        "1500 touch-down 1000 420\n1504 touch-move 800 420\n1508 touch-move 600 420\n"
                                        "1512 touch-move 400 420\n1514 touch-up 400 420\n"
                                        "2500 touch-down 400 420\n2504 touch-move 600 420\n2508 touch-move 800 420\n"
                                        "2512 touch-move 1000 420\n2514 touch-up 1000 420\n"
                                        "3500 tap 140 696\n";
/// Back in the menu from the armoury.
const int kBackInTheMenuFrame = 3700;
const char* const kFirstRedWeapon = "RedBlaster";
} // namespace ShellArmouryRunTestLocal

TEST(ShellArmouryRunTest, AWeaponBoughtAndItsNeighbourPagesWatchedLeaveTheArmouryCleanlyByBack)
{
    using namespace ShellArmouryRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("armoury-browse");
    const std::string save = folder / "browse-save";
    PrepareReturningPlayer(save);
    VantleTestSupport::WriteFile(save + "/save.xml",
                                 "<save_file>\n    <inventory>\n        <psm amount=\"100\" />\n    </inventory>\n"
                                 "</save_file>\n");
    const RunResult played = PlayScripted(folder, "browse", kBuyAndBrowseScript, kBackInTheMenuFrame);
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    const std::string saved = VantleTestSupport::ReadFile(save + "/save.xml");
    EXPECT_EQ("1", SavedAttribute(saved, kFirstRedWeapon, "owned")) << saved;
    EXPECT_EQ(std::to_string(100 - kCampaignWeaponPrice), SavedAttribute(saved, "psm", "amount")) << saved;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "browse.png", picture));
    EXPECT_TRUE(AttackFillIsRed(picture));
}
