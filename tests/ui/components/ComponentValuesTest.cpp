// Property values from definitions, instance nodes and styles; states; aliases; resets.
#include "ui/UITestSupport.h"

#include "gamecore/EntityRegistry.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

/// A component whose every property may come from a style, as the styled widgets answer.
class StyledComponent : public Component
{
public:
    // Answering true for whatever name is asked lets style values through. A plain component given
    // a styled node keeps its defaults, as PlainComponentTakesNothingFromStyles shows.
    bool IsPropertyIncludedInStyle(AsciiString const&) const override { return true; }
};

// The defaults grey, 1 and none differ from the values in the styles, nodes and states below, so a
// test can tell from the value alone where it came from.
char const kPanelDefinition[] = R"(<componentDefinition baseDefinition="Component">
  <propertyDefinition name="colourName" type="string" default="grey"/>
  <propertyDefinition name="size" type="int" default="1"/>
  <propertyDefinition name="label" type="string" default="none"/>
</componentDefinition>)";

class ComponentValuesTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // The file name is in lower case although the tests ask for the type as "ValuesPanel".
        WriteFile("ui/components/valuespanel.xml", kPanelDefinition);
        WriteFile("ui/styles/BaseLook.uistyle",
                  R"(<component type="ValuesPanel"><property name="size" value="5"/><property name="colourName" value="blue"/></component>)");
        // BigLook builds on BaseLook: it replaces size 5 with 20 and takes over the blue colour
        // name, while neither style mentions the label.
        WriteFile("ui/styles/BigLook.uistyle",
                  R"(<component type="ValuesPanel" style="BaseLook"><property name="size" value="20"/></component>)");
    }

    // The nodes belong to m_nodes, which frees them once the fixture is destroyed, so the
    // components have to let go of them first. This must come before the base teardown, while the
    // component pointers are still good to use.
    void TearDown() override
    {
        for (Component* component : m_withNodes)
            component->SetLoadedData(nullptr);
        UIFixture::TearDown();
    }

    /// A styled component of type ValuesPanel given the node read from the XML; it keeps the node
    /// as an editor would.
    StyledComponent* Build(char const* xml)
    {
        TiXmlDocument document;
        document.Parse(xml);
        // The vector holds pointers, so growing it later doesn't move the nodes, and the raw
        // pointer given to the component below stays valid.
        m_nodes.emplace_back(ComponentInstantiationDefinition::New());
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(m_nodes.back()->LoadFromXml(document.FirstChildElement(), false));
        StyledComponent* component = GameCore::Internal::CreateEntity<StyledComponent>(Component::GetTypeInfoStatic());
        // The order matters: the definition brings the properties, the node is then attached, and
        // the last step writes the node's and the style's values into those properties.
        component->SetDefinition(Manager().LoadComponentDefinitionXML(AsciiString("ValuesPanel")));
        component->SetLoadedData(m_nodes.back().get());
        component->SetPropertyValuesFromLoadedData(false, true);
        Track(component);
        m_withNodes.push_back(component);
        return component;
    }

    // A property that doesn't exist gives "<missing>", so a mistyped name fails with a readable
    // comparison instead of reading through null.
    static std::string Text(Component* component, char const* name)
    {
        UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
        return entry != nullptr ? entry->GetValueAsString()._GetPtr() : "<missing>";
    }

    // Has no such fallback: the property must exist on the component.
    static void Set(Component* component, char const* name, char const* value)
    {
        component->GetPropertyPtr(AsciiString(name))->SetValueFromString(value);
    }

    std::vector<std::unique_ptr<ComponentInstantiationDefinition>> m_nodes;
    std::vector<Component*> m_withNodes;
};

TEST_F(ComponentValuesTest, DefinitionDefaultsApplyToTheTemplate)
{
    Component* component = Manager().CreateComponent(AsciiString("ValuesPanel"));
    Track(component);
    EXPECT_EQ("grey", Text(component, "colourName"));
    EXPECT_EQ("1", Text(component, "size"));
}

// Each property is settled at a different level. The node's green beats the blue from BaseLook,
// the 20 from BigLook beats the 5 of its base, and the label, set by neither, stays at the
// definition's "none".
TEST_F(ComponentValuesTest, InstanceValueWinsOverStyleAndDerivedStyleOverBase)
{
    StyledComponent* panel =
        Build(R"(<component type="ValuesPanel" Id="p" style="BigLook"><property name="colourName" value="green"/></component>)");
    EXPECT_EQ("green", Text(panel, "colourName"));
    EXPECT_EQ("20", Text(panel, "size"));
    EXPECT_EQ("none", Text(panel, "label"));
}

// Three changes made by code meet the reload. Size returns to the style's 20 and the label to the
// default "none". The colour name is set by the node, so the reload leaves it alone: it stays
// "changed" and doesn't go back to green.
TEST_F(ComponentValuesTest, StyleReloadRestoresOnlyValuesTheInstanceDoesNotSet)
{
    StyledComponent* panel =
        Build(R"(<component type="ValuesPanel" Id="p" style="BigLook"><property name="colourName" value="green"/></component>)");
    Set(panel, "size", "99");
    Set(panel, "colourName", "changed");
    Set(panel, "label", "changed");
    panel->ResetStylePropertyValues();
    EXPECT_EQ("20", Text(panel, "size"));
    EXPECT_EQ("changed", Text(panel, "colourName"));
    EXPECT_EQ("none", Text(panel, "label"));
}

TEST_F(ComponentValuesTest, PlainComponentTakesNothingFromStyles)
{
    TiXmlDocument document;
    document.Parse(R"(<component type="ValuesPanel" style="BigLook"/>)");
    std::unique_ptr<ComponentInstantiationDefinition> node(ComponentInstantiationDefinition::New());
    ASSERT_TRUE(node->LoadFromXml(document.FirstChildElement(), false));
    Component* plain = Manager().CreateComponent(AsciiString("ValuesPanel"));
    Track(plain);
    plain->SetLoadedData(node.get());
    plain->SetPropertyValuesFromLoadedData(false, true);
    // The node is owned by this test and freed at its end, while the component lives on until the
    // teardown, so it must not keep the pointer.
    plain->SetLoadedData(nullptr);
    // With the style applied this would be 20.
    EXPECT_EQ("1", Text(plain, "size"));
}

// The style names itself as its own base, so following the chain must stop at a style already
// visited instead of going round without end.
TEST_F(ComponentValuesTest, StyleNamingItselfAppliesOnce)
{
    WriteFile("ui/styles/Loop.uistyle", R"(<component type="ValuesPanel" style="Loop"><property name="size" value="7"/></component>)");
    StyledComponent* panel = Build(R"(<component type="ValuesPanel" style="Loop"/>)");
    EXPECT_EQ("7", Text(panel, "size"));
}

TEST_F(ComponentValuesTest, StyleNameFromDataNeverLeavesTheStyleFolder)
{
    // The file exists one folder above the styles, exactly where "../secret" and "a/../../secret"
    // point, so a null result can't be put down to a missing file.
    WriteFile("ui/secret.uistyle", R"(<component type="ValuesPanel"><property name="size" value="666"/></component>)");
    for (char const* name : {"../secret", "/ui/secret", "..", "a/../../secret", "C:secret"})
        EXPECT_EQ(nullptr, Manager().GetOrLoadStyle(AsciiString(name))) << name;
}

// "pressed" exists on the child alone, "other" on both. The child's loaded size of 4 differs from
// the default 1, so a return to the loaded value can be told from a return to the definition's
// default.
char const kStatefulTree[] = R"(<component type="ValuesPanel" Id="parent">
  <states><state name="other"><property name="label" value="parent-other"/></state></states>
  <component type="ValuesPanel" Id="child">
    <property name="size" value="4"/>
    <states>
      <state name="pressed"><property name="size" value="3"/><property name="label" value="down"/></state>
      <state name="other"><property name="colourName" value="pink"/></state>
    </states>
  </component>
</component>)";

class ComponentStatesTest : public ComponentValuesTest
{
protected:
    Component* Load()
    {
        TiXmlDocument document;
        document.Parse(kStatefulTree);
        std::unique_ptr<ComponentInstantiationDefinition> node(ComponentInstantiationDefinition::New());
        EXPECT_TRUE(node->LoadFromXml(document.FirstChildElement(), false));
        Component* parent = Manager().CreateComponent_Internal(nullptr, node.get());
        Track(parent);
        // The tests change values after this point, and the default state later brings back the
        // values as they stood here.
        parent->FinalLoad();
        return parent;
    }
};

// The state name travels down the tree. The parent doesn't know "pressed", so it keeps its null
// state and its values, yet the child below still switches and takes size 3 and label "down".
TEST_F(ComponentStatesTest, StateKnownOnlyToChildSwitchesOnlyTheChild)
{
    Component* parent = Load();
    Component* child = parent->GetComponent(AsciiString("child"));
    ASSERT_NE(nullptr, child);
    // A value unlike the default "none", so that an unwanted restore on the parent would show.
    Set(parent, "label", "parent-own");
    parent->SetCurrentState(AsciiString("pressed"));
    EXPECT_EQ(nullptr, parent->GetCurrentState());
    EXPECT_EQ("parent-own", Text(parent, "label"));
    EXPECT_EQ("3", Text(child, "size"));
    EXPECT_EQ("down", Text(child, "label"));
}

// "pressed" doesn't set the colour name, and still the code's change to it is undone: the default
// state goes back to the loaded values, not merely to those the last state replaced.
TEST_F(ComponentStatesTest, DefaultStateRestoresLoadValuesIncludingCodeChanges)
{
    Component* parent = Load();
    Component* child = parent->GetComponent(AsciiString("child"));
    child->SetCurrentState(AsciiString("pressed"));
    Set(child, "colourName", "by-code");
    child->SetCurrentState(AsciiString("~DEFAULT"));
    EXPECT_EQ("4", Text(child, "size"));
    EXPECT_EQ("none", Text(child, "label"));
    EXPECT_EQ("grey", Text(child, "colourName"));
}

// "other" sets just the colour name. Size and label must therefore come back from 3 and "down" to
// 4 and "none" rather than linger from "pressed".
TEST_F(ComponentStatesTest, SwitchingStatesRestoresWhatThePreviousStateSet)
{
    Component* parent = Load();
    Component* child = parent->GetComponent(AsciiString("child"));
    child->SetCurrentState(AsciiString("pressed"));
    child->SetCurrentState(AsciiString("other"));
    EXPECT_EQ("4", Text(child, "size"));
    EXPECT_EQ("none", Text(child, "label"));
    EXPECT_EQ("pink", Text(child, "colourName"));
}

TEST_F(ComponentStatesTest, ScreenKeepsItsEnabledValueAcrossStates)
{
    TiXmlDocument document;
    document.Parse(R"(<screen Id="s"><states><state name="a"/><state name="b"/></states></screen>)");
    std::unique_ptr<ComponentInstantiationDefinition> node(ComponentInstantiationDefinition::New());
    ASSERT_TRUE(node->LoadFromXml(document.FirstChildElement(), false));
    Component* screen = Manager().CreateComponent_Internal(nullptr, node.get());
    Track(screen);
    screen->FinalLoad();
    // Changed after loading and set by neither state, so the switch to "b" must leave it as it is.
    screen->SetEnabled(false);
    screen->SetCurrentState(AsciiString("b"));
    EXPECT_FALSE(screen->GetEnabledEntry()->GetValue());
}

char const kInnerDefinition[] = R"(<componentDefinition baseDefinition="Component">
  <propertyDefinition name="text" type="string" default="inner"/>
</componentDefinition>)";
// The three aliases cover three cases: caption has no default of its own, title brings one, and
// stray points at a child that doesn't exist.
char const kOuterDefinition[] = R"(<componentDefinition baseDefinition="Component">
  <propertyDefinition name="caption" type="string"><alias target="inner.text"/></propertyDefinition>
  <propertyDefinition name="title" type="string" default="from-definition"><alias target="inner.text"/></propertyDefinition>
  <propertyDefinition name="stray" type="string" default="alone"><alias target="missing.text"/></propertyDefinition>
  <component type="AliasInner" Id="inner"/>
</componentDefinition>)";

TEST_F(ComponentValuesTest, AliasSharesOneValueAndWrongPathStaysIndependent)
{
    WriteFile("ui/components/aliasinner.xml", kInnerDefinition);
    WriteFile("ui/components/aliasouter.xml", kOuterDefinition);
    Component* outer = Manager().CreateComponent(AsciiString("AliasOuter"));
    Track(outer);
    Component* inner = outer->GetComponent(AsciiString("inner"));
    ASSERT_NE(nullptr, inner);
    EXPECT_TRUE(inner->IsDefinitionChild());
    // The first alias copies the inner value; the second has a default, which wins.
    EXPECT_EQ("inner", Text(outer, "caption"));
    EXPECT_EQ("from-definition", Text(outer, "title"));
    // Written through the outer property and read back from the inner one, which shows that the
    // two are linked and not just copied at load.
    Set(outer, "caption", "Play");
    EXPECT_EQ("Play", Text(inner, "text"));
    EXPECT_EQ("alone", Text(outer, "stray"));
}

TEST_F(ComponentValuesTest, ResetRunsBeforeEventsTopDownAndResetEventsBottomUp)
{
    Component* parent = Make("parent");
    Component* first = Make("first", parent);
    Make("leaf", first);
    Make("second", parent);
    std::vector<std::string> order;
    // Visits the parent and everything below it; passing the parent to GetIterateNext keeps the
    // walk inside this subtree.
    for (Component* component = parent; component != nullptr; component = component->GetIterateNext(parent))
    {
        std::string id = component->GetId()._GetPtr();
        // The id is captured by value because it ends with this loop step, while the listeners run
        // later. The order list is captured by reference and outlives the reset.
        component->GetOnBeforeResetEvent().AddListener(
            UIEvent<bool&>::Listener([&order, id](Component*, bool&) { order.push_back("before " + id); }));
        component->GetOnResetEvent().AddListener(
            UIEvent<bool&>::Listener([&order, id](Component*, bool&) { order.push_back("reset " + id); }));
    }
    // A component reports "before", then its children run completely, then it reports "reset". The
    // subtree of "first", including its leaf, is thus finished before "second" starts, and the
    // parent's reset comes last.
    parent->ResetComponent();
    EXPECT_EQ((std::vector<std::string>{"before parent", "before first", "before leaf", "reset leaf", "reset first",
                                        "before second", "reset second", "reset parent"}),
              order);
}

// FinalLoad stamps visible as true, so the later change to false is undone by the reset. An
// unknown name is reported with false and isn't an error.
TEST_F(ComponentValuesTest, ResetPropertyReturnsToTheStampedValue)
{
    Component* component = Make("c");
    component->FinalLoad();
    component->SetVisible(false);
    EXPECT_TRUE(component->ResetProperty(AsciiString("visible")));
    EXPECT_TRUE(component->IsVisible());
    EXPECT_FALSE(component->ResetProperty(AsciiString("noSuchProperty")));
}

} // namespace
