/*
 * Runs an input manager frame by frame on a clock the test controls, and checks what reaches the
 * handler, the registered callbacks and the key queries. Frame moves the clock, updates the timing
 * and then the manager, and returns the events as strings in the order sent. Other tests skip the
 * frame and push a button straight through the scripted device to follow one press to its action
 * mappers. The closing tests cover the name tables and the pointer id counter, which need no
 * fixture.
 */
#include "core/base/WeakPtr.h"
#include "core/runtime/Timing.h"
#include "ui/input/FocusMouse.h"
#include "ui/input/InputKeys.h"
#include "ui/input/InputActionMapper.h"
#include "ui/input/InputManager.h"
#include "ui/input/NullControllerDevice.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace InputManagerTestLocal
{
const float kFrame = 1.0f / 60.0f;
// The same sixtieth of a second as kFrame, rounded to whole nanoseconds, so clock and update step
// agree.
const u64 kFrameNanoseconds = 16666667ull;
} // namespace InputManagerTestLocal

/// A manager with a focus pointer and a scripted device, on a clock the test advances.
class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before Timing::Init so that timing starts from m_now and not from the real
        // clock.
        Vantle::Timing::SetMachineClock(Vantle::Timing::MachineClock([this]() { return m_now; }));
        Vantle::Timing::Init();
        Vantle::Timing::Update();
        m_scripted = new InputTest::ScriptedDevice();
        m_focusMouse = new Vantle::FocusMouse();
        // Both devices are handed over as raw pointers and the fixture never deletes them; it
        // keeps its copies just to reach them.
        m_manager.AddInputDevice(m_focusMouse);
        m_manager.AddInputDevice(m_scripted);
    }

    // The clock's lambda captures this fixture, so it has to be replaced before the fixture is
    // destroyed.
    void TearDown() override { Vantle::Timing::SetMachineClock(Vantle::Timing::MachineClock()); }

    /// Advances the frame count and runs the manager's update; answers the frame's events.
    std::vector<std::string> Frame()
    {
        m_now += InputManagerTestLocal::kFrameNanoseconds;
        // Timing goes first, so that the manager's update already sees the new frame.
        Vantle::Timing::Update();
        m_manager.Update(InputManagerTestLocal::kFrame);
        return m_handler.Take();
    }

    u64 m_now = 1000000000ull;
    InputTest::RecordingHandler m_handler;
    Vantle::InputManager m_manager;
    /// Owned by the manager.
    InputTest::ScriptedDevice* m_scripted = nullptr;
    Vantle::FocusMouse* m_focusMouse = nullptr;
};

TEST_F(InputManagerTest, SpoofedTouchPressesMovesAndReleasesTheFocusPointer)
{
    EXPECT_TRUE(Frame().empty());
    // A spoofed touch lasts for one frame: the first one presses, and no move is sent because
    // there is no earlier position.
    m_manager.SpoofTouch(_Vector2<float>(0.5f, 0.25f));
    EXPECT_EQ((std::vector<std::string>{"pointer pressed", "button 126 pressed"}), Frame());
    EXPECT_TRUE(m_handler.m_lastEmulating);
    // Only y changes, from 0.25 to 0.75, yet both axes 134 and 135 report a move.
    m_manager.SpoofTouch(_Vector2<float>(0.5f, 0.75f));
    EXPECT_EQ((std::vector<std::string>{"pointer down", "button 126 down", "pointer move", "axis 134 move",
                                        "axis 135 move"}),
              Frame());
    // No touch was spoofed for this frame, and that absence is what releases the pointer.
    EXPECT_EQ((std::vector<std::string>{"pointer released", "button 126 released"}), Frame());
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(m_handler.m_lastEmulating);
    // Each update must close the bracket it opens, including the frames without events.
    EXPECT_EQ(m_handler.m_begins, m_handler.m_ends);
}

TEST_F(InputManagerTest, TheFocusPointerNeverReportsAKeyPressedOrDownWhileItCarriesATap)
{
    m_manager.SpoofTouch(_Vector2<float>(0.5f, 0.25f));
    Frame();
    // Repeated at the same place to keep the pointer held, since a frame without a touch would
    // release it.
    m_manager.SpoofTouch(_Vector2<float>(0.5f, 0.25f));
    Frame();
    // Key 126 did go out as events in the test above; the queries still say no, as they do for 0
    // and 240.
    for (unsigned key : {Vantle::InputKeys::kMouseButton1, 0u, 240u})
    {
        EXPECT_FALSE(m_focusMouse->IsPressed(key)) << key;
        EXPECT_FALSE(m_focusMouse->IsReleased(key)) << key;
        EXPECT_FALSE(m_focusMouse->IsDown(key)) << key;
        EXPECT_FALSE(m_focusMouse->WasDown(key)) << key;
    }
    EXPECT_EQ(Vantle::FocusMouse::kDeviceType, m_focusMouse->GetDeviceType());
}

TEST_F(InputManagerTest, ConsumedPressReachesNoActionButKeyQueriesStillSeeIt)
{
    // The mapper gets an empty callback, action id 77 and source id 1, so a press can only be seen
    // through the callback registered for 77.
    m_scripted->AddAction(223, Vantle::InputEvent::kStatePressed,
                          new Vantle::InputActionMapper(Vantle::InputActionMapper::Callback(), 77, 1));
    int calls = 0;
    m_manager.RegisterInputCallback(77, [&calls](Vantle::InputEvent*) {
        ++calls;
        return false;
    });
    // Answering true makes the handler swallow key 223 before the action mappers get it.
    m_handler.m_consume = [](Vantle::InputEvent const& event) { return event.GetKeyType() == 223; };
    m_scripted->m_pressedKey = 223;
    m_scripted->ButtonPressed(223, Vantle::InputEvent::kStatePressed, 1.0f, 0, 0);
    EXPECT_EQ(0, calls);
    EXPECT_TRUE(m_manager.IsKeyPressed(223));
    EXPECT_FALSE(m_manager.IsKeyPressed(224));

    // With nothing consuming it, the same press now reaches the action, which shows the binding
    // itself was good all along.
    m_handler.m_consume = nullptr;
    m_scripted->ButtonPressed(223, Vantle::InputEvent::kStatePressed, 1.0f, 0, 0);
    EXPECT_EQ(1, calls);
}

TEST_F(InputManagerTest, MapperForAKnownActionLendsItsSourcesAndIsFreed)
{
    Vantle::InputActionMapper* first = new Vantle::InputActionMapper(Vantle::InputActionMapper::Callback(), 85, 1);
    Vantle::InputActionMapper* second = new Vantle::InputActionMapper(Vantle::InputActionMapper::Callback(), 85, 2);
    // Watches the second mapper without keeping it alive; after the second AddAction the plain
    // pointer must not be used.
    Vantle::WeakPtr<Vantle::InputActionMapper> watched(second);
    m_scripted->AddAction(223, Vantle::InputEvent::kStatePressed, first);
    m_scripted->AddAction(224, Vantle::InputEvent::kStatePressed, second);
    EXPECT_FALSE(watched.IsAlive());
    EXPECT_EQ(1u, m_scripted->GetActionCount());
    ASSERT_EQ(first, m_scripted->GetAction(85));
    // The surviving mapper now carries both source ids, so the action lasts until both sources are
    // cleared.
    EXPECT_EQ((std::vector<u32>{1, 2}), first->GetSourceIds());
    ASSERT_EQ(1u, m_scripted->GetKeyActions(224, 0).size());
    EXPECT_EQ(first, m_scripted->GetKeyActions(224, 0).front());
}

TEST_F(InputManagerTest, CallbackThatClearsItsOwnActionFinishesAndLaterMappersStillRun)
{
    // Two actions share key 223 but come from different sources, so clearing source 1 removes 81
    // and leaves 82.
    m_scripted->AddAction(223, Vantle::InputEvent::kStatePressed,
                          new Vantle::InputActionMapper(Vantle::InputActionMapper::Callback(), 81, 1));
    m_scripted->AddAction(223, Vantle::InputEvent::kStatePressed,
                          new Vantle::InputActionMapper(Vantle::InputActionMapper::Callback(), 82, 2));
    std::vector<int> calls;
    InputTest::ScriptedDevice* device = m_scripted;
    m_manager.RegisterInputCallback(81, [&calls, device](Vantle::InputEvent*) {
        // Removes the running action first and then still uses the captured list, so the callback
        // must stay alive until it returns.
        device->ClearActions(1);
        calls.push_back(81);
        return true;
    });
    m_manager.RegisterInputCallback(82, [&calls](Vantle::InputEvent*) {
        calls.push_back(82);
        return true;
    });
    m_scripted->ButtonPressed(223, Vantle::InputEvent::kStatePressed, 1.0f, 0, 0);
    m_scripted->ButtonPressed(223, Vantle::InputEvent::kStatePressed, 1.0f, 0, 0);
    // The first press runs 81 and then 82, although 81 was removed in between; the second press
    // finds only 82.
    EXPECT_EQ((std::vector<int>{81, 82, 82}), calls);
    EXPECT_EQ(nullptr, m_scripted->GetAction(81));
}

TEST_F(InputManagerTest, UnsupportedControllersCountNone)
{
    Vantle::NullControllerDevice none;
    EXPECT_EQ(0u, m_manager.GetNumberOfConnectedControllers());
    // The same answer that the Apple controller device gives for a pad with neither profile.
    EXPECT_EQ(3u, none.GetAppleControllerProfileType(0));
    EXPECT_EQ(std::string(), none.GetControllerName(0));
    EXPECT_FALSE(none.IsControllerAttached(0));
}

TEST_F(InputManagerTest, DestroyedManagerStillOpensTheBracketButSendsNothing)
{
    // The devices belong to the manager, so m_scripted and m_focusMouse must not be used from here
    // on.
    m_manager.Destroy();
    EXPECT_TRUE(m_manager.GetDevices().empty());
    Frame();
    EXPECT_EQ(1, m_handler.m_begins);
    EXPECT_TRUE(m_handler.m_events.empty());
}

TEST(InputKeyTable, NamesResolveToTheirIdsAndUnknownToZero)
{
    struct Row
    {
        char const* m_name;
        unsigned m_key;
    };
    // The rows take the ends of each numbered range: touches 1 to 16 are keys 137 to 152, so
    // Touch0 and Touch17 fall outside and give 0. The lower-case row shows that letter case does
    // not matter.
    const Row rows[] = {{"MouseButton1", 126}, {"MouseButton8", 133}, {"MouseAxisZ", 136},
                        {"Touch1", 137},       {"Touch16", 152},      {"TouchAxisX1", 153},
                        {"TouchAxisY16", 184}, {"AccelAxisZ", 187},   {"Gamepad_DPad_Up", 219},
                        {"gamepad_a", 223},    {"Gamepad_Pause", 229}, {"Gamepad_Start", 230},
                        {"Gamepad_RightTrigger", 239}, {"Pointer", 240}, {"Touch17", 0},
                        {"Touch0", 0}};
    for (Row const& row : rows)
    {
        EXPECT_EQ(row.m_key, Vantle::InputManager::ParseKey(InputTest::NameHash(row.m_name))) << row.m_name;
    }
    // Kinds come back as bits, and a move is bit 4, or 16; an unknown word gives 0, meaning no
    // kind.
    EXPECT_EQ(16u, Vantle::InputManager::ParseAction(InputTest::NameHash("Move")));
    EXPECT_EQ(0u, Vantle::InputManager::ParseAction(InputTest::NameHash("hold")));
}

TEST(PointerIDGenerator, NeverAnswersZeroAndCounts)
{
    // The counter is shared, so the test compares two neighbouring ids and not a fixed first
    // value.
    const u32 first = Vantle::PointerIDGenerator::NextID();
    const u32 second = Vantle::PointerIDGenerator::NextID();
    EXPECT_NE(0u, first);
    EXPECT_EQ(first + 1, second);
}

} // namespace
