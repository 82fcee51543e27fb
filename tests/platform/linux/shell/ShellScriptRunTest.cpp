// Runs of the game executable driven by --script: timed touches and keys entering as window input.
#include "ShellScriptedRun.h"
#include "ShellStreamedGame.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace ShellScriptRunTestLocal
{
using namespace ShellTestSupport;

/// Frames enough for the main menu to show and settle (it shows from about frame 148).
const int kFrames = 400;
/// The top bar's account button (data/ui/screens/topBar.xml), in workspace units.
const char* const kTapAccountButton = "300 tap 1248 40\n";

/// A run of the game past its first start, with the script (none when empty).
RunResult Play(const VantleTestSupport::TemporaryFolder& folder, const std::string& run, const std::string& script,
               std::vector<std::string> extra = {}, int frames = kFrames)
{
    PrepareReturningPlayer(folder / (run + "-save"));
    return PlayScripted(folder, run, script, frames, extra);
}

bool AttackFillIsRed(const VantleTestSupport::TemporaryFolder& folder, const std::string& run)
{
    Picture picture;
    if (!ReadPicture(folder, (run + ".png").c_str(), picture))
    {
        ADD_FAILURE() << "no screenshot of " << run;
        return false;
    }
    return ShellTestSupport::AttackFillIsRed(picture);
}
} // namespace ShellScriptRunTestLocal

TEST(ShellScriptRunTest, AScriptedTapOnTheAccountButtonOpensTheDashboard)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult untouched = Play(folder, "untouched", "");
    ASSERT_EQ(0, untouched.m_status) << untouched.m_stderr;
    const RunResult tapped = Play(folder, "tapped", kTapAccountButton);
    ASSERT_EQ(0, tapped.m_status) << tapped.m_stderr;
    EXPECT_TRUE(AttackFillIsRed(folder, "untouched"));
    EXPECT_FALSE(AttackFillIsRed(folder, "tapped"));
}

TEST(ShellScriptRunTest, AScriptedQuitEndsTheRunWithItsLastFrameShown)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    // Far more frames than the script lets run: the quit, not the limit, ends it.
    const RunResult run = Play(folder, "quit", "# the menu shows by now\n250 quit\n", {}, 1000000);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_TRUE(AttackFillIsRed(folder, "quit"));
}

TEST(ShellScriptRunTest, AMalformedScriptIsRefusedBeforeTheGameStarts)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    const RunResult run = Play(folder, "malformed", "# a comment\n300 tap 1248\n400 quit\n");
    EXPECT_EQ(2, run.m_status);
    EXPECT_EQ(0u, run.m_stderr.rfind("wyrmcrusher: script ", 0)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("line 2: tap needs X Y")) << run.m_stderr;
    EXPECT_EQ(run.m_stderr.size() - 1, run.m_stderr.find('\n')) << run.m_stderr;
    EXPECT_FALSE(std::filesystem::exists(folder / "malformed.png"));
}

TEST(ShellScriptRunTest, TheSameSeedAndScriptGiveTheSamePictureAndSave)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    for (const char* run : {"first", "second"})
    {
        const RunResult played = Play(folder, run, kTapAccountButton, {"--seed", "1234"});
        ASSERT_EQ(0, played.m_status) << played.m_stderr;
    }
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "first.png"), VantleTestSupport::ReadFile(folder / "second.png"));
    const std::string save = VantleTestSupport::ReadFile(folder / "first-save/save.xml");
    EXPECT_FALSE(save.empty());
    EXPECT_EQ(save, VantleTestSupport::ReadFile(folder / "second-save/save.xml"));
    EXPECT_EQ(VantleTestSupport::ReadFile(folder / "first-save/VantleUserDeviceSettings.json"),
              VantleTestSupport::ReadFile(folder / "second-save/VantleUserDeviceSettings.json"));
}

TEST(ShellScriptRunTest, ATapWhereTheMenusNewsLiesUnderTheAccountDashboardLeavesTheDashboard)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    // The dashboard covers the window, the menu's NEWS button too: a tap there must not reach it.
    // It once did, and launching the dashboard again while it was open destroyed the screen the
    // launch went on using, so the next frame crashed in the news page's update.
    const RunResult run = Play(folder, "news", std::string(kTapAccountButton) + "360 tap 1025 699\n390 snapshot covered\n");
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_FALSE(AttackFillIsRed(folder, "news"));
    const std::string texts = VantleTestSupport::ReadFile(folder / "covered.txt");
    EXPECT_NE(std::string::npos, texts.find("PLAY WITHOUT")) << texts;
    EXPECT_EQ(std::string::npos, texts.find("popup_news")) << texts;
    EXPECT_EQ(std::string::npos, texts.find("news.prompt")) << texts;
}

namespace ShellScriptRunTestLocal
{
const char* const kNewsList = "qmplus_login.popup_news.popup.inbox_pane.inbox.list.swipie.scrollableSpace.SwipiePagesRoot.";
const char* const kNewsContent =
    "qmplus_login.popup_news.popup.inbox_pane.inbox.content.swipie.scrollableSpace.SwipiePagesRoot.";
/// A selected message's title in the list (data/ui/screens/qmplus_login.xml, "set_select").
const char* const kSelectedColour = "0xFF6CD48A";

/// The words and the colour of the text a snapshot's report lists at the component path; empty
/// words when it lists none.
struct ReportedText
{
    std::string m_words;
    std::string m_colour;
};

ReportedText TextAt(const VantleTestSupport::TemporaryFolder& folder, const std::string& snapshot,
                    const std::string& path)
{
    std::istringstream report(VantleTestSupport::ReadFile(folder / (snapshot + ".txt")));
    std::string line;
    while (std::getline(report, line))
    {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        for (std::string field; std::getline(columns, field, '\t');)
        {
            fields.push_back(field);
        }
        if (fields.size() >= 3 && fields.back() == path)
        {
            return {fields.front(), fields[fields.size() - 2]};
        }
    }
    return {};
}
} // namespace ShellScriptRunTestLocal

TEST(ShellScriptRunTest, TheNewsOpenedTwiceMarksTheMessageReadBeforeWhenTappedAgain)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    // NEWS and INBOX open the account's news page; the second message is read, the news closed and opened again, so
    // the page makes its list anew. It once kept the button of the message selected before (freed
    // with the old list) and its number: the same message tapped again was taken for the one
    // already selected and stayed unmarked, and any other one unselected the freed button first.
    const RunResult run = Play(folder, "news-again",
                               "360 tap 1025 699\n"
                               "380 tap 741 505\n"
                               "440 tap 340 295\n"
                               "470 snapshot first-visit\n"
                               "480 tap 1077 135\n"
                               "560 tap 1025 699\n"
                               "580 tap 741 505\n"
                               "640 tap 340 295\n"
                               "680 snapshot second-visit\n",
                               {}, 700);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const std::string secondTitle = std::string(kNewsList) + "SwipiePage_1.button_message.title";
    const std::string openTitle = std::string(kNewsContent) + "SwipiePage_1.title";
    for (const char* visit : {"first-visit", "second-visit"})
    {
        const ReportedText listed = TextAt(folder, visit, secondTitle);
        ASSERT_FALSE(listed.m_words.empty()) << visit;
        EXPECT_EQ(kSelectedColour, listed.m_colour) << visit;
        EXPECT_EQ(listed.m_words, TextAt(folder, visit, openTitle).m_words) << visit;
    }
}

namespace ShellScriptRunTestLocal
{
/// The menu's WEAPONS button (data/ui/screens/main.xml), in workspace units.
const float kWeaponsX = 898.0f;
const float kWeaponsY = 602.0f;

/// Whether the list names the screen and a button of that screen over the point.
bool ListsButtonAt(const std::string& list, const std::string& screen, float x, float y)
{
    std::istringstream lines(list);
    std::string line;
    bool screenShown = false;
    bool buttonFound = false;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        screenShown |= line == "screen " + screen;
        float left = 0, top = 0, right = 0, bottom = 0;
        std::string path;
        if (kind == "button" && (words >> left >> top >> right >> bottom >> path))
        {
            buttonFound |= path.rfind(screen + ".", 0) == 0 && left <= x && x <= right && top <= y && y <= bottom;
        }
    }
    return screenShown && buttonFound;
}
} // namespace ShellScriptRunTestLocal

TEST(ShellScriptRunTest, AScriptFromStandardInputIsPlayedAsItComesWhileTheButtonListShowsTheScreen)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    PrepareReturningPlayer(folder / "save");
    StreamedGame game(folder, folder / "save");
    // Nothing sent: the game waits before its first frame.
    EXPECT_EQ("frame 1 waiting\n", game.WaitingAt(1));
    game.Send("300 wait\n");
    const std::string menu = game.WaitingAt(300);
    EXPECT_TRUE(ListsButtonAt(menu, "main", kWeaponsX, kWeaponsY)) << menu;
    // The account button taken from the list opens the dashboard, which the next list shows.
    game.Send(kTapAccountButton);
    game.Send("360 wait\n");
    const std::string dashboard = game.WaitingAt(360);
    EXPECT_NE(menu, dashboard);
    EXPECT_NE(std::string::npos, dashboard.find("\nscreen qmplus_login\n")) << dashboard;
    game.Send("361 quit\n");
    const RunResult run = game.Wait();
    EXPECT_EQ(0, run.m_status) << run.m_stderr;
}

TEST(ShellScriptRunTest, AMalformedLineFromStandardInputEndsTheRunNamingIt)
{
    using namespace ShellScriptRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    PrepareReturningPlayer(folder / "save");
    StreamedGame game(folder, folder / "save");
    game.Send("20 key Escape\n30 tap 1248\n");
    game.Close();
    const RunResult run = game.Wait();
    EXPECT_EQ(2, run.m_status);
    EXPECT_EQ("wyrmcrusher: script -: line 2: tap needs X Y\n", run.m_stderr);
}

TEST(ShellScriptRunTest, F3ShowsTheProfilingReportsOverTheMenuAndTheirCloseButtonOrF3AgainTakesThemAway)
{
    using namespace ShellScriptRunTestLocal;
    // The close button's red, above the middle of its cross, at the reports' top right.
    const int closeX = 1244;
    const int closeY = 4;
    struct Case
    {
        const char* m_run;
        const char* m_script;
        bool m_shown;
    };
    const Case cases[] = {
        {"shown", "250 key F3\n350 snapshot shown-reports\n", true},
        {"closed", "250 key F3\n300 tap 1244 16\n", false},
        {"toggled", "250 key F3\n300 key F3\n", false},
        {"again", "250 key F3\n300 key F3\n330 key F3\n", true},
    };
    VantleTestSupport::TemporaryFolder folder;
    for (const Case& test : cases)
    {
        const RunResult run = Play(folder, test.m_run, test.m_script, {}, 360);
        ASSERT_EQ(0, run.m_status) << run.m_stderr;
        Picture picture;
        ASSERT_TRUE(ReadPicture(folder, (std::string(test.m_run) + ".png").c_str(), picture)) << test.m_run;
        const u8* close = AtWorkspacePoint(picture, closeX, closeY);
        const bool red = close[0] > 180 && close[1] < 80 && close[2] < 80;
        EXPECT_EQ(test.m_shown, red) << test.m_run << ": " << int(close[0]) << "," << int(close[1]) << "," << int(close[2]);
        // See-through: the menu stays in view under the reports, its ATTACK fill (at a point no
        // report's text covers) red through the frames' dark tint.
        const u8* attack = AtWorkspacePoint(picture, 1100, 452);
        EXPECT_TRUE(attack[0] > attack[1] + 30 && attack[0] > attack[2] + 30)
            << test.m_run << ": " << int(attack[0]) << "," << int(attack[1]) << "," << int(attack[2]);
    }
    // The reports the running game keeps are on show, each under its reporter's name: the
    // frame's drawing, the bundles' assets and the active entities.
    const std::string report = VantleTestSupport::ReadFile(folder / "shown-reports.txt");
    for (const char* shown : {"RenderingStatisticData", "Bundles", "Entities", "Assets: {\"animations\"", "Total: "})
    {
        EXPECT_NE(std::string::npos, report.find(shown)) << shown << " is not on show:\n" << report;
    }
}
