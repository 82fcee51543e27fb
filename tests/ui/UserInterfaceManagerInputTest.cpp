/*
 * Feeds the UI manager button and pointer events by hand and checks what it consumes, which
 * component has the focus, who owns a touch and when stale state is dropped. Time comes from
 * m_now, so a frame passes only when a test says so. SetUp leaves an input frame open, and
 * EndFrame closes it and opens the next, so events can be sent at any point of a test. One test
 * goes through a real InputManager and touch device instead, to show that consumed input does not
 * reach a game action.
 */
#include "core/runtime/Timing.h"
#include "definitions/InputEventParameters.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UITestSupport.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/input/InputActionMapper.h"
#include "ui/input/InputEvent.h"
#include "ui/input/InputManager.h"
#include "ui/input/ThreadedTouchInputDevice.h"
#include "ui/visual/IVisualComponentHost.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
using namespace Vantle;
using UITestSupport::UIFixture;

namespace UIInputTestLocal
{
// One sixtieth of a second: 1,000,000,000 / 60 is about 16,666,667.
const u64 kFrameNanoseconds = 16666667ull;
const u32 kGamepadA = 223;
const u32 kGamepadB = 224;
} // namespace UIInputTestLocal

/// The UI manager as every input event's first stop, on a clock the test advances.
class UserInterfaceManagerInputTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // The clock reads m_now through this fixture at each call, so it must be installed before
        // Init and replaced before the fixture is gone.
        Timing::SetMachineClock(Timing::MachineClock([this]() { return m_now; }));
        Timing::Init();
        Timing::Update();
        InitEmptyProject();
        ASSERT_EQ(&Manager(), IInputEventHandler::GetInstance());
        // Nothing of an earlier test is consumed or held any more.
        Manager().RequestComponentFocus(nullptr);
        // A consumed event also hides the frame after it, so a single step could still leave the
        // manager swallowing input. Two steps let both frames pass.
        EndFrame();
        EndFrame();
    }

    void TearDown() override
    {
        Manager().RequestComponentFocus(nullptr);
        EndFrame();
        EndFrame();
        // The default clock comes back only after the last EndFrame, which still depends on m_now,
        // and before the fixture that the lambda points to is destroyed.
        Timing::SetMachineClock(Timing::MachineClock());
        UIFixture::TearDown();
    }

    void AdvanceMilliseconds(u64 milliseconds)
    {
        m_now += milliseconds * 1000000ull;
        Timing::Update();
    }

    /// Closes the current input frame and opens the next.
    void EndFrame()
    {
        // The time moves between the end of one frame and the start of the next, so the two never
        // share a clock value. Passing false says that no touch is being emulated; a pointer still
        // held by a test can then be dropped together with the focus, as the last test shows.
        Manager().EndHandleInput();
        m_now += UIInputTestLocal::kFrameNanoseconds;
        Timing::Update();
        Manager().BeginHandleInput(false);
    }

    bool Button(u32 key, u16 state)
    {
        InputEvent event = InputEvent::MakeButton(key, state, 1.0f, 0, 0);
        // True means that the manager took the event and the game must not see it.
        return Manager().HandleInput(&event);
    }

    /// A pointer event for a state the test keeps; positions are normalised.
    bool Pointer(PointerState& state, u16 kind)
    {
        // The event points at the caller's state instead of holding a copy, so the state must stay
        // at its address while the manager may still use it.
        InputEvent event = InputEvent::MakePointer(PointerStatePtr{&state, state.m_pointerId}, kind, 0);
        return Manager().HandleInput(&event);
    }

    static PointerState Pressed(u32 id, float x, float y)
    {
        PointerState state;
        state.m_pointerId = id;
        state.m_position = _Vector2<float>(x, y);
        state.m_down = 1;
        return state;
    }

    static void Release(PointerState& state)
    {
        // The old value must be saved before it is cleared: a pressed state goes from m_down 1 to
        // m_wasDown 1 and m_down 0, which tells a release from a pointer that was never down.
        state.m_wasDown = state.m_down;
        state.m_down = 0;
    }

    u64 m_now = 5000000000ull;
};

TEST_F(UserInterfaceManagerInputTest, ConsumedEventHidesItsFrameAndTheNextFromTheGame)
{
    using namespace UIInputTestLocal;
    Component* holder = Make("holder");
    EXPECT_FALSE(Button(kGamepadB, InputEvent::kStatePressed));
    // A focused component takes every event.
    Manager().RequestComponentFocus(holder);
    EXPECT_TRUE(Button(kGamepadA, InputEvent::kStatePressed));
    Manager().RequestComponentFocus(nullptr);
    // The focus is gone, but the same frame has already consumed an event, so the other gamepad's
    // press is hidden too.
    EXPECT_TRUE(Button(kGamepadB, InputEvent::kStatePressed));
    EXPECT_TRUE(Manager().EndHandleInput());

    // This ends the first frame a second time, after the explicit call above, and the consumption
    // must still carry over into the next frame.
    EndFrame();
    EXPECT_TRUE(Button(kGamepadB, InputEvent::kStatePressed));
    EXPECT_TRUE(Button(kGamepadB, InputEvent::kStateDown));
    EndFrame();
    // The events of the second frame were hidden only by the carry-over and did not renew it.
    // Otherwise a steady stream of input would stay hidden for good.
    EXPECT_FALSE(Button(kGamepadB, InputEvent::kStateDown));
    EXPECT_FALSE(Manager().EndHandleInput());
}

TEST_F(UserInterfaceManagerInputTest, ConsumedPressNeverReachesTheGameAction)
{
    using namespace UIInputTestLocal;
    Component* holder = Make("holder");
    InputManager input;
    ThreadedTouchInputDevice* touch = new ThreadedTouchInputDevice();
    input.AddInputDevice(static_cast<PointerInputDevice*>(touch));
    int presses = 0;
    // All sixteen keys from 137 to 152 lead to action 9, so the count does not depend on which of
    // them the touch is reported under.
    for (u32 key = 137; key < 153; ++key)
    {
        touch->AddAction(key, InputEvent::kStatePressed, new InputActionMapper(InputActionMapper::Callback(), 9, 1));
    }
    input.RegisterInputCallback(9, [&presses](InputEvent*) {
        ++presses;
        return true;
    });

    Manager().RequestComponentFocus(holder);
    touch->TouchEventRecieved(0x700, true, 0.5f, 0.5f, 0.0f);
    input.Update(0.0f);
    EXPECT_EQ(0, presses);
    touch->TouchEventRecieved(0x700, false, 0.5f, 0.5f, 0.0f);
    input.Update(0.0f);
    input.Update(0.0f);
    Manager().RequestComponentFocus(nullptr);
    // The frame after the focus went still counts as consumed; the one after that does not.
    input.Update(0.0f);
    touch->TouchEventRecieved(0x701, true, 0.5f, 0.5f, 0.0f);
    input.Update(0.0f);
    // Exactly one: the press of 0x701 arrives, and the earlier press of 0x700 is not delivered
    // late.
    EXPECT_EQ(1, presses);
    touch->TouchEventRecieved(0x701, false, 0.5f, 0.5f, 0.0f);
    input.Update(0.0f);
    input.Update(0.0f);
}

TEST_F(UserInterfaceManagerInputTest, SeventeenSimultaneousTouchesAppendASeventeenthRecord)
{
    // A deque keeps its elements in place when it grows at the end, so the states that earlier
    // events point to stay valid. A vector could move them.
    std::deque<PointerState> touches;
    for (u32 i = 0; i < 17; ++i)
    {
        touches.push_back(Pressed(9000 + i, 0.01f * static_cast<float>(i), 0.5f));
        Pointer(touches.back(), InputEvent::kStatePressed);
    }
    ASSERT_EQ(17u, Manager().GetTouchRecordCount());
    // The ids run from 9000 to 9016, so the seventeenth touch has id 9000 + 16 and, with records
    // counted from 0, index 16.
    UITouchInfo* last = Manager().GetTouchInfo(9016);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(16, last->m_index);
    EXPECT_EQ(1, last->m_pressed);
    // The first pointer became primary; the others are not.
    EXPECT_EQ(9000u, Manager().GetPrimaryPointerId());

    for (PointerState& touch : touches)
    {
        Release(touch);
        Pointer(touch, InputEvent::kStateReleased);
    }
    // An id of 0 stands for no primary pointer, which is why the test ids start well above it.
    EXPECT_EQ(0u, Manager().GetPrimaryPointerId());
    // Lifted records are taken over by the next touches.
    PointerState next = Pressed(9100, 0.2f, 0.2f);
    Pointer(next, InputEvent::kStatePressed);
    // The count stays at 17 because the new touch reuses a lifted record, and index 0 shows that
    // the first free one is taken.
    EXPECT_EQ(17u, Manager().GetTouchRecordCount());
    EXPECT_EQ(0, Manager().GetTouchInfo(9100)->m_index);
    Release(next);
    Pointer(next, InputEvent::kStateReleased);
}

TEST_F(UserInterfaceManagerInputTest, LockedFocusRefusesAnotherComponent)
{
    Component* first = Make("first");
    Component* second = Make("second");
    // The second argument locks the focus, so the request for the other component just below is
    // refused.
    Manager().RequestComponentFocus(first, true);
    Manager().RequestComponentFocus(second);
    EXPECT_EQ(first, Manager().GetFocusedComponent());
    EXPECT_TRUE(first->HasFocus());
    EXPECT_FALSE(second->HasFocus());

    // Dropping the focus also ends the lock. The first component then takes it again without
    // locking, and this time the second one can have it.
    Manager().RequestComponentDropFocus(first);
    Manager().RequestComponentFocus(first);
    Manager().RequestComponentFocus(second);
    EXPECT_EQ(second, Manager().GetFocusedComponent());
    EXPECT_FALSE(first->HasFocus());
    EXPECT_TRUE(second->HasFocus());
    // Dropping a component that does not hold the focus changes nothing.
    Manager().RequestComponentDropFocus(first);
    EXPECT_EQ(second, Manager().GetFocusedComponent());
}

TEST_F(UserInterfaceManagerInputTest, TouchOwnershipGoesToTheFirstAskerAndLeavesWithADeletedOwner)
{
    Component* owner = Make("owner");
    Component* other = Make("other");
    // Ownership is kept in the touch's record, so a request for an id that has not been pressed
    // yet fails.
    EXPECT_FALSE(Manager().RequestTouchOwnership(4242, owner));
    PointerState touch = Pressed(4242, 0.3f, 0.3f);
    Pointer(touch, InputEvent::kStatePressed);
    EXPECT_TRUE(Manager().RequestTouchOwnership(4242, owner));
    // Asking again as the current owner succeeds, so a component need not remember whether it has
    // asked before.
    EXPECT_TRUE(Manager().RequestTouchOwnership(4242, owner));
    EXPECT_FALSE(Manager().RequestTouchOwnership(4242, other));
    // A drop counts only when it comes from the owner; this one leaves the owner in place.
    Manager().DropTouchOwnership(4242, other);
    EXPECT_EQ(owner, Manager().GetTouchInfo(4242)->m_owner);

    // Taking the focus as well gives the manager two pointers to the component, and both must be
    // cleared when it is deleted.
    Manager().RequestComponentFocus(owner);
    GameCore::DestroyEntity(owner);
    GameCore::Internal::FlushEntityDeleteQueue();
    EXPECT_EQ(nullptr, Manager().GetTouchInfo(4242)->m_owner);
    EXPECT_EQ(nullptr, Manager().GetFocusedComponent());
    // The touch is still down and its record survived the owner, so another component can claim
    // it.
    EXPECT_TRUE(Manager().RequestTouchOwnership(4242, other));
    Release(touch);
    Pointer(touch, InputEvent::kStateReleased);
}

// Visual components track touches and test the safe zone through the host the manager installs:
// without it every tracked touch would be dropped at the next update.
TEST_F(UserInterfaceManagerInputTest, VisualComponentsSeeTheManagersTouchesOwnershipAndSafeZone)
{
    QuoinUI::IVisualComponentHost* host = QuoinUI::GetVisualComponentHost();
    ASSERT_NE(nullptr, host);
    Component* owner = Make("owner");
    Component* other = Make("other");
    EXPECT_EQ(nullptr, host->GetTouchInfo(4343));
    PointerState touch = Pressed(4343, 0.3f, 0.3f);
    Pointer(touch, InputEvent::kStatePressed);
    ASSERT_NE(nullptr, host->GetTouchInfo(4343));
    // Comparing addresses shows that the host hands out the manager's own record, so an owner set
    // through one is seen through the other.
    EXPECT_EQ(Manager().GetTouchInfo(4343), host->GetTouchInfo(4343));
    EXPECT_TRUE(host->RequestTouchOwnership(4343, owner));
    EXPECT_FALSE(host->RequestTouchOwnership(4343, other));
    host->DropTouchOwnership(4343, owner);
    EXPECT_EQ(nullptr, Manager().GetTouchInfo(4343)->m_owner);
    Release(touch);
    Pointer(touch, InputEvent::kStateReleased);

    // No size yet: nothing is outside the zone. Then the zone is the screen.
    Manager().SetScreenSize(0.0f, 0.0f);
    // With a size of 0 by 0 the bounds reach beyond 1e30 on either side, so no real position
    // counts as outside.
    VantleRectangleT<float> const whole = host->GetScreenSafeZoneBounds();
    EXPECT_LT(whole.left, -1.0e30f);
    EXPECT_GT(whole.right, 1.0e30f);
    Manager().SetScreenSize(320.0f, 200.0f);
    VantleRectangleT<float> const zone = host->GetScreenSafeZoneBounds();
    EXPECT_EQ(0.0f, zone.left);
    EXPECT_EQ(0.0f, zone.top);
    EXPECT_EQ(320.0f, zone.right);
    EXPECT_EQ(200.0f, zone.bottom);
}

TEST_F(UserInterfaceManagerInputTest, ReleaseThatNeverCameIsDroppedWithTheFocusOnceNothingIsDown)
{
    Component* holder = Make("holder");
    PointerState touch = Pressed(5150, 0.5f, 0.5f);
    Pointer(touch, InputEvent::kStatePressed);
    // The state is never passed to Release, so no release event can explain the pointer's
    // disappearance further down.
    ASSERT_EQ(5150u, Manager().GetPrimaryPointerId());
    Manager().RequestComponentFocus(holder);
    Manager().EndHandleInput();
    // A touch is being emulated: nothing is dropped yet.
    Manager().BeginHandleInput(true);
    EXPECT_EQ(5150u, Manager().GetPrimaryPointerId());
    Manager().EndHandleInput();
    // The same call with false drops both the primary pointer and the focus, though nobody asked
    // the holder to give it up.
    Manager().BeginHandleInput(false);
    EXPECT_EQ(0u, Manager().GetPrimaryPointerId());
    EXPECT_EQ(nullptr, Manager().GetFocusedComponent());
    EXPECT_FALSE(holder->HasFocus());
}

} // namespace
