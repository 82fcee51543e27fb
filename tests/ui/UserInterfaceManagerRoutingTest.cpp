/*
 * Sends pointer and key events into the UI manager and checks which widgets hear them and whether
 * the manager reports them as consumed. Pointer tests press and lift through a state they keep,
 * key tests go through PressKey, and Calls then empties a widget's record of what it heard. A
 * result of true means the UI took the event, while false leaves it to the game. Consumption and
 * focus last beyond a single event, so the fixture settles focus at both ends and ends input
 * frames between events that must not affect each other.
 */
#include "core/runtime/Timing.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/InputTestSupport.h"
#include "ui/input/InputEvent.h"
#include "ui/keyboard/Keyboard.h"
#include "ui/visual/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Vantle;
using InputTestSupport::InputWidget;

/// The UI manager routing pointer events to real components: a panel at (50, 50) 100 x 100
/// holding a button at (10, 10) 40 x 20, so the button covers (60, 60) to (100, 80).
class UserInterfaceManagerRoutingTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        // The host is in place before the first widget is created, and it stays until the widgets
        // are gone.
        QuoinUI::SetVisualComponentHost(&m_touchHost);
        m_screen = static_cast<VisualTestSupport::TestScreen*>(VisualTestSupport::TestScreen::GetTypeInfoStatic().CreateNew());
        m_screen->SetId(AsciiString("screen"));
        m_screen->SetIsInputEnabled(true);
        Manager().GetRootComponent()->AddChild(m_screen, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        m_panel = MakeWidget("panel", m_screen, 50, 50, 100, 100);
        m_button = MakeWidget("button", m_panel, 10, 10, 40, 20);
        Frame();
        Frame();
        // Starts each test without a focused component. The two ended input frames keep anything
        // from the set-up out of the first event a test sends.
        Manager().RequestComponentFocus(nullptr);
        EndFrame();
        EndFrame();
    }

    // Focus is dropped while the widgets still exist. The host is a member of this fixture, so the
    // global pointer to it is cleared before the fixture dies, but only after the base has torn
    // down the UI.
    void TearDown() override
    {
        Manager().RequestComponentFocus(nullptr);
        EndFrame();
        EndFrame();
        UIFixture::TearDown();
        QuoinUI::SetVisualComponentHost(nullptr);
    }

    InputWidget* MakeWidget(char const* id, Component* parent, float x, float y, float width, float height)
    {
        InputWidget* widget = static_cast<InputWidget*>(InputWidget::GetTypeInfoStatic().CreateNew());
        widget->SetId(AsciiString(id));
        VisualTestSupport::SetProperty(widget, "position", _Vector3<float>(x, y, 0.0f));
        VisualTestSupport::SetProperty(widget, "width", width);
        VisualTestSupport::SetProperty(widget, "height", height);
        widget->SetIsInputEnabled(true);
        parent->AddChild(widget, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return widget;
    }

    static void Frame()
    {
        NextFrame();
        Manager().Update(1.0f / 60.0f);
    }

    // Closes the current input frame and opens the next. Unlike Frame, it does not advance the
    // clock or update the components.
    static void EndFrame()
    {
        Manager().EndHandleInput();
        Manager().BeginHandleInput(false);
    }

    /// A pointer event at a UI point for a state the test keeps.
    static bool Send(PointerState& state, u16 kind, float x, float y)
    {
        // The manager multiplies incoming positions by its input scale, so the UI point is divided
        // by it first. With a scale of 2, the point 70 is sent as 35. Neither part of the scale
        // may be zero.
        _Vector2<float> const& scale = Manager().GetInputScale();
        state.m_position = _Vector2<float>(x / scale.x, y / scale.y);
        // The event points at the caller's state, so that state has to stay alive while the event
        // is handled.
        InputEvent event = InputEvent::MakePointer(PointerStatePtr{&state, state.m_pointerId}, kind, 0);
        return Manager().HandleInput(&event);
    }

    // Starts from a fresh state, so a state variable can be used again. Each press in these tests
    // has an id of its own, which keeps one touch from being taken for another.
    static bool Press(PointerState& state, u32 id, float x, float y)
    {
        state = PointerState();
        state.m_pointerId = id;
        state.m_down = 1;
        return Send(state, InputEvent::kStatePressed, x, y);
    }

    // Needs the state that Press filled in, because the pointer id in it ties the release to its
    // press. Down before and up now is what marks the release.
    static bool Lift(PointerState& state, float x, float y)
    {
        state.m_wasDown = 1;
        state.m_down = 0;
        return Send(state, InputEvent::kStateReleased, x, y);
    }

    /// A key press; the frame it lands in and the next are ended, so each press is judged alone.
    static bool PressKey(u32 key)
    {
        InputEvent event = InputEvent::MakeButton(key, InputEvent::kStatePressed, 1.0f, 0, 0);
        const bool consumed = Manager().HandleInput(&event);
        EndFrame();
        EndFrame();
        return consumed;
    }

    // Returns the names in the order they were heard and empties the record, so each check sees
    // only what came since the previous one.
    static std::vector<std::string> Calls(InputWidget* widget)
    {
        std::vector<std::string> names;
        for (auto const& call : widget->m_calls)
        {
            names.push_back(call.first);
        }
        widget->m_calls.clear();
        return names;
    }

    VisualTestSupport::FakeHost m_touchHost;
    VisualTestSupport::TestScreen* m_screen = nullptr;
    InputWidget* m_panel = nullptr;
    InputWidget* m_button = nullptr;
};

// The point (70, 70) lies in both the button and the panel. The button is in front and handles the
// press, so the panel hears nothing.
TEST_F(UserInterfaceManagerRoutingTest, PressHandledByTheFrontComponentIsConsumedAndStopsThere)
{
    ASSERT_GT(Manager().GetInputScale().x, 0.0f);
    m_button->m_handles = true;
    PointerState touch;
    EXPECT_TRUE(Press(touch, 7100, 70.0f, 70.0f));
    EXPECT_EQ(std::vector<std::string>{"down"}, Calls(m_button));
    EXPECT_TRUE(Calls(m_panel).empty());
    // Releases reach only a focused component or the touch's owner; the press consumed the frame.
    EXPECT_TRUE(Lift(touch, 70.0f, 70.0f));
    EXPECT_TRUE(Calls(m_button).empty());
}

// Nobody handles this press, so it passes from the button to the panel and is finally reported as
// not consumed, which leaves it to the game.
TEST_F(UserInterfaceManagerRoutingTest, UnhandledPressFallsThroughToTheComponentBehindAndTheGame)
{
    PointerState touch;
    EXPECT_FALSE(Press(touch, 7200, 70.0f, 70.0f));
    EXPECT_EQ(std::vector<std::string>{"down"}, Calls(m_button));
    EXPECT_EQ(std::vector<std::string>{"down"}, Calls(m_panel));
    Lift(touch, 70.0f, 70.0f);
}

TEST_F(UserInterfaceManagerRoutingTest, BlockingPanelWithoutHandlerConsumesTheFramesFirstEvent)
{
    VisualTestSupport::SetProperty(m_panel, "blocksinputfromgame", true);
    Frame();
    PointerState touch;
    // The point (120, 120) is inside the panel, which reaches to 150, but beyond the button, which
    // ends at (100, 80). Only the panel's blocking flag can consume this press.
    EXPECT_TRUE(Press(touch, 7300, 120.0f, 120.0f));
    EndFrame();
    EndFrame();
    // Outside the panel nothing blocks.
    PointerState outside;
    EXPECT_FALSE(Press(outside, 7301, 10.0f, 10.0f));
    Lift(outside, 10.0f, 10.0f);
    Lift(touch, 120.0f, 120.0f);
}

// The first finger is held down at (20, 20), outside both widgets. The second lands on the button
// while the first is down, so the button hears no press.
TEST_F(UserInterfaceManagerRoutingTest, SecondFingerGetsNoSingleTouchEvents)
{
    PointerState first;
    PointerState second;
    Press(first, 7400, 20.0f, 20.0f);
    Press(second, 7401, 70.0f, 70.0f);
    EXPECT_TRUE(Calls(m_button).empty());
    Lift(second, 70.0f, 70.0f);
    Lift(first, 20.0f, 20.0f);
}

// The focused button handles the news of a press outside it, so it keeps the focus, the press is
// consumed, and the release is reported to it as well.
TEST_F(UserInterfaceManagerRoutingTest, PressOutsideTheFocusedComponentIsConsumedAndTellsItSo)
{
    m_button->m_handles = true;
    Manager().RequestComponentFocus(m_button);
    PointerState touch;
    EXPECT_TRUE(Press(touch, 7500, 10.0f, 10.0f));
    EXPECT_EQ(std::vector<std::string>{"outside"}, Calls(m_button));
    EXPECT_EQ(m_button, Manager().GetFocusedComponent());
    EXPECT_TRUE(Lift(touch, 10.0f, 10.0f));
    EXPECT_EQ(std::vector<std::string>{"upOutside"}, Calls(m_button));
}

// The same press as in the test before, but the button leaves it unhandled. It is told about the
// press and then loses the focus.
TEST_F(UserInterfaceManagerRoutingTest, UnhandledPressOutsideDropsTheFocus)
{
    Manager().RequestComponentFocus(m_button);
    PointerState touch;
    Press(touch, 7600, 10.0f, 10.0f);
    EXPECT_EQ(std::vector<std::string>{"outside"}, Calls(m_button));
    EXPECT_EQ(nullptr, Manager().GetFocusedComponent());
    EXPECT_FALSE(m_button->HasFocus());
    Lift(touch, 10.0f, 10.0f);
}

/// Leaves the on-screen keyboard hidden whatever the test does.
struct KeyboardShown
{
    // Tying the shown state to a scope means that even an assertion that leaves the test early
    // hides the keyboard again.
    KeyboardShown() { Keyboard::GetInstance()->SetKeyboardShown(true); }
    ~KeyboardShown() { Keyboard::GetInstance()->SetKeyboardShown(false); }
};

TEST_F(UserInterfaceManagerRoutingTest, ShownKeyboardEatsKeyboardAndGamepadPressesBeforeComponentsUsingThem)
{
    // A keyboard key and a game-pad button.
    for (u32 key : {29u, 223u})
    {
        m_button->m_keys = {key};
        m_button->m_handles = true;
        {
            // The inner scope limits the keyboard to the first press. It is hidden before the
            // second press, which uses the same key and widget.
            KeyboardShown keyboard;
            EXPECT_TRUE(PressKey(key)) << key;
            EXPECT_TRUE(Calls(m_button).empty()) << key;
        }
        // Hidden again, the key reaches the component that uses it.
        EXPECT_TRUE(PressKey(key)) << key;
        EXPECT_EQ(std::vector<std::string>{"key" + std::to_string(key)}, Calls(m_button));
    }
}

// Fixes the order for keys: first the focused component, then the shown keyboard, and the other
// components that use the key only when neither took it.
TEST_F(UserInterfaceManagerRoutingTest, FocusedComponentGetsKeysBeforeTheShownKeyboard)
{
    KeyboardShown keyboard;
    m_panel->m_keys = {30u};
    Manager().RequestComponentFocus(m_panel);
    m_panel->m_handles = true;
    EXPECT_TRUE(PressKey(30u));
    EXPECT_EQ(std::vector<std::string>{"key30"}, Calls(m_panel));
    // A key the focused component leaves goes to the keyboard, not to the components that use it.
    m_panel->m_handles = false;
    m_button->m_keys = {30u};
    m_button->m_handles = true;
    EXPECT_TRUE(PressKey(30u));
    EXPECT_EQ(std::vector<std::string>{"key30"}, Calls(m_panel));
    EXPECT_TRUE(Calls(m_button).empty());
}

// The press is unhandled and still reported as not consumed, so a shown keyboard neither swallows
// touches nor hides them from the game.
TEST_F(UserInterfaceManagerRoutingTest, ShownKeyboardLeavesTouchesToTheComponents)
{
    KeyboardShown keyboard;
    PointerState touch;
    EXPECT_FALSE(Press(touch, 7700, 70.0f, 70.0f));
    EXPECT_EQ(std::vector<std::string>{"down"}, Calls(m_button));
    Lift(touch, 70.0f, 70.0f);
}

// Both widgets use key 31, and three presses separate the cases: nobody handles it, the front one
// handles it, and the front one handles it while the panel asks for handled keys too.
TEST_F(UserInterfaceManagerRoutingTest, HandledKeyReachesOnlyComponentsThatAskForHandledKeys)
{
    m_panel->m_keys = {31u};
    m_button->m_keys = {31u};
    // Nobody handles: every user of the key hears it and the game gets it.
    EXPECT_FALSE(PressKey(31u));
    EXPECT_EQ(std::vector<std::string>{"key31"}, Calls(m_button));
    EXPECT_EQ(std::vector<std::string>{"key31"}, Calls(m_panel));
    // The button in front handles it: the panel behind hears it only with its flag set.
    m_button->m_handles = true;
    EXPECT_TRUE(PressKey(31u));
    EXPECT_EQ(std::vector<std::string>{"key31"}, Calls(m_button));
    EXPECT_TRUE(Calls(m_panel).empty());
    m_panel->SetReceivesHandledKeys(true);
    EXPECT_TRUE(PressKey(31u));
    EXPECT_EQ(std::vector<std::string>{"key31"}, Calls(m_button));
    EXPECT_EQ(std::vector<std::string>{"key31"}, Calls(m_panel));
}

} // namespace
