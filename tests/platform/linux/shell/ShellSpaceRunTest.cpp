// Space between cities played through the game executable: ATTACK leads there, CONTINUE flashes
// the screen white on the way to the city, a segment bought with a tap floats loose and holds
// CONTINUE back, and once a drag has put it on the chain CONTINUE flies on into the city. After a
// lost fight the robot is built anew: one starting segment joins the chain and the others wait
// loose at the spawn points, holding CONTINUE back.
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace ShellSpaceRunTestLocal
{
using namespace ShellTestSupport;

const char* const kSeed = "3";
/// A campaign past its first city with money to spend: the shop of space is open.
const char* const kThreatNone = "<tl threatlevel=\"0\" />";
const char* const kThreatOne = "<tl threatlevel=\"1\" />";
const char* const kMoneyNone = "<mny amount=\"0\" />";
const char* const kMoneyPlenty = "<mny amount=\"100000000\" />";
/// In workspace units (data/ui/screens/main.xml and Intro.xml): ATTACK, then SEGMENT in the buy
/// row; the bought segment comes in at the spawn point low and right of the robot.
const char* const kBuy = "300 tap 1020 491\n"
                         "400 tap 635 610\n";
/// The loose segment dragged from its spawn point onto the robot.
const char* const kDragOn = "480 touch-down 805 525\n"
                            "484 touch-move 760 500\n"
                            "488 touch-move 700 470\n"
                            "492 touch-move 640 440\n"
                            "496 touch-move 580 410\n"
                            "500 touch-move 540 390\n"
                            "510 touch-up 540 390\n";

/// A returning player's save on the first city's threat with the money changed as above.
void PrepareCampaign(const VantleTestSupport::TemporaryFolder& folder, const std::string& run)
{
    PrepareReturningPlayer(folder / (run + "-save"));
    const RunResult menu = PlayScripted(folder, run, "", 300, {"--seed", kSeed});
    ASSERT_EQ(0, menu.m_status) << menu.m_stderr;
    const std::string path = folder / (run + "-save/save.xml");
    std::string save = VantleTestSupport::ReadFile(path);
    for (auto const& change : {std::make_pair(kThreatNone, kThreatOne), std::make_pair(kMoneyNone, kMoneyPlenty)})
    {
        const size_t at = save.find(change.first);
        ASSERT_NE(std::string::npos, at) << save;
        save.replace(at, std::string(change.first).size(), change.second);
    }
    WriteChangedSave(path, save);
}

/// The first fight given up from its pause panel (data/ui/screens/game.xml), then ATTACK again:
/// the robot the lost fight leaves is built anew in space; CONTINUE tapped there while its loose
/// segments wait, and the picture taken 90 frames later.
const char* const kLostThenBack = "300 tap 1020 491\n"
                                  "360 tap 1150 610\n"
                                  "1000 tap 1224 128\n"
                                  "1060 tap 820 485\n"
                                  "1500 tap 1020 491\n"
                                  "1900 tap 1150 610\n";
const int kLostThenBackFrames = 1990;
/// Where the new robot floats in space and where the buttons lie, in workspace units: pixels of
/// segment paint outside them are loose segments.
const int kRobotLeft = 480;
const int kRobotTop = 270;
const int kRobotRight = 920;
const int kRobotBottom = 440;
const int kButtonsTop = 550;
const int kTopBarBottom = 90;

/// Pixels of strong segment paint away from the robot, the top bar and the button row.
int LoosePaint(const Picture& picture)
{
    int count = 0;
    for (int y = kTopBarBottom; y < kButtonsTop; y += 2)
    {
        for (int x = 0; x < 1280; x += 2)
        {
            if (x >= kRobotLeft && x < kRobotRight && y >= kRobotTop && y < kRobotBottom)
            {
                continue;
            }
            const u8* pixel = AtWorkspacePoint(picture, x, y);
            count += std::max({pixel[0], pixel[1], pixel[2]}) - std::min({pixel[0], pixel[1], pixel[2]}) > 120 ? 1 : 0;
        }
    }
    return count;
}

/// The number in `<TAG ATTRIBUTE="N"` of the save, or -1 without one.
long long SavedNumber(const std::string& save, const std::string& tag, const std::string& attribute)
{
    const std::string opening = "<" + tag + " " + attribute + "=\"";
    const size_t at = save.find(opening);
    return at == std::string::npos ? -1 : std::stoll(save.substr(at + opening.size()));
}

} // namespace ShellSpaceRunTestLocal

TEST(ShellSpaceRunTest, ASegmentBoughtInSpaceHoldsContinueBackUntilItIsDraggedOntoTheRobot)
{
    using namespace ShellSpaceRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("space");
    const std::string held = std::string(kBuy) + "470 tap 1150 610\n";
    const std::string attached = std::string(kBuy) + kDragOn + "560 tap 1150 610\n";
    struct Run
    {
        const char* m_name;
        const std::string& m_script;
        int m_frames;
    };
    for (const Run& run : {Run{"held", held, 560}, Run{"attached", attached, 660}})
    {
        PrepareCampaign(folder, run.m_name);
        const RunResult played = PlayScripted(folder, run.m_name, run.m_script, run.m_frames, {"--seed", kSeed});
        ASSERT_EQ(0, played.m_status) << run.m_name << ": " << played.m_stderr;
    }

    // CONTINUE tapped while the bought segment floats loose: still in space, 90 frames on.
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "held.png", picture));
    EXPECT_FALSE(AttackFillIsRed(picture));
    EXPECT_GT(ToneShare(picture, Tone::Dark), 0.5f);
    EXPECT_LT(ToneShare(picture, Tone::LightGrey), 0.05f);
    // Dragged onto the robot first, CONTINUE leaves for the city.
    ASSERT_TRUE(ReadPicture(folder, "attached.png", picture));
    EXPECT_GT(ToneShare(picture, Tone::LightGrey), 0.3f);
}

TEST(ShellSpaceRunTest, ContinueFlashesTheScreenWhiteOnTheWayToTheCity)
{
    using namespace ShellSpaceRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("space");
    PrepareReturningPlayer(folder / "flash-save");
    // ATTACK, then on the first visit the tutorial's cores dragged on and CONTINUE; 30 frames
    // into the flash.
    const int flashFrame = 300 + kAttackToContinue + kSpaceTutorialFrames + 30;
    const RunResult played = PlayScripted(folder, "flash", "300 tap 1020 491\n" + SpaceTutorialThenContinue(300),
                                          flashFrame, {"--seed", kSeed});
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "flash.png", picture));
    EXPECT_GT(ToneShare(picture, Tone::LightGrey), 0.9f);
}

TEST(ShellSpaceRunTest, AfterALostFightTheNewRobotsStartingSegmentsWaitLooseAndHoldContinueBack)
{
    using namespace ShellSpaceRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("space");
    PrepareCampaign(folder, "lost");
    const RunResult played = PlayScripted(folder, "lost", kLostThenBack, kLostThenBackFrames, {"--seed", kSeed});
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    const std::string save = VantleTestSupport::ReadFile(folder / "lost-save/save.xml");
    // The lost fight left no robot to carry over: space built a new one.
    EXPECT_EQ(std::string::npos, save.find("<segment ")) << save;

    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "lost.png", picture));
    // Still in space after CONTINUE: the loose segments float beside the robot.
    EXPECT_GT(ToneShare(picture, Tone::Dark), 0.5f);
    EXPECT_LT(ToneShare(picture, Tone::LightGrey), 0.05f);
    EXPECT_GT(LoosePaint(picture), 40);
}

TEST(ShellSpaceRunTest, ASpacePurchaseIsSavedWhenContinueLeavesForTheCityAndForgottenWhenTheGameClosesInSpace)
{
    using namespace ShellSpaceRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("space");
    struct Run
    {
        const char* m_name;
        std::string m_script;
        int m_frames;
    };
    const std::vector<Run> runs = {{"continued", std::string(kBuy) + kDragOn + "560 tap 1150 610\n", 660},
                                   {"closed", std::string(kBuy) + "470 quit\n", 480}};
    std::vector<std::string> before;
    for (const Run& run : runs)
    {
        PrepareCampaign(folder, run.m_name);
        before.push_back(VantleTestSupport::ReadFile(folder / (std::string(run.m_name) + "-save/save.xml")));
        const RunResult played = PlayScripted(folder, run.m_name, run.m_script, run.m_frames, {"--seed", kSeed});
        ASSERT_EQ(0, played.m_status) << run.m_name << ": " << played.m_stderr;
    }

    // Into the city: the segment's price is spent, it is counted as bought and it rides in the
    // robot the save keeps.
    const std::string continued = VantleTestSupport::ReadFile(folder / "continued-save/save.xml");
    const long long cash = SavedNumber(before[0], "mny", "amount");
    ASSERT_GT(cash, 0);
    EXPECT_LT(SavedNumber(continued, "mny", "amount"), cash);
    EXPECT_EQ(SavedNumber(before[0], "sg", "bought") + 1, SavedNumber(continued, "sg", "bought"));
    EXPECT_NE(std::string::npos, continued.find("<segment ")) << continued;
    // Closed in space: the visit's purchase is not in the save, nor is its price gone.
    const std::string closed = VantleTestSupport::ReadFile(folder / "closed-save/save.xml");
    EXPECT_EQ(SavedNumber(before[1], "mny", "amount"), SavedNumber(closed, "mny", "amount"));
    EXPECT_EQ(SavedNumber(before[1], "sg", "bought"), SavedNumber(closed, "sg", "bought"));
}

namespace ShellSpaceRunTestLocal
{
/// A box a snapshot's text list gives a drawn text of that path, as left, top, right, bottom (in
/// the picture's pixels): where its letters lie (the first) or its own box (the second); empty
/// when the text is not drawn.
std::vector<float> BoxOf(const std::string& report, const std::string& path, int which)
{
    const size_t at = report.find("\t" + path + "\n");
    if (at == std::string::npos)
    {
        return {};
    }
    const size_t line = report.rfind('\n', at);
    const size_t start = line == std::string::npos ? 0 : line + 1;
    size_t field = start;
    for (int skip = 0; skip < which; ++skip)
    {
        field = report.find('\t', field) + 1;
    }
    std::vector<float> box(4);
    std::sscanf(report.c_str() + field, "%f %f %f %f", &box[0], &box[1], &box[2], &box[3]);
    return box;
}
} // namespace ShellSpaceRunTestLocal

// A new player's first visit to space is briefed by the scientist: the line is drawn in full, in
// words, clear of the GET CASH button under the top bar (it covered the line's middle).
TEST(ShellSpaceRunTest, TheFirstVisitsBriefingIsReadableBesideTheTopBarsButtons)
{
    using namespace ShellSpaceRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    PrepareReturningPlayer(folder / "brief-save");
    const RunResult played = PlayScripted(folder, "brief", "300 tap 1020 491\n380 snapshot brief\n", 382, {"--seed", kSeed});
    ASSERT_EQ(0, played.m_status) << played.m_stderr;
    const std::string report = VantleTestSupport::ReadFile(folder / "brief.txt");
    EXPECT_EQ("The robot is built. First stop: the Iron Steppes.", DrawnText(report, "Intro.gameHUD.tickerText")) << report;
    const std::vector<float> line = BoxOf(report, "Intro.gameHUD.tickerText", 1);
    const std::vector<float> button = BoxOf(report, "Intro.getCash.btnText", 2);
    ASSERT_EQ(4u, line.size()) << report;
    ASSERT_EQ(4u, button.size()) << report;
    // The button, its caption's box filling it, ends above the line's letters.
    EXPECT_LT(button[3], line[1]) << report;
}
