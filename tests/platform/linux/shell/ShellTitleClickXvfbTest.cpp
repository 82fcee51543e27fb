#include "ShellGameProcess.h"
#include "VirtualDisplay.h"

#include "support/TemporaryFolder.h"

// Before Xlib, which defines None and Bool as macros that the test framework's names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "XvfbGameWindow.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace
{
namespace TitleClickLocal
{
/// The window shows the title screen's 1280 x 720 workspace at half size.
const int kWindowWidth = 640;
const int kWindowHeight = 360;
const char* const kWindowSize = "640x360";
const float kWorkspaceToWindow = 0.5f;
/// How long the game may take to show its title screen, and a click to show, at most.
const int kTitleTimeoutSeconds = 60;
const int kChangeTimeoutSeconds = 10;
const int kPollMilliseconds = 50;

/// Points of the title screen (data/ui/screens/title.xml), in workspace units: the music toggle's
/// middle, a point of its frame's fill below its label, the "PLAY" button's middle and a point of
/// its fill beside its caption.
const int kToggleX = 990;
const int kToggleY = 375;
const int kToggleFillX = 990;
const int kToggleFillY = 400;
const int kPlayX = 380;
const int kPlayY = 590;
const int kPlayFillX = 200;
const int kPlayFillY = 600;

using ShellTestSupport::Rgb;

/// The toggle's frames: blue while on (brighter than the launch image's night blue), a neutral
/// grey while off.
bool IsOnFrame(Rgb const& c)
{
    return c.b > c.r + 50 && c.b > c.g && c.g > 50;
}
bool IsOffFrame(Rgb const& c)
{
    return c.b - c.r < 25 && c.r > 20 && c.b < 120;
}
/// The button's green fill.
bool IsGreen(Rgb const& c)
{
    return c.g > c.r + 30 && c.g > c.b;
}
/// Whether a colour is the other one darkened by the pressed look, which halves each channel.
bool IsDarkened(Rgb const& c, Rgb const& normal)
{
    return c.g * 10 < normal.g * 7 && c.b * 10 < normal.b * 7;
}
} // namespace TitleClickLocal

/// The game in a real window on a virtual X server: the X server's own pointer events, made with
/// the XTest extension, travel through SDL, the shell, the input manager and the UI to the title
/// screen's widgets, and what the window shows is read back from the X server.
class ShellTitleClickXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_server.Start())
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
        if (m_x != nullptr)
        {
            XCloseDisplay(m_x);
        }
    }

    void StartGame()
    {
        ShellTestSupport::Launch launch;
        launch.m_environment["DISPLAY"] = m_server.GetDisplay().c_str();
        launch.m_environment["WAYLAND_DISPLAY"] = nullptr;
        launch.m_environment["SDL_VIDEODRIVER"] = "x11";
        // Without a window manager nothing focuses the window; a click must not be taken as the
        // click that focuses it.
        launch.m_environment["SDL_MOUSE_FOCUS_CLICKTHROUGH"] = "1";
        ShellTestSupport::MarkReturningPlayer(m_folder / "save");
        m_game.reset(new ShellTestSupport::GameProcess(
            {"--size", TitleClickLocal::kWindowSize, "--data", WYRMCRUSHER_BUNDLE, "--save-dir", m_folder / "save",
             "--cache-dir", m_folder / "cache"},
            m_folder.Path(), launch));
        ASSERT_TRUE(m_game->Started());
    }

    bool FindWindow() { return m_window.Find(m_x); }
    TitleClickLocal::Rgb Sample(int x, int y) { return m_window.Sample(m_x, x, y); }
    bool WaitUntil(int seconds, std::function<bool()> const& test)
    {
        return ShellTestSupport::WaitUntil(seconds, TitleClickLocal::kPollMilliseconds, test);
    }

    void MovePointer(int x, int y)
    {
        XTestFakeMotionEvent(m_x, -1, m_window.RootX(x), m_window.RootY(y), CurrentTime);
        XFlush(m_x);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(m_x, 1, down ? True : False, CurrentTime);
        XFlush(m_x);
    }

    VantleTestSupport::TemporaryFolder m_folder;
    ShellTestSupport::VirtualDisplay m_server;
    Display* m_x = nullptr;
    std::unique_ptr<ShellTestSupport::GameProcess> m_game;
    ShellTestSupport::XvfbGameWindow m_window{TitleClickLocal::kWindowWidth, TitleClickLocal::kWindowHeight,
                                              TitleClickLocal::kWorkspaceToWindow};
};

TEST_F(ShellTitleClickXvfbTest, RealClicksPressThePlayButtonAndFlipTheMusicToggle)
{
    using namespace TitleClickLocal;
    StartGame();
    ASSERT_TRUE(WaitUntil(kTitleTimeoutSeconds, [this]() { return FindWindow(); })) << "no game window appeared\n"
                                                                                    << m_game->Stderr();
    ASSERT_TRUE(WaitUntil(kTitleTimeoutSeconds, [this]() {
        return IsOnFrame(Sample(kToggleFillX, kToggleFillY)) && IsGreen(Sample(kPlayFillX, kPlayFillY));
    })) << "the title screen never showed its buttons: toggle " << Sample(kToggleFillX, kToggleFillY) << ", play "
        << Sample(kPlayFillX, kPlayFillY);

    // Held down, the button shows its pressed look; let go, its own colour again. A click holds
    // the button until its look shows, so that the game has seen the press in a frame of its own.
    Rgb const play = Sample(kPlayFillX, kPlayFillY);
    MovePointer(kPlayX, kPlayY);
    Button(true);
    EXPECT_TRUE(WaitUntil(kChangeTimeoutSeconds, [&]() { return IsDarkened(Sample(kPlayFillX, kPlayFillY), play); }))
        << "pressing did not darken the button: " << Sample(kPlayFillX, kPlayFillY) << " from " << play;
    Button(false);
    EXPECT_TRUE(WaitUntil(kChangeTimeoutSeconds, [&]() { return !IsDarkened(Sample(kPlayFillX, kPlayFillY), play); }))
        << "releasing did not restore the button: " << Sample(kPlayFillX, kPlayFillY);
    EXPECT_TRUE(IsGreen(Sample(kPlayFillX, kPlayFillY))) << Sample(kPlayFillX, kPlayFillY);

    // Each click on the toggle darkens it while held and flips it: off, then on again.
    MovePointer(kToggleX, kToggleY);
    for (bool on : {false, true})
    {
        Rgb const before = Sample(kToggleFillX, kToggleFillY);
        Button(true);
        EXPECT_TRUE(WaitUntil(kChangeTimeoutSeconds, [&]() { return IsDarkened(Sample(kToggleFillX, kToggleFillY), before); }))
            << "pressing did not darken the toggle: " << Sample(kToggleFillX, kToggleFillY) << " from " << before;
        Button(false);
        EXPECT_TRUE(WaitUntil(kChangeTimeoutSeconds, [&]() {
            Rgb const now = Sample(kToggleFillX, kToggleFillY);
            return on ? IsOnFrame(now) : IsOffFrame(now);
        })) << "a click did not turn the music toggle " << (on ? "on: " : "off: ") << Sample(kToggleFillX, kToggleFillY);
    }

    // An interrupted run still ends at a frame boundary with the signal's status.
    m_game->Signal(SIGINT);
    ShellTestSupport::RunResult const run = m_game->Wait();
    EXPECT_EQ(130, run.m_status) << run.m_stderr;
}

} // namespace
