/*
 * Checks how InputEventParameters::CreateNew turns a button, pointer or axis event into flags, a
 * key, a position and a scroll amount. Pointer events take two routes: Send passes them through
 * the UI manager, which keeps the touch records, while the event under test goes straight to
 * CreateNew, which is judged against those records. Time comes from m_now, which moves when a test
 * adds to it and is picked up by Timing::Update, so the length of a touch is exact. Tests that
 * send a press also send the release, so the touch does not stay down in the manager.
 */
#include "core/runtime/Timing.h"
#include "definitions/InputEventParameters.h"
#include "ui/UITestSupport.h"
#include "ui/UserInterfaceManager.h"
#include "ui/input/InputEvent.h"

#include <gtest/gtest.h>

namespace
{
using namespace Vantle;
using QuoinUI::Input::InputEventParameters;
using UITestSupport::UIFixture;

/// Events flattened for the UI, against the UI manager's touch records and a clock the test
/// advances.
class InputEventParametersTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // The test clock has to be in place before Timing::Init and the first Update, so that
        // timing starts from m_now and not from the real machine time.
        Timing::SetMachineClock(Timing::MachineClock([this]() { return m_now; }));
        Timing::Init();
        Timing::Update();
        InitEmptyProject();
        // Closes the current input pass and opens a new one, so the HandleInput calls made by Send
        // fall between a begin and an end.
        Manager().EndHandleInput();
        Manager().BeginHandleInput(false);
    }

    void TearDown() override
    {
        Manager().EndHandleInput();
        Manager().BeginHandleInput(false);
        // The installed clock captures this fixture, so it is replaced by an empty one before the
        // fixture is destroyed.
        Timing::SetMachineClock(Timing::MachineClock());
        UIFixture::TearDown();
    }

    /// A pointer position (normalised) that lands on the given UI point.
    static _Vector2<float> Normalised(float x, float y)
    {
        // Dividing undoes the scaling that CreateNew applies. With a scale of 800, for instance, x
        // = 40 becomes 0.05, and 0.05 * 800 is 40 again.
        _Vector2<float> const& scale = Manager().GetInputScale();
        return _Vector2<float>(x / scale.x, y / scale.y);
    }

    // The event points at the caller's state, so the position and the down flags must be set
    // before the call.
    void Send(PointerState& state, u16 kind)
    {
        InputEvent event = InputEvent::MakePointer(PointerStatePtr{&state, state.m_pointerId}, kind, 0);
        Manager().HandleInput(&event);
    }

    // Nanoseconds: the clock starts at 7 s.
    u64 m_now = 7000000000ull;
};

TEST_F(InputEventParametersTest, GamepadPressIsAGamepadKeyAtTheCurrentTouch)
{
    InputEvent event = InputEvent::MakeButton(223, InputEvent::kStatePressed, 1.0f, 0, 0);
    InputEventParameters const parameters = InputEventParameters::CreateNew(&event, nullptr, true);
    EXPECT_EQ(223u, parameters.m_key);
    EXPECT_TRUE(parameters.m_gamepad);
    EXPECT_TRUE(parameters.m_gamepadPressed);
    EXPECT_TRUE(parameters.m_edge);
    EXPECT_FALSE(parameters.m_pointer);
    EXPECT_FALSE(parameters.m_pointerPressed);
    EXPECT_FALSE(parameters.m_keyboard);
    // A button event carries no position of its own, so the primary pointer's position is used.
    EXPECT_EQ(Manager().GetPrimaryPointerPosition().x, parameters.GetPosition().x);
    EXPECT_EQ(Manager().GetPrimaryPointerPosition().y, parameters.GetPosition().y);
}

TEST_F(InputEventParametersTest, PointerPressFromUpBeginsAnEdgeInUISpace)
{
    PointerState state;
    state.m_pointerId = 6001;
    state.m_position = Normalised(40.0f, 30.0f);
    // Down is set while m_wasDown is left alone. That change from up to down is what makes the
    // press a beginning and an edge.
    state.m_down = 1;
    InputEvent event = InputEvent::MakePointer(PointerStatePtr{&state, 6001}, InputEvent::kStatePressed, 0);
    InputEventParameters const parameters = InputEventParameters::CreateNew(&event, nullptr, true);
    EXPECT_TRUE(parameters.m_pointerBegan);
    EXPECT_TRUE(parameters.m_edge);
    EXPECT_TRUE(parameters.m_pointerPressed);
    EXPECT_TRUE(parameters.m_activePressed);
    EXPECT_EQ(6001u, parameters.m_pointerId);
    EXPECT_NEAR(40.0f, parameters.GetPosition().x, 0.001f);
    EXPECT_NEAR(30.0f, parameters.GetPosition().y, 0.001f);
    // With false as the last argument the position stays normalised, so it equals the state's own
    // value instead of 40.
    InputEventParameters const raw = InputEventParameters::CreateNew(&event, nullptr, false);
    EXPECT_EQ(state.m_position.x, raw.GetPosition().x);
}

// One touch: the time between press and release, the distance moved along x in UI units, and
// whether the release should count as a tap.
struct TapCase
{
    u64 m_milliseconds;
    float m_distance;
    bool m_tap;
};

class InputEventParametersTapTest : public InputEventParametersTest, public ::testing::WithParamInterface<TapCase>
{
};

TEST_P(InputEventParametersTapTest, ReleaseIsATapOnlyWhenShortAndNear)
{
    TapCase const& tap = GetParam();
    PointerState state;
    state.m_pointerId = 6100 + static_cast<u32>(tap.m_milliseconds);
    state.m_position = Normalised(100.0f, 100.0f);
    state.m_down = 1;
    Send(state, InputEvent::kStatePressed);
    // Milliseconds to nanoseconds: 150 becomes 150,000,000. Timing::Update then makes the new time
    // current for the events that follow.
    m_now += tap.m_milliseconds * 1000000ull;
    Timing::Update();
    // The move is sent while the pointer is still down, so the manager has seen the distance
    // before the release is judged.
    state.m_wasDown = 1;
    state.m_position = Normalised(100.0f + tap.m_distance, 100.0f);
    Send(state, InputEvent::kStateDown);
    state.m_down = 0;
    InputEvent release = InputEvent::MakePointer(PointerStatePtr{&state, state.m_pointerId}, InputEvent::kStateReleased, 0);
    InputEventParameters const parameters = InputEventParameters::CreateNew(&release, nullptr, true);
    EXPECT_TRUE(parameters.m_pointerEnded);
    EXPECT_EQ(tap.m_tap, parameters.m_tap);
    // The manager gets the release after CreateNew has read it, because handling it ends the touch
    // that the tap is measured on.
    Manager().HandleInput(&release);
}

// The first case is within both limits and the other two break one each: 250 ms is too long, 40
// units is too far. The limits therefore lie between 150 and 250 ms and between 20 and 40 units.
INSTANTIATE_TEST_SUITE_P(Taps, InputEventParametersTapTest,
                         ::testing::Values(TapCase{150, 20.0f, true}, TapCase{250, 20.0f, false},
                                           TapCase{150, 40.0f, false}));

TEST_F(InputEventParametersTest, AnotherTouchBeingCurrentClearsTheActiveFlags)
{
    PointerState first;
    first.m_pointerId = 6200;
    first.m_position = Normalised(10.0f, 10.0f);
    first.m_down = 1;
    Send(first, InputEvent::kStatePressed);
    PointerState second;
    second.m_pointerId = 6201;
    second.m_position = Normalised(50.0f, 50.0f);
    second.m_down = 1;
    // The second press is built but not sent, so the first touch is still the manager's current
    // one. The pointer counts as pressed, but not as the active one.
    InputEvent event = InputEvent::MakePointer(PointerStatePtr{&second, 6201}, InputEvent::kStatePressed, 0);
    InputEventParameters const parameters = InputEventParameters::CreateNew(&event, nullptr, true);
    EXPECT_FALSE(parameters.m_activeTouch);
    EXPECT_FALSE(parameters.m_activePressed);
    EXPECT_TRUE(parameters.m_pointerPressed);
    first.m_wasDown = 1;
    first.m_down = 0;
    Send(first, InputEvent::kStateReleased);
}

TEST_F(InputEventParametersTest, ScrollWithoutAmountIsAScrollButNotScrolled)
{
    // The kind of event sets m_scroll, while m_scrolled also needs an amount other than zero.
    InputEvent still = InputEvent::MakeAxis(136, InputEvent::kStateMove, 0.0f, 0.0f, 0, 0);
    InputEventParameters const parameters = InputEventParameters::CreateNew(&still, nullptr, true);
    EXPECT_TRUE(parameters.m_scroll);
    EXPECT_FALSE(parameters.m_scrolled);
    InputEvent wheel = InputEvent::MakeAxis(136, InputEvent::kStateMove, 0.0f, -2.0f, 0, 0);
    InputEventParameters const turned = InputEventParameters::CreateNew(&wheel, nullptr, true);
    EXPECT_TRUE(turned.m_scrolled);
    // The amount is the second axis value, and it keeps its sign.
    EXPECT_EQ(-2.0f, turned.m_scrollAmount);
}

} // namespace
