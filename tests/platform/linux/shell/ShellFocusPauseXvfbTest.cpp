// A fight in a real window on a virtual X server pauses when the window loses the keyboard focus to
// another window: when the player comes back, the pause screen lies over the frozen city, and its
// RESUME goes on with the fight.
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
#include <string>
#include <thread>

namespace
{
namespace FocusPauseLocal
{
using namespace ShellTestSupport::HalfSizeWindow;
const int kStepTimeoutSeconds = 20;
const int kAwayMilliseconds = 1000;
/// The robot lands before the fight takes the player's hand.
const int kLandingMilliseconds = 3000;

/// In workspace units: the main menu's ATTACK button and its fill (data/ui/screens/main.xml), a
/// spot of the menu's backdrop that answers no touch, CONTINUE in space (Intro.xml), the play
/// screen's pause button (game.xml) and the pause screen's RESUME (pause.xml).
const Point kAttackButton = {1020, 491};
const Point kAttackFill = {810, 470};
const Point kBackdrop = {700, 150};
const Point kContinueButton = {1150, 610};
const Point kPauseButton = {1200, 140};
const Point kResumeButton = {400, 452};

using ShellTestSupport::IsRed;
using ShellTestSupport::Rgb;

/// A green button's face.
bool IsGreen(Rgb const& c)
{
    return c.g > c.r + 50 && c.g > c.b + 20;
}
} // namespace FocusPauseLocal

class ShellFocusPauseXvfbTest : public ShellTestSupport::XvfbGameTest
{
protected:
    void TearDown() override
    {
        if (m_other != 0)
        {
            XDestroyWindow(m_x, m_other);
        }
        XvfbGameTest::TearDown();
    }

    void StartGame() { StartHalfSizeGameAsReturningPlayer(); }

    ShellTestSupport::Rgb Sample(FocusPauseLocal::Point point) { return m_window.Sample(m_x, point.x, point.y); }

    void Click(FocusPauseLocal::Point point)
    {
        ClickAtRoot(m_window.RootX(point.x), m_window.RootY(point.y), FocusPauseLocal::kRestMilliseconds,
                    FocusPauseLocal::kRestMilliseconds);
    }

    /// Gives the game's window the keyboard focus, as a window manager does with the window
    /// clicked: without one, the focus follows the pointer and the game is never told it has it.
    void FocusGame()
    {
        XSetInputFocus(m_x, m_window.GetWindow(), RevertToParent, CurrentTime);
        XSync(m_x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(FocusPauseLocal::kRestMilliseconds));
    }

    /// The keyboard focus goes to another window, as another application taking it would, and
    /// comes back to the game a moment later.
    void FocusElsewhereAndBack()
    {
        m_other = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 32, 32, 0, 0, 0);
        XMapWindow(m_x, m_other);
        XSync(m_x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(FocusPauseLocal::kRestMilliseconds));
        XSetInputFocus(m_x, m_other, RevertToParent, CurrentTime);
        XSync(m_x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(FocusPauseLocal::kAwayMilliseconds));
        FocusGame();
    }

    ShellTestSupport::XvfbGameWindow m_window{FocusPauseLocal::kWindowWidth, FocusPauseLocal::kWindowHeight,
                                              FocusPauseLocal::kWorkspaceToWindow};
    Window m_other = 0;
};

TEST_F(ShellFocusPauseXvfbTest, AFightPausesUnderThePauseScreenWhenTheWindowLosesFocus)
{
    using namespace FocusPauseLocal;
    StartGame();
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return m_window.Find(m_x); })) << "no game window\n"
                                                                                          << m_game->Stderr();
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return IsRed(Sample(kAttackFill)); }))
        << "the main menu did not show: " << Sample(kAttackFill) << "\n" << m_game->Stderr();
    // Without a window manager the first click only brings the window the pointer's focus.
    Click(kBackdrop);
    Click(kAttackButton);
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return !IsRed(Sample(kAttackFill)); }))
        << "ATTACK did not leave the menu";
    // CONTINUE flies into the city once space has shown it; the fight shows its pause button.
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() {
        Click(kContinueButton);
        return IsGreen(Sample(kPauseButton));
    })) << "no fight began: " << Sample(kPauseButton) << "\n" << m_game->Stderr();
    ASSERT_FALSE(IsGreen(Sample(kResumeButton))) << "the city lies where RESUME will be";
    std::this_thread::sleep_for(std::chrono::milliseconds(kLandingMilliseconds));
    FocusGame();

    FocusElsewhereAndBack();
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsGreen(Sample(kResumeButton)); }))
        << "no pause screen after the focus came back: " << Sample(kResumeButton);

    Click(kResumeButton);
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return !IsGreen(Sample(kResumeButton)); }))
        << "RESUME did not take the pause screen away";
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsGreen(Sample(kPauseButton)); }))
        << "the fight is not back: " << Sample(kPauseButton);
}

} // namespace
