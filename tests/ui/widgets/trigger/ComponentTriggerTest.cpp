// Triggers, trigger groups and animation triggers on a small screen: firing order, inertness,
// selection by position or id, deferral to the end of the update, delays and animation chains,
// and triggers or targets destroyed before a firing completes.
#include "ui/UITestSupport.h"

#include "core/math/Random.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/UserInterfaceManager.h"
#include "ui/animation/UIAnimation.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/trigger/ComponentTriggerAnimation.h"
#include "ui/widgets/trigger/ComponentTriggerGroup.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::AddFade;
using UITestSupport::UIFixture;

namespace
{

// Fixture shared by the trigger, group and animation tests. Each test gets a screen of its own and
// a log of strings, and most assertions compare the whole log, so they check order and absence as
// well as presence.
class ComponentTriggerTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("triggers");
    }

    /// A trigger that records its firings as "id" in the log.
    ComponentTrigger* Logged(char const* id, Component* parent)
    {
        ComponentTrigger* trigger = MakeUnder<ComponentTrigger>(parent, id);
        // The lambda captures its own copy of the id, so the log entry does not depend on the
        // caller's character pointer staying valid.
        std::string const name(id);
        trigger->GetListeners().Add(
            ComponentTrigger::Listeners::DelegateType([this, name](ComponentTrigger*, Component*) { m_log.push_back(name); }));
        return trigger;
    }
    // The cast is unchecked, so T must be the exact type the property was created with; this is
    // why the delay tests write unsigned literals such as 1000u. A failed assertion leaves only
    // this helper, and the calling test carries on.
    template <typename T>
    static void Set(Component* component, char const* name, T const& value)
    {
        UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
        ASSERT_NE(nullptr, entry) << name;
        static_cast<UIPropertyMapEntry<T>*>(entry)->SetValue(value);
    }
    // An absent property reads as T(), since the fatal assertions used in Set need a function
    // returning void.
    template <typename T>
    static T Get(Component* component, char const* name)
    {
        UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
        return entry != nullptr ? static_cast<UIPropertyMapEntry<T>*>(entry)->GetValue() : T();
    }
    // Runs one 16 ms manager update. Deferred firings and pending deletions are completed by it,
    // so tests check the state before and after this call.
    static void RunUpdate()
    {
        NextFrame();
        Manager().Update(0.016f);
    }

    Component* m_screen = nullptr;
    std::vector<std::string> m_log;
};

// ---------------------------------------------------------------------------------------------
// The trigger.

class OrderedTrigger : public ComponentTrigger
{
public:
    // Must be set before the trigger fires: the hook below dereferences it without a check. It
    // points at the fixture's log so that the hook's entry is ordered among the listeners'
    // entries.
    std::vector<std::string>* m_log = nullptr;

protected:
    void OnTriggered() override { m_log->push_back("OnTriggered"); }
};

TEST_F(ComponentTriggerTest, FiringRunsTheEventTheOwnListenersTheGlobalListsThenTheHook)
{
    OrderedTrigger* trigger = MakeUnder<OrderedTrigger>(m_screen, "ordered");
    trigger->m_log = &m_log;
    Component* instigator = Make("cause", m_screen);
    trigger->GetOnTriggerEvent().AddListener(UIEvent<>::Listener([this](Component*) { m_log.push_back("OnTrigger"); }));
    // Each listener that receives an instigator compares it with the component passed to Fire, so
    // the log shows the argument arriving as well as the order of the calls.
    trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([&](ComponentTrigger*, Component* from) {
        m_log.push_back(from == instigator ? "own with instigator" : "own");
    }));
    Manager().GetTriggerListeners().Add(
        ComponentTrigger::GlobalListeners::DelegateType([this](ComponentTrigger*) { m_log.push_back("global"); }));
    Manager().GetTriggerInstigatorListeners().Add(ComponentTrigger::GlobalInstigatorListeners::DelegateType(
        [&](ComponentTrigger*, Component* from) { m_log.push_back(from == instigator ? "global with instigator" : "?"); }));
    trigger->Fire(instigator);
    // The manager's lists are shared, and these lambdas capture the fixture and a local variable,
    // so they must be gone before the test returns.
    Manager().GetTriggerListeners().Clear();
    Manager().GetTriggerInstigatorListeners().Clear();
    EXPECT_EQ((std::vector<std::string>{"OnTrigger", "own with instigator", "global", "global with instigator", "OnTriggered"}),
              m_log);
    // Only its own event is offered to screen files.
    EXPECT_EQ(1u, trigger->GetEventMap().GetCount());
    EXPECT_NE(nullptr, trigger->FindEvent(AsciiString("OnTrigger")));
}

TEST_F(ComponentTriggerTest, TheTriggerPropertyFiresOnceOnlyAfterLoading)
{
    ComponentTrigger* trigger = Logged("go", m_screen);
    // Before loading, the write is merely stored: the property reads back true and nothing fires.
    Set(trigger, "trigger", true);
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(Get<bool>(trigger, "trigger"));
    trigger->FinishLoading(true);
    // The property still holds true from before loading, so it goes to false first to make the
    // next write a real change. The single log entry also shows that neither loading nor the write
    // of false fires the trigger.
    Set(trigger, "trigger", false);
    Set(trigger, "trigger", true);
    EXPECT_EQ((std::vector<std::string>{"go"}), m_log);
    // The firing puts the property back to false, ready for another write of true.
    EXPECT_FALSE(Get<bool>(trigger, "trigger"));
    EXPECT_EQ(trigger->GetPropertyForQuickButton(static_cast<GameCore::Editor::QuickButton::Type>(4)),
              trigger->GetPropertyPtr(AsciiString("trigger")));
}

TEST_F(ComponentTriggerTest, ATriggerStaysDisabledInvisibleAndDeafToInput)
{
    ComponentTrigger* trigger = Logged("inert", m_screen);
    trigger->FinishLoading(true);
    for (char const* name : {"enabled", "visible", "inputEnabled"})
    {
        // Each write of true is accepted as a call but does not stick.
        Set(trigger, name, true);
        EXPECT_FALSE(Get<bool>(trigger, name)) << name;
    }
}

TEST_F(ComponentTriggerTest, AFiringInsideAFiringNestsAndAListenerAddedMeanwhileWaits)
{
    ComponentTrigger* trigger = MakeUnder<ComponentTrigger>(m_screen, "again");
    int depth = 0;
    int late = 0;
    trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([&](ComponentTrigger* self, Component*) {
        m_log.push_back("fire " + std::to_string(++depth));
        // Only the outermost firing adds the late listener and fires again, which also stops the
        // recursion. The nested firing starts after the addition and so calls the late listener,
        // while the outer one keeps to the listeners it began with: late ends at 1 rather than 2.
        if (depth == 1)
        {
            self->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([&](ComponentTrigger*, Component*) { ++late; }));
            self->Fire(nullptr);
        }
    }));
    trigger->Fire(nullptr);
    EXPECT_EQ((std::vector<std::string>{"fire 1", "fire 2"}), m_log);
    // The nested firing calls it, the outer one does not.
    EXPECT_EQ(1, late);
}

TEST_F(ComponentTriggerTest, AListenerThatDeletesItsTriggerStopsTheFiringSafely)
{
    OrderedTrigger* trigger = MakeUnder<OrderedTrigger>(m_screen, "doomed");
    trigger->m_log = &m_log;
    // A weak pointer lets the test ask whether the trigger still counts as alive without touching
    // a deleted object.
    GameCore::GameCoreEntityWeakPtr<ComponentTrigger> watched(trigger);
    // The event is the first step of a firing, so deleting here leaves the later steps, the own
    // listener and the OnTriggered hook, to be skipped.
    trigger->GetOnTriggerEvent().AddListener(UIEvent<>::Listener([](Component* sender) {
        Component* doomed = sender;
        Manager().DeleteComponent(doomed);
    }));
    trigger->GetListeners().Add(
        ComponentTrigger::Listeners::DelegateType([this](ComponentTrigger*, Component*) { m_log.push_back("own"); }));
    trigger->Fire(nullptr);
    // The trigger is on its way out: nothing after the event reaches it, and it goes at the
    // end of the next update.
    EXPECT_TRUE(m_log.empty());
    // The weak pointer is already null before the update runs, so deletion shows at once to weak
    // holders.
    EXPECT_EQ(nullptr, watched.Get());
    RunUpdate();
    EXPECT_EQ(nullptr, m_screen->FindChildComponent(AsciiString("doomed")));
}

// ---------------------------------------------------------------------------------------------
// The trigger group.

struct GroupCase
{
    // One row of the selection test: the values written to triggerIndex in turn, the ids expected
    // to fire, and the index left at the end, where -1 means nothing is selected.
    char const* what;
    bool resetOnFire;
    std::vector<int> writes;
    std::vector<std::string> fired;
    int indexAfter;
};

TEST_F(ComponentTriggerTest, AGroupFiresTheChildTriggerAtThePositionWritten)
{
    // With the reset, the index returns to -1 after firing, so writing 2 twice fires c twice.
    // Without it the second 2 is no change, and the 1 then fires b and stays. Three triggers
    // occupy positions 0 to 2, so 3 fires nothing, yet the reset still clears it.
    GroupCase const cases[] = {
        {"consumed selections fire again", true, {2, 2}, {"c", "c"}, -1},
        {"a kept selection fires on change only", false, {2, 2, 1}, {"c", "b"}, 1},
        {"a position past the last trigger fires nothing", true, {3}, {}, -1},
    };
    for (GroupCase const& c : cases)
    {
        m_log.clear();
        ComponentTriggerGroup* group = MakeUnder<ComponentTriggerGroup>(m_screen, "group");
        Logged("a", group);
        // A non-trigger child between triggers is not counted.
        Make("text", group);
        Logged("b", group);
        // This is the fourth child but the third trigger, so position 2 selects it.
        Logged("c", group);
        Set(group, "resetOnFire", c.resetOnFire);
        group->FinishLoading(true);
        for (int index : c.writes)
            Set(group, "triggerIndex", index);
        EXPECT_EQ(c.fired, m_log) << c.what;
        EXPECT_EQ(c.indexAfter, Get<int>(group, "triggerIndex")) << c.what;
        // The next case builds another group with the same id under the same screen, so this one
        // is deleted first.
        Component* gone = group;
        Manager().DeleteComponent(gone);
    }
}

TEST_F(ComponentTriggerTest, ASelectionWrittenBeforeLoadingFiresWhenTheGroupHasLoaded)
{
    struct Case
    {
        bool resetOnFire;
        std::vector<std::string> fired;
    } const cases[] = {{true, {"foo", "b"}}, {false, {"b"}}};
    for (Case const& c : cases)
    {
        m_log.clear();
        ComponentTriggerGroup* group = MakeUnder<ComponentTriggerGroup>(m_screen, "loading");
        Logged("a", group);
        Logged("b", group);
        Logged("foo", group);
        Set(group, "resetOnFire", c.resetOnFire);
        // Both selections are written while loading, and the index takes part before the name.
        // With the reset off, only the index counts and b alone fires.
        Set(group, "triggerIndex", 1);
        Set(group, "triggerName", AsciiString("foo"));
        EXPECT_TRUE(m_log.empty());
        group->FinishLoading(true);
        // With the reset, the index reset's notification still sees the name and fires it first.
        EXPECT_EQ(c.fired, m_log) << c.resetOnFire;
        EXPECT_FALSE(group->IsEnabled());
        Component* gone = group;
        Manager().DeleteComponent(gone);
    }
}

TEST_F(ComponentTriggerTest, AGroupFiresByIdOnlyDirectChildTriggers)
{
    ComponentTriggerGroup* group = MakeUnder<ComponentTriggerGroup>(m_screen, "named");
    Logged("open", group);
    Component* box = Make("box", group);
    Logged("deep", box);
    group->FinishLoading(true);
    // Ids match without regard to case. The refusals that follow cover a direct child that is not
    // a trigger, a trigger one level too deep, and an id that does not exist; each returns false
    // and logs nothing.
    EXPECT_TRUE(group->Fire(AsciiString("OPEN")));
    EXPECT_FALSE(group->Fire(AsciiString("box")));
    EXPECT_FALSE(group->Fire(AsciiString("deep")));
    EXPECT_FALSE(group->Fire(AsciiString("missing")));
    EXPECT_EQ((std::vector<std::string>{"open"}), m_log);
}

TEST_F(ComponentTriggerTest, DeferredSelectionsFireAtTheEndOfTheUpdateInOrder)
{
    ComponentTriggerGroup* group = MakeUnder<ComponentTriggerGroup>(m_screen, "later");
    Logged("a", group);
    Logged("b", group);
    Set(group, "deferTriggerUntilUpdate", true);
    group->FinishLoading(true);
    // Position 1 is b, so b is queued ahead of a. The expected log is the order of the writes, not
    // the order of the children.
    Set(group, "triggerIndex", 1);
    Set(group, "triggerName", AsciiString("a"));
    EXPECT_TRUE(m_log.empty());
    RunUpdate();
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), m_log);
}

TEST_F(ComponentTriggerTest, ADeferredTriggerDestroyedBeforeItsTurnIsSkipped)
{
    ComponentTriggerGroup* group = MakeUnder<ComponentTriggerGroup>(m_screen, "skipped");
    ComponentTrigger* chosen = Logged("chosen", group);
    Set(group, "deferTriggerUntilUpdate", true);
    group->FinishLoading(true);
    // Queues the firing of the only trigger, at position 0, without running it.
    Set(group, "triggerIndex", 0);
    // Both the trigger and its group go before the queue runs: the queued firing holds neither.
    Component* doomed = chosen;
    Manager().DeleteComponent(doomed);
    Component* owner = group;
    Manager().DeleteComponent(owner);
    RunUpdate();
    EXPECT_TRUE(m_log.empty());
}

// ---------------------------------------------------------------------------------------------
// The animation trigger.

class ComponentTriggerAnimationTest : public ComponentTriggerTest
{
protected:
    // Gives a panel and its three children a fade each, so one firing animates four components.
    // The animation trigger is left unloaded so that a test can still write properties in the
    // state a screen file would; each test calls FinishLoading itself.
    void SetUp() override
    {
        ComponentTriggerTest::SetUp();
        m_panel = Make("panel", m_screen);
        for (char const* id : {"one", "two", "three"})
            AddFade(Make(id, m_panel));
        AddFade(m_panel);
        m_trigger = MakeUnder<ComponentTriggerAnimation>(m_screen, "animate");
        Set(m_trigger, "targetComponent", AsciiString(":panel"));
        Set(m_trigger, "animationName", AsciiString("fade"));
        m_trigger->GetOnTargetAnimationFinishedEvent().AddListener(
            UIEvent<>::Listener([this](Component*) { m_log.push_back("finished"); }));
    }

    /// Steps the component's animations by the seconds.
    static void Step(Component* component, float seconds) { component->UpdateAnimations(seconds); }
    // Visits the panel and everything below it. A null panel makes the loop do nothing.
    void StepAll(float seconds)
    {
        for (Component* component = m_panel; component != nullptr; component = component->GetIterateNext(m_panel))
            Step(component, seconds);
    }

    Component* m_panel = nullptr;
    ComponentTriggerAnimation* m_trigger = nullptr;
};

TEST_F(ComponentTriggerAnimationTest, TheDelayRangeStaysOrdered)
{
    // Each bound is limited by the other when written. Raising the minimum to 500 under a maximum
    // of 300 gives 300, and lowering the maximum to 100 over a minimum of 300 gives 300. The last
    // row stays inside the range and is kept as written.
    struct Case
    {
        unsigned int minBefore, maxBefore;
        char const* changed;
        unsigned int value, minAfter, maxAfter;
    } const cases[] = {
        {0, 300, "delayMin", 500, 300, 300},
        {300, 400, "delayMax", 100, 300, 300},
        {100, 400, "delayMin", 200, 200, 400},
    };
    m_trigger->FinishLoading(true);
    for (auto const& c : cases)
    {
        // Opens the range first, so that the maximum left by the previous row cannot limit the new
        // minimum.
        Set(m_trigger, "delayMax", 1000u);
        Set(m_trigger, "delayMin", c.minBefore);
        Set(m_trigger, "delayMax", c.maxBefore);
        Set(m_trigger, c.changed, c.value);
        EXPECT_EQ(c.minAfter, Get<unsigned int>(m_trigger, "delayMin")) << c.changed << " " << c.value;
        EXPECT_EQ(c.maxAfter, Get<unsigned int>(m_trigger, "delayMax")) << c.changed << " " << c.value;
    }
}

TEST_F(ComponentTriggerAnimationTest, AnInvertedRangeFromTheScreenFileIsRaisedWhenLoaded)
{
    // Before loading, the bounds do not limit each other, so 400 and 100 are both stored. Loading
    // then repairs the pair by raising the maximum to 400, leaving the minimum as the bound that
    // wins.
    Set(m_trigger, "delayMin", 400u);
    Set(m_trigger, "delayMax", 100u);
    m_trigger->FinishLoading(true);
    EXPECT_EQ(400u, Get<unsigned int>(m_trigger, "delayMax"));
}

TEST_F(ComponentTriggerAnimationTest, AnEqualOrOneWideRangeGivesItsLowerBoundWithoutADraw)
{
    struct Case
    {
        unsigned int low, high;
    } const cases[] = {{200, 200}, {0, 1}};
    m_trigger->FinishLoading(true);
    for (auto const& c : cases)
    {
        // Each bound is kept on its side of the other: open the range, then close it.
        Set(m_trigger, "delayMax", 100000u);
        Set(m_trigger, "delayMin", c.low);
        Set(m_trigger, "delayMax", c.high);
        // A copy of the generator's state before the firing, used to detect a draw.
        Math::Random const before = Math::g_random;
        m_trigger->Fire(nullptr);
        // Checked for equal bounds only. Both sides step copies, so the comparison itself does not
        // advance the shared generator.
        if (c.high == c.low)
        {
            Math::Random expected = before;
            EXPECT_EQ(expected.Step(), Math::Random(Math::g_random).Step()) << "the generator moved";
        }
        // The fade (one second) ends the delay later than its start.
        int steps = 0;
        // The cap of 1000 steps ends the loop after 10 simulated seconds if the fade never stops.
        while (m_panel->IsAnimationPlaying(AsciiString("fade"), true) && steps < 1000)
        {
            StepAll(0.01f);
            ++steps;
        }
        // For 200 ms the fade should end near 1.2 seconds, or 120 steps; for the range 0 to 1 it
        // should end near 1 second. The tolerance allows about two steps of rounding.
        EXPECT_NEAR(static_cast<float>(c.low) / 1000.0f + 1.0f, steps * 0.01f, 0.025f) << c.low;
    }
}

TEST_F(ComponentTriggerAnimationTest, TheStepCompletesOnceAfterTheLastAnimatedPartAndChains)
{
    ComponentTrigger* next = Logged("next", m_screen);
    Set(m_trigger, "onFinishedTrigger", AsciiString(":next"));
    m_trigger->FinishLoading(true);
    m_trigger->Fire(nullptr);
    // The children end first, the panel last: one completion for the whole step.
    for (Component* child = m_panel->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        Step(child, 1.5f);
    // Each child has run 1.5 seconds, past its one-second fade, but the panel is still playing, so
    // the step is not complete.
    EXPECT_TRUE(m_log.empty());
    Step(m_panel, 1.5f);
    // The finished event comes before the chained trigger.
    EXPECT_EQ((std::vector<std::string>{"finished", "next"}), m_log);
    (void)next;
}

TEST_F(ComponentTriggerAnimationTest, FinishingItselfDoesNotFireItAgain)
{
    // The trigger names itself as its own successor. If that were followed, completion would start
    // another firing and raise the count to 2.
    Set(m_trigger, "onFinishedTrigger", AsciiString("this"));
    m_trigger->FinishLoading(true);
    int fired = 0;
    m_trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([&](ComponentTrigger*, Component*) { ++fired; }));
    m_trigger->Fire(nullptr);
    StepAll(1.5f);
    EXPECT_EQ(1, fired);
    EXPECT_EQ((std::vector<std::string>{"finished"}), m_log);
}

TEST_F(ComponentTriggerAnimationTest, ACompletionAfterTheTriggerIsGoneReachesNothing)
{
    m_trigger->FinishLoading(true);
    m_trigger->Fire(nullptr);
    GameCore::GameCoreEntityWeakPtr<ComponentTrigger> watched(m_trigger);
    Component* doomed = m_trigger;
    Manager().DeleteComponent(doomed);
    // The rest of the test is meaningful only if the trigger is already gone here, hence the fatal
    // assertion.
    ASSERT_EQ(nullptr, watched.Get());
    // The animations end after their trigger has been destroyed.
    StepAll(1.5f);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ComponentTriggerAnimationTest, AMissingOrDestroyedTargetMakesAFiringDoNothing)
{
    m_trigger->FinishLoading(true);
    m_trigger->Fire(nullptr);
    // The target is deleted while its fade from the first firing is still running. The second
    // firing then finds no target, and the empty log shows that neither firing reports a
    // completion.
    Component* doomed = m_panel;
    Manager().DeleteComponent(doomed);
    m_panel = nullptr;
    m_trigger->Fire(nullptr);
    RunUpdate();
    EXPECT_TRUE(m_log.empty());
}

} // namespace
