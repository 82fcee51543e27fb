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
/// The tutorial's cores float in one at a time, slowly on a busy machine's software driver.
const int kTutorialTimeoutSeconds = 90;
const int kDragSteps = 6;
const int kAwayMilliseconds = 1000;
/// The robot lands before the fight takes the player's hand: frames the game draws from the
/// fight's first showing of its pause button.
const unsigned long long kLandingFrames = 180;
/// The window draws slowly on a busy machine's software driver: the landing's frames may take
/// this long.
const int kLandingTimeoutSeconds = 60;
const char* const kListFile = "screens.txt";

using namespace ShellTestSupport::Menu;
using ShellTestSupport::IsGreen;
using ShellTestSupport::IsRed;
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

    void StartGame() { StartHalfSizeGameAsReturningPlayer({"--list-buttons", m_folder / FocusPauseLocal::kListFile}); }

    unsigned long long Frame() const { return ListedFrame(m_folder / FocusPauseLocal::kListFile); }

    ShellTestSupport::Rgb Sample(FocusPauseLocal::Point point) { return m_window.Sample(m_x, point.x, point.y); }

    void Click(FocusPauseLocal::Point point)
    {
        ClickAtRoot(m_window.RootX(point.x), m_window.RootY(point.y), FocusPauseLocal::kRestMilliseconds,
                    FocusPauseLocal::kRestMilliseconds);
    }

    void Drag(FocusPauseLocal::Point from, FocusPauseLocal::Point to)
    {
        DragAtRoot(m_window.RootX(from.x), m_window.RootY(from.y), m_window.RootX(to.x), m_window.RootY(to.y),
                   FocusPauseLocal::kDragSteps, FocusPauseLocal::kRestMilliseconds);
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
    // A new player's first visit: space's tutorial floats in its cores one after another, and
    // CONTINUE shows once each is dragged onto the robot. It then flies into the city; the fight
    // shows its pause button.
    ASSERT_TRUE(WaitUntil(kTutorialTimeoutSeconds, [this]() {
        Drag(kTutorialCoreLowLeft, kTutorialDrop);
        Drag(kTutorialCoreLowRight, kTutorialDrop);
        Click(kContinueButton);
        return IsGreen(Sample(kPauseButton));
    })) << "no fight began: " << Sample(kPauseButton) << "\n" << m_game->Stderr();
    ASSERT_FALSE(IsGreen(Sample(kResumeButton))) << "the city lies where RESUME will be";
    unsigned long long const landed = Frame() + kLandingFrames;
    ASSERT_TRUE(WaitUntil(kLandingTimeoutSeconds, [this, landed]() { return Frame() >= landed; }))
        << "the game drew no frames for the landing: it listed frame " << Frame();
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
