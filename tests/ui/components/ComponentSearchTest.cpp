// Component paths, cloning and the text form of a component.
#include "ui/UITestSupport.h"

#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"
#include "ui/callbacks/UIEventCommand.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <tinyxml.h>

#include <memory>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

/// A list whose items are found by their position as key.
class ListComponent : public Component
{
public:
    // Reads the key as a decimal position and walks that many siblings on from the first child, so
    // "3" gives the fourth child. A position past the end runs off the list and gives null, as
    // does an empty list. A key that doesn't start with a number reads as 0 and gives the first
    // child.
    Component* GetComponentByKey(AsciiString const& key) override
    {
        u32 index = static_cast<u32>(std::strtoul(key._GetPtr(), nullptr, 10));
        Component* child = GetFirstChild();
        for (u32 position = 0; child != nullptr && position < index; ++position)
            child = child->GetNextSibling();
        return child;
    }
};

/// A screen with a panel (holding close and a nested panel with another close), a title, a menu
/// and a list of four items, each with a label.
class ComponentSearchTest : public UIFixture
{
protected:
    // Two components are called "close" and two "panel", at different depths, so the tests can
    // tell which one a search reaches from a given start.
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("main");
        m_panel = Make("panel", m_screen);
        m_close = Make("close", m_panel);
        m_inner = Make("inner", m_panel);
        m_deepClose = Make("close", Make("box", m_inner));
        m_innerPanel = Make("panel", m_inner);
        m_title = Make("title", m_screen);
        m_menu = MakeScreen("menu");
        // Created directly because the key lookup needs the ListComponent override. The id and the
        // parent, which Make takes as arguments, are therefore set by hand.
        m_list = GameCore::Internal::CreateEntity<ListComponent>(Component::GetTypeInfoStatic());
        m_list->SetId(AsciiString("list"));
        m_screen->AddChild(m_list, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        for (int item = 0; item < 4; ++item)
        {
            Component* entry = Make((std::string("item") + std::to_string(item)).c_str(), m_list);
            // Kept in item order: m_labels[3] is the label below item3, and its parent is the item
            // itself.
            m_labels.push_back(Make("label", entry));
        }
    }

    Component* Find(Component* from, char const* path) { return from->GetComponent(AsciiString(path)); }

    Component* m_screen = nullptr;
    Component* m_panel = nullptr;
    Component* m_close = nullptr;
    Component* m_inner = nullptr;
    Component* m_deepClose = nullptr;
    Component* m_innerPanel = nullptr;
    Component* m_title = nullptr;
    Component* m_menu = nullptr;
    ListComponent* m_list = nullptr;
    std::vector<Component*> m_labels;
};

TEST_F(ComponentSearchTest, PathFormsFindTheirComponents)
{
    struct Case
    {
        Component* from;
        char const* path;
        Component* expected;
    };
    // The start matters as much as the path. "@close" gives the close button in the panel when
    // started at the screen, but the one inside the box when started at m_inner. "^panel" from the
    // nested panel skips that panel, although its id matches, and gives the outer one. The
    // "$root_screen$" form reaches a different screen from below the main one.
    Case const cases[] = {
        {m_screen, "panel.close", m_close},
        {m_screen, "PANEL.Close", m_close},
        {m_screen, "@close", m_close},
        {m_inner, "@close", m_deepClose},
        {m_close, ":title", m_title},
        {m_close, ":", m_screen},
        {m_close, "^", m_panel},
        {m_innerPanel, "^panel", m_panel},
        {m_close, "parent", m_panel},
        {m_close, "this", m_close},
        {m_close, "parentscreen", m_screen},
        {m_close, "$ROOT_Screen$.menu", m_menu},
        {m_title, "$root_screen$.MENU", m_menu},
        {m_screen, "list[3].label", m_labels[3]},
        {m_screen, "list[0]", m_labels[0]->GetParent()},
    };
    for (Case const& entry : cases)
        EXPECT_EQ(entry.expected, Find(entry.from, entry.path)) << entry.from->GetId()._GetPtr() << " " << entry.path;
}

TEST_F(ComponentSearchTest, PathsThatLeadNowhereGiveNull)
{
    for (char const* path : {"list[3]label", "panel]", "nothing", "panel.nothing", "$ROOT", "^nothing", "list[9].label",
                             "list[1"})
        EXPECT_EQ(nullptr, Find(m_close, path)) << path;
    // The word "parent" gives null on a screen, whereas "^" on the same screen gives the screen
    // itself, as the next test shows.
    EXPECT_EQ(nullptr, Find(m_screen, "parent"));
}

// "^main" gives the starting screen here, unlike "^panel" in the table above, which passes over
// its start.
TEST_F(ComponentSearchTest, CaretDirectlyBelowTheRootStaysOnTheComponent)
{
    EXPECT_EQ(m_screen, Find(m_screen, "^"));
    EXPECT_EQ(m_screen, Find(m_screen, "^main"));
}

// The two entry points differ on purpose of use: a caller of GetComponent with no path gets
// nothing, while the search with a length of 0 has no step left to take and returns the component
// it stands on.
TEST_F(ComponentSearchTest, EmptyPathIsNullButZeroLengthSearchIsTheStart)
{
    EXPECT_EQ(nullptr, m_panel->GetComponent(AsciiString()));
    EXPECT_EQ(m_panel, Component::ComponentSearchByPath(m_panel, "", 0));
}

// "[0]" applied to outer gives m_list, and "[2]" applied to m_list gives item2, the parent of
// m_labels[2]. No dot is needed between the two keys.
TEST_F(ComponentSearchTest, TwoKeysInARowApplyOneAfterTheOther)
{
    ListComponent* outer = GameCore::Internal::CreateEntity<ListComponent>(Component::GetTypeInfoStatic());
    Track(outer);
    // The list already hangs below the screen, so this moves it, together with its four items.
    outer->AddChild(m_list, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    EXPECT_EQ(m_labels[2]->GetParent(), outer->GetComponent(AsciiString("[0][2]")));
}

class ComponentCloneTest : public UIFixture
{
};

TEST_F(ComponentCloneTest, CloneCopiesValuesChildrenCommandsAndStatesButStartsInDefaultState)
{
    char const xml[] = R"(<component type="Component" Id="source">
      <property name="visible" value="false"/>
      <event name="OnResetEvent"><command name="Noop"><parameter value="x"/></command></event>
      <states><state name="lit"/></states>
      <component type="Component" Id="kid"/>
    </component>)";
    TiXmlDocument document;
    document.Parse(xml);
    std::unique_ptr<ComponentInstantiationDefinition> node(ComponentInstantiationDefinition::New());
    ASSERT_TRUE(node->LoadFromXml(document.FirstChildElement(), false));
    Component* source = Manager().CreateComponent_Internal(nullptr, node.get());
    Track(source);
    // Puts the source into a state other than the default, so that the null state of the copy
    // below shows that the current state is not carried over.
    source->SetCurrentState(AsciiString("lit"));
    Component* copy = source->CloneComponent();
    Track(copy);
    EXPECT_STREQ("source", copy->GetId()._GetPtr());
    EXPECT_FALSE(copy->IsVisible());
    ASSERT_NE(nullptr, copy->FindChildComponent(AsciiString("kid")));
    EXPECT_EQ(1u, copy->FindEvent(AsciiString("onresetevent"))->GetScript().NumCommands());
    // Compares pointers, so both components must hand out the same state object. The differing
    // case of the two names also shows that the lookup ignores case.
    EXPECT_EQ(source->GetState(AsciiString("lit")), copy->GetState(AsciiString("LIT")));
    EXPECT_EQ(nullptr, copy->GetCurrentState());
    EXPECT_TRUE(copy->GetNotifyPropertyChanges());
    EXPECT_EQ(source->GetDataBindings().Get(), copy->GetDataBindings().Get());
}

// Children are matched by id: the target keeps its own "kid" object, gains no second one beside
// it, and takes over the hidden value from the source's child.
TEST_F(ComponentCloneTest, CloneChildrenUpdatesAChildOfTheSameIdInPlace)
{
    Component* source = Make("source");
    Component* kid = Make("kid", source);
    kid->SetVisible(false);
    Component* target = Make("target");
    Component* existing = Make("kid", target);
    source->CloneChildren(target);
    EXPECT_EQ(existing, target->GetFirstChild());
    EXPECT_EQ(nullptr, existing->GetNextSibling());
    EXPECT_FALSE(existing->IsVisible());
}

TEST_F(ComponentCloneTest, TextFormListsPropertiesAndIndentedChildren)
{
    Component* parent = Make("p");
    Make("c", parent);
    std::string text = parent->ToString()._GetPtr();
    // A find result of 0 means that the text must begin with exactly this header.
    EXPECT_EQ(0u, text.find("Component\n{\n  id: \"p\",\n  Properties:\n  {\n"));
    EXPECT_NE(std::string::npos, text.find("    \"visible\"<bool> = "));
    EXPECT_NE(std::string::npos, text.find("    p[0] = Component\n    {\n      id: \"c\","));
    EXPECT_NE(std::string::npos, text.find(", // p[0]\n"));
    // The last closing brace is also the last character, so the text ends without a line break.
    EXPECT_EQ(text.size() - 1, text.rfind("}"));
}

// A freshly made component has no offset or scale, so the three conversions must return (3, 4, 0)
// unchanged.
TEST_F(ComponentCloneTest, ScreenToClientThroughIdentityIsThePoint)
{
    Component* component = Make("c");
    _Vector3<float> point(3.0f, 4.0f, 0.0f);
    EXPECT_EQ(point, component->ScreenToClient(point));
    EXPECT_EQ(point, component->ClientToScreen(point));
    EXPECT_EQ(point, component->TranslateAbsoluteToLocalSpace(point));
}

} // namespace
