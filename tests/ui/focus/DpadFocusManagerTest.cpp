/*
 * Checks how directional focus is chosen, moved, remembered and lost, and what goes with it: the
 * highlight, spoofed touches, listener calls and the scrolling of pages. A test builds widgets on
 * m_screen, sets up the fake input m_input and calls Frame, in which the UI manager reads that
 * input and updates the focus; FocusedId or Focus() then gives the outcome. Settle comes before
 * the first check of the focus, since new widgets are not seen by it in their first frame. Swipes
 * and named callbacks enter directly, through ProcessInput and CallCallback, but move the focus
 * only in the next Frame.
 */
#include "ui/components/InputTestSupport.h"

#include "definitions/InputEventParameters.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UICallback.h"
#include "ui/focus/BaseFocusableComponent.h"
#include "ui/focus/DpadFocusManager.h"
#include "ui/widgets/pagearray/PageArrayTestSupport.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace DpadFocusManagerTestLocal
{

using namespace Vantle;
using namespace InputTestSupport;
using PageArrayTestSupport::TestPageArray;
using VisualTestSupport::SetProperty;

// The set of m_input that a code is put in matters as much as the code: tests put kKeyRight in
// m_keysPressed for a fresh press or in m_keysDown for a hold, kKeyGamepadA in m_keysDown and
// kKeyDPadRight in m_padDown.
static const u32 kKeyRight = 98;
static const u32 kKeyGamepadA = 223;
static const u32 kKeyDPadRight = 222;

// Focusable widgets on the 320 x 240 test screen, driven by the fake controller input through the
// UI manager's own update.
class DpadFocusManagerTest : public InputFixture
{
protected:
    // One controller is present from the start, because without one no widget takes focus; tests
    // that need that state set the count to 0 themselves.
    void SetUp() override
    {
        InputFixture::SetUp();
        m_input.m_controllers = 1;
    }

    DpadFocusManager& Focus() { return *Manager().GetDpadFocusManager(); }

    /// A widget that allows directional focus, with the priority.
    InputWidget* Focusable(char const* id, float x, float y, float width, float height, float priority = 0.0f,
                           Component* parent = nullptr)
    {
        // The priority decides who gets the initial focus, and a negative one also rules the
        // widget out as the target of a move. Position is relative to the parent.
        InputWidget* widget = MakeWidget(id, parent, x, y, width, height);
        SetProperty(widget, "allowDpadFocus", true);
        SetProperty(widget, "dpadFocusPriority", priority);
        return widget;
    }

    /// A page array on the screen with a row of pages 100 wide, each placed at its index.
    TestPageArray* MakeRow(Component* parent, char const* id, float y, unsigned long pages)
    {
        // A null parent stands for the screen. The array gets its position and size before
        // PostCreate, and its pages only afterwards.
        TestPageArray* row = MakeUnder<TestPageArray>(parent != nullptr ? parent : m_screen, id);
        SetProperty(row, "position", _Vector3<float>(0.0f, y, 0.0f));
        SetProperty(row, "width", 300.0f);
        SetProperty(row, "height", 60.0f);
        row->PostCreate();
        row->ResizePageArray(pages);
        for (unsigned long i = 0; i < pages; ++i)
        {
            // Page i starts at x = 100 * i, so three pages span 0 to 300 and exactly fill the
            // array's width. Tests rely on these offsets to work out where a widget inside a page
            // lies on screen.
            ComponentGenericPage* page = row->GetGenericPage(static_cast<int>(i));
            SetProperty(page, "position", _Vector3<float>(100.0f * static_cast<float>(i), 0.0f, 0.0f));
            SetProperty(page, "width", 100.0f);
            SetProperty(page, "height", 60.0f);
        }
        return row;
    }

    /// A focusable 40 by 20 under the parent; input is switched on along its ancestry, as
    /// navigation needs.
    InputWidget* InPage(char const* id, Component* parent, float x, float y, float priority = 0.0f)
    {
        // The walk goes up from the parent and stops below the screen; with a null parent it does
        // nothing. Pages beside this path keep their input setting, so a test that wants to focus
        // one must switch it on itself.
        for (Component* ancestor = parent; ancestor != nullptr && ancestor != m_screen; ancestor = ancestor->GetParent())
            ancestor->SetIsInputEnabled(true);
        return Focusable(id, x, y, 40.0f, 20.0f, priority, parent);
    }

    /// Two frames: the first puts the widgets on screen, the second lets the focus see them.
    void Settle()
    {
        Frame();
        Frame();
    }

    // Nothing focused gives an empty string, so a failed comparison prints a readable value
    // instead of following a null pointer.
    std::string FocusedId() const
    {
        Component* focused = Manager().GetDpadFocusManager()->GetFocusedComponent();
        return focused != nullptr ? focused->GetId()._GetPtr() : "";
    }

    /// One frame in which the arrow key goes down.
    void PressRight()
    {
        // The key has to leave the set after the frame, or later frames would see it as pressed
        // again. The clear empties the whole set, including keys a test put there itself.
        m_input.m_keysPressed.insert(kKeyRight);
        Frame();
        m_input.m_keysPressed.clear();
    }

    /// Registers the focus callbacks with the test host and calls the named one.
    UIMessageResponse::UIMessageResponse CallCallback(char const* name, Component* caller,
                                                      std::vector<std::string> const& parameters)
    {
        // Registration happens on the first call only; after that the host's list is no longer
        // empty, and the same callbacks are reused for the rest of the test.
        if (m_host->Registered().empty())
            Focus().RegisterUICallbacks();
        std::vector<UICallback::Parameter> values;
        for (std::string const& text : parameters)
        {
            UICallback::Parameter value;
            value.SetValueInternal(AsciiString(text.c_str()), QuoinUI::Internal::IDStringTableDefault::GetInstance());
            values.push_back(value);
        }
        for (auto const& callback : m_host->Registered())
        {
            if (callback->GetName().Equals(AsciiString(name)))
                return callback->Call(caller, values);
        }
        // Abort is also a genuine answer, expected for an unknown target, so a missing callback
        // needs its own failure to be told apart from it.
        ADD_FAILURE() << "no callback " << name;
        return UIMessageResponse::Abort;
    }
};

// Select is held and right is pressed in the same frame, so both a spoofed touch and a move would
// show up if the missing controller did not stop them.
TEST_F(DpadFocusManagerTest, WithoutAControllerNothingHasFocusWhateverTheInput)
{
    // Both widgets have priority 0, so the first one found, "a", takes the initial focus.
    InputWidget* a = Focusable("a", 10, 10, 40, 20);
    Focusable("b", 100, 10, 40, 20);
    Settle();
    ASSERT_EQ(FocusedId(), "a");
    m_input.m_controllers = 0;
    m_input.m_keysDown.insert(kKeyGamepadA);
    PressRight();
    EXPECT_EQ(Focus().GetFocusedComponent(), nullptr);
    for (auto const& focusable : Focus().GetKnownFocusables())
        EXPECT_FALSE(focusable->HasFocus());
    EXPECT_TRUE(m_input.m_spoofs.empty());
    // Focus comes back to the remembered component with the controller.
    m_input.m_keysDown.clear();
    m_input.m_controllers = 1;
    Frame();
    EXPECT_EQ(Focus().GetFocusedComponent(), a);
}

TEST_F(DpadFocusManagerTest, TheInitialFocusGoesToTheHighestPriorityAndARequestWins)
{
    struct Case
    {
        char const* name;
        float priorities[3];
        // Index into the three widgets of the one that requests focus, or -1 for no request.
        int requesting;
        char const* expected;
    };
    Case const cases[] = {
        {"highest priority", {1, 5, 3}, -1, "b"},
        {"equal priorities: the first found", {2, 2, 2}, -1, "a"},
        {"a negative priority can still be the initial focus", {-5, -3, -4}, -1, "b"},
        {"a request wins over priority", {1, 9, 3}, 2, "c"},
    };
    for (Case const& c : cases)
    {
        // Without a controller nothing is focused or remembered among these widgets.
        m_input.m_controllers = 0;
        // The widgets become known during Settle while the controller count is 0, so the single
        // frame after the controller returns makes the choice with nothing focused beforehand.
        // With priorities 1, 5 and 3 it picks "b".
        InputWidget* widgets[3] = {Focusable("a", 10, 10, 40, 20, c.priorities[0]),
                                   Focusable("b", 100, 10, 40, 20, c.priorities[1]),
                                   Focusable("c", 200, 10, 40, 20, c.priorities[2])};
        Settle();
        if (c.requesting >= 0)
        {
            DpadFocusManager::FocusablePtr requester;
            // Only a component the manager already knows has a focusable to find, so this lookup
            // must come after Settle.
            ASSERT_TRUE(Focus().FindKnownComponentFocusable(widgets[c.requesting], requester)) << c.name;
            requester->SetRequestsFocus(true);
        }
        m_input.m_controllers = 1;
        Frame();
        EXPECT_EQ(FocusedId(), c.expected) << c.name;
        // A request is used up by the frame that serves it; one left standing would pull the focus
        // back later.
        for (auto const& focusable : Focus().GetKnownFocusables())
            EXPECT_FALSE(focusable->GetRequestsFocus()) << c.name;
        for (InputWidget* widget : widgets)
            GameCore::DestroyEntity(widget);
        // The next case reuses the ids "a", "b" and "c", so the old widgets must really be gone
        // before it builds its own.
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

// Each layout has the focused widget "from" at (100, 100) 40 x 20 (centre (120, 110)) and the
// candidates given; the move goes in the direction and lands on the expected widget ("from" when
// the focus stays).
TEST_F(DpadFocusManagerTest, DirectionalMovesChooseTheNearestInLineBeforeTheNearestOffLine)
{
    // Position and size on the screen, in the same units as "from"; directOnly is passed on as the
    // property "directNavigationOnly".
    struct Rect
    {
        char const* id;
        float x, y, width, height;
        float priority;
        bool directOnly;
    };
    struct Case
    {
        char const* name;
        std::vector<Rect> candidates;
        u32 key;
        char const* expected;
    };
    u32 const up = 95, down = 100, left = 97, right = 98;
    // For a right move the beam is the height of "from", y 100 to 120, continued past its right
    // edge at x = 140. "far" at y 100 to 120 lies in it, while "near" at y 150 to 170 does not and
    // loses although it is closer. Touching the beam is enough: "b" at y 105 to 125 only partly
    // overlaps it. "close" starts at 141, just 1 unit past the edge, which is under the 5 an
    // off-beam candidate needs; "near" at 160 is 20 past it.
    std::vector<Case> const cases = {
        {"in line far away beats nearer off line",
         {{"far", 280, 100, 30, 20, 0, false}, {"near", 160, 150, 20, 20, 0, false}}, right, "far"},
        {"off line when nothing is in line", {{"near", 160, 150, 20, 20, 0, false}}, right, "near"},
        {"nearest of two in line", {{"a", 200, 100, 20, 20, 0, false}, {"b", 170, 105, 20, 20, 0, false}}, right, "b"},
        {"left wins over up when both are asked", {{"l", 10, 100, 20, 20, 0, false}}, left, "l"},
        {"a candidate on the down beam is not reached by a right move",
         {{"below", 110, 200, 20, 20, 0, false}}, right, "from"},
        {"direct-navigation-only off the beam is skipped", {{"direct", 160, 150, 20, 20, 0, true}}, right, "from"},
        {"direct-navigation-only on the beam is reached", {{"direct", 200, 100, 20, 20, 0, true}}, right, "direct"},
        {"less than 5 units beyond the edge and off the beam is outside the search area",
         {{"close", 141, 140, 3, 20, 0, false}}, right, "from"},
        {"a negative priority is never a move target", {{"neg", 200, 100, 20, 20, -1, false}}, right, "from"},
        {"up in line", {{"top", 100, 10, 40, 20, 0, false}, {"bottom", 100, 200, 40, 20, 0, false}}, up, "top"},
        {"down in line", {{"top", 100, 10, 40, 20, 0, false}, {"bottom", 100, 200, 40, 20, 0, false}}, down, "bottom"},
        {"nothing that way", {{"l", 10, 100, 20, 20, 0, false}}, right, "from"},
    };
    for (Case const& c : cases)
    {
        std::vector<InputWidget*> made;
        // Priority 100 is above that of the candidates, which have 0 or -1, so "from" has the
        // focus when the key goes down.
        made.push_back(Focusable("from", 100, 100, 40, 20, 100));
        for (Rect const& r : c.candidates)
        {
            InputWidget* widget = Focusable(r.id, r.x, r.y, r.width, r.height, r.priority);
            SetProperty(widget, "directNavigationOnly", r.directOnly);
            made.push_back(widget);
        }
        Settle();
        ASSERT_EQ(FocusedId(), "from") << c.name;
        m_input.m_keysPressed.insert(c.key);
        // The second key is added by the start of the case's name, so renaming that case would
        // silently drop it. The only candidate lies to the left: had up won, the focus would have
        // stayed on "from".
        if (std::string(c.name).find("left wins") == 0)
            m_input.m_keysPressed.insert(up);
        Frame();
        m_input.m_keysPressed.clear();
        EXPECT_EQ(FocusedId(), c.expected) << c.name;
        for (InputWidget* widget : made)
            GameCore::DestroyEntity(widget);
        GameCore::Internal::FlushEntityDeleteQueue();
        Frame();
    }
}

TEST_F(DpadFocusManagerTest, AHeldExtendedDPadStepsAtOnceAfterFourTenthsAndThenEveryTenth)
{
    // Twelve widgets in one row, 25 apart and 20 wide, end at x = 300 and so fit on the screen.
    // The row is longer than the four steps expected, so an extra step would show instead of being
    // stopped by the end of the row.
    for (int i = 0; i < 12; ++i)
        Focusable(("w" + std::to_string(i)).c_str(), 5.0f + 25.0f * static_cast<float>(i), 100, 20, 20, i == 0 ? 1.0f : 0.0f);
    Settle();
    ASSERT_EQ(FocusedId(), "w0");
    // Frames of 0.05 s with the D-pad held: steps at 0, 0.4, 0.5, 0.6 s.
    std::vector<std::string> focus;
    m_input.m_padDown.insert(kKeyDPadRight);
    for (int frame = 0; frame <= 12; ++frame)
    {
        Frame(0.05f);
        m_input.NextPoll();
        focus.push_back(FocusedId());
    }
    // Entry n is the focus after frame n, at n * 0.05 s. The step at 0 s gives "w1" for frames 0
    // to 7, frame 8 (0.4 s) gives "w2", frame 10 (0.5 s) "w3" and frame 12 (0.6 s) "w4".
    EXPECT_EQ(focus, (std::vector<std::string>{"w1", "w1", "w1", "w1", "w1", "w1", "w1", "w1", "w2", "w2", "w3",
                                               "w3", "w4"}));
}

// With profile 0 the step comes from the release, not from the press, and holding does not repeat.
TEST_F(DpadFocusManagerTest, AStandardGamepadStepsWhenTheDPadIsLetGo)
{
    m_input.m_profile = 0;
    Focusable("a", 10, 100, 20, 20, 1);
    Focusable("b", 60, 100, 20, 20);
    Focusable("c", 110, 100, 20, 20);
    Settle();
    m_input.m_padDown.insert(kKeyDPadRight);
    // Thirty frames of 0.05 s make 1.5 s, far beyond the 0.4 s after which the other profile would
    // have repeated.
    for (int i = 0; i < 30; ++i)
    {
        Frame(0.05f);
        m_input.NextPoll();
    }
    EXPECT_EQ(FocusedId(), "a");
    m_input.m_padDown.clear();
    Frame();
    m_input.NextPoll();
    EXPECT_EQ(FocusedId(), "b");
    // A further frame with the D-pad still up must not count as a second release; "c" is there to
    // catch such a step.
    Frame();
    EXPECT_EQ(FocusedId(), "b");
}

// The key is in m_keysPressed for one frame but stays in m_keysDown for all 40 that follow, which
// is 2 s. Unlike the held D-pad, it must not repeat, or the focus would reach "c".
TEST_F(DpadFocusManagerTest, AnArrowKeyHeldDownStepsOnce)
{
    Focusable("a", 10, 100, 20, 20, 1);
    Focusable("b", 60, 100, 20, 20);
    Focusable("c", 110, 100, 20, 20);
    Settle();
    m_input.m_keysDown.insert(kKeyRight);
    PressRight();
    for (int i = 0; i < 40; ++i)
        Frame(0.05f);
    EXPECT_EQ(FocusedId(), "b");
}

TEST_F(DpadFocusManagerTest, TheSticksOfTheSystemDeviceNeverMoveButADeviceThatReportsThemDoes)
{
    Focusable("a", 10, 100, 20, 20, 1);
    Focusable("b", 60, 100, 20, 20);
    Settle();
    m_input.m_deviceKind = 16;
    // The axis stays at full deflection through both frames, so the change of device kind alone
    // accounts for the move to "b".
    m_input.m_axes.push_back({234, 1.0f});
    Frame();
    EXPECT_EQ(FocusedId(), "a");
    m_input.m_deviceKind = 14;
    Frame();
    EXPECT_EQ(FocusedId(), "b");
}

TEST_F(DpadFocusManagerTest, HoldingSelectKeepsPressingTheFocusedCentreAndNeverMoves)
{
    Focusable("a", 40, 60, 40, 20, 1);
    Focusable("b", 200, 60, 40, 20);
    Settle();
    // Right stays pressed in both frames while select is down, so select must suppress the move to
    // "b" in each. Each frame also adds one spoofed touch, hence two in all.
    m_input.m_keysDown.insert(kKeyGamepadA);
    m_input.m_keysPressed.insert(kKeyRight);
    Frame();
    Frame();
    m_input.m_keysPressed.clear();
    EXPECT_EQ(FocusedId(), "a");
    ASSERT_EQ(m_input.m_spoofs.size(), 2u);
    // The centre (60, 70) of a 320 x 240 screen, normalised; the highlight, which grows from the
    // top-left pivot, moves it a little.
    EXPECT_NEAR(m_input.m_spoofs[0].x, 60.0f / 320.0f, 1.0f / 320.0f);
    EXPECT_NEAR(m_input.m_spoofs[0].y, 70.0f / 240.0f, 1.0f / 240.0f);
    m_input.m_keysDown.clear();
    Frame();
    // Once select is up, the count stays at two: the touch is repeated only while the key is held.
    EXPECT_EQ(m_input.m_spoofs.size(), 2u);
}

TEST_F(DpadFocusManagerTest, TheFocusedComponentDeletedGivesFocusByPriority)
{
    Focusable("a", 10, 100, 20, 20, 1);
    InputWidget* b = Focusable("b", 60, 100, 20, 20, 5);
    Focusable("c", 110, 100, 20, 20, 2);
    Settle();
    ASSERT_EQ(FocusedId(), "b");
    // This copy outlives the component, so the test can ask the focusable itself whether it still
    // counts as valid after the deletion.
    DpadFocusManager::FocusablePtr const dead = Focus().GetFocused();
    GameCore::DestroyEntity(b);
    GameCore::Internal::FlushEntityDeleteQueue();
    // The focus is dropped as soon as the deletion is flushed, before another frame has run. The
    // next frame then picks "c", whose priority 2 beats the 1 of "a".
    EXPECT_EQ(Focus().GetFocusedComponent(), nullptr);
    EXPECT_FALSE(dead->IsValid());
    // Remembered was the deleted one, so the priorities choose again.
    Frame();
    EXPECT_EQ(FocusedId(), "c");
    EXPECT_EQ(Focus().GetKnownFocusables().size(), 2u);
}

TEST_F(DpadFocusManagerTest, APendingRequestForADeletedComponentIsDropped)
{
    Focusable("a", 10, 100, 20, 20, 1);
    InputWidget* b = Focusable("b", 60, 100, 20, 20);
    Settle();
    ASSERT_EQ(FocusedId(), "a");
    // With no parameter the caller, "b", is the target. The request is only noted here, so
    // deleting "b" before the next frame leaves it pointing at nothing, and the focus must stay on
    // "a".
    EXPECT_EQ(CallCallback("DpadRequestFocus", b, {}), UIMessageResponse::Continue);
    GameCore::DestroyEntity(b);
    GameCore::Internal::FlushEntityDeleteQueue();
    Frame();
    EXPECT_EQ(FocusedId(), "a");
}

TEST_F(DpadFocusManagerTest, TheFocusCallbacksSteerThePendingRequest)
{
    InputWidget* a = Focusable("a", 10, 100, 20, 20, 1);
    // "plain" comes before "inner" in the group but does not allow focus. This order separates the
    // callbacks: navigating skips "plain" and reaches "inner", whereas the spoofed touch looks at
    // the first visual descendant alone and stops there.
    InputWidget* group = MakeWidget("group", nullptr, 100, 100, 100, 100);
    InputWidget* plain = MakeWidget("plain", group, 0, 0, 20, 20);
    Focusable("inner", 30, 0, 20, 20, 0, group);
    Settle();
    ASSERT_EQ(FocusedId(), "a");

    // A target that cannot be found gives Abort and leaves no request behind, so the next frame
    // changes nothing.
    EXPECT_EQ(CallCallback("DpadRequestFocus", a, {"nothingHere"}), UIMessageResponse::Abort);
    Frame();
    EXPECT_EQ(FocusedId(), "a");

    EXPECT_EQ(CallCallback("DpadNavigateToFirstDescendant", a, {":group"}), UIMessageResponse::Continue);
    Frame();
    EXPECT_EQ(FocusedId(), "inner");

    // Without a parameter the caller is the target.
    EXPECT_EQ(CallCallback("DpadRequestFocus", a, {}), UIMessageResponse::Continue);
    Frame();
    EXPECT_EQ(FocusedId(), "a");

    // The first visual descendant lacks "allowDpadFocus": nothing is pressed.
    EXPECT_EQ(CallCallback("DpadSpoofTouchInFirst", a, {":group"}), UIMessageResponse::Continue);
    Frame();
    EXPECT_TRUE(m_input.m_spoofs.empty());
    EXPECT_EQ(FocusedId(), "a");

    // With "plain" disabled, "inner" becomes the first descendant. It sits at 100 + 30 = 130 on
    // the screen and is 20 wide, so the touch lands on x = 140; the focus itself does not move.
    plain->SetEnabled(false);
    EXPECT_EQ(CallCallback("DpadSpoofTouchInFirst", a, {":group"}), UIMessageResponse::Continue);
    Frame();
    ASSERT_EQ(m_input.m_spoofs.size(), 1u);
    EXPECT_NEAR(m_input.m_spoofs[0].x, 140.0f / 320.0f, 1.0f / 320.0f);
    EXPECT_EQ(FocusedId(), "a");
}

TEST_F(DpadFocusManagerTest, AComponentCoveredByABlockingPanelCannotTakeFocus)
{
    Focusable("a", 10, 100, 20, 20, 1);
    Focusable("b", 200, 100, 20, 20);
    Settle();
    EXPECT_EQ(Focus().GetKnownFocusables().size(), 2u);
    // The panel covers x 150 to 300 and y 50 to 200, which takes in all of "b" and leaves "a"
    // free. A covered widget drops out of the known focusables, so the count falls from 2 to 1 and
    // a right move finds no target.
    InputWidget* panel = MakeWidget("panel", nullptr, 150, 50, 150, 150);
    SetProperty(panel, "blocksinputfromgame", true);
    Settle();
    ASSERT_EQ(Focus().GetKnownFocusables().size(), 1u);
    PressRight();
    EXPECT_EQ(FocusedId(), "a");
}

TEST_F(DpadFocusManagerTest, TheHighlightGrowsOverATenthOfASecondAndShrinksAfterFocusLeaves)
{
    InputWidget* a = Focusable("a", 10, 100, 20, 20, 1);
    InputWidget* b = Focusable("b", 60, 100, 20, 20);
    Settle();
    // Reads the cached value of the property, where the highlight shows; the stored value is
    // checked separately at the end.
    auto scale = [](Component* component) {
        return static_cast<UIPropertyMapEntry<_Vector3<float>>*>(component->GetPropertyPtr(AsciiString("scale")))
            ->GetCachedValue()
            .x;
    };
    // Two frames of 0.05 s complete the 0.1 s of growth, so the lerp is 1 and the scale 1.1.
    Frame(0.05f);
    Frame(0.05f);
    EXPECT_NEAR(Focus().GetQuoinUIComponentLerp(a), 1.0f, 1e-5f);
    EXPECT_NEAR(scale(a), 1.1f, 1e-5f);
    EXPECT_NEAR(scale(b), 1.0f, 1e-5f);
    // The focus moves at the end of this frame's update; half the highlight's time later each
    // stands half way.
    PressRight();
    // Half of the 0.1 s has passed for both widgets: "b" grows and "a" shrinks to a lerp of 0.5,
    // and 1 + 0.1 * 0.5 gives the scale 1.05.
    Frame(0.05f);
    EXPECT_NEAR(Focus().GetQuoinUIComponentLerp(b), 0.5f, 1e-4f);
    EXPECT_NEAR(Focus().GetQuoinUIComponentLerp(a), 0.5f, 1e-4f);
    EXPECT_NEAR(scale(a), 1.05f, 1e-4f);
    EXPECT_NEAR(scale(b), 1.05f, 1e-4f);
    // The stored scale never changes.
    EXPECT_NEAR(static_cast<UIPropertyMapEntry<_Vector3<float>>*>(a->GetPropertyPtr(AsciiString("scale")))->GetValue().x,
                1.0f, 1e-6f);
}

TEST_F(DpadFocusManagerTest, ASwipeOfAThirdOfTheSurfaceStepsOnce)
{
    Focusable("a", 10, 100, 20, 20, 1);
    Focusable("b", 60, 100, 20, 20);
    Focusable("c", 110, 100, 20, 20);
    Settle();
    // Positions are fractions of the touch surface. The event is handed straight to the focus
    // manager, and the Frame after it is where a step becomes visible.
    auto event = [this](float x, bool pressed, bool moved, bool released) {
        QuoinUI::Input::InputEventParameters parameters;
        parameters.m_pressed = pressed;
        parameters.m_released = released;
        parameters.m_moved = moved;
        parameters.m_position = _Vector2<float>(x, 0.5f);
        Focus().ProcessInput(parameters);
    };
    event(0.2f, true, false, false);
    Frame();
    EXPECT_EQ(FocusedId(), "a");
    // Moving from 0.2 to about 0.533 covers exactly a third of the surface, enough for one step.
    // The release at the same position must not add another, which would land on "c".
    event(0.2f + 1.0f / 3.0f, false, true, false);
    Frame();
    EXPECT_EQ(FocusedId(), "b");
    event(0.2f + 1.0f / 3.0f, false, false, true);
    Frame();
    Frame();
    EXPECT_EQ(FocusedId(), "b");
}

TEST_F(DpadFocusManagerTest, FocusChangesReachTheListenersWithThePreviousAndTheNewFocusable)
{
    Focusable("a", 10, 100, 20, 20, 1);
    Focusable("b", 60, 100, 20, 20);
    std::vector<std::string> changes;
    // The first change has no previous focusable, so an empty pointer has to be turned into text
    // as well.
    auto describe = [](DpadFocusManager::FocusablePtr const& focusable) {
        return focusable ? std::string(focusable->ToString()._GetPtr()) : std::string("none");
    };
    DpadFocusManager::FocusChangedListeners::DelegateType listener(
        [&changes, describe](DpadFocusManager::FocusablePtr previous, DpadFocusManager::FocusablePtr next) {
            changes.push_back(describe(previous) + " -> " + describe(next));
        });
    // Added before Settle, so that the initial focus, from none to "a", is recorded too.
    Focus().GetFocusChangedListeners().Add(listener);
    Settle();
    PressRight();
    // The listener refers to the local vector "changes", so it is removed before that vector goes
    // out of scope.
    Focus().GetFocusChangedListeners().Clear();
    EXPECT_EQ(changes, (std::vector<std::string>{
                           "none -> QuoinUIFocusableComponent(quoinui, $ROOT_Screen$.screen.a)",
                           "QuoinUIFocusableComponent(quoinui, $ROOT_Screen$.screen.a) -> "
                           "QuoinUIFocusableComponent(quoinui, $ROOT_Screen$.screen.b)"}));
    EXPECT_TRUE(Focus().IsChildFocused(m_screen));
}

TEST_F(DpadFocusManagerTest, FocusingAComponentInsideAPageScrollsItsPageArrayToThatPage)
{
    TestPageArray* row = MakeRow(nullptr, "row", 0.0f, 3);
    // Deep inside page 1, and directly in page 2; the component outside any page scrolls nothing.
    Component* holder = MakeWidget("holder", row->GetGenericPage(1), 0.0f, 0.0f, 100.0f, 60.0f);
    // On screen "first" starts at x = 110, "second" at 210 and "outside" at 265, all at y = 10, so
    // two right moves visit them in this order. Priority 5 makes "first" the initial focus.
    InPage("first", holder, 10.0f, 10.0f, 5.0f);
    InPage("second", row->GetGenericPage(2), 10.0f, 10.0f);
    // It overlaps page 2, which spans x 200 to 300, but is a child of the screen. What counts for
    // scrolling is the ancestry, not the position.
    InPage("outside", nullptr, 265.0f, 10.0f);
    Settle();
    ASSERT_EQ("first", FocusedId());
    EXPECT_EQ((std::vector<Component*>{row->GetGenericPage(1)}), row->m_scrolledTo);
    PressRight();
    ASSERT_EQ("second", FocusedId());
    EXPECT_EQ((std::vector<Component*>{row->GetGenericPage(1), row->GetGenericPage(2)}), row->m_scrolledTo);
    row->m_scrolledTo.clear();
    // A frame without the key first: a key pressed again at once would count as held.
    Frame();
    PressRight();
    ASSERT_EQ("outside", FocusedId());
    EXPECT_TRUE(row->m_scrolledTo.empty());
}

TEST_F(DpadFocusManagerTest, AFocusablePageScrollsToItselfAndOnlyTheNearestPageArrayScrolls)
{
    TestPageArray* outer = MakeRow(nullptr, "outer", 0.0f, 2);
    TestPageArray* inner = MakeRow(outer->GetGenericPage(1), "inner", 0.0f, 2);
    SetProperty(inner, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    // The inner pages are made narrower and closer together so that both fit into the 100 units of
    // the outer page: the second ends at 50 + 40 = 90.
    SetProperty(inner->GetGenericPage(0), "width", 40.0f);
    SetProperty(inner->GetGenericPage(1), "position", _Vector3<float>(50.0f, 0.0f, 0.0f));
    SetProperty(inner->GetGenericPage(1), "width", 40.0f);
    ComponentGenericPage* page = outer->GetGenericPage(0);
    SetProperty(page, "allowDpadFocus", true);
    SetProperty(page, "dpadFocusPriority", 9.0f);
    // InPage switches input on only along the ancestry of "cell", which runs through outer page 1,
    // so page 0 needs it here.
    page->SetIsInputEnabled(true);
    InPage("cell", inner->GetGenericPage(1), 0.0f, 10.0f);
    Settle();
    ASSERT_EQ("page0", FocusedId());
    EXPECT_EQ((std::vector<Component*>{page}), outer->m_scrolledTo);
    // "cell" starts at 100 + 50 = 150 on the screen, to the right of page 0, which ends at 100.
    // Its focus scrolls the inner array only; the outer one still has the single entry from the
    // initial focus.
    PressRight();
    ASSERT_EQ("cell", FocusedId());
    EXPECT_EQ((std::vector<Component*>{inner->GetGenericPage(1)}), inner->m_scrolledTo);
    EXPECT_EQ((std::vector<Component*>{page}), outer->m_scrolledTo);
}

TEST_F(DpadFocusManagerTest, FocusingAComponentInASwipePageAsksTheSwipeViewForThatPage)
{
    ComponentSwipie* swipie = MakeUnder<ComponentSwipie>(m_screen, "swipie");
    SetProperty(swipie, "width", 300.0f);
    SetProperty(swipie, "height", 100.0f);
    SetProperty(swipie, "autoCullingEnabled", false);
    swipie->PostCreate();
    // The template child is fetched after PostCreate and gets its size before the page count is
    // set.
    Component* pageTemplate = static_cast<Component*>(swipie->GetChild("SwipiePageTemplate"));
    SetProperty(pageTemplate, "width", 100.0f);
    SetProperty(pageTemplate, "height", 100.0f);
    SetProperty(swipie, "numPages", 3);
    swipie->FinishLoading(true);
    // Three pages have the indices 0 to 2, so this is the last one. As the only focusable, the
    // button gets the focus without a key press.
    InPage("button", swipie->GetPage(2), 10.0f, 10.0f);
    std::vector<int> targets;
    // Only the third argument, the new target page, is kept. The check at the end therefore also
    // fails if the target changes more than once.
    swipie->GetOnTargetPageChangedEvent().AddListener([&](Component*, int, int page) { targets.push_back(page); });
    Settle();
    ASSERT_EQ("button", FocusedId());
    // The view takes the asked-for page over as its target at its next update.
    Frame();
    EXPECT_EQ(std::vector<int>{2}, targets);
}

} // namespace DpadFocusManagerTestLocal
