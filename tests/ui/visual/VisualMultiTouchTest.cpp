/*
 * Sends touches to a component and checks which events it fires, in which order, and which touches
 * it still tracks afterwards. A test host holds the live touches and their owners, and the
 * component is either told of a change directly or finds it in the host during the next frame.
 * Listeners write each event and touch id to one shared log, so tests compare whole sequences. The
 * last test covers the container that stores the tracked touches.
 */
#include "ui/visual/VisualTestSupport.h"

#include <string>
#include <vector>

namespace VisualMultiTouchTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// A multi-touch component at (100, 100), 100 x 100, with every event it fires recorded in order.
class VisualMultiTouchTest : public VisualFixture
{
protected:
    void SetUp() override
    {
        VisualFixture::SetUp();
        // The pad covers 100 to 200 on both axes. The second component serves only as another
        // possible owner of a touch.
        m_pad = Make("pad", nullptr, 100, 100, 100, 100);
        m_other = Make("other", nullptr, 300, 100, 10, 10);
        for (ComponentVisual* component : {m_pad, m_other})
        {
            component->SetIsInputEnabled(true);
            SetProperty(component, "multiTouchEnabled", true);
        }
        Record("OnMultiTouchDownEvent", "down");
        Record("OnMultiTouchMovedEvent", "moved");
        Record("OnMultiTouchUpEvent", "up");
        RecordEdge("OnFirstMultiTouchDownEvent", "first");
        RecordEdge("OnLastMultiTouchUpEvent", "last");
        Load();
        RunFrame();
    }

    // The cast is unchecked, so the name must belong to an event with exactly this signature. The
    // label is copied into the listener, which outlives this call.
    void Record(char const* name, char const* label)
    {
        auto* event = static_cast<UIEvent<UITouchInfo const&, bool&>*>(m_pad->FindEvent(AsciiString(name)));
        std::vector<std::string>* log = &m_log;
        std::string text = label;
        event->AddListener(UIEvent<UITouchInfo const&, bool&>::Listener(
            [log, text](Component*, UITouchInfo const& touch, bool&) { log->push_back(text + std::to_string(touch.m_touchId)); }));
    }

    // The first-down and last-up events carry no bool argument, so they are a different type and
    // need their own helper.
    void RecordEdge(char const* name, char const* label)
    {
        auto* event = static_cast<UIEvent<UITouchInfo const&>*>(m_pad->FindEvent(AsciiString(name)));
        std::vector<std::string>* log = &m_log;
        std::string text = label;
        event->AddListener(UIEvent<UITouchInfo const&>::Listener(
            [log, text](Component*, UITouchInfo const& touch) { log->push_back(text + std::to_string(touch.m_touchId)); }));
    }

    /// Presses a live touch and sends its down to the pad, as the UI manager would.
    void Down(u32 id, float x, float y) { m_pad->SendMultiTouchDownEvent(m_host.Press(id, x, y)); }
    // Pressing an id again gives it a new position. Without an earlier Down this acts as a finger
    // that slides in.
    void Move(u32 id, float x, float y) { m_pad->SendMultiTouchMovedEvent(m_host.Press(id, x, y)); }
    void Up(u32 id)
    {
        // The host must show the touch as released before the up is sent; its record stays
        // readable after that.
        m_host.Release(id);
        m_pad->SendMultiTouchUpEvent(m_host.m_touches[id]);
    }

    ComponentVisual* m_pad = nullptr;
    ComponentVisual* m_other = nullptr;
    std::vector<std::string> m_log;
};

// In the checks a Log list stands in parentheses, because the macro would otherwise split it at
// its commas.
typedef std::vector<std::string> Log;

// The edge events enclose the rest: "first" comes before the down it belongs to and "last" after
// its up. After the last up the map and the ownership entries are gone.
TEST_F(VisualMultiTouchTest, TwoFingersGiveOneFirstDownAndOneLastUp)
{
    Down(1, 120, 120);
    Down(2, 150, 150);
    EXPECT_EQ(m_pad->GetMultiTouches().Get().size(), 2u);
    Up(1);
    Up(2);
    EXPECT_EQ(m_log, (Log{"first1", "down1", "down2", "up1", "up2", "last2"}));
    EXPECT_FALSE(m_pad->GetMultiTouches().HasMap());
    EXPECT_TRUE(m_host.m_owners.empty());
}

// The repeated down fires nothing, yet the tracked position follows it to (130, 140).
TEST_F(VisualMultiTouchTest, ASecondDownOfAPressedTouchOnlyMovesIt)
{
    Down(1, 120, 120);
    Down(1, 130, 140);
    EXPECT_EQ(m_log, (Log{"first1", "down1"}));
    UITouchInfo* tracked = const_cast<ComponentVisual::TouchMap&>(m_pad->GetMultiTouches()).Find(1);
    ASSERT_NE(tracked, nullptr);
    EXPECT_EQ(tracked->m_position, _Vector2<float>(130, 140));
}

// Down, move and up are each ignored while the host names another owner.
TEST_F(VisualMultiTouchTest, TouchesOwnedElsewhereAreIgnored)
{
    m_host.m_owners[7] = m_other;
    Down(7, 120, 120);
    Move(7, 125, 120);
    Up(7);
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(m_pad->GetMultiTouches().IsEmpty());
}

// A move of an untracked touch over the pad counts as its down, so three events follow from one
// call. With the property off, the move is dropped, and so is the up of touch 5, which the pad
// never tracked.
TEST_F(VisualMultiTouchTest, HotLoadingPicksUpAFingerThatSlidesOn)
{
    Move(3, 120, 120);
    EXPECT_EQ(m_log, (Log{"first3", "down3", "moved3"}));
    m_log.clear();
    SetProperty(m_pad, "touchHotLoadingSupported", false);
    Move(4, 130, 120);
    m_host.Press(5, 140, 120);
    Up(5);
    EXPECT_TRUE(m_log.empty());
}

// Only the host learns of the new position, x = 250, beyond the pad's edge at 200; the frame has
// to notice it. Without retention the touch ends there. With it, each frame sends one more move,
// hence two for two frames.
TEST_F(VisualMultiTouchTest, AFingerThatLeavesIsLetGoUnlessOwnershipIsRetained)
{
    Down(1, 120, 120);
    m_host.Press(1, 250, 120);
    RunFrame();
    EXPECT_EQ(m_log, (Log{"first1", "down1", "up1", "last1"}));
    m_log.clear();
    SetProperty(m_pad, "retainsMultiTouchOwnership", true);
    Down(2, 120, 120);
    m_host.Press(2, 250, 120);
    RunFrame();
    RunFrame();
    EXPECT_EQ(m_log, (Log{"first2", "down2", "moved2", "moved2"}));
}

// Focus keeps the touch like retention does, but the two frames add no moves.
TEST_F(VisualMultiTouchTest, FocusKeepsTouchesOutsideWithoutExtraMoves)
{
    m_pad->NotifyFocusGained();
    Down(1, 120, 120);
    m_host.Press(1, 250, 120);
    RunFrame();
    RunFrame();
    EXPECT_EQ(m_log, (Log{"first1", "down1"}));
    EXPECT_NE(const_cast<ComponentVisual::TouchMap&>(m_pad->GetMultiTouches()).Find(1), nullptr);
}

// One touch is marked released and the other is missing from the host altogether. Both end with an
// up, in id order.
TEST_F(VisualMultiTouchTest, ReleasesAndVanishedTouchesAreNoticedByTheUpdate)
{
    Down(1, 120, 120);
    Down(2, 130, 120);
    m_host.Release(1);
    m_host.Forget(2);
    RunFrame();
    EXPECT_EQ(m_log, (Log{"first1", "down1", "down2", "up1", "up2", "last2"}));
    EXPECT_FALSE(m_pad->GetMultiTouches().HasMap());
}

// Writing the value that visible already has must not drop anything; only the change to false
// does.
TEST_F(VisualMultiTouchTest, HidingTheComponentDropsEveryTouchOnce)
{
    Down(1, 120, 120);
    Down(2, 130, 120);
    SetProperty(m_pad, "visible", true);
    EXPECT_EQ(m_pad->GetMultiTouches().Get().size(), 2u);
    SetProperty(m_pad, "visible", false);
    EXPECT_EQ(m_log, (Log{"first1", "down1", "down2", "up1", "up2", "last2"}));
    EXPECT_FALSE(m_pad->GetMultiTouches().HasMap());
    EXPECT_TRUE(m_host.m_owners.empty());
}

// The pad forgets its record, but the host's entry still names the other component. Clearing it
// here would take the touch from its new owner.
TEST_F(VisualMultiTouchTest, TurningInputOffDropsTouchesOwnedElsewhereToo)
{
    Down(1, 120, 120);
    // The manager handed the touch on while the pad still tracks it.
    m_host.m_owners[1] = m_other;
    UITouchInfo* tracked = const_cast<ComponentVisual::TouchMap&>(m_pad->GetMultiTouches()).Find(1);
    tracked->m_owner = m_other;
    SetProperty(m_pad, "inputEnabled", false);
    EXPECT_FALSE(m_pad->GetMultiTouches().HasMap());
    EXPECT_EQ(m_host.m_owners[1], m_other);
}

// The record is marked as released behind the pad's back, so the frame removes it without an up or
// a last event.
TEST_F(VisualMultiTouchTest, ARecordAlreadyReleasedIsRemovedSilently)
{
    Down(1, 120, 120);
    const_cast<ComponentVisual::TouchMap&>(m_pad->GetMultiTouches()).Find(1)->m_pressed = 0;
    m_log.clear();
    RunFrame();
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(m_pad->GetMultiTouches().HasMap());
}

// The touch is live in the host, so only the switched-off property can be the reason for the
// silence and for the false result.
TEST_F(VisualMultiTouchTest, MultiTouchOffSendsNothing)
{
    SetProperty(m_pad, "multiTouchEnabled", false);
    Down(1, 120, 120);
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(m_pad->SendMultiTouchUpEvent(m_host.m_touches[1]));
}

// The map exists only between the first insert and the last erase, yet Get and Find can be called
// without it and give an empty map and null. Erasing an absent id reports false. Iteration runs in
// id order whatever the insert order, as the release sequences above expect.
TEST(MapContainerTest, HoldsNoMapWhileEmptyAndIteratesInIdOrder)
{
    QuoinUI::Internal::MapContainer<u32, int> container;
    EXPECT_FALSE(container.HasMap());
    EXPECT_TRUE(container.Get().empty());
    container.Insert(9, 90);
    container.Insert(2, 20);
    container.Insert(5, 50);
    std::vector<u32> order;
    for (auto const& item : container.Get())
        order.push_back(item.first);
    EXPECT_EQ(order, (std::vector<u32>{2, 5, 9}));
    EXPECT_FALSE(container.Erase(4));
    EXPECT_TRUE(container.Erase(2));
    EXPECT_TRUE(container.Erase(5));
    EXPECT_TRUE(container.Erase(9));
    EXPECT_FALSE(container.HasMap());
    EXPECT_EQ(container.Find(9), nullptr);
}

} // namespace VisualMultiTouchTestLocal
