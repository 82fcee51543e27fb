#pragma once

#include "ShellGameProcess.h"
#include "VirtualDisplay.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

// The test framework before Xlib, which defines None and Bool as macros its names would meet.
#include <gtest/gtest.h>

#include "XvfbGameWindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ShellTestSupport
{

/// What the windowed tests share: the window shows the 1280 x 720 workspace at half size.
namespace HalfSizeWindow
{
const int kWindowWidth = 640;
const int kWindowHeight = 360;
const char* const kWindowSize = "640x360";
const float kWorkspaceToWindow = 0.5f;
const int kStartTimeoutSeconds = 60;
const int kPollMilliseconds = 50;
/// How long the pointer rests on a spot before it presses, so the game saw it move there.
const int kRestMilliseconds = 300;
/// Device settings that skip the account dashboard a first start opens by itself.
const char* const kShownFirstStartup = "{\"QuillmarkPlus::DeviceProperties\": {\"shown_first_startup\": true}}";

using ShellTestSupport::Point;
} // namespace HalfSizeWindow

/// A test of the game in a real window on a virtual X server of its own, driven by the X server's
/// pointer and key events (the XTest extension). Skips where no virtual X server starts.
class XvfbGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_server.Start(m_screen))
        {
            GTEST_SKIP() << "no virtual X server: " << m_server.GetError();
        }
        m_x = XOpenDisplay(m_server.GetDisplay().c_str());
        ASSERT_NE(nullptr, m_x) << "cannot connect to " << m_server.GetDisplay();
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(XTestQueryExtension(m_x, &event, &error, &major, &minor)) << "the X server lacks XTest";
    }

    void TearDown() override
    {
        if (m_game != nullptr)
        {
            m_game->Signal(SIGINT);
            m_game->Wait();
        }
        if (m_x != nullptr)
        {
            XCloseDisplay(m_x);
        }
    }

    /// Starts the game in the half-size window as a returning player, whose first start (and the
    /// account dashboard it opens) is behind them.
    void StartHalfSizeGameAsReturningPlayer(std::vector<std::string> const& options = {})
    {
        std::filesystem::create_directories(m_folder / "save");
        VantleTestSupport::WriteFile(m_folder / "save/VantleUserDeviceSettings.json", HalfSizeWindow::kShownFirstStartup);
        StartWindowedGame(HalfSizeWindow::kWindowSize, options);
    }

    /// The frame the game last listed its screens at (its --list-buttons file, which it writes
    /// every 10 frames and starts with "frame N"); 0 before the first list.
    unsigned long long ListedFrame(std::string const& list) const
    {
        std::string const text = VantleTestSupport::ReadFile(list);
        if (text.rfind("frame ", 0) != 0)
        {
            return 0;
        }
        return std::strtoull(text.c_str() + 6, nullptr, 10);
    }

    /// Whether the test comes true within the seconds, polled at the windowed tests' pace.
    bool WaitUntil(int seconds, std::function<bool()> const& test)
    {
        return ShellTestSupport::WaitUntil(seconds, HalfSizeWindow::kPollMilliseconds, test);
    }

    /// Starts the game in a window of `size` ("WxH") on the server, silent, in the test's folder
    /// (where a script's snapshots go) with its save and cache folders there and any further
    /// options; a click into the window also reaches the game.
    void StartWindowedGame(const char* size, std::vector<std::string> const& options = {})
    {
        Launch launch;
        launch.m_environment["DISPLAY"] = m_server.GetDisplay().c_str();
        launch.m_environment["WAYLAND_DISPLAY"] = nullptr;
        launch.m_environment["SDL_VIDEODRIVER"] = "x11";
        launch.m_environment["SDL_MOUSE_FOCUS_CLICKTHROUGH"] = "1";
        launch.m_environment["ALSOFT_DRIVERS"] = "null";
        launch.m_workingFolder = m_folder.Path();
        std::vector<std::string> arguments = {"--size", size, "--data", WYRMCRUSHER_BUNDLE, "--save-dir",
                                              m_folder / "save", "--cache-dir", m_folder / "cache"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        m_game.reset(new GameProcess(arguments, m_folder.Path(), launch));
        ASSERT_TRUE(m_game->Started());
    }

    /// Moves the pointer to a root-window point, rests there so the game saw it arrive, then
    /// holds the first button down for `holdMilliseconds` and lets it go.
    void ClickAtRoot(int x, int y, int restMilliseconds, int holdMilliseconds)
    {
        XTestFakeMotionEvent(m_x, -1, x, y, CurrentTime);
        XFlush(m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(restMilliseconds));
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XFlush(m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMilliseconds));
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XFlush(m_x);
    }

    /// Presses the first button at one root-window point, moves the pointer to another in
    /// `steps` moves a rest apart, and lets go there: a finger's drag.
    void DragAtRoot(int fromX, int fromY, int toX, int toY, int steps, int restMilliseconds)
    {
        XTestFakeMotionEvent(m_x, -1, fromX, fromY, CurrentTime);
        XFlush(m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(restMilliseconds));
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XFlush(m_x);
        for (int step = 1; step <= steps; ++step)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(restMilliseconds));
            XTestFakeMotionEvent(m_x, -1, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps,
                                 CurrentTime);
            XFlush(m_x);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(restMilliseconds));
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XFlush(m_x);
    }

    /// The virtual X server's screen ("WxHxD"); a test whose window is larger sets a larger one.
    char const* m_screen = "640x480x24";
    VantleTestSupport::TemporaryFolder m_folder;
    VirtualDisplay m_server;
    Display* m_x = nullptr;
    std::unique_ptr<GameProcess> m_game;
};

} // namespace ShellTestSupport
