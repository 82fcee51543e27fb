/*
 * Drives the touch device with scripted presses, moves and releases and checks the events it sends
 * frame by frame. Touches are handed in through TouchEventRecieved() and reach the recording
 * handler when Update() runs, so tests alternate the two. The last test puts a simulated mouse on
 * top of the touch device and updates it after the touches, since it follows their state.
 */
#include "ui/input/SimulatedMouseDevice.h"
#include "ui/input/ThreadedTouchInputDevice.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace TouchTestLocal
{
const float kFrame = 1.0f / 60.0f;
const u64 kFirstHandle = 0x51;
} // namespace TouchTestLocal

class TouchInputDeviceTest : public ::testing::Test
{
protected:
    /// One frame's update; answers the events of its touch slots that are not idle "up" events.
    std::vector<std::string> Frame()
    {
        // Clearing first limits the result, and a later UpEventsOf() call, to the events of this
        // one update.
        m_handler.m_events.clear();
        m_touch.Update(TouchTestLocal::kFrame);
        std::vector<std::string> busy;
        for (InputTest::Recorded const& event : m_handler.m_events)
        {
            if (event.m_state != Vantle::InputEvent::kStateUp)
            {
                busy.push_back(event.Describe());
            }
        }
        return busy;
    }

    /// The up events of the frame for the given touch key.
    int UpEventsOf(u32 key) const
    {
        int count = 0;
        for (InputTest::Recorded const& event : m_handler.m_events)
        {
            count += event.m_key == key && event.m_state == Vantle::InputEvent::kStateUp ? 1 : 0;
        }
        return count;
    }

    // Declared before the device, so the handler is installed before the device exists and is
    // removed only after the device is gone.
    InputTest::RecordingHandler m_handler;
    Vantle::ThreadedTouchInputDevice m_touch;
};

TEST_F(TouchInputDeviceTest, OneFrameTapSendsItsEventsInOrderOverThreeFrames)
{
    // Whatever earlier tests left in the shared start slot, the first free slot from it takes
    // the touch; the test reads which.
    m_touch.TouchEventRecieved(TouchTestLocal::kFirstHandle, true, 0.25f, 0.5f, 0.0f);
    m_handler.m_events.clear();
    m_touch.Update(TouchTestLocal::kFrame);
    u32 slot = 0;
    // A pointer id of 0 marks a free slot, so the search stops at the one slot in use. If none is,
    // it ends at kSlotCount and the assertion below stops the test.
    while (slot < Vantle::TouchInputDevice::kSlotCount && m_touch.GetCurrentSlot(slot).m_pointerId == 0)
    {
        ++slot;
    }
    ASSERT_LT(slot, Vantle::TouchInputDevice::kSlotCount);
    // Each slot has one button key and two axis keys, at fixed offsets. Slot 3, for example, sends
    // button 140 and axes 156 and 172.
    const std::string touch = std::to_string(137 + slot);
    std::vector<std::string> first;
    for (InputTest::Recorded const& event : m_handler.m_events)
    {
        if (event.m_state != Vantle::InputEvent::kStateUp)
        {
            first.push_back(event.Describe());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"axis " + std::to_string(153 + slot) + " move",
                                        "axis " + std::to_string(169 + slot) + " move", "button " + touch + " pressed",
                                        "pointer pressed", "button " + touch + " down", "pointer down"}),
              first);

    m_touch.TouchEventRecieved(TouchTestLocal::kFirstHandle, false, 0.25f, 0.5f, 0.0f);
    EXPECT_EQ((std::vector<std::string>{"button " + touch + " released", "pointer released"}), Frame());
    // The release frame already carries an up event for the key, yet the slot still counts as
    // active until a later frame.
    EXPECT_EQ(1, UpEventsOf(137 + slot));
    EXPECT_EQ(1u, m_touch.ActivePointerCount());

    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(1, UpEventsOf(137 + slot));
    // The slot is free from now on.
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(0u, m_touch.ActivePointerCount());
    EXPECT_EQ(0u, m_touch.GetCurrentSlot(slot).m_pointerId);
}

TEST_F(TouchInputDeviceTest, EveryFreeSlotSendsUpEveryFrame)
{
    Frame();
    // Sixteen events for sixteen slots also shows that idle slots send no axis or pointer events.
    EXPECT_EQ(16u, m_handler.m_events.size());
    for (u32 slot = 0; slot < Vantle::TouchInputDevice::kSlotCount; ++slot)
    {
        EXPECT_EQ(1, UpEventsOf(137 + slot));
    }
}

TEST_F(TouchInputDeviceTest, SeventeenthSimultaneousTouchIsIgnoredUntilASlotFrees)
{
    for (u64 handle = 1; handle <= 17; ++handle)
    {
        m_touch.TouchEventRecieved(handle, true, 0.01f * static_cast<float>(handle), 0.5f, 0.0f);
    }
    Frame();
    EXPECT_EQ(16u, m_touch.ActivePointerCount());
    std::vector<u32> ids;
    for (u32 slot = 0; slot < Vantle::TouchInputDevice::kSlotCount; ++slot)
    {
        Vantle::PointerState const& state = m_touch.GetCurrentSlot(slot);
        // Handles 1 to 16 fill the slots in the order they arrive, so 17 is the one that must be
        // absent.
        EXPECT_NE(17u, state.m_handle);
        EXPECT_NE(0u, state.m_pointerId);
        ids.push_back(state.m_pointerId);
    }
    // Sorting puts equal ids next to each other, which is what adjacent_find needs to detect a
    // duplicate.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
    // A move or release of the ignored touch changes nothing.
    m_touch.TouchEventRecieved(17, false, 0.0f, 0.0f, 0.0f);

    m_touch.TouchEventRecieved(3, false, 0.03f, 0.5f, 0.0f);
    // Two frames let the released touch send its released and then its idle up events. Only after
    // that can handle 17 take the slot.
    Frame();
    Frame();
    m_touch.TouchEventRecieved(17, true, 0.9f, 0.9f, 0.0f);
    Frame();
    EXPECT_EQ(16u, m_touch.ActivePointerCount());
    bool found = false;
    for (u32 slot = 0; slot < Vantle::TouchInputDevice::kSlotCount; ++slot)
    {
        found = found || m_touch.GetCurrentSlot(slot).m_handle == 17;
    }
    EXPECT_TRUE(found);
    // Lets go of the touches still held. Handle 3 was released earlier, so its second release
    // finds nothing to end.
    for (u64 handle = 1; handle <= 17; ++handle)
    {
        m_touch.TouchEventRecieved(handle, false, 0.0f, 0.0f, 0.0f);
    }
}

TEST_F(TouchInputDeviceTest, MovingKeepsTheIdAndPressingAgainGivesANewOne)
{
    m_touch.TouchEventRecieved(7, true, 0.1f, 0.1f, 0.0f);
    Frame();
    const u32 first = m_touch.GetMostRecentActiveTouch();
    ASSERT_NE(0u, first);
    // A second press report for a handle that is already down counts as a move, so the id stays
    // the same.
    m_touch.TouchEventRecieved(7, true, 0.3f, 0.2f, 0.0f);
    Frame();
    EXPECT_EQ(first, m_touch.GetMostRecentActiveTouch());
    float dx = 0.0f;
    float dy = 0.0f;
    EXPECT_TRUE(m_touch.GetTouchDelta(first, dx, dy));
    // The delta is the previous position minus the current one: 0.1 - 0.3 = -0.2 across and 0.1 -
    // 0.2 = -0.1 down.
    EXPECT_FLOAT_EQ(-0.2f, dx);
    EXPECT_FLOAT_EQ(-0.1f, dy);
    m_touch.TouchEventRecieved(7, false, 0.3f, 0.2f, 0.0f);
    // Three frames take the touch through released and up to a free slot, so handle 8 starts as a
    // fresh touch with an id of its own.
    Frame();
    Frame();
    Frame();
    m_touch.TouchEventRecieved(8, true, 0.3f, 0.2f, 0.0f);
    Frame();
    EXPECT_NE(first, m_touch.GetMostRecentActiveTouch());
    EXPECT_NE(0u, m_touch.GetMostRecentActiveTouch());
    m_touch.TouchEventRecieved(8, false, 0.3f, 0.2f, 0.0f);
}

TEST_F(TouchInputDeviceTest, MostRecentTouchIsTheLastPressedAndTheMouseKeepsItsOwn)
{
    Vantle::SimulatedMouseDevice mouse(m_touch);
    m_touch.TouchEventRecieved(21, true, 0.2f, 0.2f, 0.0f);
    Frame();
    // The mouse has no pointer to follow until the touch device has processed the press, so its
    // update comes after Frame().
    mouse.Update(TouchTestLocal::kFrame);
    const u32 followed = mouse.GetTrackedPointerId();
    ASSERT_NE(0u, followed);

    m_touch.TouchEventRecieved(22, true, 0.8f, 0.8f, 0.0f);
    Frame();
    EXPECT_NE(followed, m_touch.GetMostRecentActiveTouch());
    // Frame() leaves the touch device's own events in the handler. Without this clear, front()
    // would be one of those and not the mouse's.
    m_handler.m_events.clear();
    mouse.Update(TouchTestLocal::kFrame);
    EXPECT_EQ(followed, mouse.GetTrackedPointerId());
    ASSERT_FALSE(m_handler.m_events.empty());
    // The value 0.2 is the position of touch 21. Had the mouse switched to the newer touch, it
    // would be 0.8.
    EXPECT_FLOAT_EQ(0.2f, m_handler.m_events.front().m_value);

    m_touch.TouchEventRecieved(21, false, 0.2f, 0.2f, 0.0f);
    Frame();
    m_handler.m_events.clear();
    mouse.Update(TouchTestLocal::kFrame);
    // Losing the followed touch ends the mouse button within one update. The mouse does not jump
    // to touch 22 in that same update.
    EXPECT_EQ((std::vector<std::string>{"button 126 released", "button 126 up"}), m_handler.Take());
    mouse.Update(TouchTestLocal::kFrame);
    // Only the next update adopts the remaining touch, and it does so as a new press: both axes
    // move first, then the button goes down.
    EXPECT_EQ(m_touch.GetMostRecentActiveTouch(), mouse.GetTrackedPointerId());
    EXPECT_EQ((std::vector<std::string>{"axis 134 move", "axis 135 move", "button 126 pressed", "button 126 down"}),
              m_handler.Take());
    m_touch.TouchEventRecieved(22, false, 0.8f, 0.8f, 0.0f);
}

} // namespace
