// From threat level 3 on, space asks for an account ("An account is needed"), and for as long as
// the account is not signed in and verified the game beneath it is not to be played: space's
// screen is put out of use while the gate shows, so a tap on CONTINUE through the gate reaches
// nothing and no fight starts behind it.
// The player here is signed in and has not followed the verification mail yet; once the accounts
// file says the address is verified (what following the mailed link does on the local stand-in),
// the gate closes by itself and the player is in space where they left it.
#include "ShellScriptedRun.h"

#include "core/device/KeyStore.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ShellAccountGateRunTestLocal
{
using namespace ShellTestSupport;

/// An account signed up and not yet verified, as the online stand-in writes it.
const char* const kAccount = "{\n \"users\" : \n [\n  {\n   \"anonymous\" : false,\n"
                             "   \"digest\" : \"b5dab0d499a147b777c3600dbc6cd5e36dcf0b017e8afb37c627cdcd3c517352\",\n"
                             "   \"disabled\" : false,\n   \"email\" : \"pilot@wyrm.test\",\n   \"iterations\" : 100000,\n"
                             "   \"links\" : [],\n   \"salt\" : \"5dceca9aba5f871add0f7521f4069fe7\",\n"
                             "   \"uid\" : \"09290fd8374ffc510ee468061a3f\",\n   \"verified\" : VERIFIED\n  }\n ]\n}\n";
const char* const kAccounts = "FirebaseUsers_quillmark_plus.json";
/// The key-store item that keeps that account signed in across starts.
const char* const kSessionKey = "firebase_session_quillmark_plus";
const char* const kSessionText = "{\"expires\":4102444800,\"token\":\"t1\",\"uid\":\"09290fd8374ffc510ee468061a3f\"}";

/// ATTACK into space at threat level 3, where the gate opens; then CONTINUE where the gate covers
/// it.
const char* const kThroughTheGate = "300 tap 1020 491\n420 tap 1150 610\n";
/// Long after a fight would have started; the gate still shows.
const int kGatedFrame = 900;
/// The verification screen asks once a second: the gate has closed by then.
const int kOpenedFrame = 1100;

std::string Account(bool verified)
{
    std::string text = kAccount;
    return text.replace(text.find("VERIFIED"), 8, verified ? "true" : "false");
}

/// A game fed its script through a pipe (--script -), writing its button list, on the save folder.
class StreamedGame
{
public:
    StreamedGame(const VantleTestSupport::TemporaryFolder& folder, const std::string& save) : m_list(folder / "buttons.txt")
    {
        int ends[2] = {-1, -1};
        // Close-on-exec: a game holding the writing end itself would never see the stream end.
        EXPECT_EQ(0, pipe2(ends, O_CLOEXEC));
        Launch launch;
        launch.m_stdin = ends[0];
        launch.m_workingFolder = folder.Path();
        m_game = std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--frames", "100000", "--size", kScriptedRunSize, "--save-dir", save,
                                     "--cache-dir", folder / "cache", "--data", WYRMCRUSHER_BUNDLE, "--seed", "5",
                                     "--script", "-", "--list-buttons", m_list},
            folder.Path(), launch);
        close(ends[0]);
        m_input = ends[1];
    }
    ~StreamedGame() { Close(); }

    void Send(const std::string& lines) { EXPECT_EQ(ssize_t(lines.size()), write(m_input, lines.data(), lines.size())); }
    void Close()
    {
        if (m_input >= 0)
        {
            close(m_input);
            m_input = -1;
        }
    }
    /// The button list once the game waits at the frame; empty when it did not within a bounded time.
    std::string WaitingAt(int frame) const
    {
        const std::string head = "frame " + std::to_string(frame) + " waiting\n";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const std::string list = VantleTestSupport::ReadFile(m_list);
            if (list.rfind(head, 0) == 0)
            {
                return list;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the game did not wait at frame " << frame;
        return std::string();
    }
    RunResult Wait() { return m_game->Wait(); }

private:
    std::string m_list;
    std::unique_ptr<GameProcess> m_game;
    int m_input = -1;
};
} // namespace ShellAccountGateRunTestLocal

TEST(ShellAccountGateRunTest, NothingReachesTheGameBehindTheGateUntilTheAccountIsVerified)
{
    using namespace ShellAccountGateRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("gate");
    const std::string save = folder / "save";
    PrepareReturningPlayer(save);
    const std::string threatThree = VantleTestSupport::ReadFile(std::string(WYRMCRUSHER_CONTINENT_SAVES) + "/after-third-city.xml");
    ASSERT_EQ("3", SavedAttribute(threatThree, "tl", "threatlevel"));
    VantleTestSupport::WriteFile(save + "/save.xml", threatThree);
    Vantle::KeyStore::Initialise(save.c_str());
    ASSERT_TRUE(Vantle::KeyStore::SetValue(kSessionKey, kSessionText));
    VantleTestSupport::WriteFile(save + "/" + kAccounts, Account(false));

    StreamedGame game(folder, save);
    game.Send(kThroughTheGate);
    game.Send(std::to_string(kGatedFrame) + " snapshot gated\n" + std::to_string(kGatedFrame) + " wait\n");
    const std::string gated = game.WaitingAt(kGatedFrame);
    // Only the gate takes input: space's buttons are not on show beneath it.
    EXPECT_NE(std::string::npos, gated.find("\nscreen qmplus_login\n")) << gated;
    EXPECT_EQ(std::string::npos, gated.find("Intro.")) << gated;

    // The mailed link followed: the gate closes, and the player is still in space, CONTINUE on
    // show and no wave of a fight under way.
    VantleTestSupport::WriteFile(save + "/" + kAccounts, Account(true));
    game.Send(std::to_string(kOpenedFrame) + " snapshot opened\n" + std::to_string(kOpenedFrame + 1) + " quit\n");
    game.Close();
    const RunResult run = game.Wait();
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const std::string opened = VantleTestSupport::ReadFile(folder / "opened.txt");
    EXPECT_EQ("CONTINUE", DrawnText(opened, "Intro.continueHolder.continueButton.btnText")) << opened;
    EXPECT_EQ("", DrawnText(opened, "game.gameHUD.wave")) << opened;
    EXPECT_EQ(std::string::npos, opened.find("qmplus_login.")) << opened;
}
