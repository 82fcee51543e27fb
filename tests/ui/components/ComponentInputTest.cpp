/*
 * Checks how touches and keys travel through the component tree: a search from the root collects
 * the candidates, then a Send call on one component decides whether its handler runs and whether
 * it keeps the focus. InputWidget records the handler calls in m_calls and answers with m_handles,
 * so a test can tell a call that was refused from one that was made but not handled. Most geometry
 * is given in client space and takes effect through Frame(), so tests that move or restyle
 * components run frames before they query. The later tests cover event suspension, blocking
 * components that clip or swallow touches, and the lookup of a child by point.
 */
#include "ui/components/InputTestSupport.h"

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "gamecore/EntityRegistry.h"

#include <string>
#include <vector>

namespace ComponentInputTestLocal
{

using namespace Vantle;
using namespace InputTestSupport;
using VisualTestSupport::SetProperty;

typedef std::vector<std::string> Names;

// Drops the point stored with each call and keeps the order, so a test can compare the sequence of
// handlers in one go.
Names CallNames(InputWidget const* widget)
{
    Names names;
    for (auto const& call : widget->m_calls)
        names.push_back(call.first);
    return names;
}

// Keeps the order of the list, which matters: hits run from back to front, so the last id is the
// first to be offered the touch.
Names Ids(Component::ComponentList const& list)
{
    Names ids;
    for (Component* component : list)
        ids.push_back(component->GetId()._GetPtr());
    return ids;
}

// A panel at (50, 50) 100 x 100 holding a button at (10, 10) 40 x 20 in its client space, so the
// button covers (60, 60) to (100, 80) on screen.
class ComponentInputTest : public InputFixture
{
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        m_panel = MakeWidget("panel", nullptr, 50, 50, 100, 100);
        m_button = MakeWidget("button", m_panel, 10, 10, 40, 20);
        Frame();
        Frame();
    }

    // Searches from the root rather than from the panel, so the result also shows which ancestors
    // were hit.
    Component::ComponentList Touched(float x, float y)
    {
        Component::ComponentList list;
        Manager().GetRootComponent()->FindTouchedComponents(_Vector2<float>(x, y), list);
        return list;
    }

    InputWidget* m_panel = nullptr;
    InputWidget* m_button = nullptr;
};

TEST_F(ComponentInputTest, ATouchFindsTheComponentsUnderItAndEdgesCountAsInside)
{
    struct Case
    {
        float x, y;
        Names expected;
    };
    // The panel starts at 50 and the button 10 further in, so the button ends at 50 + 10 + 40 =
    // 100 across and 50 + 10 + 20 = 80 down. 100 still hits it and 100.5 does not. (150, 150) is
    // the panel's far corner, and (400, 10) misses even the screen.
    Case const cases[] = {
        {70, 70, {"screen", "panel", "button"}},
        {100, 80, {"screen", "panel", "button"}},  // the button's right and bottom edges
        {60, 60, {"screen", "panel", "button"}},   // its left and top edges
        {100.5f, 70, {"screen", "panel"}},
        {150, 150, {"screen", "panel"}},
        {400, 10, {}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Ids(Touched(c.x, c.y)), c.expected) << c.x << ", " << c.y;
}

TEST_F(ComponentInputTest, InputDisabledOnAParentHidesItsWholeSubtreeFromTouchesAndKeys)
{
    m_button->m_keys.insert(42);
    m_panel->SetIsInputEnabled(false);
    // The button's own flag is switched on explicitly, so only the disabled panel above it can
    // explain why neither search finds it.
    m_button->SetIsInputEnabled(true);
    Frame();
    EXPECT_EQ(Ids(Touched(70, 70)), (Names{"screen"}));
    Component::ComponentList keyed;
    EXPECT_FALSE(Manager().GetRootComponent()->FindKeyPressComponents(42, keyed));
    EXPECT_TRUE(keyed.empty());
}

TEST_F(ComponentInputTest, AKeySearchFindsHiddenComponentsThatUseTheKey)
{
    m_button->m_keys.insert(42);
    m_button->SetVisible(false);
    Frame();
    Component::ComponentList keyed;
    // The key search does not look at visibility. That test comes later, when
    // SendKeyPressedEvent() refuses a component that does not process input.
    EXPECT_TRUE(Manager().GetRootComponent()->FindKeyPressComponents(42, keyed));
    EXPECT_EQ(Ids(keyed), (Names{"button"}));
    // A hidden component takes no touch, and does not process the key it was found for.
    EXPECT_EQ(Ids(Touched(70, 70)), (Names{"screen", "panel"}));
}

TEST_F(ComponentInputTest, HitsAreOrderedByLayerAndTheLastMetOfTheTopLayerComesFirst)
{
    // Met in the order a (2), b (1), c (2).
    Component::ComponentList list;
    Component* a = MakeWidget("a", nullptr, 0, 0, 1, 1);
    Component* b = MakeWidget("b", nullptr, 0, 0, 1, 1);
    Component* c = MakeWidget("c", nullptr, 0, 0, 1, 1);
    a->SetResolvedDrawLayer(2);
    b->SetResolvedDrawLayer(1);
    c->SetResolvedDrawLayer(2);
    for (Component* component : {a, b, c})
        Component::SortedInsertComponent(list, component);
    // A new component goes behind those of a higher layer and after those of its own: a gives {a},
    // b on layer 1 goes in front of it for {b, a}, and c on layer 2 follows a for {b, a, c}.
    EXPECT_EQ(Ids(list), (Names{"b", "a", "c"}));
    // The manager walks from the end: the second layer-2 component gets the touch first.
    EXPECT_EQ(list.back(), c);
}

TEST_F(ComponentInputTest, TouchHandlersReceiveClientPointsAndTheObscuredFormWhenAsked)
{
    // The handler runs and is recorded even though it reports the touch as not handled. This call
    // therefore supplies "down", and the next one, with the obscured flag set, supplies
    // "obscured".
    EXPECT_FALSE(m_button->SendTouchDownEvent(_Vector2<float>(65, 70), false));
    m_button->m_handles = true;
    EXPECT_TRUE(m_button->SendTouchDownEvent(_Vector2<float>(65, 70), true));
    ASSERT_EQ(CallNames(m_button), (Names{"down", "obscured"}));
    // The button's corner is at (60, 60) on screen, so the touch at (65, 70) arrives as (5, 10).
    EXPECT_FLOAT_EQ(m_button->m_calls[0].second.x, 5.0f);
    EXPECT_FLOAT_EQ(m_button->m_calls[0].second.y, 10.0f);
}

TEST_F(ComponentInputTest, MovesInsideAndOutsideReachTheirOwnHandlers)
{
    m_button->SendTouchMovedEvent(_Vector2<float>(70, 70));
    // (120, 120) is still inside the panel but outside the button; the choice of handler depends
    // on the button's own bounds.
    m_button->SendTouchMovedEvent(_Vector2<float>(120, 120));
    EXPECT_EQ(CallNames(m_button), (Names{"moved", "movedOutside"}));
}

TEST_F(ComponentInputTest, AReleaseOutsideThatNothingHandlesDropsTheFocus)
{
    m_button->RequestFocus();
    ASSERT_TRUE(m_button->HasFocus());
    // ContainsFocus() also answers for descendants, while HasFocus() is true only for the focused
    // component itself.
    EXPECT_TRUE(m_panel->ContainsFocus());
    EXPECT_FALSE(m_screen->HasFocus());

    m_button->m_handles = true;
    // The release is outside the button, but a handler that reports it as handled lets the button
    // keep the focus.
    EXPECT_TRUE(m_button->SendTouchUpEvent(_Vector2<float>(120, 120)));
    EXPECT_TRUE(m_button->HasFocus());

    m_button->m_handles = false;
    // The same release, now unhandled, takes the focus away, and the host's m_focused is cleared
    // with it.
    EXPECT_FALSE(m_button->SendTouchUpEvent(_Vector2<float>(120, 120)));
    EXPECT_EQ(CallNames(m_button), (Names{"upOutside", "upOutside"}));
    EXPECT_FALSE(m_button->HasFocus());
    EXPECT_EQ(m_host->m_focused, nullptr);
}

TEST_F(ComponentInputTest, AReleaseReachingAComponentThatStoppedTakingInputDropsItsFocus)
{
    m_button->RequestFocus();
    m_button->SetIsInputEnabled(false);
    // The point is inside the button, so it is the disabled input that stops the event. The
    // handler is skipped, but the focus is still given up; otherwise a component that takes no
    // input would go on holding it.
    EXPECT_FALSE(m_button->SendTouchUpEvent(_Vector2<float>(70, 70)));
    EXPECT_TRUE(m_button->m_calls.empty());
    EXPECT_FALSE(m_button->HasFocus());
}

TEST_F(ComponentInputTest, ATouchDownOutsideReachesOnlyTheFocusedComponent)
{
    // Without focus the call returns before the handler, as the empty call list shows. With focus
    // the handler runs, and its answer decides whether the focus stays.
    EXPECT_FALSE(m_button->SendTouchDownOutsideEvent(_Vector2<float>(200, 200)));
    EXPECT_TRUE(m_button->m_calls.empty());

    m_button->RequestFocus();
    m_button->m_handles = true;
    EXPECT_TRUE(m_button->SendTouchDownOutsideEvent(_Vector2<float>(200, 200)));
    EXPECT_TRUE(m_button->HasFocus());
    m_button->m_handles = false;
    EXPECT_FALSE(m_button->SendTouchDownOutsideEvent(_Vector2<float>(200, 200)));
    EXPECT_EQ(CallNames(m_button), (Names{"outside", "outside"}));
    EXPECT_FALSE(m_button->HasFocus());
}

TEST_F(ComponentInputTest, KeysReachOnlyComponentsThatProcessInput)
{
    m_button->m_handles = true;
    EXPECT_TRUE(m_button->SendKeyPressedEvent(7));
    // Hiding takes effect at once, with no Frame() in between: key 8 is refused and never reaches
    // the handler.
    m_button->SetVisible(false);
    EXPECT_FALSE(m_button->SendKeyPressedEvent(8));
    EXPECT_EQ(CallNames(m_button), (Names{"key7"}));
}

TEST_F(ComponentInputTest, ComponentsOutsideTheManagersUpdateMaskTakeNoInput)
{
    // A component takes part when its mask shares a bit with the manager's: 1 and 2 have none in
    // common, so the button drops out while the screen and the panel stay.
    Manager().SetUpdateMask(1);
    SetProperty(m_button, "updateMask", 2);
    Frame();
    EXPECT_FALSE(m_button->GetShouldProcessInput());
    EXPECT_EQ(Ids(Touched(70, 70)), (Names{"screen", "panel"}));
    // Sets every bit again so that the narrow mask does not outlast this test.
    Manager().SetUpdateMask(0xFFFFFFFFu);
}

TEST_F(ComponentInputTest, EventsStaySuspendedWhileTheSuspensionLives)
{
    bool fired = false;
    // FindEvent() looks up by name only, so the cast must repeat the event's exact argument types.
    // Nothing checks them at run time.
    auto* event = static_cast<UIEvent<_Vector2<float> const&, bool&>*>(m_panel->FindEvent(AsciiString("OnTouchUpEvent")));
    ASSERT_NE(event, nullptr);
    event->AddListener(UIEvent<_Vector2<float> const&, bool&>::Listener(
        [&fired](Component*, _Vector2<float> const&, bool& handled) {
            fired = true;
            handled = true;
        }));
    // The plain handler of a visual component fires the event.
    ComponentVisual* plain = static_cast<ComponentVisual*>(ComponentVisual::GetTypeInfoStatic().CreateNew());
    plain->SetIsInputEnabled(true);
    SetProperty(plain, "width", 20.0f);
    SetProperty(plain, "height", 20.0f);
    m_screen->AddChild(plain, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    auto* plainEvent = static_cast<UIEvent<_Vector2<float> const&, bool&>*>(plain->FindEvent(AsciiString("OnTouchUpEvent")));
    plainEvent->AddListener(UIEvent<_Vector2<float> const&, bool&>::Listener(
        [&fired](Component*, _Vector2<float> const&, bool& handled) {
            fired = true;
            handled = true;
        }));
    Frame();
    Frame();
    {
        // The component gets only a weak pointer, so this smart pointer alone keeps the suspension
        // alive. Leaving the block destroys the counter and events flow again without a resume
        // call.
        SmartPtr<ReferenceCounter> suspension(new ReferenceCounter());
        plain->SuspendEvents(WeakPtr<ReferenceCounter>(suspension));
        EXPECT_TRUE(plain->AreEventsSuspended());
        EXPECT_FALSE(plain->SendTouchUpEvent(_Vector2<float>(10, 10)));
        EXPECT_FALSE(fired);
    }
    EXPECT_FALSE(plain->AreEventsSuspended());
    // The listener sets handled to true, and that is what the send call returns here.
    EXPECT_TRUE(plain->SendTouchUpEvent(_Vector2<float>(10, 10)));
    EXPECT_TRUE(fired);
}

// Blocking and occlusion: a blocking panel over the button, at the layer and the position in the
// tree each case gives.
TEST_F(ComponentInputTest, OnlyABlockingComponentInFrontThatCoversTheWholeRectangleClipsIt)
{
    struct Case
    {
        char const* name;
        i32 blockerLayer;
        bool blockerAfterButton;
        float width;
        bool uncovered;
    };
    // Layer decides first, and order in the tree only breaks a tie: on layer 0 the blocker clips
    // only when it comes after the button, on layer 1 even when it comes first, and on layer -1
    // not at all. The last blocker is in front but spans x from 0 to 30, so it does not cover the
    // button at 60 to 100.
    Case const cases[] = {
        {"same layer, met before the target", 0, false, 200, true},
        {"same layer, met after the target", 0, true, 200, false},
        {"higher layer, met before", 1, false, 200, false},
        {"lower layer, met after", -1, true, 200, true},
        {"covers only part", 1, true, 30, true},
    };
    for (Case const& c : cases)
    {
        InputWidget* blocker = static_cast<InputWidget*>(InputWidget::GetTypeInfoStatic().CreateNew());
        blocker->SetId(AsciiString("blocker"));
        SetProperty(blocker, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
        SetProperty(blocker, "width", c.width);
        SetProperty(blocker, "height", 200.0f);
        SetProperty(blocker, "blocksinputfromgame", true);
        blocker->SetIsInputEnabled(true);
        if (c.blockerAfterButton)
            m_screen->AddChild(blocker, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        else
            m_screen->InsertChildAt(blocker, 0, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        Frame();
        Frame();
        // Set after the frames, so that the layers under test are the ones the query sees. With
        // the others all on 0, only the blocker's layer differs between cases.
        for (Component* component : {static_cast<Component*>(m_screen), static_cast<Component*>(m_panel),
                                     static_cast<Component*>(m_button)})
            component->SetResolvedDrawLayer(0);
        blocker->SetResolvedDrawLayer(c.blockerLayer);
        // The rectangle is passed in and changed in place: a full clip leaves it with no width,
        // which the second check reads as right not exceeding left.
        VantleRectangleT<float> rectangle = m_button->GetScreenBounds();
        bool passed = false;
        bool const uncovered = Manager().GetRootComponent()->ClipRectangleByBlockingComponent(rectangle, m_button, passed);
        EXPECT_EQ(uncovered, c.uncovered) << c.name;
        EXPECT_EQ(rectangle.right > rectangle.left, c.uncovered) << c.name;
        // Destroying only queues the entity; the flush removes it now, so this blocker cannot
        // cover the button in the next case.
        GameCore::DestroyEntity(blocker);
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

TEST_F(ComponentInputTest, ABlockingChildOutsideAClippingParentDoesNotBlock)
{
    // On screen the blocker spans x from 140 to 240 and y from 50 to 70, while the panel ends at x
    // = 150. So (145, 55) is in both and (170, 55) is in the blocker alone.
    InputWidget* blocker = MakeWidget("blocker", m_panel, 90, 0, 100, 20);
    SetProperty(blocker, "blocksinputfromgame", true);
    SetProperty(m_panel, "clipsChildren", true);
    Frame();
    Frame();
    Component* found = nullptr;
    // Inside the panel the blocking child answers; beside it, outside the panel, it does not.
    EXPECT_TRUE(Manager().GetRootComponent()->PointInsideBlockingComponent(_Vector2<float>(145, 55), &found));
    EXPECT_EQ(found, blocker);
    found = nullptr;
    EXPECT_FALSE(Manager().GetRootComponent()->PointInsideBlockingComponent(_Vector2<float>(170, 55), &found));
    EXPECT_EQ(found, nullptr);
    // With clipping off the same point is blocked, which shows that the clipping and not the
    // position made the difference.
    SetProperty(m_panel, "clipsChildren", false);
    Frame();
    Frame();
    EXPECT_TRUE(Manager().GetRootComponent()->PointInsideBlockingComponent(_Vector2<float>(170, 55), &found));
}

TEST_F(ComponentInputTest, TheLastEnabledChildUnderThePointIsFound)
{
    // Covers (50, 50) to (100, 100) and so lies over the button at (70, 70). It was added later,
    // so it wins until it is disabled, and then the search falls back to the button.
    InputWidget* over = MakeWidget("over", m_panel, 0, 0, 50, 50);
    Frame();
    Frame();
    Component* found = nullptr;
    EXPECT_TRUE(m_panel->FindChildComponentAtPoint(_Vector2<float>(70, 70), found));
    EXPECT_EQ(found, over);
    over->SetEnabled(false);
    EXPECT_TRUE(m_panel->FindChildComponentAtPoint(_Vector2<float>(70, 70), found));
    EXPECT_EQ(found, m_button);
    // The point is in the panel but over none of its children. The result must be reset to null,
    // since found still holds the button from the search before.
    EXPECT_FALSE(m_panel->FindChildComponentAtPoint(_Vector2<float>(140, 140), found));
    EXPECT_EQ(found, nullptr);
}

} // namespace ComponentInputTestLocal
