// A quick swipe across the armoury in a real window turns its page. The game runs in a
// full-size window on a virtual X server of its own and takes the X server's own pointer events,
// made with the XTest extension: the button goes down, the pointer crosses 550 units in a quarter
// of a second, and its last motion reaches the game together with the release, as the end of a
// flick does. The game must see that last stretch before it sees the finger lift.
#include "XvfbGameTest.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{
namespace ArmourySwipeLocal
{
using ShellTestSupport::IsRed;
using ShellTestSupport::Rgb;
using ShellTestSupport::HalfSizeWindow::Point;

const int kWindowWidth = 1280;
const int kWindowHeight = 720;
const char* const kWindowSize = "1280x720";
const int kStepTimeoutSeconds = 10;

/// The armoury's red tab bar (data/ui/screens/weapons.xml).
using namespace ShellTestSupport::Menu;
const Point kRedTabBar = {640, 205};
/// The green UPGRADE ARMOUR button of the armoury's first page, and the page dots under the
/// pages: the first page's dot and the second's (a weapon's), the current page's lit white. The
/// weapon's own button is not looked at: whether it offers BUY or shows the weapon equipped
/// depends on the day's free weapons.
const Point kUpgradeButton = {1020, 630};
const Point kFirstPageDot = {614, 657};
const Point kSecondPageDot = {639, 657};

/// A lit page dot.
bool IsWhite(Rgb const& c)
{
    return c.r > 230 && c.g > 230 && c.b > 230;
}
/// The swipe: 550 units leftwards across the pages in two motions a quarter of a second.
const Point kSwipeFrom = {1000, 400};
const int kSwipeLength = 550;
const int kSwipeSteps = 2;
const int kSwipeMilliseconds = 250;

using ShellTestSupport::IsGreen;
} // namespace ArmourySwipeLocal

class ShellArmourySwipeXvfbTest : public ShellTestSupport::XvfbGameTest
{
protected:
    ShellArmourySwipeXvfbTest() { m_screen = "1400x800x24"; }

    ShellTestSupport::Rgb Sample(ArmourySwipeLocal::Point point) { return m_window.Sample(m_x, point.x, point.y); }

    void MoveTo(ArmourySwipeLocal::Point point)
    {
        XTestFakeMotionEvent(m_x, -1, m_window.RootX(point.x), m_window.RootY(point.y), CurrentTime);
    }

    void Click(ArmourySwipeLocal::Point point)
    {
        using namespace ShellTestSupport::HalfSizeWindow;
        ClickAtRoot(m_window.RootX(point.x), m_window.RootY(point.y), kRestMilliseconds, kRestMilliseconds);
    }

    /// Presses, moves left in even steps over the time, and releases with the last motion.
    void Swipe()
    {
        using namespace ArmourySwipeLocal;
        MoveTo(kSwipeFrom);
        XFlush(m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(ShellTestSupport::HalfSizeWindow::kRestMilliseconds));
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XFlush(m_x);
        for (int step = 1; step <= kSwipeSteps; ++step)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(kSwipeMilliseconds / kSwipeSteps));
            MoveTo(Point{kSwipeFrom.x - kSwipeLength * step / kSwipeSteps, kSwipeFrom.y});
            if (step < kSwipeSteps)
            {
                XFlush(m_x);
            }
        }
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XFlush(m_x);
    }

    ShellTestSupport::XvfbGameWindow m_window{ArmourySwipeLocal::kWindowWidth, ArmourySwipeLocal::kWindowHeight, 1.0f};
};

TEST_F(ShellArmourySwipeXvfbTest, AQuickSwipeWhoseLastMotionComesWithTheReleaseTurnsThePage)
{
    using namespace ArmourySwipeLocal;
    using ShellTestSupport::HalfSizeWindow::kShownFirstStartup;
    using ShellTestSupport::HalfSizeWindow::kStartTimeoutSeconds;
    std::filesystem::create_directories(m_folder / "save");
    VantleTestSupport::WriteFile(m_folder / "save/VantleUserDeviceSettings.json", kShownFirstStartup);
    StartWindowedGame(kWindowSize);
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return m_window.Find(m_x); })) << "no game window\n"
                                                                                          << m_game->Stderr();
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return IsRed(Sample(kAttackFill)); }))
        << "the main menu did not show: " << Sample(kAttackFill) << "\n" << m_game->Stderr();
    // Without a window manager the first click only brings the window the pointer's focus.
    Click(kBackdrop);
    Click(kWeaponsButton);
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsRed(Sample(kRedTabBar)); }))
        << "the armoury did not open: " << Sample(kRedTabBar);
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsGreen(Sample(kUpgradeButton)); }))
        << "the armoury's first page does not show: " << Sample(kUpgradeButton);
    ASSERT_TRUE(IsWhite(Sample(kFirstPageDot))) << "the first page's dot is not lit: " << Sample(kFirstPageDot);

    Swipe();
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsWhite(Sample(kSecondPageDot)); }))
        << "the swipe did not turn the page to the first weapon: " << Sample(kSecondPageDot) << ", "
        << Sample(kUpgradeButton);
    EXPECT_FALSE(IsWhite(Sample(kFirstPageDot))) << "the first page is still current";
    EXPECT_FALSE(IsGreen(Sample(kUpgradeButton))) << "the first page still shows";
}

} // namespace
