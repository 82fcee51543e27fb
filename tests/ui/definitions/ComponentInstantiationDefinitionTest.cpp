// Definition trees and their XML form: element forms, per-SKU values, animations per SKU,
// events, states, workspace, bindings, cloning, saved state and concurrent reads.
#include "ui/UITestSupport.h"

#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/SkuLookup.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

// The label type used by the tests below. The align property accepts only its listed items, which
// lets the tests see how values outside the list are treated.
char const kLabelDefinition[] = R"(<componentDefinition baseDefinition="Component">
  <propertyDefinition name="caption" type="string" default=""/>
  <propertyDefinition name="size" type="int" default="0"/>
  <propertyDefinition name="align" type="string" default="Left" dropDownItemsOnly="true"><item>Left</item><item>Right</item></propertyDefinition>
</componentDefinition>)";

// The label type is written to a file but not loaded here; it is found when a test's XML names
// XmlLabel. The helpers read a node from XML text and turn one SKU's value into a string that can
// be compared.
class ComponentInstantiationDefinitionTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        WriteFile("ui/components/xmllabel.xml", kLabelDefinition);
    }

    /// The node read from the XML and whether the read succeeded.
    std::unique_ptr<ComponentInstantiationDefinition> Read(char const* xml, bool& ok, bool screenRoot = false)
    {
        // The document is destroyed on return, so the node must not depend on the XML after
        // LoadFromXml.
        TiXmlDocument document;
        document.Parse(xml);
        std::unique_ptr<ComponentInstantiationDefinition> node(new ComponentInstantiationDefinition(screenRoot));
        // The node is returned even when this fails, so that tests can check what a failed read
        // leaves behind.
        ok = node->LoadFromXml(document.FirstChildElement(), false);
        return node;
    }

    // For XML that is expected to load. A failure is recorded with the XML text, but the node
    // still comes back and the test goes on.
    std::unique_ptr<ComponentInstantiationDefinition> Read(char const* xml)
    {
        bool ok = false;
        std::unique_ptr<ComponentInstantiationDefinition> node = Read(xml, ok);
        EXPECT_TRUE(ok) << xml;
        return node;
    }

    static std::string Value(ComponentInstantiationDefinition const& node, char const* name, char const* sku)
    {
        QuoinUI::LoadedPropertyGeneric const* property = node.TryGetProperty(AsciiString(name));
        if (property == nullptr)
            return "<none>";
        SkuDefinition* definition = Manager().GetSkuDefinition(AsciiString(sku));
        if (!property->HasSkuValue(definition))
            return "<unset>";
        return property->GetSkuValueAsString(definition)._GetPtr();
    }
};

// A component without a type is accepted only when the node was made as a screen root, and then
// becomes a ComponentScreen; a screen element gets that type by itself. Element names are matched
// by exact case, so Component is refused even with a valid type.
TEST_F(ComponentInstantiationDefinitionTest, ElementAndTypeRules)
{
    struct Case
    {
        char const* xml;
        bool screenRoot;
        bool ok;
        char const* type;
    };
    Case const cases[] = {
        {R"(<component Id="a"/>)", false, false, ""},
        {R"(<component Id="a"/>)", true, true, "ComponentScreen"},
        {R"(<screen Id="a"/>)", false, true, "ComponentScreen"},
        {R"(<editorPrefab type="XmlLabel"/>)", false, true, "XmlLabel"},
        {R"(<Component type="XmlLabel"/>)", false, false, ""},
        {R"(<component type="XmlLabel"><Component type="XmlLabel"/></component>)", false, false, "XmlLabel"},
    };
    for (Case const& entry : cases)
    {
        bool ok = false;
        std::unique_ptr<ComponentInstantiationDefinition> node = Read(entry.xml, ok, entry.screenRoot);
        EXPECT_EQ(entry.ok, ok) << entry.xml;
        // The type is checked after failures too. In the last case the child is refused and the
        // whole read fails, but the outer node has already taken its type.
        EXPECT_STREQ(entry.type, node->GetTypeName().GetValue()._GetPtr()) << entry.xml;
    }
}

TEST_F(ComponentInstantiationDefinitionTest, ScreenTypeMakesAScreenRootAndEmptyTypeNone)
{
    std::unique_ptr<ComponentInstantiationDefinition> screen = Read(R"(<screen Id="s" version="3"/>)");
    EXPECT_TRUE(screen->IsScreenRoot());
    EXPECT_STREQ("3", screen->GetVersion().GetValue()._GetPtr());
    ComponentInstantiationDefinition plain;
    plain.SetTypeName(AsciiString());
    EXPECT_FALSE(plain.IsScreenRoot());
    EXPECT_EQ(nullptr, plain.GetTypeTemplate());
    // Without a type there is no template to look the property up in, and 255 is the answer for
    // that.
    EXPECT_EQ(255u, plain.GetPropertyType(AsciiString("caption")));
}

TEST_F(ComponentInstantiationDefinitionTest, IdPropertyIsTheOlderFormOfTheIdAttribute)
{
    // The temporary node lives until the end of the whole statement, so the text pointer is still
    // valid during the comparison. The property wins over the attribute, and its name is matched
    // in any case.
    EXPECT_STREQ("named", Read(R"(<component type="XmlLabel" Id="x"><property name="ID" value="named"/></component>)")
                              ->GetId().GetValue()._GetPtr());
    // A property without a value still overrides the attribute, so the Id becomes empty instead of
    // staying x.
    EXPECT_STREQ("", Read(R"(<component type="XmlLabel" Id="x"><property name="Id"/></component>)")->GetId().GetValue()._GetPtr());
}

// The value on the property element itself goes to phone, even though tablet is the SKU chosen
// here; the skuval children fill in the others. An unknown SKU, an unknown property and an
// undeclared property without a value are passed over without failing the read.
TEST_F(ComponentInstantiationDefinitionTest, PerSkuValues)
{
    UsePhoneAndTabletSkus("tablet");
    std::unique_ptr<ComponentInstantiationDefinition> node = Read(R"(<component type="XmlLabel">
      <property name="caption" value="~"><skuval sku="tablet" value="~"/><skuval sku="nowhere" value="x"/></property>
      <property name="size" value="1"><skuval sku="tablet" value="2"/></property>
      <property name="align" value="Centre"><skuval sku="tablet" value="right"/><skuval sku="~default" value="Middle"/></property>
      <property name="unknown" value="1"/>
      <property name="empty"/>
    </component>)");
    EXPECT_EQ("~", Value(*node, "caption", "phone"));
    // Inside a skuval a lone tilde means no value for that SKU, whereas on the property element it
    // is ordinary text, as the phone value above shows.
    EXPECT_EQ("<unset>", Value(*node, "caption", "tablet"));
    EXPECT_EQ("1", Value(*node, "size", "phone"));
    EXPECT_EQ("2", Value(*node, "size", "tablet"));
    // The property element's own value is stored as written, although Centre is not one of the
    // items.
    EXPECT_EQ("Centre", Value(*node, "align", "phone"));
    // A skuval is checked against the items: "right" matches without regard to case and takes the
    // item's spelling, while "Middle" matches none and ends up as Left.
    EXPECT_EQ("Right", Value(*node, "align", "tablet"));
    EXPECT_EQ("Left", Value(*node, "align", "~default"));
    EXPECT_EQ("<none>", Value(*node, "unknown", "phone"));
}

// Values are stored as they are met and are not rolled back. The second skuval names no SKU and
// fails the read, but the 2 already stored for tablet remains.
TEST_F(ComponentInstantiationDefinitionTest, PerSkuChildWithoutSkuFailsButKeepsEarlierValues)
{
    UsePhoneAndTabletSkus("phone");
    bool ok = true;
    std::unique_ptr<ComponentInstantiationDefinition> node =
        Read(R"(<component type="XmlLabel"><property name="size" value="1"><skuval sku="tablet" value="2"/><skuval value="3"/></property></component>)",
             ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ("2", Value(*node, "size", "tablet"));
}

// The second element replaces the whole property instead of merging with it: phone gets 5, and the
// earlier tablet value of 2 is gone.
TEST_F(ComponentInstantiationDefinitionTest, LaterPropertyOfTheSameNameReplacesAllSkus)
{
    UsePhoneAndTabletSkus("phone");
    std::unique_ptr<ComponentInstantiationDefinition> node = Read(R"(<component type="XmlLabel">
      <property name="size" value="1"><skuval sku="tablet" value="2"/></property>
      <property name="size" value="5"/>
    </component>)");
    EXPECT_EQ("5", Value(*node, "size", "phone"));
    EXPECT_EQ("<unset>", Value(*node, "size", "tablet"));
}

// The plain animation form and the skuAnims form replace each other's entries of the same name, so
// the later one in the XML decides. FindAnimation looks for exactly the given SKU, without
// fallback, and ignores case in both names.
TEST_F(ComponentInstantiationDefinitionTest, AnimationsPerSkuReplaceEachOther)
{
    UsePhoneAndTabletSkus("tablet");
    std::unique_ptr<ComponentInstantiationDefinition> primaryLast = Read(R"(<component type="XmlLabel">
      <skuAnims name="Show"><sku name="tablet"/><sku name="phone" reference="1"/><sku name="nowhere"/></skuAnims>
      <animation name="show"/>
    </component>)");
    ComponentInstantiationAnimation const* found = nullptr;
    EXPECT_TRUE(primaryLast->FindAnimation(AsciiString("SHOW"), AsciiString("phone"), found));
    // The plain animation came last and removed the tablet variant; the phone one does not stand
    // in for it.
    EXPECT_FALSE(primaryLast->FindAnimation(AsciiString("Show"), AsciiString("tablet"), found));
    std::unique_ptr<ComponentInstantiationDefinition> skusLast = Read(R"(<component type="XmlLabel">
      <animation name="show"/>
      <skuAnims name="Show"><sku name="tablet"/></skuAnims>
    </component>)");
    // Here skuAnims came last, so the plain animation that phone would have used is gone.
    EXPECT_FALSE(skusLast->FindAnimation(AsciiString("show"), AsciiString("phone"), found));
    EXPECT_TRUE(skusLast->FindAnimation(AsciiString("show"), AsciiString("TABLET"), found));
}

// Unlike FindAnimation, TryGetAnimation goes on to other SKUs when the one asked for has no
// animation of that name.
TEST_F(ComponentInstantiationDefinitionTest, AnimationLookupWalksTheFallbackChainToTheDefault)
{
    UsePhoneAndTabletSkus("tablet");
    ComponentInstantiationDefinition node;
    node.AddAnimation(AsciiString("Spin"), AsciiString("~default"));
    ComponentInstantiationAnimation const* found = nullptr;
    // Nothing is stored for tablet, so the search reaches the entry under ~default.
    EXPECT_TRUE(node.TryGetAnimation(AsciiString("spin"), found, Manager().GetSkuDefinition(AsciiString("tablet"))));
    EXPECT_STREQ("~default", found->m_skuName.GetValue()._GetPtr());
    ComponentInstantiationAnimation* phone = node.AddAnimation(AsciiString("Spin"), AsciiString("phone"));
    // With a phone variant added, the search finds that one before it gets to ~default.
    EXPECT_TRUE(node.TryGetAnimation(AsciiString("spin"), found));
    EXPECT_EQ(phone, found);
    // Adding a name and SKU that already exist, in any case, returns the existing animation and
    // makes no second one.
    EXPECT_EQ(phone, node.AddAnimation(AsciiString("spin"), AsciiString("PHONE")));
    // A null SKU finds nothing, not even the ~default entry.
    EXPECT_FALSE(node.TryGetAnimation(AsciiString("spin"), found, nullptr));
}

// The SKU named odd gives itself as its fallback. The search has to notice this and stop;
// following the name blindly would never end.
TEST_F(ComponentInstantiationDefinitionTest, SkuFallingBackToItselfFindsNothingMore)
{
    std::vector<SkuDefinition> skus;
    skus.emplace_back(AsciiString("odd"), AsciiString("odd"), 1, 1);
    Manager().SetSkus(skus, AsciiString(), AsciiString("odd"));
    ComponentInstantiationDefinition node;
    node.AddAnimation(AsciiString("Spin"), AsciiString("~default"));
    ComponentInstantiationAnimation const* found = nullptr;
    // The search ends at the self-reference and does not reach ~default. The next check shows that
    // the animation is there when asked for directly.
    EXPECT_FALSE(node.TryGetAnimation(AsciiString("Spin"), found));
    EXPECT_TRUE(node.TryGetAnimation(AsciiString("Spin"), found, QuoinUI::GetDefaultSku()));
}

// Reads the remaining parts of an element in one go. Children with unexpected names, such as the
// capitalised Command and Other, are skipped without failing the read.
TEST_F(ComponentInstantiationDefinitionTest, EventsStatesWorkspaceAndBindings)
{
    bool ok = false;
    std::unique_ptr<ComponentInstantiationDefinition> node = Read(R"(<component type="XmlLabel">
      <event name="OnTap"><command name="first"/><command name="Play"><parameter value="a"/><parameter/><Parameter value="x"/></command><Command name="ignored"/></event>
      <event name="ontap"><command name="Only"/><command name="Second"/></event>
      <states><state name="Lit" location="3,4"><property name="size" value="9"/></state></states>
      <workspace><width>640</width></workspace>
      <DataSourceBindings><Property name="caption" path="@(player).name"/><Property name="size"/><Other/></DataSourceBindings>
    </component>)", ok);
    EXPECT_TRUE(ok);
    // OnTap and ontap are the same event, and the later element replaces the earlier one. Had the
    // commands been added together there would be four, not two.
    ASSERT_EQ(1u, node->GetEvents().GetCount());
    std::vector<UIEventCommand> const& commands = node->GetEvents().Begin()->second;
    ASSERT_EQ(2u, commands.size());
    EXPECT_STREQ("Second", commands[1].GetName().GetValue()._GetPtr());
    QuoinUI::ComponentStateLoadedData const* lit = node->GetState(AsciiString("LIT"));
    ASSERT_NE(nullptr, lit);
    EXPECT_EQ(3, lit->m_location.x);
    EXPECT_EQ(4, lit->m_location.y);
    EXPECT_EQ(1u, lit->m_properties.GetCount());
    // A workspace needs both sides: with just a width given, the size stays at -1 and the 640 is
    // not kept.
    EXPECT_EQ(-1, node->GetWorkspaceSize().x);
    ASSERT_NE(nullptr, node->GetDataBindings().Get());
    // The binding for size has no path and Other is not a Property element, so caption is the only
    // one kept.
    EXPECT_EQ(1u, node->GetDataBindings()->GetBindings().size());
    // The source name is the part inside @( ) of the path "@(player).name".
    EXPECT_STREQ("player", node->GetDataBindings()->GetBindings().begin()->second.GetSourceName()._GetPtr());

    // The first OnTap above was replaced, so the parameter rules need an element of their own.
    std::unique_ptr<ComponentInstantiationDefinition> commandsWithParameters =
        Read(R"(<component type="XmlLabel"><event name="e"><command name="Play"><parameter value="a"/><parameter/><Parameter value="x"/></command></event></component>)");
    std::vector<UIEventCommand> const& play = commandsWithParameters->GetEvents().Begin()->second;
    // The capitalised Parameter is skipped; the one without a value is kept as empty text, which
    // keeps later parameters in position.
    ASSERT_EQ(2u, play[0].GetParameters().size());
    EXPECT_STREQ("", play[0].GetParameters()[1].GetValue()._GetPtr());
}

// Each of these makes the whole read fail: two states whose names differ only in case, and a
// state, event, animation or property without a name. The workspace cases after the loop load
// successfully but show which sizes are taken.
TEST_F(ComponentInstantiationDefinitionTest, RefusedElements)
{
    for (char const* xml : {R"(<component type="XmlLabel"><states><state name="a"/><state name="A"/></states></component>)",
                            R"(<component type="XmlLabel"><states><state/></states></component>)",
                            R"(<component type="XmlLabel"><event/></component>)",
                            R"(<component type="XmlLabel"><animation/></component>)",
                            R"(<component type="XmlLabel"><property value="1"/></component>)"})
    {
        bool ok = true;
        Read(xml, ok);
        EXPECT_FALSE(ok) << xml;
    }
    std::unique_ptr<ComponentInstantiationDefinition> sized =
        Read(R"(<component type="XmlLabel"><workspace><width>640</width><height>0</height></workspace></component>)");
    // A height of 0 is not accepted and leaves the size unset, yet the read itself succeeds.
    EXPECT_EQ(-1, sized->GetWorkspaceSize().y);
    sized = Read(R"(<component type="XmlLabel"><workspace><width>640</width><height>1</height><height>480</height></workspace></component>)");
    EXPECT_EQ(640, sized->GetWorkspaceSize().x);
    // When an element is repeated the last one counts, so 480 replaces 1.
    EXPECT_EQ(480, sized->GetWorkspaceSize().y);
}

// The nested child c has to stay under b, and d has to stay b's sibling.
TEST_F(ComponentInstantiationDefinitionTest, CloneTreeKeepsShapeAndSharesBindings)
{
    std::unique_ptr<ComponentInstantiationDefinition> tree = Read(R"(<component type="XmlLabel" Id="a">
      <DataSourceBindings><Property name="caption" path="x"/></DataSourceBindings>
      <component type="XmlLabel" Id="b"><component type="XmlLabel" Id="c"/></component>
      <component type="XmlLabel" Id="d"/>
    </component>)");
    // CloneTree returns a raw pointer that the caller has to delete, so it goes straight into an
    // owner.
    std::unique_ptr<ComponentInstantiationDefinition> copy(tree->CloneTree());
    EXPECT_STREQ("b", copy->GetFirstChild()->GetId().GetValue()._GetPtr());
    EXPECT_STREQ("c", copy->GetFirstChild()->GetFirstChild()->GetId().GetValue()._GetPtr());
    EXPECT_STREQ("d", copy->GetLastChild()->GetId().GetValue()._GetPtr());
    // The pointers are equal: the bindings are shared, not copied, so a change made through one
    // tree's bindings object would show in the other.
    EXPECT_EQ(tree->GetDataBindings().Get(), copy->GetDataBindings().Get());
}

TEST_F(ComponentInstantiationDefinitionTest, CloneNodeOntoTargetWithChildrenLetsThemGo)
{
    std::unique_ptr<ComponentInstantiationDefinition> source = Read(R"(<component type="XmlLabel" Id="source"/>)");
    std::unique_ptr<ComponentInstantiationDefinition> target = Read(R"(<component type="XmlLabel" Id="t"><component type="XmlLabel" Id="kid"/></component>)");
    // CloneNode detaches the target's children without deleting them, so the test takes ownership
    // of the child first. Without an owner it would leak, and if CloneNode did delete it, it would
    // be freed twice.
    std::unique_ptr<ComponentInstantiationDefinition> kid(target->GetFirstChild());
    source->CloneNode(target.get());
    EXPECT_EQ(nullptr, target->GetFirstChild());
    // The link is cut on both sides; a parent pointer left behind would dangle once the target is
    // gone.
    EXPECT_EQ(nullptr, kid->GetParent());
    EXPECT_STREQ("source", target->GetId().GetValue()._GetPtr());
}

// The unsaved mark is one state for the whole screen. Setting it on the grandchild shows on the
// root and on the node between, and clearing it through the middle node clears it for the
// grandchild too.
TEST_F(ComponentInstantiationDefinitionTest, SavedStateBelongsToTheScreenRoot)
{
    std::unique_ptr<ComponentInstantiationDefinition> screen = Read(R"(<screen Id="s"><component type="XmlLabel" Id="a"><component type="XmlLabel" Id="b"/></component></screen>)");
    ComponentInstantiationDefinition* grandchild = screen->GetFirstChild()->GetFirstChild();
    EXPECT_FALSE(screen->GetFirstChild()->IsUnsaved());
    grandchild->SetUnsaved();
    EXPECT_TRUE(screen->IsUnsaved());
    EXPECT_TRUE(screen->GetFirstChild()->IsUnsaved());
    screen->GetFirstChild()->SetSaved();
    EXPECT_FALSE(grandchild->IsUnsaved());
}

// Creating components resolves the tree for the current SKU: size becomes 7, the tablet value, not
// 1. Children and events are carried over as well.
TEST_F(ComponentInstantiationDefinitionTest, ComponentsMadeFromATreeKeepNoLoadedData)
{
    UsePhoneAndTabletSkus("tablet");
    std::unique_ptr<ComponentInstantiationDefinition> tree = Read(R"(<component type="XmlLabel" Id="top">
      <property name="size" value="1"><skuval sku="tablet" value="7"/></property>
      <event name="OnResetEvent"><command name="Nothing"/></event>
      <component type="XmlLabel" Id="inner"><property name="caption" value="hi"/></component>
    </component>)");
    Component* top = Manager().CreateComponent_Internal(nullptr, tree.get());
    ASSERT_NE(nullptr, top);
    Track(top);
    // The component keeps no pointer to loaded data, so it does not rely on the tree for its
    // values.
    EXPECT_EQ(nullptr, top->GetLoadedData());
    EXPECT_STREQ("7", top->GetPropertyPtr(AsciiString("size"))->GetValueAsString()._GetPtr());
    EXPECT_STREQ("hi", top->GetComponent(AsciiString("inner"))->GetPropertyPtr(AsciiString("caption"))->GetValueAsString()._GetPtr());
    EXPECT_EQ(1u, top->FindEvent(AsciiString("OnResetEvent"))->GetScript().NumCommands());
}

// Six threads read screens that use the same eight types, which are not loaded yet, so several
// threads can ask for one type at the same moment. Each type must still get a single, fully loaded
// definition, inheriting from a base that is itself loaded during the race.
TEST_F(ComponentInstantiationDefinitionTest, ConcurrentReadsShareOneDefinitionPerType)
{
    WriteFile("ui/components/concurrentbase.xml", R"(<componentDefinition baseDefinition="Component"><propertyDefinition name="b" type="int" default="3"/></componentDefinition>)");
    for (int type = 0; type < 8; ++type)
    {
        std::string path = "ui/components/concurrent" + std::to_string(type) + ".xml";
        WriteFile(path.c_str(), R"(<componentDefinition baseDefinition="ConcurrentBase"><propertyDefinition name="v" type="int"/></componentDefinition>)");
    }
    // These two are used by every screen, so they are loaded before the count is taken; otherwise
    // they could be counted as new below.
    Manager().LoadComponentDefinitionXML(AsciiString("Component"));
    Manager().LoadComponentDefinitionXML(AsciiString("ComponentScreen"));
    u32 before = Manager().GetDefinitionCount();
    std::vector<std::thread> threads;
    // One counter per thread, so the threads write to different elements and need no lock. The
    // vector must not be resized while they run.
    std::vector<int> failures(6, 0);
    for (int thread = 0; thread < 6; ++thread)
    {
        // The thread number is captured by value because the loop variable goes on changing;
        // failures can be captured by reference because the threads are joined before it goes out
        // of scope.
        threads.emplace_back([thread, &failures]() {
            for (int round = 0; round < 20; ++round)
            {
                std::string xml = "<screen Id=\"s\">";
                // The starting type is shifted by thread and round, so threads reach the types in
                // different orders. Thread 2 in round 7 starts with (0 + 2 + 7) % 8 = 1.
                for (int type = 0; type < 8; ++type)
                    xml += "<component type=\"Concurrent" + std::to_string((type + thread + round) % 8) +
                           "\" Id=\"c\"><property name=\"b\" value=\"" + std::to_string(round) + "\"/></component>";
                xml += "</screen>";
                // The document and the node belong to one round of one thread; what the threads
                // share is the manager's set of definitions.
                TiXmlDocument document;
                document.Parse(xml.c_str());
                ComponentInstantiationDefinition node;
                // IsLoaded catches a definition handed out before its loading was finished. The
                // property b comes from the base type, so finding it shows that the inherited
                // properties were there too.
                if (!node.LoadFromXml(document.FirstChildElement(), false) || node.GetFirstChild() == nullptr ||
                    node.GetFirstChild()->GetTypeTemplate() == nullptr || !node.GetFirstChild()->GetTypeTemplate()->IsLoaded() ||
                    node.GetFirstChild()->TryGetProperty(AsciiString("b")) == nullptr)
                    ++failures[thread];
            }
        });
    }
    // All threads must be finished before the counters are read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ((std::vector<int>(6, 0)), failures);
    // At most nine new definitions: the eight types and their shared base. A second definition
    // made for a type by two racing threads would push the count above that.
    EXPECT_LE(Manager().GetDefinitionCount(), before + 9);
    for (int type = 0; type < 8; ++type)
    {
        // Definitions are found whatever the case of the name, so the upper-case form has to lead
        // to the same entry.
        ComponentDefinition* definition = Manager().GetDefinition(AsciiString(("CONCURRENT" + std::to_string(type)).c_str()));
        ASSERT_NE(nullptr, definition);
        EXPECT_TRUE(definition->IsLoaded());
        // The default of 3 is declared in the base type alone, so it shows that inheritance was
        // completed for each type.
        EXPECT_EQ(3, definition->FindPropertyDefinition<int>(AsciiString("b"))->GetDefaultValue());
        EXPECT_NE(nullptr, definition->FindPropertyDefinition<int>(AsciiString("v")));
    }
}

} // namespace
