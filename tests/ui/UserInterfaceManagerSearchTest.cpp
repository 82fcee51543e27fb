// The UI manager's search: path words, entity paths, named callbacks of screens and of the
// manager, triggers, animations on every screen and radio-button groups.
#include "ui/UITestSupport.h"

#include "core/base/MissingNames.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/RadioButtonGroup.h"
#include "ui/callbacks/UICallback.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/ComponentScreen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

/// A named callback that counts its calls; its parameter bounds are given.
class SearchCountingCallback : public UITestSupport::PlainCallback
{
public:
    // The bounds travel packed in one number. The tests below show how they act: 0x00010000 lets a
    // call without parameters through and refuses one with two, while 0xFFFF0000 is used where the
    // count should not matter.
    SearchCountingCallback(char const* name, u32 numParams, int& calls) : PlainCallback(name, numParams), m_calls(calls) {}
    UIMessageResponse::UIMessageResponse Call(Component*, std::vector<Parameter> const&) override
    {
        // The count moves only if the manager gets as far as the call, so a lookup that fails or a
        // parameter count that is refused leaves it alone.
        ++m_calls;
        return UIMessageResponse::Continue;
    }

private:
    int& m_calls;
};

/// A component with the radio button's two properties.
class SearchRadioLike : public Component
{
public:
    SearchRadioLike()
    {
        // The radio group takes this class as a plain component, so the registered names are its
        // way to the state. Both values begin as false: no button is checked or default until a
        // test or the group makes it so.
        RegisterProperty(m_checked, "checked", false);
        RegisterProperty(m_isDefault, "isDefault", false);
    }
    bool Checked() const { return m_checked.second.GetCachedValue(); }
    void SetDefault(bool value) { m_isDefault.second.SetValue(value); }
    void SetChecked(bool value) { m_checked.second.SetValue(value); }

private:
    PropertyMember<bool> m_checked;
    PropertyMember<bool> m_isDefault;
};

class UserInterfaceManagerSearchTest : public UIFixture
{
};

TEST_F(UserInterfaceManagerSearchTest, PathWordsNameTheStartAndItsAncestorsInAnyCase)
{
    Component* screen = MakeScreen("menu");
    Component* panel = Make("panel", screen);
    Component* button = Make("button", panel);
    Component* label = Make("label", panel);
    Component* other = Make("other", MakeScreen("otherscreen"));
    struct Case
    {
        Component* from;
        char const* path;
        Component* expected;
    };
    // From button, PARENT.label climbs to panel and then goes down to label; the empty word in
    // parent..label is passed over and gives the same. Both parentscreen and parentroot stop at
    // menu, the screen above button, not at the manager's root. The root has no parent, so
    // whatever follows that word fails too. A first word that is no keyword can still name another
    // screen, as otherscreen.other does.
    Case const cases[] = {
        {button, "this", button},
        {button, "THIS", button},
        {button, "parent", panel},
        {button, "PARENT.label", label},
        {button, "parent..label", label},
        {button, "parentscreen", screen},
        {button, "ParentScreen.panel.label", label},
        {button, "parentRoot", screen},
        {button, "parentroot.panel", panel},
        {Manager().GetRootComponent(), "parent", nullptr},
        {Manager().GetRootComponent(), "parent.menu", nullptr},
        {button, "otherscreen.other", other},
        {button, "missing", nullptr},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, Manager().FindComponent(c.from, AsciiString(c.path))) << c.path;
    // Without a start the path begins with a screen's id, and an empty path names nothing, not the
    // root.
    EXPECT_EQ(panel, Manager().FindComponent(AsciiString("menu.panel")));
    EXPECT_EQ(nullptr, Manager().FindComponent(AsciiString("")));
}

// The screen root id may be written or left out, with the same result. On its own it gives null,
// since no component follows it, and an unknown word that starts with a dollar sign is not skipped
// to reach menu.
TEST_F(UserInterfaceManagerSearchTest, EntityPathsStartAtTheRootIds)
{
    Component* screen = MakeScreen("menu");
    Component* panel = Make("panel", screen);
    EXPECT_EQ(panel, Manager().FindEntity(AsciiString("$ROOT_Screen$.menu.panel")));
    EXPECT_EQ(panel, Manager().FindEntity(AsciiString("menu.panel")));
    EXPECT_EQ(nullptr, Manager().FindEntity(AsciiString("$ROOT_Screen$")));
    EXPECT_EQ(nullptr, Manager().FindEntity(AsciiString("$ROOT_Layer$")));
    EXPECT_EQ(nullptr, Manager().FindEntity(AsciiString("$ROOT_Layer$..Screens")));
    EXPECT_EQ(nullptr, Manager().FindEntity(AsciiString("$OTHER.menu")));
    EXPECT_EQ(nullptr, Manager().FindEntity(AsciiString("")));
}

// The lookup begins with the screen that holds the calling component and goes on to the manager if
// that screen has no such name. The same name registered in both places therefore gives one call
// to each counter.
TEST_F(UserInterfaceManagerSearchTest, AScreensCallbacksHideGlobalOnesOnlyForItsComponents)
{
    int global = 0;
    int own = 0;
    int bounded = 0;
    Manager().AddUICallback(new SearchCountingCallback("SearchTestTap", 0xFFFF0000u, global));
    Manager().AddUICallback(new SearchCountingCallback("SearchTestBounded", 0x00010000u, bounded));
    ComponentScreen* screen = static_cast<ComponentScreen*>(MakeScreen("menu"));
    Component* inside = Make("inside", screen);
    Component* elsewhere = Make("elsewhere", MakeScreen("other"));
    screen->AddUICallback(new SearchCountingCallback("SearchTestTap", 0xFFFF0000u, own));
    std::vector<UICallback::Parameter> none;
    EXPECT_EQ(UIMessageResponse::Continue, Manager().TriggerUICallback(inside, AsciiString("SearchTestTap"), none));
    EXPECT_EQ(UIMessageResponse::Continue, Manager().TriggerUICallback(elsewhere, AsciiString("SearchTestTap"), none));
    EXPECT_EQ(1, own);
    EXPECT_EQ(1, global);
    // A name only the manager holds is found from a screen with callbacks of its own.
    std::vector<UICallback::Parameter> two{UICallback::Parameter(AsciiString("a")), UICallback::Parameter(AsciiString("b"))};
    // Two parameters exceed what 0x00010000 allows, so the command ends with Abort before Call is
    // reached and bounded stays 0. The same name without parameters then goes through.
    EXPECT_EQ(UIMessageResponse::Abort, Manager().TriggerUICallback(inside, AsciiString("SearchTestBounded"), two));
    EXPECT_EQ(0, bounded);
    EXPECT_EQ(UIMessageResponse::Continue, Manager().TriggerUICallback(inside, AsciiString("SearchTestBounded"), none));
    EXPECT_EQ(1, bounded);
    EXPECT_EQ(UIMessageResponse::Abort, Manager().TriggerUICallback(inside, AsciiString("SearchTestMissing"), none));
}

// A script's command that names no callback would silently stop its script: the name is
// reported once, with the component whose script named it; found names report nothing.
TEST_F(UserInterfaceManagerSearchTest, ACommandNamingNoCallbackIsReportedWithItsCaller)
{
    int global = 0;
    Manager().AddUICallback(new SearchCountingCallback("SearchTestTap", 0xFFFF0000u, global));
    Component* inside = Make("inside", MakeScreen("menu"));
    std::vector<UICallback::Parameter> none;
    // The reports are shared by the whole process, so names left by earlier tests would spoil the
    // check for an empty list.
    MissingNames::Clear();
    EXPECT_EQ(UIMessageResponse::Continue, Manager().TriggerUICallback(inside, AsciiString("SearchTestTap"), none));
    EXPECT_TRUE(MissingNames::Reported().empty());
    EXPECT_EQ(UIMessageResponse::Abort, Manager().TriggerUICallback(inside, AsciiString("SearchTestNoSuch"), none));
    EXPECT_EQ(UIMessageResponse::Abort, Manager().TriggerUICallback(inside, AsciiString("SearchTestNoSuch"), none));
    std::vector<MissingNames::Record> const missing = MissingNames::Reported();
    ASSERT_EQ(1u, missing.size());
    EXPECT_EQ(std::string(MissingNames::kCallback), missing[0].m_kind);
    EXPECT_EQ("SearchTestNoSuch", missing[0].m_name);
    EXPECT_EQ(inside->DescribeIdPath(), missing[0].m_where);
    MissingNames::Clear();
}

// InvokeTrigger resolves the path and answers whether a trigger fired. A component of another
// class, an unknown id and an empty path all give false, and the unchanged count shows that none
// of them reached the listener.
TEST_F(UserInterfaceManagerSearchTest, TriggersFireByPathAndOtherComponentsAreRefused)
{
    Component* screen = MakeScreen("menu");
    ComponentTrigger* trigger = MakeUnder<ComponentTrigger>(screen, "go");
    Make("plain", screen);
    int fired = 0;
    trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType([&](ComponentTrigger*, Component*) { ++fired; }));
    EXPECT_TRUE(Manager().InvokeTrigger(AsciiString("menu.go")));
    EXPECT_EQ(1, fired);
    EXPECT_FALSE(Manager().InvokeTrigger(AsciiString("menu.plain")));
    EXPECT_FALSE(Manager().InvokeTrigger(AsciiString("menu.none")));
    EXPECT_FALSE(Manager().InvokeTrigger(AsciiString("")));
    EXPECT_EQ(1, fired);
}

// Covers two ways to fire a trigger from a component: by a path below it, and by a bare name
// looked up under its triggers.code child. The second also passes on the component that caused it,
// which the listener receives as the instigator.
TEST_F(UserInterfaceManagerSearchTest, AComponentFiresTriggersBelowItAndItsCodeTriggersWithTheSource)
{
    Component* screen = MakeScreen("menu");
    Component* code = Make("code", Make("triggers", screen));
    ComponentTrigger* start = MakeUnder<ComponentTrigger>(code, "start");
    ComponentTrigger* direct = MakeUnder<ComponentTrigger>(screen, "go");
    Make("plain", code);
    Component* source = Make("button", screen);
    std::vector<std::pair<ComponentTrigger*, Component*>> fired;
    auto record = ComponentTrigger::Listeners::DelegateType(
        [&](ComponentTrigger* trigger, Component* instigator) { fired.emplace_back(trigger, instigator); });
    start->GetListeners().Add(record);
    direct->GetListeners().Add(record);

    EXPECT_TRUE(screen->InvokeCodeTrigger(AsciiString("start"), source));
    EXPECT_TRUE(screen->InvokeTrigger(AsciiString("go")));
    EXPECT_FALSE(screen->InvokeCodeTrigger(AsciiString("plain"), source));
    EXPECT_FALSE(screen->InvokeCodeTrigger(AsciiString("none"), source));
    // start is a direct child of code, but code has no triggers.code below itself, so the name is
    // not found from here.
    EXPECT_FALSE(code->InvokeCodeTrigger(AsciiString("start"), source));
    EXPECT_FALSE(screen->InvokeTrigger(AsciiString("triggers.code")));
    // Just the two successful calls may have been recorded, in call order. The plain InvokeTrigger
    // names no source, so its instigator is null.
    ASSERT_EQ(2u, fired.size());
    EXPECT_EQ(start, fired[0].first);
    EXPECT_EQ(source, fired[0].second);
    EXPECT_EQ(direct, fired[1].first);
    EXPECT_EQ(nullptr, fired[1].second);
}

TEST_F(UserInterfaceManagerSearchTest, AnAnimationNoScreenHasPlaysForNothing)
{
    MakeScreen("a");
    MakeScreen("b");
    EXPECT_EQ(0.0f, Manager().PlayAnimation(AsciiString("NoSuchAnimation")));
}

// Follows a group from three unmarked buttons through a default joining, the default leaving and
// an unrelated button leaving. The selection changes at once in some of these steps and at the
// next scene update in others.
TEST_F(UserInterfaceManagerSearchTest, ARadioGroupSelectsItsDefaultAtTheNextSceneUpdate)
{
    Component* screen = MakeScreen("radios");
    SearchRadioLike* first = MakeUnder<SearchRadioLike>(screen, "first");
    SearchRadioLike* second = MakeUnder<SearchRadioLike>(screen, "second");
    SearchRadioLike* third = MakeUnder<SearchRadioLike>(screen, "third");
    UserInterfaceManager::RadioButtonGroup* group = Manager().GetOrCreateRadioGroup(7);
    EXPECT_EQ(group, Manager().GetOrCreateRadioGroup(7));
    for (SearchRadioLike* button : {first, second, third})
        group->AddButton(button);
    group->AddButton(first);
    EXPECT_EQ(3u, group->GetMembers().size());
    EXPECT_EQ(nullptr, group->GetSelectedMember());
    // No member is marked as default or checked, so the update falls back to the member that
    // joined first.
    Manager().UpdateScene(0.016f);
    EXPECT_EQ(first, group->GetSelectedMember());
    EXPECT_TRUE(first->Checked());
    // A default member that joins while another is selected takes the selection.
    SearchRadioLike* fourth = MakeUnder<SearchRadioLike>(screen, "fourth");
    fourth->SetDefault(true);
    fourth->SetChecked(true);
    group->AddButton(fourth);
    EXPECT_EQ(fourth, group->GetSelectedMember());
    EXPECT_FALSE(first->Checked());
    EXPECT_TRUE(fourth->Checked());
    // Removing the selected default selects the new default at once.
    group->RemoveButton(fourth);
    EXPECT_EQ(first, group->GetSelectedMember());
    EXPECT_TRUE(first->Checked());
    // Removing another button leaves no selection until the scene update chooses again.
    group->SetCurrentlySelectedMember(second);
    group->RemoveButton(third);
    EXPECT_EQ(nullptr, group->GetSelectedMember());
    // Although third was neither selected nor the default, its removal clears both choices; the
    // next update settles on first again, and second ends unchecked.
    EXPECT_EQ(nullptr, group->GetDefaultMember());
    Manager().UpdateScene(0.016f);
    EXPECT_EQ(first, group->GetSelectedMember());
    EXPECT_FALSE(second->Checked());
    group->RemoveButton(first);
    group->RemoveButton(second);
    group->RemoveButton(fourth);
}

} // namespace
