// From threat level 3 on, space asks for an account: the account gate covers the screen until the
// player is signed in with a verified address. Nothing beneath the gate is to be played meanwhile:
// CONTINUE tapped where the gate covers it starts no fight behind the gate, and the top bar's NEWS
// there does not open the news over it. Once the account is
// verified the gate closes on space as the player left it, and CONTINUE flies into the city.
#include "ShellSignedInAccount.h"
#include "ShellStreamedGame.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace ShellAccountGateRunTestLocal
{
using namespace ShellTestSupport;

/// ATTACK on the menu leads into space at threat level 3, where the gate opens; then CONTINUE's
/// place and the top bar's NEWS, both under the gate, are tapped.
const char* const kThroughTheGate = "300 tap 1020 491\n420 tap 1150 610\n440 tap 1025 699\n";
/// Long after a fight started by that tap would be under way.
const int kGatedFrame = 900;
/// The verification screen asks the backend once a second: the gate has closed by then.
const int kOpenedFrame = 1100;
/// CONTINUE once the gate has gone, and a frame well into the city's fight.
const int kContinueFrame = 1110;
const int kFightFrame = 1400;

bool Shows(const std::string& list, const char* screen)
{
    return list.find(std::string("\nscreen ") + screen + "\n") != std::string::npos;
}

/// A returning player's save folder holding the save the continent's third city leaves (threat
/// level 3), with the account signed in when one is given.
std::string PrepareThreatThree(const VantleTestSupport::TemporaryFolder& folder, bool signedIn)
{
    const std::string save = folder / "save";
    PrepareReturningPlayer(save);
    const std::string threatThree = VantleTestSupport::ReadFile(std::string(WYRMCRUSHER_CONTINENT_SAVES) + "/after-third-city.xml");
    EXPECT_EQ("3", SavedAttribute(threatThree, "tl", "threatlevel"));
    VantleTestSupport::WriteFile(save + "/save.xml", threatThree);
    if (signedIn)
    {
        EXPECT_TRUE(SignInAccount(save, false));
    }
    return save;
}

/// Checks that the gate alone takes input at the frame: no button of space (or of a fight) is on
/// show beneath it, and the account panel showing is the one given.
void ExpectGated(const std::string& list, const char* panel)
{
    EXPECT_TRUE(Shows(list, "qmplus_login")) << list;
    EXPECT_NE(std::string::npos, list.find(std::string(" qmplus_login.") + panel + ".")) << list;
    EXPECT_EQ(std::string::npos, list.find(" Intro.")) << list;
    EXPECT_FALSE(Shows(list, "game")) << list;
}
} // namespace ShellAccountGateRunTestLocal

TEST(ShellAccountGateRunTest, ATapThroughTheGateStartsNoFight)
{
    using namespace ShellAccountGateRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("gate");
    const std::string save = PrepareThreatThree(folder, false);

    StreamedGame game(folder, save, {"--seed", "5"});
    game.Send(kThroughTheGate);
    game.Send(std::to_string(kGatedFrame) + " snapshot gated\n" + std::to_string(kGatedFrame) + " wait\n");
    ExpectGated(game.WaitingAt(kGatedFrame), "gate");
    game.Send(std::to_string(kGatedFrame + 1) + " quit\n");
    game.Close();
    const RunResult run = game.Wait();
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const std::string gated = VantleTestSupport::ReadFile(folder / "gated.txt");
    EXPECT_EQ("An account is needed", DrawnText(gated, "qmplus_login.gate.title")) << gated;
    // No fight was played: the save still holds the robot the third city left, at threat level 3.
    const std::string kept = VantleTestSupport::ReadFile(std::string(WYRMCRUSHER_CONTINENT_SAVES) + "/after-third-city.xml");
    const std::string after = VantleTestSupport::ReadFile(save + "/save.xml");
    EXPECT_EQ("3", SavedAttribute(after, "tl", "threatlevel"));
    EXPECT_EQ(SavedWallet(kept), SavedWallet(after));
    EXPECT_EQ(kept.substr(kept.find("<sn>"), kept.find("</sn>") - kept.find("<sn>")),
              after.substr(after.find("<sn>"), after.find("</sn>") - after.find("<sn>")));
}

TEST(ShellAccountGateRunTest, OnceTheAccountIsVerifiedSpacePlaysOnWhereTheGateHeldIt)
{
    using namespace ShellAccountGateRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("gate");
    const std::string save = PrepareThreatThree(folder, true);

    StreamedGame game(folder, save, {"--seed", "5"});
    game.Send(kThroughTheGate);
    game.Send(std::to_string(kGatedFrame) + " wait\n");
    ExpectGated(game.WaitingAt(kGatedFrame), "verify_email");

    // The mailed link followed: the gate closes on space, CONTINUE on show, and it flies on.
    VantleTestSupport::WriteFile(save + "/" + kAccountsFile, AccountRecord(true));
    game.Send(std::to_string(kOpenedFrame) + " wait\n");
    const std::string opened = game.WaitingAt(kOpenedFrame);
    EXPECT_FALSE(Shows(opened, "qmplus_login")) << opened;
    EXPECT_NE(std::string::npos, opened.find(" Intro.continueHolder.continueButton\n")) << opened;
    game.Send(std::to_string(kContinueFrame) + " tap 1150 610\n" + std::to_string(kFightFrame) + " wait\n");
    EXPECT_TRUE(Shows(game.WaitingAt(kFightFrame), "game"));
    game.Send(std::to_string(kFightFrame + 1) + " quit\n");
    game.Close();
    const RunResult run = game.Wait();
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
}
