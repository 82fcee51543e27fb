// Clicks as quick as a mouse makes them: the button goes down and up again before the game's next
// frame. The game in a real window on a virtual X server takes the X server's own pointer events,
// made with the XTest extension, and each such click must count as a tap: it toggles a switch of
// the top bar and presses a button of the main menu.
#include "ShellGameProcess.h"
#include "VirtualDisplay.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

// Before Xlib, which defines None and Bool as macros that the test framework's names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "XvfbGameTest.h"
#include "XvfbGameWindow.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{
namespace QuickClickLocal
{
using namespace ShellTestSupport::HalfSizeWindow;
const int kStepTimeoutSeconds = 10;

/// The top bar's MUSIC switch and its lamp (data/ui/screens/topBar.xml), in workspace units.
const Point kMusicSwitch = {923, 40};
const Point kMusicLamp = {894, 40};
using namespace ShellTestSupport::Menu;

using ShellTestSupport::IsRed;
using ShellTestSupport::Rgb;

/// The lamp lit: green.
bool IsLit(Rgb const& c)
{
    return c.g > c.r + 60 && c.g > c.b + 30;
}

/// The lamp dark: dim grey.
bool IsDark(Rgb const& c)
{
    return c.r < 90 && c.g < 90 && c.b < 90;
}
} // namespace QuickClickLocal

class ShellQuickClickXvfbTest : public ShellTestSupport::XvfbGameTest
{
protected:
    void StartGame()
    {
        std::filesystem::create_directories(m_folder / "save");
        VantleTestSupport::WriteFile(m_folder / "save/VantleUserDeviceSettings.json", QuickClickLocal::kShownFirstStartup);
        StartWindowedGame(QuickClickLocal::kWindowSize);
    }

    ShellTestSupport::Rgb Sample(QuickClickLocal::Point point) { return m_window.Sample(m_x, point.x, point.y); }
    bool WaitUntil(int seconds, std::function<bool()> const& test)
    {
        return ShellTestSupport::WaitUntil(seconds, QuickClickLocal::kPollMilliseconds, test);
    }

    /// Press and release sent together: both reach the game before its next frame.
    void QuickClick(QuickClickLocal::Point point)
    {
        XTestFakeMotionEvent(m_x, -1, m_window.RootX(point.x), m_window.RootY(point.y), CurrentTime);
        XFlush(m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(QuickClickLocal::kRestMilliseconds));
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XFlush(m_x);
    }

    ShellTestSupport::XvfbGameWindow m_window{QuickClickLocal::kWindowWidth, QuickClickLocal::kWindowHeight,
                                              QuickClickLocal::kWorkspaceToWindow};
};

TEST_F(ShellQuickClickXvfbTest, AClickWithinOneFrameTogglesASwitchAndPressesAButton)
{
    using namespace QuickClickLocal;
    StartGame();
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return m_window.Find(m_x); })) << "no game window\n"
                                                                                          << m_game->Stderr();
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return IsRed(Sample(kAttackFill)); }))
        << "the main menu did not show: " << Sample(kAttackFill) << "\n" << m_game->Stderr();
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsLit(Sample(kMusicLamp)); })) << Sample(kMusicLamp);
    // Without a window manager the first click only brings the window the pointer's focus.
    QuickClick(kBackdrop);

    QuickClick(kMusicSwitch);
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsDark(Sample(kMusicLamp)); }))
        << "a quick click did not switch the music off: " << Sample(kMusicLamp);
    QuickClick(kMusicSwitch);
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsLit(Sample(kMusicLamp)); }))
        << "a quick click did not switch the music on again: " << Sample(kMusicLamp);

    QuickClick(kWeaponsButton);
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return !IsRed(Sample(kAttackFill)); }))
        << "a quick click on WEAPONS did not leave the menu: " << Sample(kAttackFill);
}

} // namespace
