// The pan-zoom pane: content that follows the finger, drifts, is pulled back into its bounds and
// comes to rest, and content smaller than the pane that rests without swinging between bounds.
#include "ui/UITestSupport.h"

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/panzoom/ComponentPanZoom.h"

#include <cmath>

using namespace Vantle;
using VisualTestSupport::SetProperty;

namespace
{

/// A pane whose primary touch the test holds and releases.
class HeldPanZoom : public ComponentPanZoom
{
public:
    bool m_held = false;

protected:
    // Stands in for real touch input: the tests send no touch-up event, so clearing m_held is the
    // whole release.
    bool IsPrimaryTouchDown() const override { return m_held; }
};

class ComponentPanZoomTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // A plain holder that takes input: a screen takes none until it is shown.
        Component* holder = Make("holder");
        holder->SetIsInputEnabled(true);
        m_pane = MakeUnder<HeldPanZoom>(holder, "pane");
        m_pane->SetIsInputEnabled(true);
        SetProperty(m_pane, "width", 400.0f);
        SetProperty(m_pane, "height", 300.0f);
        m_pane->PostCreate();
        m_pane->FinishLoading(true);
        // Content 1000 wide in a pane 400 wide can scroll in x from 0 down to 400 - 1000 = -600.
        // The height equals the pane's, so y has no room at all.
        SetProperty(m_pane->GetScrollableSpace(), "width", 1000.0f);
        SetProperty(m_pane->GetScrollableSpace(), "height", 300.0f);
        // Counts stops, so that a test can tell a single stop event from one repeated on each idle
        // frame.
        m_pane->GetOnScrollStoppedEvent().AddListener([this](Component*, bool&) { ++m_stops; });
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_pane->Update(1.0f / 60.0f);
    }

    HeldPanZoom* m_pane = nullptr;
    int m_stops = 0;
};

TEST_F(ComponentPanZoomTest, ContentHeldPastItsBoundStaysElasticallyBehindAndReturns)
{
    bool handled = false;
    m_pane->m_held = true;
    m_pane->OnTouchDown(_Vector2<float>(200.0f, 100.0f), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(ComponentPanZoom::SCROLLSTATE_DRAGGING, m_pane->GetScrollState());
    m_pane->OnTouchMoved(_Vector2<float>(300.0f, 100.0f), handled);
    // The drag starts at the upper bound of 0, so all of its 100 units are overshoot. At rest x =
    // 0.2 * (x + 0.95 * (100 - x)), which gives 19 / 0.99 = 19.19.
    Frames(120);
    // The easing covers 0.95 of the way each frame and then 0.8 of the overshoot is taken back.
    EXPECT_NEAR(19.19f, m_pane->GetScrollPosition().x, 0.05f);
    m_pane->m_held = false;
    Frames(240);
    EXPECT_NEAR(0.0f, m_pane->GetScrollPosition().x, 0.01f);
    EXPECT_EQ(ComponentPanZoom::SCROLLSTATE_IDLE, m_pane->GetScrollState());
    EXPECT_EQ(1, m_stops);
}

TEST_F(ComponentPanZoomTest, DriftSettlesInsideTheBounds)
{
    bool handled = false;
    m_pane->m_held = true;
    m_pane->OnTouchDown(_Vector2<float>(200.0f, 100.0f), handled);
    // Asks for x = -1100, well past the bound of -600, and for y = 80, where there is no room;
    // both have to come back after the release.
    m_pane->OnTouchMoved(_Vector2<float>(-900.0f, 180.0f), handled);
    Frames(2);
    m_pane->m_held = false;
    Frames(600);
    EXPECT_NEAR(-600.0f, m_pane->GetScrollPosition().x, 0.01f);
    EXPECT_NEAR(0.0f, m_pane->GetScrollPosition().y, 0.01f) << "content as high as the pane cannot move";
    EXPECT_EQ(1, m_stops);
}

TEST_F(ComponentPanZoomTest, AxesCanBeLockedAndSmallMovesDoNotClaimTheDrag)
{
    SetProperty(m_pane, "allowPanVertical", false);
    // Content taller than the pane has room to move in y, so the final y of 0 comes from the lock
    // and not from the bounds.
    SetProperty(m_pane->GetScrollableSpace(), "height", 900.0f);
    bool handled = false;
    m_pane->m_held = true;
    m_pane->OnTouchDown(_Vector2<float>(200.0f, 100.0f), handled);
    m_pane->OnTouchMoved(_Vector2<float>(203.0f, 100.0f), handled);
    EXPECT_FALSE(m_pane->IsDragClaimed());
    m_pane->OnTouchMoved(_Vector2<float>(200.0f, 60.0f), handled);
    EXPECT_FALSE(m_pane->IsDragClaimed()) << "vertical movement does not count";
    // Now x is 4 away from the touch-down point, which claims the drag; 3 was too little, and the
    // 40 in y added nothing.
    m_pane->OnTouchMoved(_Vector2<float>(196.0f, 60.0f), handled);
    EXPECT_TRUE(m_pane->IsDragClaimed());
    Frames(60);
    EXPECT_EQ(0.0f, m_pane->GetScrollPosition().y);
}

TEST_F(ComponentPanZoomTest, ContentSmallerThanThePaneRestsWithoutSwinging)
{
    // With content narrower than the pane the room is 400 - 100 = 300 to the right of 0, so a
    // start at 500 must come back to 300.
    SetProperty(m_pane->GetScrollableSpace(), "width", 100.0f);
    m_pane->SetScrollPosition(_Vector2<float>(500.0f, 0.0f));
    Frames(300);
    const float settled = m_pane->GetScrollPosition().x;
    EXPECT_NEAR(300.0f, settled, 0.01f) << "pulled back inside the pane";
    Frames(10);
    EXPECT_EQ(settled, m_pane->GetScrollPosition().x);
    EXPECT_EQ(0.0f, ComponentPanZoom::BoundsCorrection(150.0f, 300.0f, 0.4f));
}

} // namespace
