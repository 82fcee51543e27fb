// Links a player follows in the game (PRIVACY in the top bar) go to the desktop's opener: its
// output, and the browser's, never reach the game's terminal, and a machine that cannot open the
// link says so in one line.
#include "ShellGameProcess.h"
#include "ShellScriptedRun.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace ShellLinkRunTestLocal
{
using namespace ShellTestSupport;

/// The top bar's PRIVACY button, in workspace units (data/ui/screens/topBar.xml).
const char* const kTapPrivacy = "300 tap 1185 699\n";
const char* const kPrivacyLink = "https://wyrmcrusher.example/privacy";
const char* const kBrowserNoise = "BROWSER-SAYS-HELLO";

/// The notice a link that was not opened slides in (data/ui/screens/linkNotice.xml), as the
/// snapshots list it: its text from the string table under its component path.
const char* const kNoticeText = "NO BROWSER COULD OPEN THE LINK\t";
const char* const kNoticePath = "linkNotice.panel.text";
/// Snapshots from shortly after the tap, closer together than the notice shows (four seconds),
/// so that one of them catches it whenever the opener gives up during the run.
const int kFirstSnapshot = 330;
const int kSnapshotEvery = 60;

/// Taps PRIVACY, takes the snapshots "shotN" and quits at the frame given.
RunResult TapPrivacy(const VantleTestSupport::TemporaryFolder& folder, Launch launch, int quitFrame = 360)
{
    PrepareReturningPlayer(folder / "save");
    std::string script = kTapPrivacy;
    for (int frame = kFirstSnapshot; frame < quitFrame; frame += kSnapshotEvery)
    {
        script += std::to_string(frame) + " snapshot shot" + std::to_string(frame) + "\n";
    }
    VantleTestSupport::WriteFile(folder / "privacy.script", script + std::to_string(quitFrame) + " quit\n");
    launch.m_workingFolder = folder.Path();
    GameProcess game({"--headless", "--frames", std::to_string(quitFrame + 40), "--size", kScriptedRunSize, "--script", folder / "privacy.script",
                      "--save-dir", folder / "save", "--cache-dir", folder / "cache", "--data", WYRMCRUSHER_BUNDLE},
                     folder.Path(), launch);
    return game.Wait();
}

/// How many of TapPrivacy's snapshots show the notice on screen.
int SnapshotsWithTheNotice(const VantleTestSupport::TemporaryFolder& folder, int quitFrame)
{
    int shown = 0;
    for (int frame = kFirstSnapshot; frame < quitFrame; frame += kSnapshotEvery)
    {
        const std::string texts = VantleTestSupport::ReadFile(folder / ("shot" + std::to_string(frame) + ".txt"));
        const size_t line = texts.find(kNoticeText);
        shown += line != std::string::npos && texts.find(kNoticePath, line) != std::string::npos ? 1 : 0;
    }
    return shown;
}

/// The lines of stderr, leaving out the network monitor's report of the flags it found (the menu
/// asks once whether the internet can be reached).
int CountLines(const std::string& text)
{
    const std::string report = "wyrmcrusher: Reachability Flag Status: ";
    int lines = 0;
    for (size_t start = 0; start < text.size();)
    {
        const size_t end = text.find('\n', start);
        lines += text.compare(start, report.size(), report) == 0 ? 0 : 1;
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}
} // namespace ShellLinkRunTestLocal

TEST(ShellLinkRunTest, WithoutADesktopTheLinkIsToldInOneLine)
{
    using namespace ShellLinkRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("link");
    Launch launch;
    launch.m_environment["DISPLAY"] = nullptr;
    launch.m_environment["WAYLAND_DISPLAY"] = nullptr;
    const RunResult run = TapPrivacy(folder, launch);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos,
              run.m_stderr.find(std::string("wyrmcrusher: did not open ") + kPrivacyLink + ": no desktop session"))
        << run.m_stderr;
    EXPECT_EQ(1, SnapshotsWithTheNotice(folder, 360));
}

TEST(ShellLinkRunTest, AnOpenerThatFindsNoBrowserIsToldInOneLine)
{
    using namespace ShellLinkRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("link");
    // The desktop's opener on a machine without a browser: it says so on both streams and fails.
    const std::string bin = folder / "bin";
    std::filesystem::create_directories(bin);
    VantleTestSupport::WriteFile(bin + "/xdg-open", std::string("#!/bin/sh\necho ") + kBrowserNoise + "\necho " +
                                                        kBrowserNoise + " >&2\nexit 3\n");
    ASSERT_EQ(0, chmod((bin + "/xdg-open").c_str(), 0755));
    const std::string path = bin + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
    Launch launch;
    launch.m_environment["PATH"] = path.c_str();
    launch.m_environment["DISPLAY"] = ":97";
    // The game plays on for a few seconds after the tap: the opener's end is said as it comes.
    const RunResult run = TapPrivacy(folder, launch, 900);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(1, CountLines(run.m_stderr)) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find(std::string("wyrmcrusher: did not open ") + kPrivacyLink + ": " + bin +
                                                   "/xdg-open found no browser (exit status 3)"))
        << run.m_stderr;
    EXPECT_GE(SnapshotsWithTheNotice(folder, 900), 1);
}

TEST(ShellLinkRunTest, TheOpenerGetsTheLinkAndItsOutputStaysOffTheTerminal)
{
    using namespace ShellLinkRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("link");
    // A stand-in opener that talks on both streams, as browsers do, and keeps the link it was given.
    const std::string bin = folder / "bin";
    std::filesystem::create_directories(bin);
    const std::string opened = folder / "opened.txt";
    VantleTestSupport::WriteFile(bin + "/xdg-open", std::string("#!/bin/sh\necho ") + kBrowserNoise + "\necho " +
                                                        kBrowserNoise + " >&2\nprintf '%s' \"$1\" > " + opened + "\n");
    ASSERT_EQ(0, chmod((bin + "/xdg-open").c_str(), 0755));
    const std::string path = bin + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
    Launch launch;
    launch.m_environment["PATH"] = path.c_str();
    // A desktop session as the opener sees it; the run itself stays headless.
    launch.m_environment["DISPLAY"] = ":97";
    const RunResult run = TapPrivacy(folder, launch);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The opener may still be writing its one line: a bounded wait for the whole link.
    while (VantleTestSupport::ReadFile(opened) != kPrivacyLink && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(kPrivacyLink, VantleTestSupport::ReadFile(opened));
    // Read after the opener is done: a child that kept the game's streams writes there too.
    const std::string output = VantleTestSupport::ReadFile(folder / "stdout.txt");
    const std::string errors = VantleTestSupport::ReadFile(folder / "stderr.txt");
    EXPECT_EQ(std::string::npos, output.find(kBrowserNoise)) << output;
    EXPECT_EQ(std::string::npos, errors.find(kBrowserNoise)) << errors;
    // A link that opened is not told as failed.
    EXPECT_EQ(0, SnapshotsWithTheNotice(folder, 360));
}
