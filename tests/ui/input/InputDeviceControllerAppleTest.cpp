/*
 * Checks how controller state turns into key and axis events, using a fake framework whose pads
 * the tests edit directly. A test changes m_pads, calls Poll for one device update, and reads
 * either the returned busy events or the handler's full list. Init installs the player numbers and
 * pause handlers, and a poll that finds a changed set of pads sets them up again. The last tests
 * run the device with no framework at all, and check the static link notification, whose state
 * outlives a test and is therefore put back by hand.
 */
#include "core/base/Delegate.h"
#include "ui/input/HandleOpenURL.h"
#include "ui/input/IGameControllerFramework.h"
#include "ui/input/InputDeviceControllerApple.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace ControllerTestLocal
{
const u32 kA = 223;
const u32 kB = 224;
const u32 kStart = 230;
const u32 kPause = 229;
const u32 kDPadUp = 219;
} // namespace ControllerTestLocal

/// A game-controller framework whose controllers the test plugs in, presses and removes.
class FakeFramework : public Vantle::IGameControllerFramework
{
public:
    // What one plugged-in controller answers. The defaults describe a fully extended pad, so
    // m_pads.resize(n) is enough for most tests, and a player of -1 shows that the device never
    // assigned one.
    struct Pad
    {
        GamepadState m_state;
        bool m_gamepad = true;
        bool m_extended = true;
        std::string m_vendor;
        int m_player = -1;
        Vantle::Delegate0<void> m_pause;
    };

    // Installs itself as the framework on construction and leaves none on destruction, so the
    // tests without a fixture run with no framework.
    FakeFramework() { SetInstance(this); }
    ~FakeFramework() override { SetInstance(nullptr); }

    unsigned GetControllerCount() const override { return static_cast<unsigned>(m_pads.size()); }
    bool HasController(unsigned index) const override { return index < m_pads.size(); }
    // The profile, name, player and pause calls index without a bounds test, so the index must be
    // below GetControllerCount().
    bool HasGamepadProfile(unsigned index) const override { return m_pads[index].m_gamepad; }
    bool HasExtendedGamepadProfile(unsigned index) const override { return m_pads[index].m_extended; }
    bool GetVendorName(unsigned index, std::string& name) const override
    {
        name = m_pads[index].m_vendor;
        // An empty vendor name counts as having no name, which makes the device fall back to
        // "Unknown".
        return !name.empty();
    }
    void SetPlayerIndex(unsigned index, int player) override { m_pads[index].m_player = player; }
    // Kept with the pad, so the handler goes away when the pad is erased, and a test can call it
    // to play the pause button.
    void SetPauseHandler(unsigned index, Vantle::Delegate0<void> const& handler) override { m_pads[index].m_pause = handler; }
    bool ReadGamepad(unsigned index, GamepadState& state) const override
    {
        // An index past the end reports failure and leaves the caller's state as it was.
        if (index >= m_pads.size())
        {
            return false;
        }
        state = m_pads[index].m_state;
        return true;
    }

    // A pad's position is its controller index, so erasing one shifts those behind it down by one.
    std::vector<Pad> m_pads;
};

class ControllerAppleTest : public ::testing::Test
{
protected:
    /// One poll; answers the frame's events other than the idle "up" ones.
    std::vector<InputTest::Recorded> Poll()
    {
        m_handler.m_events.clear();
        m_device.Update(1.0f / 60.0f);
        std::vector<InputTest::Recorded> busy;
        for (InputTest::Recorded const& event : m_handler.m_events)
        {
            // Only the returned copy loses the up events; m_handler still holds them for tests
            // that count ups.
            if (event.m_state != Vantle::InputEvent::kStateUp)
            {
                busy.push_back(event);
            }
        }
        return busy;
    }

    static int Count(std::vector<InputTest::Recorded> const& events, u32 key, u16 state, int controller)
    {
        int count = 0;
        for (InputTest::Recorded const& event : events)
        {
            // Does not look at the event class, unlike the cabinet test's Count; the controller
            // number must match as well.
            count += event.m_key == key && event.m_state == state && event.m_controller == controller ? 1 : 0;
        }
        return count;
    }

    InputTest::RecordingHandler m_handler;
    // The order counts: the framework is in place before the device is built and is cleared only
    // after the device is gone.
    FakeFramework m_framework;
    Vantle::InputDeviceControllerApple m_device;
};

TEST_F(ControllerAppleTest, ButtonsReportPressDownReleaseAndUpPerPlayer)
{
    using namespace ControllerTestLocal;
    m_framework.m_pads.resize(2);
    m_device.Init();
    m_framework.m_pads[1].m_state.m_a = true;
    std::vector<InputTest::Recorded> events = Poll();
    EXPECT_EQ(1, Count(events, kA, Vantle::InputEvent::kStatePressed, 1));
    EXPECT_EQ(1, Count(events, kA, Vantle::InputEvent::kStateDown, 1));
    EXPECT_EQ(0, Count(events, kA, Vantle::InputEvent::kStatePressed, 0));
    EXPECT_TRUE(m_device.IsDown(kA));
    EXPECT_TRUE(m_device.IsDown(kA, 1));
    EXPECT_FALSE(m_device.IsDown(kA, 0));

    // The button is still held, so this poll repeats the down but not the press.
    events = Poll();
    EXPECT_EQ(0, Count(events, kA, Vantle::InputEvent::kStatePressed, 1));
    EXPECT_EQ(1, Count(events, kA, Vantle::InputEvent::kStateDown, 1));

    m_framework.m_pads[1].m_state.m_a = false;
    // The handler's total less the busy events leaves the ups: 2 x 15 + 1 = 31.
    events = Poll();
    EXPECT_EQ(1, Count(events, kA, Vantle::InputEvent::kStateReleased, 1));
    EXPECT_EQ(0.0f, events.front().m_value);
    // Fifteen buttons are up on each of the two controllers, and the pause key once.
    EXPECT_EQ(31u, m_handler.m_events.size() - events.size());
    EXPECT_EQ(0, m_framework.m_pads[0].m_player);
    EXPECT_EQ(1, m_framework.m_pads[1].m_player);
}

TEST_F(ControllerAppleTest, QueriesAnswerOnlyTheirKeysAndTheDPadNeedsMoreThanPointNineNine)
{
    using namespace ControllerTestLocal;
    m_framework.m_pads.resize(1);
    m_device.Init();
    m_framework.m_pads[0].m_state.m_b = true;
    m_framework.m_pads[0].m_state.m_dpadUp = 0.99f;
    std::vector<InputTest::Recorded> events = Poll();
    EXPECT_EQ(1, Count(events, kB, Vantle::InputEvent::kStatePressed, 0));
    // The press event went out, yet the query says no: IsDown covers fewer keys than the events
    // do.
    EXPECT_FALSE(m_device.IsDown(kB, 0));
    EXPECT_FALSE(m_device.IsDown(kDPadUp, 0));
    // The threshold is strict: 0.99 is still up, while 0.995 counts as down.
    m_framework.m_pads[0].m_state.m_dpadUp = 0.995f;
    events = Poll();
    EXPECT_EQ(1, Count(events, kDPadUp, Vantle::InputEvent::kStatePressed, 0));
    EXPECT_TRUE(m_device.IsDown(kDPadUp, 0));
}

TEST_F(ControllerAppleTest, StartComesOnlyFromTheExtraBits)
{
    using namespace ControllerTestLocal;
    m_framework.m_pads.resize(2);
    m_device.Init();
    // The first poll sets the controllers up afresh, which clears their extra bits.
    Poll();
    // Sets the same extra bit way for two keys, to show that A ignores it and start follows it.
    m_device.SetButtonDown(kA, 1);
    m_device.SetButtonDown(kStart, 1);
    std::vector<InputTest::Recorded> events = Poll();
    EXPECT_TRUE(m_device.IsDown(kStart, 1));
    EXPECT_FALSE(m_device.IsDown(kA, 1));
    EXPECT_EQ(1, Count(events, kStart, Vantle::InputEvent::kStatePressed, 1));
    // The extra bit stays set over polls until it is taken back here, and the next poll then
    // reports the release.
    m_device.SetButtonUp(kStart, 1);
    events = Poll();
    EXPECT_FALSE(m_device.IsDown(kStart, 1));
    EXPECT_EQ(1, Count(events, kStart, Vantle::InputEvent::kStateReleased, 1));
}

TEST_F(ControllerAppleTest, PauseButtonSendsThePauseKeyOnceThenUp)
{
    using namespace ControllerTestLocal;
    m_framework.m_pads.resize(1);
    m_device.Init();
    // Init must have installed the handler by now; the assert stops the test before an empty
    // delegate is called.
    ASSERT_FALSE(m_framework.m_pads[0].m_pause.IsEmpty());
    // Comes before the first poll, so the request has to survive the fresh set-up which that poll
    // does.
    m_framework.m_pads[0].m_pause();
    std::vector<InputTest::Recorded> events = Poll();
    EXPECT_EQ(1, Count(events, kPause, Vantle::InputEvent::kStatePressed, 0));
    EXPECT_EQ(1, Count(events, kPause, Vantle::InputEvent::kStateDown, 0));
    // The returned list is ignored because it leaves out the ups; the loop reads the handler's
    // full list instead.
    Poll();
    int ups = 0;
    for (InputTest::Recorded const& event : m_handler.m_events)
    {
        ups += event.m_key == kPause ? 1 : 0;
        EXPECT_FALSE(event.m_key == kPause && event.m_state != Vantle::InputEvent::kStateUp);
    }
    // One up for the controller's own pause bit, one from the pause step.
    EXPECT_EQ(2, ups);
}

TEST_F(ControllerAppleTest, PluggingAndRemovingWhilePollingSetsControllersUpAgain)
{
    using namespace ControllerTestLocal;
    m_device.Init();
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(0u, m_device.AttachedControllerCount());

    for (int i = 0; i < 5; ++i)
    {
        // Added after Init, so the device can learn of these pads only by polling.
        m_framework.m_pads.emplace_back();
        m_framework.m_pads.back().m_state.m_x = true;
    }
    std::vector<InputTest::Recorded> events = Poll();
    // The attached count includes all five pads although only four get a player number and events.
    EXPECT_EQ(5u, m_device.AttachedControllerCount());
    for (int player = 0; player < 4; ++player)
    {
        EXPECT_EQ(player, m_framework.m_pads[player].m_player);
        EXPECT_EQ(1, Count(events, 225, Vantle::InputEvent::kStatePressed, player));
    }
    // The fifth controller is never polled.
    EXPECT_EQ(-1, m_framework.m_pads[4].m_player);
    EXPECT_EQ(0, Count(events, 225, Vantle::InputEvent::kStatePressed, 4));

    // One goes: the rest move up, and buttons still held are pressed again.
    m_framework.m_pads.erase(m_framework.m_pads.begin());
    // Player 3 already had this key down through the pad that has now moved to index 2. A new
    // press for player 3 therefore shows that the old button state was dropped.
    events = Poll();
    EXPECT_EQ(4u, m_device.AttachedControllerCount());
    EXPECT_EQ(1, Count(events, 225, Vantle::InputEvent::kStatePressed, 3));

    m_framework.m_pads.clear();
    events = Poll();
    // Pulling out pads with a button held gives no released event; the key query simply stops
    // answering yes.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(m_device.IsDown(225));
    EXPECT_EQ("Unknown", m_device.GetControllerName(0));
}

TEST_F(ControllerAppleTest, ProfilesAndNames)
{
    m_framework.m_pads.resize(3);
    m_framework.m_pads[0].m_vendor = "Pad Maker";
    m_framework.m_pads[1].m_extended = false;
    m_framework.m_pads[2].m_extended = false;
    m_framework.m_pads[2].m_gamepad = false;
    m_device.Init();
    // Pad 0 has both profiles and the extended one decides, giving 1. A plain gamepad gives 0, a
    // pad with neither gives 3, and index 3, where no pad exists, gives 2.
    EXPECT_EQ(1u, m_device.GetAppleControllerProfileType(0));
    EXPECT_EQ(0u, m_device.GetAppleControllerProfileType(1));
    EXPECT_EQ(3u, m_device.GetAppleControllerProfileType(2));
    EXPECT_EQ(2u, m_device.GetAppleControllerProfileType(3));
    EXPECT_EQ("Pad Maker", m_device.GetControllerName(0));
    // Index 1 has a pad without a vendor name and index 7 has no pad; both get the same fallback.
    EXPECT_EQ("Unknown", m_device.GetControllerName(1));
    EXPECT_EQ("Unknown", m_device.GetControllerName(7));
}

TEST_F(ControllerAppleTest, SticksReadWithUpNegativeOnlyOnExtendedControllers)
{
    m_framework.m_pads.resize(2);
    // Pushed halfway up on the framework's side, where up is positive; the event must carry -0.5.
    m_framework.m_pads[0].m_state.m_leftStickY = 0.5f;
    m_framework.m_pads[0].m_state.m_rightTrigger = 0.25f;
    // Pad 1 is a plain gamepad and must send no axis event, which the controller check in the loop
    // enforces.
    m_framework.m_pads[1].m_extended = false;
    m_device.Init();
    std::vector<InputTest::Recorded> events = Poll();
    int axes = 0;
    for (InputTest::Recorded const& event : events)
    {
        if (event.m_class != Vantle::InputEvent::kClassAxis)
        {
            continue;
        }
        ++axes;
        EXPECT_EQ(0, event.m_controller);
        if (event.m_key == 235)
        {
            EXPECT_FLOAT_EQ(-0.5f, event.m_value);
        }
        if (event.m_key == 239)
        {
            EXPECT_FLOAT_EQ(0.25f, event.m_value);
        }
    }
    // Without this count the loop would also pass on a list with no axis events. Only two values
    // were set, so axes at rest are reported too.
    EXPECT_EQ(6, axes);
}

TEST(ControllerAppleWithoutFramework, SendsNothingAndReportsNoControllers)
{
    InputTest::RecordingHandler handler;
    Vantle::InputDeviceControllerApple device;
    device.Init();
    // No pause was asked for, so not even an up for the pause key may appear.
    device.Update(0.0f);
    EXPECT_TRUE(handler.m_events.empty());
    EXPECT_EQ(0u, device.AttachedControllerCount());
    EXPECT_EQ(14u, device.GetDeviceType());
}

// The keyboard's pause key asks the device for a pause with no controller at all: the pause key's
// press and down go out once, its up the update after, and then nothing again.
TEST(ControllerAppleWithoutFramework, APauseAskedForIsSentOnceThenReleased)
{
    using namespace ControllerTestLocal;
    InputTest::RecordingHandler handler;
    Vantle::InputDeviceControllerApple device;
    device.Init();
    device.RequestPause();
    // One inner list per update, so the test can tell which update sent which state, and in what
    // order.
    std::vector<std::vector<u16>> states;
    for (int update = 0; update < 3; ++update)
    {
        handler.m_events.clear();
        device.Update(0.0f);
        states.emplace_back();
        for (InputTest::Recorded const& event : handler.m_events)
        {
            EXPECT_EQ(kPause, event.m_key);
            states.back().push_back(event.m_state);
        }
    }
    EXPECT_EQ((std::vector<u16>{Vantle::InputEvent::kStatePressed, Vantle::InputEvent::kStateDown}), states[0]);
    EXPECT_EQ((std::vector<u16>{Vantle::InputEvent::kStateUp}), states[1]);
    EXPECT_TRUE(states[2].empty());
}

TEST(HandleOpenURL, NotifiesWaitingLinkOnceAndOnlyMarksWithoutOne)
{
    std::vector<std::string> opened;
    // The callback holds a reference to the local list, so it must not stay registered after this
    // test.
    Vantle::HandleOpenURL::s_callbacks.push_back([&opened](char const* url) { opened.push_back(url); });
    // No link has been set yet: the call leaves its mark but runs no callback.
    Vantle::HandleOpenURL::NotifyOfOpen();
    EXPECT_TRUE(Vantle::HandleOpenURL::s_hasNotified);
    EXPECT_TRUE(opened.empty());
    Vantle::HandleOpenURL::s_url = "wyrmcrusher://city/3";
    Vantle::HandleOpenURL::NotifyOfOpen();
    // The link was used up by the call before, so this one must not deliver it again.
    Vantle::HandleOpenURL::NotifyOfOpen();
    EXPECT_EQ(std::vector<std::string>{"wyrmcrusher://city/3"}, opened);
    // Both are static and would carry over into later tests; the callback would also refer to a
    // list that no longer exists.
    Vantle::HandleOpenURL::s_callbacks.clear();
    Vantle::HandleOpenURL::s_hasNotified = false;
}

} // namespace
