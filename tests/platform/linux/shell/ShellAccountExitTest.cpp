// A game that called one of the account backend's functions (the verification mail sent again)
// ends cleanly: the functions' shared name table outlives the services that clear it at exit,
// which once wrote into freed memory and aborted the game as it quit ("corrupted size vs.
// prev_size"). The run is watched by the AddressSanitizer's run-time, so the write is caught
// where it happens rather than whenever the heap notices.
#include "ShellScriptedRun.h"

#include "core/device/KeyStore.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace ShellAccountExitTestLocal
{
/// An account signed up and not yet verified, as the online stand-in writes it.
const char* const kUnverifiedAccount = "{\n \"users\" : \n [\n  {\n   \"anonymous\" : false,\n"
                                       "   \"digest\" : \"b5dab0d499a147b777c3600dbc6cd5e36dcf0b017e8afb37c627cdcd3c517352\",\n"
                                       "   \"disabled\" : false,\n   \"email\" : \"pilot@wyrm.test\",\n   \"iterations\" : 100000,\n"
                                       "   \"links\" : [],\n   \"salt\" : \"5dceca9aba5f871add0f7521f4069fe7\",\n"
                                       "   \"uid\" : \"09290fd8374ffc510ee468061a3f\",\n   \"verified\" : false\n  }\n ]\n}\n";
/// The key-store item that keeps that account signed in across starts.
const char* const kSessionKey = "firebase_session_quillmark_plus";
const char* const kSessionText = "{\"expires\":4102444800,\"token\":\"t1\",\"uid\":\"09290fd8374ffc510ee468061a3f\"}";
/// The top bar's account button opens the verification screen; its SEND AGAIN button calls the
/// backend's mail function; then the game quits.
const char* const kResendAndQuit = "250 tap 1248 40\n300 tap 640 415\n400 quit\n";
} // namespace ShellAccountExitTestLocal

TEST(ShellAccountExitTest, AGameThatCalledTheAccountBackendEndsCleanly)
{
    using namespace ShellAccountExitTestLocal;
    VantleTestSupport::TemporaryFolder folder("account-exit");
    const std::string save = folder / "resend-save";
    ShellTestSupport::PrepareReturningPlayer(save);
    Vantle::KeyStore::Initialise(save.c_str());
    ASSERT_TRUE(Vantle::KeyStore::SetValue(kSessionKey, kSessionText));
    VantleTestSupport::WriteFile(save + "/FirebaseUsers_quillmark_plus.json", kUnverifiedAccount);
    VantleTestSupport::WriteFile(folder / "resend.script", kResendAndQuit);

    ShellTestSupport::Launch launch;
    if (!std::string(VANTLE_ASAN_RUNTIME).empty())
    {
        launch.m_environment["LD_PRELOAD"] = VANTLE_ASAN_RUNTIME;
        launch.m_environment["ASAN_OPTIONS"] = "verify_asan_link_order=0:detect_leaks=0";
    }
    const std::vector<std::string> arguments = {"--headless", "--size", ShellTestSupport::kScriptedRunSize, "--save-dir",
                                                save, "--cache-dir", folder / "resend-cache", "--data", WYRMCRUSHER_BUNDLE,
                                                "--script", folder / "resend.script"};
    ShellTestSupport::GameProcess game(arguments, folder.Path(), launch);
    const ShellTestSupport::RunResult run = game.Wait();
    // The mail went out, so the function was called ...
    EXPECT_NE(std::string::npos, VantleTestSupport::ReadFile(save + "/FirebaseOutbox.jsonl").find("verify_email"));
    // ... and the game still ended as a quit does, saying nothing but its own lines.
    EXPECT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(std::string::npos, run.m_stderr.find("AddressSanitizer")) << run.m_stderr;
}
