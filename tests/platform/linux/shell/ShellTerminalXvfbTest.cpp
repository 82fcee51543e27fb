#include "ShellGameProcess.h"
#include "ShellScriptedRun.h"
#include "VirtualDisplay.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define names (None) it uses.
#include "XvfbGameWindow.h"

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// What a player's terminal shows while the game starts, fights and quits: only the game's own
// one-line messages, none of them over and over. Other libraries' words (SDL, Xlib, OpenAL, the
// browser opener) and the developer's debug prints are faults here.
namespace ShellTerminalTestLocal
{
using ShellTestSupport::GameProcess;
using ShellTestSupport::Launch;
using ShellTestSupport::RunResult;

const char* const kPrefix = "wyrmcrusher: ";
const long kSecondsPerMinute = 60;

/// The account dashboard of a first start closed, ATTACK, space's tutorial of a new player's first
/// visit played (each core dragged on), CONTINUE, the fight, a quit.
const std::string kFightScript =
    "160 tap 640 465\n200 tap 1020 491\n" + ShellTestSupport::SpaceTutorialThenContinue(200) + "1100 quit\n";

/// Lines that are not the game's, and lines shown more often than once a minute of the run.
std::string TerminalFaults(const RunResult& run, double seconds)
{
    std::string faults;
    std::map<std::string, int> counts;
    for (const std::string* stream : {&run.m_stdout, &run.m_stderr})
    {
        std::istringstream lines(*stream);
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.rfind(kPrefix, 0) != 0)
            {
                faults += "not the game's line: \"" + line + "\"\n";
            }
            ++counts[line];
        }
    }
    const int allowed = 1 + static_cast<int>(seconds / kSecondsPerMinute);
    for (const auto& count : counts)
    {
        if (count.second > allowed)
        {
            faults += "shown " + std::to_string(count.second) + " times: \"" + count.first + "\"\n";
        }
    }
    return faults;
}

struct TimedRun
{
    RunResult m_result;
    double m_seconds = 0.0;
};

TimedRun RunFight(const VantleTestSupport::TemporaryFolder& folder, const Launch& launch,
                  const std::vector<std::string>& extra)
{
    VantleTestSupport::WriteFile(folder / "fight.script", kFightScript);
    std::vector<std::string> arguments = {"--seed", "1", "--script", folder / "fight.script", "--save-dir",
                                          folder / "save", "--cache-dir", folder / "cache", "--data", WYRMCRUSHER_BUNDLE};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const auto start = std::chrono::steady_clock::now();
    GameProcess game(arguments, folder.Path(), launch);
    TimedRun run;
    run.m_result = game.Wait();
    run.m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

/// Polls the condition every 50 ms for at most a minute; whether it came true.
template <typename Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsPerMinute);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

/// Destroys every top-level window on the display, as a window manager's close does from outside;
/// whether there was one.
bool DestroyTopLevelWindows(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
    {
        return false;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool destroyed = false;
    std::optional<ShellTestSupport::XErrorsTolerated> tolerated(display);
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int index = 0; index < count; ++index)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[index], &attributes) != 0 &&
                attributes.map_state == IsViewable)
            {
                XDestroyWindow(display, children[index]);
                destroyed = true;
            }
        }
        XFree(children);
    }
    tolerated.reset();
    XCloseDisplay(display);
    return destroyed;
}
} // namespace ShellTerminalTestLocal

TEST(ShellTerminalTest, AHeadlessFightShowsOnlyTheGamesOwnLines)
{
    using namespace ShellTerminalTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    Launch launch;
    launch.m_environment = {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"WYRMCRUSHER_VERBOSE", nullptr}};
    const TimedRun run = RunFight(folder, launch, {"--headless"});
    EXPECT_EQ(0, run.m_result.m_status) << run.m_result.m_stderr;
    EXPECT_EQ("", TerminalFaults(run.m_result, run.m_seconds)) << run.m_result.m_stdout << run.m_result.m_stderr;
}

TEST(ShellTerminalTest, TheDebugLogShowsOnlyWhenAskedForAndIsTheGamesLinesToo)
{
    using namespace ShellTerminalTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    Launch launch;
    launch.m_environment = {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"WYRMCRUSHER_VERBOSE", "1"}};
    VantleTestSupport::WriteFile(folder / "quit.script", "200 quit\n");
    GameProcess game({"--headless", "--script", folder / "quit.script", "--save-dir", folder / "save", "--cache-dir",
                      folder / "cache", "--data", WYRMCRUSHER_BUNDLE},
                     folder.Path(), launch);
    const RunResult run = game.Wait();
    EXPECT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("wyrmcrusher: Created builder T\n")) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("wyrmcrusher: Reachability Flag Status: ")) << run.m_stderr;
    EXPECT_EQ("", run.m_stdout);
}

class ShellTerminalXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_server.Start("1280x720x24"))
        {
            GTEST_SKIP() << "no virtual X server: " << m_server.GetError();
        }
        m_launch.m_environment = {{"DISPLAY", m_server.GetDisplay().c_str()},
                                  {"WAYLAND_DISPLAY", nullptr},
                                  {"WYRMCRUSHER_VERBOSE", nullptr}};
    }

    ShellTestSupport::VirtualDisplay m_server;
    ShellTestSupport::Launch m_launch;
};

TEST_F(ShellTerminalXvfbTest, AWindowedFightWithALinkOpenedShowsOnlyTheGamesOwnLines)
{
    using namespace ShellTerminalTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    // The desktop's opener and the browser it starts speak on their own; none of it shows. A
    // stand-in opener says something on both streams and leaves a mark that it ran.
    std::filesystem::create_directories(folder / "bin");
    const std::string opener = folder / "bin/xdg-open";
    VantleTestSupport::WriteFile(opener, "#!/bin/sh\necho 'opening in a browser'\necho 'Gtk-WARNING: no theme' >&2\n"
                                         "touch '" + folder / "opened" + "'\n");
    chmod(opener.c_str(), 0755);
    const std::string path = folder / "bin" + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
    m_launch.m_environment["PATH"] = path.c_str();
    const TimedRun run = RunFight(folder, m_launch, {"--size", "640x360", "--open-url", "https://example.org/"});
    EXPECT_TRUE(VantleTestSupport::FileExists(folder / "opened"));
    EXPECT_EQ(0, run.m_result.m_status) << run.m_result.m_stderr;
    EXPECT_EQ("", TerminalFaults(run.m_result, run.m_seconds)) << run.m_result.m_stdout << run.m_result.m_stderr;
}

TEST_F(ShellTerminalXvfbTest, AWindowClosedFromOutsideEndsTheRunWithOneLine)
{
    using namespace ShellTerminalTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    GameProcess game({"--size", "640x360", "--save-dir", folder / "save", "--cache-dir", folder / "cache", "--data",
                      WYRMCRUSHER_BUNDLE},
                     folder.Path(), m_launch);
    ASSERT_TRUE(game.Started());
    // The window shows a few frames after the game starts; past the splash, the menu is up.
    const char* const kNoDisplay = "cannot open the display";
    ASSERT_TRUE(WaitFor([this, &game, kNoDisplay] {
        return game.Stderr().find(kNoDisplay) != std::string::npos || DestroyTopLevelWindows(m_server.GetDisplay());
    })) << game.Stderr();
    if (game.Stderr().find(kNoDisplay) != std::string::npos)
    {
        // A virtual server on a machine shared with other tests' servers now and then refuses
        // the connection; there is then no window to close.
        game.Signal(SIGTERM);
        GTEST_SKIP() << "the virtual X server took no window: " << game.Stderr();
    }
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = game.Wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("wyrmcrusher: the window was closed from outside")) << run.m_stderr;
    EXPECT_EQ("", TerminalFaults(run, seconds)) << run.m_stdout << run.m_stderr;
}
