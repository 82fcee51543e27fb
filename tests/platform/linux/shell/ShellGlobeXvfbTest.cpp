// The world map's globe under a real mouse: the game in a window on a virtual X server takes the X
// server's own pointer events (the XTest extension, as xdotool makes them). A tap on the marker of
// a capital not yet reached selects it, and the globe says it is LOCKED; a drag flung across the
// globe spins it on after the button is released, and once it has slowed down it rests with the
// capital nearest the front in the middle, that capital selected.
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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace GlobeLocal
{
using namespace ShellTestSupport::HalfSizeWindow;
const int kStepTimeoutSeconds = 10;

/// In workspace units (data/ui/screens/main.xml and worldMap.xml): the small globe of the menu,
/// the fill of the CAMPAIGN button beside the opened globe (red while the capital in front can be
/// chosen, replaced by the LOCKED caption otherwise) and a letter of that caption.
const Point kSmallGlobe = {394, 404};
const Point kCampaignFill = {1020, 320};
using namespace ShellTestSupport::Menu;
const Point kLockedCaption = {1120, 340};
const int kCaptionHalf = 40;
/// The opened globe: its middle, where the capital in front rests, and the boxes around it that
/// pictures of its turning and of the resting marker are taken of.
const Point kGlobeMiddle = {640, 410};
const int kGlobeHalf = 80;
const int kMarkerHalf = 50;
/// The marker of the second capital (still locked on a new campaign), low right on the opened
/// globe a second after it turned to the first capital.
const Point kSecondMarker = {770, 610};
/// A fling upwards across the globe: quick steps, the button released on the last.
const Point kFlingFrom = {640, 600};
const int kFlingRise = 450;
const int kFlingSteps = 10;
const int kFlingStepMilliseconds = 30;
/// The globe still turns this long after the release; pictures of it this far apart.
const int kAfterReleaseMilliseconds = 80;
const int kPictureGapMilliseconds = 400;
/// Time for the spin to die down and the globe to turn its nearest capital to the front: the
/// spin slows by a share per frame, so a slow virtual display takes longer.
const int kSettleTimeoutSeconds = 20;
const int kSpinTimeoutSeconds = 2;
/// Marker pixels of a capital resting in the middle of the globe.
const int kLeastMarkerPixels = 20;
/// The share of the globe's middle that changes between two pictures while it spins, at least,
/// and while it rests, at most (its idle turn about the middle moves little there).
const float kLeastSpinningChange = 0.25f;
const float kMostRestingChange = 0.1f;

using ShellTestSupport::IsRed;
using ShellTestSupport::Rgb;

/// A capital's marker: saturated yellow (the continents' outlines are pale).
/// The LOCKED caption's letters: light grey.
bool IsCaptionGrey(Rgb const& c)
{
    return std::min({c.r, c.g, c.b}) > 110 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40;
}

bool IsMarker(Rgb const& c)
{
    return c.r > 200 && c.g > 140 && c.b < 110;
}

/// The pixels of a square of the window around a workspace point, every other pixel.
class Region
{
public:
    Region(Display* x, ShellTestSupport::XvfbGameWindow const& window, Point middle, int half)
    {
        int const left = window.RootX(middle.x - half);
        int const top = window.RootY(middle.y - half);
        int const size = window.RootX(middle.x + half) - left;
        ShellTestSupport::XErrorsTolerated const tolerated(x);
        XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, size, size, AllPlanes, ZPixmap);
        if (image == nullptr)
        {
            return;
        }
        for (int y = 0; y < size; y += 2)
        {
            for (int x = 0; x < size; x += 2)
            {
                unsigned long const pixel = XGetPixel(image, x, y);
                m_pixels.push_back(Rgb{static_cast<int>((pixel & image->red_mask) >> 16),
                                       static_cast<int>((pixel & image->green_mask) >> 8),
                                       static_cast<int>(pixel & image->blue_mask)});
            }
        }
        XDestroyImage(image);
    }

    /// The share of pixels that differ clearly from the other picture of the same square.
    float ChangedShare(Region const& other) const
    {
        if (m_pixels.empty() || m_pixels.size() != other.m_pixels.size())
        {
            return 0.0f;
        }
        int changed = 0;
        for (size_t i = 0; i < m_pixels.size(); ++i)
        {
            Rgb const& a = m_pixels[i];
            Rgb const& b = other.m_pixels[i];
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
        }
        return static_cast<float>(changed) / static_cast<float>(m_pixels.size());
    }

    int Count(std::function<bool(Rgb const&)> const& match) const
    {
        int count = 0;
        for (Rgb const& pixel : m_pixels)
        {
            count += match(pixel) ? 1 : 0;
        }
        return count;
    }

private:
    std::vector<Rgb> m_pixels;
};
} // namespace GlobeLocal

class ShellGlobeXvfbTest : public ShellTestSupport::XvfbGameTest
{
protected:
    void StartGame() { StartHalfSizeGameAsReturningPlayer(); }

    ShellTestSupport::Rgb Sample(GlobeLocal::Point point) { return m_window.Sample(m_x, point.x, point.y); }
    GlobeLocal::Region Globe(GlobeLocal::Point middle, int half) { return GlobeLocal::Region(m_x, m_window, middle, half); }

    void MoveTo(GlobeLocal::Point point)
    {
        XTestFakeMotionEvent(m_x, -1, m_window.RootX(point.x), m_window.RootY(point.y), CurrentTime);
        XFlush(m_x);
    }

    void Click(GlobeLocal::Point point)
    {
        ClickAtRoot(m_window.RootX(point.x), m_window.RootY(point.y), GlobeLocal::kRestMilliseconds,
                    GlobeLocal::kPollMilliseconds);
    }

    /// Pressed at the start, moved up in quick steps and released on the last without a rest:
    /// the globe is thrown.
    void Fling()
    {
        using namespace GlobeLocal;
        MoveTo(kFlingFrom);
        std::this_thread::sleep_for(std::chrono::milliseconds(kRestMilliseconds));
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XFlush(m_x);
        for (int step = 1; step <= kFlingSteps; ++step)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(kFlingStepMilliseconds));
            MoveTo(Point{kFlingFrom.x, kFlingFrom.y - kFlingRise * step / kFlingSteps});
        }
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XFlush(m_x);
    }

    ShellTestSupport::XvfbGameWindow m_window{GlobeLocal::kWindowWidth, GlobeLocal::kWindowHeight,
                                              GlobeLocal::kWorkspaceToWindow};
};

TEST_F(ShellGlobeXvfbTest, ATapPicksALockedCapitalAndAFlungGlobeSpinsOnThenRestsOnTheNearestCapital)
{
    using namespace GlobeLocal;
    StartGame();
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return m_window.Find(m_x); })) << "no game window\n"
                                                                                          << m_game->Stderr();
    ASSERT_TRUE(WaitUntil(kStartTimeoutSeconds, [this]() { return IsRed(Sample(kAttackFill)); }))
        << "the main menu did not show: " << Sample(kAttackFill) << "\n" << m_game->Stderr();
    // Without a window manager the first click only brings the window the pointer's focus.
    Click(kBackdrop);
    Click(kSmallGlobe);
    ASSERT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return IsRed(Sample(kCampaignFill)); }))
        << "the globe did not open on the first capital: " << Sample(kCampaignFill);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // The second capital's marker tapped: the globe turns to it, and it cannot be chosen yet.
    Click(kSecondMarker);
    EXPECT_TRUE(WaitUntil(kStepTimeoutSeconds, [this]() { return !IsRed(Sample(kCampaignFill)); }))
        << "a tap on the second capital did not select it: " << Sample(kCampaignFill);
    EXPECT_GT(Globe(kLockedCaption, kCaptionHalf).Count(IsCaptionGrey), 20) << "LOCKED does not show";

    // Thrown, the globe turns on by itself after the button is up...
    Fling();
    std::this_thread::sleep_for(std::chrono::milliseconds(kAfterReleaseMilliseconds));
    Region const released = Globe(kGlobeMiddle, kGlobeHalf);
    // A loaded machine may hold a frame back: the turn is looked for a little longer.
    EXPECT_TRUE(WaitUntil(kSpinTimeoutSeconds, [this, &released]() {
        return released.ChangedShare(Globe(kGlobeMiddle, kGlobeHalf)) > kLeastSpinningChange;
    })) << "the globe stopped with the button";
    // ...and comes to rest with a capital's marker in its middle, that capital selected: only
    // its slow idle turn about the middle goes on.
    EXPECT_TRUE(WaitUntil(kSettleTimeoutSeconds, [this]() {
        Region const before = Globe(kGlobeMiddle, kGlobeHalf);
        std::this_thread::sleep_for(std::chrono::milliseconds(kPictureGapMilliseconds));
        Region const after = Globe(kGlobeMiddle, kGlobeHalf);
        return before.ChangedShare(after) < kMostRestingChange &&
               Globe(kGlobeMiddle, kMarkerHalf).Count(IsMarker) > kLeastMarkerPixels;
    })) << "no capital came to rest in front";
}

} // namespace
