/*
 * Drives the cabinet device with hand-made state words and checks the key events that come out.
 * Each call to Frame sets one word, runs one update and hands back that update's events, so a test
 * reads as a sequence of frames. The order of the frames matters, because what a word reports
 * depends on the words before it.
 */
#include "ui/input/InputDeviceControllerAppleIcade.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace AppleIcadeTestLocal
{
// Each constant is one bit of the raw word: bit 4 gives 16, which the table in the last test pairs
// with key 225.
const u32 kJoystickUp = 1u << 0;
const u32 kButton1 = 1u << 4;
const u32 kButton2 = 1u << 5;
const unsigned int kDPadUp = 219;
const unsigned int kGamepadA = 223;
const unsigned int kGamepadX = 225;
} // namespace AppleIcadeTestLocal
} // namespace

class AppleIcadeTest : public ::testing::Test
{
protected:
    /// One frame with the given state word; answers the frame's events.
    std::vector<InputTest::Recorded> Frame(u32 raw)
    {
        // Clearing first keeps the returned copy to this update alone, while the device still
        // remembers earlier frames.
        m_handler.m_events.clear();
        m_device.SetRawState(raw);
        m_device.Update(1.0f / 60.0f);
        return m_handler.m_events;
    }

    static int Count(const std::vector<InputTest::Recorded>& events, unsigned int keyId, u32 state)
    {
        int count = 0;
        for (const InputTest::Recorded& event : events)
        {
            count += event.m_key == keyId && event.m_state == state && event.m_class == Vantle::InputEvent::kClassButton
                         ? 1
                         : 0;
        }
        return count;
    }

    // Declared before the device, so it is built first and is still there when the device is
    // destroyed.
    InputTest::RecordingHandler m_handler;
    Vantle::InputDeviceControllerAppleIcade m_device;
};

TEST_F(AppleIcadeTest, UnusedCabinetSendsNothingAndIsNotAttached)
{
    // A zero word on an untouched device gives no events at all; after a first use the same word
    // gives twelve ups.
    EXPECT_TRUE(Frame(0).empty());
    EXPECT_EQ(0u, m_device.AttachedControllerCount());
    EXPECT_FALSE(m_device.IsControllerAttached(0));
    EXPECT_EQ(&m_device, Vantle::InputDeviceControllerAppleIcade::GetInstance());
}

TEST_F(AppleIcadeTest, HeldJoystickIsPressedOnceThenDownEachFrameThenReleased)
{
    using namespace AppleIcadeTestLocal;
    for (int frame = 0; frame < 3; ++frame)
    {
        const std::vector<InputTest::Recorded> events = Frame(kJoystickUp);
        EXPECT_EQ(frame == 0 ? 1 : 0, Count(events, kDPadUp, Vantle::InputEvent::kStatePressed)) << frame;
        EXPECT_EQ(1, Count(events, kDPadUp, Vantle::InputEvent::kStateDown)) << frame;
        EXPECT_EQ(0, Count(events, kDPadUp, Vantle::InputEvent::kStateUp)) << frame;
        // Up events for the eleven other controls every frame.
        EXPECT_EQ(frame == 0 ? 13u : 12u, events.size()) << frame;
    }
    const std::vector<InputTest::Recorded> released = Frame(0);
    // The released event and the first up arrive in the same frame, not one after the other.
    EXPECT_EQ(1, Count(released, kDPadUp, Vantle::InputEvent::kStateReleased));
    EXPECT_EQ(1, Count(released, kDPadUp, Vantle::InputEvent::kStateUp));
    EXPECT_EQ(0.0f, released.front().m_value);
}

TEST_F(AppleIcadeTest, ButtonOneIsXAndButtonTwoIsA)
{
    using namespace AppleIcadeTestLocal;
    EXPECT_EQ(1, Count(Frame(kButton1), kGamepadX, Vantle::InputEvent::kStatePressed));
    EXPECT_EQ(1, Count(Frame(kButton2), kGamepadA, Vantle::InputEvent::kStatePressed));
}

TEST_F(AppleIcadeTest, UsedCabinetStaysAttachedAndReportsAllTwelveUp)
{
    using namespace AppleIcadeTestLocal;
    Frame(kButton1);
    const std::vector<InputTest::Recorded> idle = Frame(0);
    int ups = 0;
    for (const InputTest::Recorded& event : idle)
    {
        ups += event.m_state == Vantle::InputEvent::kStateUp && event.m_class == Vantle::InputEvent::kClassButton ? 1 : 0;
    }
    EXPECT_EQ(12, ups);
    EXPECT_EQ(1u, m_device.AttachedControllerCount());
    EXPECT_TRUE(m_device.IsControllerAttached(0));
    EXPECT_FALSE(m_device.IsControllerAttached(1));
}

TEST_F(AppleIcadeTest, EveryControlMapsToItsGamePadKey)
{
    // Indexed by raw bit. The keys do not rise with the bits (bit 1 is 222, bit 2 is 220), so an
    // offset from 219 could not replace the table.
    const unsigned int kKeyOfRawBit[] = {219, 222, 220, 221, 225, 223, 224, 226, 227, 228, 231, 229};
    for (unsigned int rawBit = 0; rawBit < 12; ++rawBit)
    {
        // A new pair for each bit means no earlier control is being let go, and the first event
        // belongs to the bit under test.
        InputTest::RecordingHandler handler;
        Vantle::InputDeviceControllerAppleIcade device;
        device.SetRawState(1u << rawBit);
        device.Update(0.0f);
        ASSERT_FALSE(handler.m_events.empty());
        EXPECT_EQ(kKeyOfRawBit[rawBit], handler.m_events.front().m_key) << rawBit;
        EXPECT_EQ(1.0f, handler.m_events.front().m_value);
        EXPECT_EQ(0, handler.m_events.front().m_controller);
    }
}
