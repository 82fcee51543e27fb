// Toggle and radio buttons: taps flipping "checked", the events of a change, the pressed look,
// the state children, and radio groups that keep exactly one member checked.
#include "ui/UITestSupport.h"

#include "ui/RadioButtonGroup.h"
#include "ui/widgets/toggle/ComponentButtonRadio.h"
#include "ui/widgets/toggle/ComponentButtonToggle.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

// Shared ground for the tests: a screen, buttons made under it, and one event log. A test sets the
// properties that matter at load time, calls FinishLoading itself, and only then taps, because a
// change made before loading ends fires no events.
class ComponentButtonToggleTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        m_screen = MakeScreen("toggles");
        // Input is on for the screen here and for each button in MakeButton, so a test that
        // switches it off on one button knows that this switch alone makes the touch go
        // unanswered.
        SetBool(m_screen, "inputEnabled", true);
    }

    template <typename T>
    T* MakeButton(char const* id)
    {
        T* button = MakeUnder<T>(m_screen, id);
        SetBool(button, "inputEnabled", true);
        return button;
    }

    static void SetBool(Component* component, char const* name, bool value)
    {
        // The cast is unchecked, so the name must be that of an existing property holding a bool.
        // Colour, float and int properties need their own cast, as the tests below do inline.
        static_cast<UIPropertyMapEntry<bool>*>(component->GetPropertyPtr(AsciiString(name)))->SetValue(value);
    }

    static Colour GetColour(Component* component)
    {
        return static_cast<UIPropertyMapEntry<Colour>*>(component->GetPropertyPtr(AsciiString("colour")))->GetCachedValue();
    }

    // Records the toggle's events by name, in the order they fire.
    void Record(ComponentButtonToggle* toggle)
    {
        // Each cast must repeat the event's exact parameter list, since FindEvent looks up by name
        // only. All listeners append to the one log without saying which toggle fired, so a test
        // that records two toggles must tell them apart by the entries it expects.
        static_cast<UIEvent<bool&>*>(toggle->FindEvent(AsciiString("OnCheckChangedEvent")))
            ->AddListener([this](Component*, bool& value) { m_events.push_back(value ? "changed:1" : "changed:0"); });
        // This event carries the value before the change, so its entry is the opposite of the one
        // above: checking an unchecked toggle logs "changed:1" and then "ex:0".
        static_cast<UIEvent<bool, bool&>*>(toggle->FindEvent(AsciiString("OnCheckChangedEventEx")))
            ->AddListener([this](Component*, bool previous, bool&) { m_events.push_back(previous ? "ex:1" : "ex:0"); });
        static_cast<UIEvent<>*>(toggle->FindEvent(AsciiString("OnToggleOn")))->AddListener([this](Component*) {
            m_events.push_back("on");
        });
        static_cast<UIEvent<>*>(toggle->FindEvent(AsciiString("OnToggleOff")))->AddListener([this](Component*) {
            m_events.push_back("off");
        });
    }

    static bool Down(Component* button)
    {
        // Starts false, so a true result can only come from the button's handler. The same holds
        // in Up.
        bool handled = false;
        button->OnTouchDown(_Vector2<float>(1.0f, 1.0f), handled);
        return handled;
    }
    static bool Up(Component* button)
    {
        bool handled = false;
        button->OnTouchUp(_Vector2<float>(1.0f, 1.0f), handled);
        return handled;
    }
    static bool Tap(Component* button)
    {
        // The press is stored first so that the release is sent even when the press was not
        // handled. Writing Down(button) && Up(button) would skip the release in that case.
        bool const down = Down(button);
        return Up(button) && down;
    }

    Component* m_screen = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(ComponentButtonToggleTest, ATapFlipsCheckedAndFiresTheChangeEventsThenTheToggleEvent)
{
    ComponentButtonToggle* toggle = MakeButton<ComponentButtonToggle>("toggle");
    SetBool(toggle, "fireToggleEventOnLoad", false);
    m_screen->FinishLoading(true);
    // Listening starts after loading, so the log holds nothing but what the taps cause.
    Record(toggle);
    EXPECT_TRUE(Tap(toggle));
    EXPECT_TRUE(toggle->IsChecked());
    EXPECT_FALSE(toggle->HasFocus());
    EXPECT_EQ((std::vector<std::string>{"changed:1", "ex:0", "on"}), m_events);
    // Emptied so that the second comparison sees the second tap alone: true to false, hence
    // "changed:0" with the previous value 1.
    m_events.clear();
    EXPECT_TRUE(Tap(toggle));
    EXPECT_EQ((std::vector<std::string>{"changed:0", "ex:1", "off"}), m_events);
}

TEST_F(ComponentButtonToggleTest, LoadingFiresTheToggleEventOnlyWhenAsked)
{
    ComponentButtonToggle* quiet = MakeButton<ComponentButtonToggle>("quiet");
    SetBool(quiet, "fireToggleEventOnLoad", false);
    // This one keeps the default of fireToggleEventOnLoad, so the single "on" expected below also
    // shows that the default is to fire. Both toggles write to the same log, and only this one is
    // checked, so "on" can only be its own.
    ComponentButtonToggle* loud = MakeButton<ComponentButtonToggle>("loud");
    Record(quiet);
    Record(loud);
    // Before loading has finished a change fires nothing.
    loud->SetChecked(true);
    EXPECT_TRUE(m_events.empty());
    m_screen->FinishLoading(true);
    EXPECT_EQ((std::vector<std::string>{"on"}), m_events);
}

TEST_F(ComponentButtonToggleTest, ATouchThatLeavesBeforeLiftingFlipsNothing)
{
    ComponentButtonToggle* toggle = MakeButton<ComponentButtonToggle>("toggle");
    m_screen->FinishLoading(true);
    EXPECT_TRUE(Down(toggle));
    bool handled = false;
    // The touch went down at (1, 1) and is now reported outside the button. The release that
    // follows is still handled, yet it must not count as a tap, so handling and flipping are
    // checked separately.
    toggle->OnTouchMovedOutside(_Vector2<float>(100.0f, 100.0f), handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(Up(toggle));
    EXPECT_FALSE(toggle->IsChecked());
}

TEST_F(ComponentButtonToggleTest, ADisabledToggleOrOneWithoutInputIgnoresTaps)
{
    ComponentButtonToggle* disabled = MakeButton<ComponentButtonToggle>("disabled");
    ComponentButtonToggle* deaf = MakeButton<ComponentButtonToggle>("deaf");
    m_screen->FinishLoading(true);
    // Two different reasons to refuse a touch: one toggle is disabled as a whole, the other only
    // has its input turned off. Both must leave press and release unhandled and keep no pressed or
    // checked state behind.
    disabled->SetEnabled(false);
    SetBool(deaf, "inputEnabled", false);
    for (ComponentButtonToggle* toggle : {disabled, deaf})
    {
        EXPECT_FALSE(Down(toggle));
        EXPECT_FALSE(Up(toggle));
        EXPECT_FALSE(toggle->IsChecked());
        EXPECT_FALSE(toggle->IsPressed());
    }
}

TEST_F(ComponentButtonToggleTest, ThePressedLookUsesTheStateColoursWithoutAnimations)
{
    ComponentButtonToggle* toggle = MakeButton<ComponentButtonToggle>("toggle");
    // The starting colour differs from both the pressed grey and the normal white. That lets the
    // last check tell a switch to the normal colour from a return to the earlier one.
    static_cast<UIPropertyMapEntry<Colour>*>(toggle->GetPropertyPtr(AsciiString("colour")))->SetValue(Colour(0xFF102030u));
    m_screen->FinishLoading(true);
    Down(toggle);
    EXPECT_EQ(0xFF7F7F7Fu, GetColour(toggle).GetARGB());
    Up(toggle);
    // Back to the normal colour, not to the colour it had before.
    EXPECT_EQ(0xFFFFFFFFu, GetColour(toggle).GetARGB());
}

TEST_F(ComponentButtonToggleTest, StateChildrenFollowCheckedAndTakeTheTogglesSize)
{
    ComponentButtonToggle* toggle = MakeButton<ComponentButtonToggle>("toggle");
    // Only the toggle gets a width. The 40 read from the child further down must therefore have
    // come from its parent.
    static_cast<UIPropertyMapEntry<float>*>(toggle->GetPropertyPtr(AsciiString("width")))->SetValue(40.0f);
    ComponentVisual* on = MakeUnder<ComponentVisual>(toggle, "enabledTexture");
    ComponentVisual* off = MakeUnder<ComponentVisual>(toggle, "disabledTexture");
    m_screen->FinishLoading(true);
    EXPECT_EQ(on, toggle->GetEnabledChild());
    // An unchecked toggle shows the "disabledTexture" child and hides the other. The names refer
    // to the checked state, not to whether the toggle itself is enabled.
    EXPECT_FALSE(on->IsEnabled());
    EXPECT_TRUE(off->IsEnabled());
    EXPECT_EQ(40.0f, static_cast<UIPropertyMapEntry<float>*>(off->GetPropertyPtr(AsciiString("width")))->GetCachedValue());
    Tap(toggle);
    // The children are looked at after one update, so the test requires the swap by the next frame
    // and not at the moment of the tap.
    toggle->Update(0.016f);
    EXPECT_TRUE(on->IsEnabled());
    EXPECT_FALSE(off->IsEnabled());
}

TEST_F(ComponentButtonToggleTest, AToggleWithoutStateChildrenStillFlips)
{
    ComponentButtonToggle* toggle = MakeButton<ComponentButtonToggle>("toggle");
    m_screen->FinishLoading(true);
    // Both lookups give null here, and the tap and the update below have to work with that.
    EXPECT_EQ(nullptr, toggle->GetEnabledChild());
    EXPECT_EQ(nullptr, toggle->GetDisabledChild());
    EXPECT_TRUE(Tap(toggle));
    toggle->Update(0.016f);
    EXPECT_TRUE(toggle->IsChecked());
}

// ---------------------------------------------------------------------------------------------
// Radio groups.

TEST_F(ComponentButtonToggleTest, ARadioGroupKeepsExactlyOneMemberChecked)
{
    // No groupId is set, so the three radios meet in one group through the property's default
    // value.
    ComponentButtonRadio* radios[] = {MakeButton<ComponentButtonRadio>("first"), MakeButton<ComponentButtonRadio>("second"),
                                      MakeButton<ComponentButtonRadio>("third")};
    m_screen->FinishLoading(true);
    UserInterfaceManager::RadioButtonGroup* group = radios[0]->GetGroup();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(3u, group->GetMembers().size());
    // The test checks none of the radios itself. After this scene update the first one made must
    // be the selected one.
    Manager().UpdateScene(0.016f);
    auto checked = [&radios]() {
        std::vector<bool> states;
        for (ComponentButtonRadio* radio : radios)
            states.push_back(radio->IsChecked());
        return states;
    };
    EXPECT_EQ((std::vector<bool>{true, false, false}), checked());
    // Tapping the selected radio leaves it selected.
    Record(radios[0]);
    // The tap first flips the radio off like a plain toggle, then it is checked again. The log
    // shows both halves, so listeners see a brief "off" although the final state is unchanged.
    EXPECT_TRUE(Tap(radios[0]));
    EXPECT_EQ((std::vector<bool>{true, false, false}), checked());
    EXPECT_EQ((std::vector<std::string>{"changed:0", "ex:1", "off", "changed:1", "ex:0", "on"}), m_events);
    // Tapping another selects it and unchecks the previous one.
    EXPECT_TRUE(Tap(radios[2]));
    EXPECT_EQ((std::vector<bool>{false, false, true}), checked());
    EXPECT_EQ(radios[2], group->GetSelectedMember());
}

TEST_F(ComponentButtonToggleTest, ARadioLeavingItsGroupNoLongerAffectsIt)
{
    ComponentButtonRadio* stays = MakeButton<ComponentButtonRadio>("stays");
    ComponentButtonRadio* leaves = MakeButton<ComponentButtonRadio>("leaves");
    for (ComponentButtonRadio* radio : {stays, leaves})
        static_cast<UIPropertyMapEntry<int>*>(radio->GetPropertyPtr(AsciiString("groupId")))->SetValue(2);
    // Both radios already carry group 2 when loading finishes, so they join the same group, and
    // after one scene update the first one made is selected.
    m_screen->FinishLoading(true);
    Manager().UpdateScene(0.016f);
    UserInterfaceManager::RadioButtonGroup* group = stays->GetGroup();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(stays, group->GetSelectedMember());
    // An id of -1 means no group: the radio's group becomes null and the member count falls from 2
    // to 1. The group pointer was taken from the radio that stays a member.
    static_cast<UIPropertyMapEntry<int>*>(leaves->GetPropertyPtr(AsciiString("groupId")))->SetValue(-1);
    EXPECT_EQ(nullptr, leaves->GetGroup());
    EXPECT_EQ(1u, group->GetMembers().size());
    // Inside the group this would have unchecked the other radio. Now both may be checked at once.
    leaves->SetChecked(true);
    EXPECT_TRUE(stays->IsChecked());
}

} // namespace
