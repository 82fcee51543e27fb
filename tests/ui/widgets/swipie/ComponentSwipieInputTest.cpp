// The swipe view's touches and taps, multi-touch ownership, the scroll bar's geometry and fading,
// and the page dots.
#include "ui/widgets/swipie/SwipieTestSupport.h"

#include "ui/widgets/swipie/ComponentSwipieDotsContainer.h"

#include <vector>

namespace ComponentSwipieInputTestLocal
{

using namespace Vantle;
using namespace SwipieTestSupport;

// Feeds touches straight into the swipe view and its dots, then checks the reported taps, the
// focus, which finger owns a drag, the scroll bar and the page dots. MakeRow builds a snapping row
// and logs its tap events in m_tapped, and Tap plays a press and release against it. MakeBarView
// builds a free-scrolling view with a bar and keeps the bar in m_bar, where BarStart, BarLength
// and BarAlpha read it. Touch handlers act at once, while bar fading and dot changes need frames
// to pass.
class ComponentSwipieInputTest : public SwipieFixture
{
protected:
    /// Six pages 60 wide in a view 300 wide, page 2 current and centred: page 4 lies at 240..300.
    ComponentSwipie* MakeRow()
    {
        // Page 2 is centred, so it begins at (300 - 60) / 2 = 120. The pages follow every 60,
        // which puts page 4 at 240 and the tap point 270 in its middle.
        ComponentSwipie* view = MakeView(6, 60.0f, 300.0f);
        view->SetCurrentPage(2, true);
        RunFrame();
        view->GetOnPageTappedEvent().AddListener(
            UIEvent<int, bool&>::Listener([this](Component*, int page, bool&) { m_tapped.push_back(page); }));
        // A tap on the highlighted page is logged as -2, a value no page index can take, so one
        // list shows both kinds of tap in order.
        view->GetOnHighlightedPageTappedEvent().AddListener(
            UIEvent<bool&>::Listener([this](Component*, bool&) { m_tapped.push_back(-2); }));
        return view;
    }

    // Presses and releases with no frame between them, so the touch counts as quick. A differing
    // releaseX lets a test let go somewhere else.
    static void Tap(ComponentSwipie* view, float x, float releaseX)
    {
        bool handled = false;
        view->OnTouchDown(_Vector2<float>(x, 50.0f), handled);
        EXPECT_TRUE(handled);
        view->OnTouchUp(_Vector2<float>(releaseX, 50.0f), handled);
    }

    /// A scroll bar 10 high over a free-scrolling row of four pages 200 wide in a view 200 wide.
    ComponentSwipie* MakeBarView(int pages = 4)
    {
        // The bar is an ordinary child known by the id "scrollbar", added in the setup function so
        // it is already there when the view is made ready.
        ComponentSwipie* view = MakeView(pages, 200.0f, 200.0f, "horizontal", [](ComponentSwipie* v) {
            SetProperty(v, "snapToPages", false);
            VisualTestSupport::MakePlaced<ComponentVisual>(v, "scrollbar", 0, 90, 10, 10);
        });
        m_bar = static_cast<ComponentVisual*>(view->GetChild("scrollbar"));
        return view;
    }

    // Position and length are read along the scrolling axis, x and width here, because MakeBarView
    // lays its pages out horizontally.
    float BarStart() { return GetProperty<_Vector3<float>>(m_bar, "position").x; }
    float BarLength() { return GetProperty<float>(m_bar, "width"); }
    int BarAlpha() { return GetProperty<Colour>(m_bar, "colour").GetAlpha(); }

    std::vector<int> m_tapped;
    // The bar belongs to the view, so this pointer is good only while that view lives. Each
    // MakeBarView call replaces it.
    ComponentVisual* m_bar = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Taps.

TEST_F(ComponentSwipieInputTest, AQuickTapOnAPageReportsItAndCanMakeItTheTarget)
{
    ComponentSwipie* view = MakeRow();
    Tap(view, 270.0f, 270.0f);
    EXPECT_EQ((std::vector<int>{4}), m_tapped);
    // Without scrollToTappedPage a tap is reported but does not move the view.
    EXPECT_NE(4, view->GetTargetPage());
    Tap(view, 150.0f, 150.0f);
    EXPECT_EQ((std::vector<int>{4, -2}), m_tapped) << "the current page reports a highlighted tap";
    SetProperty(view, "scrollToTappedPage", true);
    Tap(view, 270.0f, 270.0f);
    EXPECT_EQ(4, view->GetTargetPage());
    // A release outside the view is never a tap.
    m_tapped.clear();
    // No frame has run since the tap that made page 4 the target, so the pages have not moved and
    // 270 still lies on page 4. The release at 305 is past the view's width of 300.
    Tap(view, 270.0f, 305.0f);
    EXPECT_TRUE(m_tapped.empty());
    // A separator is never touched as a page.
    SetProperty(view->GetPage(4), "isSeparator", true);
    Tap(view, 270.0f, 270.0f);
    EXPECT_TRUE(m_tapped.empty());
}

TEST_F(ComponentSwipieInputTest, AMoveOnAPagesChildTakesTheFocusOnlyOnceItDrags)
{
    ComponentSwipie* view = MakeRow();
    ComponentVisual* button = VisualTestSupport::MakePlaced<ComponentVisual>(view->GetPage(2), "button", 0, 0, 60, 100);
    Manager().RequestComponentFocus(button);
    bool handled = false;
    // The touch belongs to the button lying over the view, so the view is only told about it here
    // and must leave the focus where it is.
    view->OnTouchDownObscured(_Vector2<float>(150.0f, 50.0f), handled);
    EXPECT_EQ(button, Manager().GetFocusedComponent());
    // Moving 2 is too little to start a drag, so the button could still be clicked. The next move,
    // 10 from the start, is enough and takes the focus.
    view->OnTouchMoved(_Vector2<float>(148.0f, 50.0f), handled);
    EXPECT_FALSE(view->IsScrolling());
    EXPECT_EQ(button, Manager().GetFocusedComponent());
    view->OnTouchMoved(_Vector2<float>(140.0f, 50.0f), handled);
    EXPECT_TRUE(view->IsScrolling());
    EXPECT_EQ(view, Manager().GetFocusedComponent());
    view->OnTouchUp(_Vector2<float>(140.0f, 50.0f), handled);
    EXPECT_EQ(nullptr, Manager().GetFocusedComponent()) << "every drag end drops the focus";
}

TEST_F(ComponentSwipieInputTest, WithMultiTouchASecondFingerIsIgnoredWhileTheFirstDrags)
{
    ComponentSwipie* view = MakeRow();
    SetProperty(view, "multiTouchEnabled", true);
    UITouchInfo first;
    first.m_touchId = 5;
    first.m_position = _Vector2<float>(150.0f, 50.0f);
    UITouchInfo second = first;
    // The second finger is a copy of the first with another id, so the id alone decides which of
    // them owns the drag.
    second.m_touchId = 6;
    bool handled = false;
    view->OnMultiTouchDown(first, handled);
    EXPECT_TRUE(handled);
    // The flag is cleared before the call, so finding it still false proves that the view did not
    // claim the second finger.
    handled = false;
    view->OnMultiTouchDown(second, handled);
    EXPECT_FALSE(handled);
    second.m_position.x = 100.0f;
    // The second finger moves 50, more than the 20 that makes the first finger scroll below, so it
    // is ignored for its id and not for a short move.
    view->OnMultiTouchMoved(second, handled);
    EXPECT_FALSE(view->IsScrolling());
    first.m_position.x = 130.0f;
    view->OnMultiTouchMoved(first, handled);
    EXPECT_TRUE(view->IsScrolling());
    // The single-touch handlers stand aside while multi-touch is on.
    handled = false;
    view->OnTouchUp(_Vector2<float>(130.0f, 50.0f), handled);
    EXPECT_TRUE(view->IsScrolling());
    view->OnMultiTouchUp(second, handled);
    EXPECT_TRUE(view->IsScrolling());
    view->OnMultiTouchUp(first, handled);
    EXPECT_TRUE(handled);
}

// ---------------------------------------------------------------------------------------------
// The scroll bar.

TEST_F(ComponentSwipieInputTest, TheScrollBarShowsTheVisiblePartOfTheContent)
{
    ComponentSwipie* view = MakeBarView();
    struct Case
    {
        float m_position;
        float m_start;
        // Four pages of 200 make 800 of content, of which 200 shows, so the bar takes a quarter of
        // the 200 track, 50. A scroll of -300 puts its start at 300 / 800 * 200 = 75, and the
        // furthest scroll of -600 puts it at 150, so it ends exactly at 200.
        float m_length;
    } const cases[] = {{0.0f, 0.0f, 50.0f}, {-300.0f, 75.0f, 50.0f}, {-600.0f, 150.0f, 50.0f}};
    for (Case const& c : cases)
    {
        view->SetCurrentScrollPos(c.m_position);
        // An update with no elapsed time is enough to place the bar, and nothing scrolls on from
        // the position just set.
        view->Update(0.0f);
        EXPECT_FLOAT_EQ(c.m_start, BarStart()) << c.m_position;
        EXPECT_FLOAT_EQ(c.m_length, BarLength()) << c.m_position;
    }
    EXPECT_FLOAT_EQ(90.0f, GetProperty<_Vector3<float>>(m_bar, "position").y) << "the other axis is kept";
}

TEST_F(ComponentSwipieInputTest, TheBarFadesInWhileScrollingAndOutAfterItsWait)
{
    ComponentSwipie* view = MakeBarView();
    EXPECT_EQ(0, BarAlpha()) << "hidden until the view scrolls";
    view->SetTargetPage(2);
    for (int frame = 0; frame < 10; ++frame)
        RunFrame();
    EXPECT_GT(BarAlpha(), 0);
    RunUntilIdle(view);
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    // The bar is still nearly opaque thirty frames after the view came to rest, and three more
    // frames must already lower it. A change to the default wait or to the frame step upsets this
    // balance.
    int const shown = BarAlpha();
    EXPECT_GT(shown, 200);
    RunFrame();
    RunFrame();
    RunFrame();
    EXPECT_LT(BarAlpha(), shown) << "fades once the wait is over";
    for (int frame = 0; frame < 60; ++frame)
        RunFrame();
    EXPECT_EQ(0, BarAlpha());
}

TEST_F(ComponentSwipieInputTest, TheBarAlphaFollowsTheBaseAlphaAndShortContentNeverShowsIt)
{
    ComponentSwipie* view = MakeBarView();
    // A fade-out rate of 0 keeps the bar on show without scrolling, so its alpha can be compared
    // exactly with the base value.
    SetProperty(view, "scrollbarFadeOutRate", 0.0f);
    SetProperty(view, "scrollbarBaseAlpha", 128.0f);
    RunFrame();
    EXPECT_EQ(128, BarAlpha());
    GameCore::DestroyEntity(view);
    // A single page of 200 fills the view of 200, so there is nothing to scroll. The bar covers
    // the whole track from 0 and stays invisible even after a target page is set.
    ComponentSwipie* shortView = MakeBarView(1);
    shortView->SetTargetPage(0);
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    EXPECT_EQ(0, BarAlpha());
    EXPECT_FLOAT_EQ(0.0f, BarStart());
    EXPECT_FLOAT_EQ(200.0f, BarLength()) << "the whole track";
}

// ---------------------------------------------------------------------------------------------
// The page dots.

TEST_F(ComponentSwipieInputTest, DotsAreMadeOnRequestFollowThePagesAndStepByTap)
{
    ComponentSwipie* view = MakeView(5, 100.0f, 300.0f);
    SetProperty(view, "swipieDotsEnabled", true);
    // The dots container is created during a frame, not when the property is set, so it can only
    // be looked up after this.
    RunFrame();
    Component* found = static_cast<Component*>(view->GetChild("dots"));
    ASSERT_NE(nullptr, found);
    // The child is found by its id alone, so its type is checked before the cast below relies on
    // it.
    ASSERT_TRUE(found->IsInstanceOf(ComponentSwipieDotsContainer::GetTypeInfoStatic()));
    ComponentSwipieDotsContainer* dots = static_cast<ComponentSwipieDotsContainer*>(found);
    EXPECT_FLOAT_EQ(25.0f, GetProperty<float>(dots, "height"));
    EXPECT_EQ(4, dots->GetDock()) << "docked at the bottom, across the view";
    ASSERT_EQ(5u, dots->GetDotCount());
    Component* dotTemplate = static_cast<Component*>(dots->GetChild("dotTemplate"));
    ASSERT_NE(nullptr, dotTemplate);
    EXPECT_FLOAT_EQ(25.0f, GetProperty<float>(dotTemplate, "height"));
    EXPECT_NE(nullptr, dotTemplate->GetChild("dotIconQuad"));
    EXPECT_FALSE(dotTemplate->IsEnabled()) << "the pattern is not drawn as a dot of its own";
    EXPECT_TRUE(dots->GetDot(0)->IsEnabled());
    ComponentVisual* dot1 = dots->GetDot(1);
    EXPECT_EQ(AsciiString("dot_1"), dot1->GetId());
    // Kept from before the page count drops, so the test can see the surplus dot marked for
    // deletion, while dot 1 must remain the very same object and not be rebuilt.
    ComponentVisual* dot4 = dots->GetDot(4);
    SetProperty(view, "numPages", 3);
    RunFrame();
    EXPECT_EQ(3u, dots->GetDotCount());
    EXPECT_EQ(dot1, dots->GetDot(1));
    EXPECT_TRUE(dot4->IsMarkedForDeletion());
    // A disabled page keeps a disabled dot, and the other dots close up around it.
    SetProperty(view->GetPage(1), "enabled", false);
    RunFrame();
    EXPECT_FALSE(dots->GetDot(1)->IsEnabled());
    // The current dot is highlighted; the others tween towards the dimmed colour.
    for (int frame = 0; frame < 60; ++frame)
        RunFrame();
    EXPECT_NEAR(255, GetProperty<Colour>(dots->GetDot(0), "colour").GetRed(), 3);
    // Page 2 is not current, so its dot settles near grey 143, while dot 0 stays near white. The
    // tolerance covers the tween's rounding.
    EXPECT_NEAR(143, GetProperty<Colour>(dots->GetDot(2), "colour").GetRed(), 3);
    // A tap right of the current dot moves one page on; on the current dot nothing happens.
    VantleRectangleT<float> const bounds = dots->GetDot(0)->GetScreenBounds();
    // Touches arrive in the container's own coordinates, so the centre of dot 0 is converted from
    // screen coordinates before offsets are added to it.
    _Vector3<float> const centre = dots->ScreenToClient(_Vector3<float>((bounds.left + bounds.right) * 0.5f, bounds.top, 0.0f));
    bool handled = false;
    // An offset of 2 still falls on the current dot, so the touch is handled but sets no target.
    dots->OnTouchUp(_Vector2<float>(centre.x + 2.0f, centre.y), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(-1, view->GetTargetPage());
    // How far right the tap lands does not matter: it steps one page on from page 0. The target is
    // page 1 although that page is still disabled.
    dots->OnTouchUp(_Vector2<float>(centre.x + 50.0f, centre.y), handled);
    EXPECT_EQ(1, view->GetTargetPage());
    // The target is cleared by hand, so that a -1 after the next tap shows the tap itself asked
    // for nothing.
    SetProperty(view, "targetPage", -1);
    dots->OnTouchUp(_Vector2<float>(centre.x - 50.0f, centre.y), handled);
    EXPECT_EQ(-1, view->GetTargetPage()) << "nothing before the first page";
    SetProperty(view, "swipieDotsEnabled", false);
    RunFrame();
    EXPECT_FALSE(dots->IsEnabled());
    // Switching the dots off disables the container but keeps it in the tree.
    EXPECT_FALSE(dots->IsMarkedForDeletion());
}

TEST_F(ComponentSwipieInputTest, DotsUnderAnotherParentDoNothing)
{
    // The parent here is the screen and not a swipe view, so the container has no pages to follow:
    // it makes no dots and no template, and it leaves touches unhandled.
    ComponentSwipieDotsContainer* dots =
        VisualTestSupport::MakePlaced<ComponentSwipieDotsContainer>(m_screen, "dots", 0, 0, 100, 25);
    dots->FinishLoading(true);
    RunFrame();
    EXPECT_EQ(0u, dots->GetDotCount());
    EXPECT_EQ(nullptr, dots->GetChild("dotTemplate"));
    bool handled = false;
    dots->OnTouchDown(_Vector2<float>(5.0f, 5.0f), handled);
    EXPECT_FALSE(handled);
}

} // namespace ComponentSwipieInputTestLocal
