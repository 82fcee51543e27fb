// Component definition files: merging with bases, the element forms, refusals and repeated loads.
#include "ui/UITestSupport.h"

#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

// Each test writes definition files first and then loads them by type name, because a load reads
// what is on disk at that moment. Load returns a definition even when reading fails, so tests look
// at IsLoaded and not at the pointer.
class ComponentDefinitionTest : public UIFixture
{
protected:
    ComponentDefinition* Load(char const* type) { return Manager().LoadComponentDefinitionXML(AsciiString(type)); }

    // Lists the merged properties as "name:type" in their stored order, so one comparison covers
    // the names, the types and the places.
    static std::vector<std::string> Merged(ComponentDefinition* definition)
    {
        std::vector<std::string> names;
        for (PropertyDefinitionGeneric* property : definition->GetPropertyDefinitions())
            names.push_back(std::string(property->GetName()._GetPtr()) + ":" + UIPropertyType_ToExposedName(property->GetType()));
        return names;
    }
};

TEST_F(ComponentDefinitionTest, DerivedDefinitionMergesAfterItsBase)
{
    WriteFile("ui/components/mergebase.xml", R"(<componentDefinition>
      <propertyDefinition name="x" type="float" default="1.5"/>
      <propertyDefinition name="y" type="bool"/>
      <propertyAlias propertyName="x" target="a.b.x"/>
    </componentDefinition>)");
    // Covers the ways a derived definition can meet its base: y repeats a base property with the
    // same type, z is new, x repeats one with another type, and the second alias has no target.
    WriteFile("ui/components/mergederived.xml", R"(<ComponentDefinition baseDefinition="MergeBase">
      <propertyDefinition name="y" type="bool" default="true"/>
      <propertyDefinition name="z" type="int"/>
      <propertyDefinition name="x" type="int"/>
      <propertyAlias propertyName="z" target="c.z"/>
      <propertyAlias propertyName="z"/>
    </ComponentDefinition>)");
    ComponentDefinition* derived = Load("MergeDerived");
    ASSERT_TRUE(derived->IsLoaded());
    // Base properties come first and keep their places. The derived y replaces the base's y where
    // it stood, z goes to the end, and x stays a float because the int redefinition is refused.
    EXPECT_EQ((std::vector<std::string>{"x:float", "y:bool", "z:int"}), Merged(derived));
    EXPECT_EQ(5u, derived->GetPropertyType(AsciiString("x")));
    // A name with no definition gives 255 instead of an error.
    EXPECT_EQ(255u, derived->GetPropertyType(AsciiString("w")));
    // Loading the base by name returns the very object the derived definition points to, so there
    // is one definition per type.
    EXPECT_EQ(Load("MergeBase"), derived->GetParent());
    // Lookup ignores letter case, and the default of true shows that the derived y won.
    EXPECT_TRUE(derived->FindPropertyDefinition<bool>(AsciiString("Y"))->GetDefaultValue());
    // A typed lookup gives null when the property has another type, so the result must be checked
    // before use.
    EXPECT_EQ(nullptr, derived->FindPropertyDefinition<int>(AsciiString("x")));
    std::vector<PropertyAliasLink const*> links;
    derived->GetAllPropertyAliasLinks(links);
    // The alias without a target is dropped. The derived definition's own link comes first,
    // followed by the one from the base.
    ASSERT_EQ(2u, links.size());
    EXPECT_STREQ("z", links[0]->m_propertyName.GetValue()._GetPtr());
    // The target "a.b.x" is split at its last dot: "a.b" names the component and "x" the property.
    EXPECT_STREQ("a.b", links[1]->m_target.GetComponentId().GetValue()._GetPtr());
}

TEST_F(ComponentDefinitionTest, SameNameTwiceKeepsTheSecondInTheFirstPlace)
{
    WriteFile("ui/components/twicenamed.xml", R"(<componentDefinition>
      <propertyDefinition name="w" type="int" default="1"/>
      <propertyDefinition name="v" type="int"/>
      <propertyDefinition name="w" type="int" default="2"/>
    </componentDefinition>)");
    ComponentDefinition* definition = Load("TwiceNamed");
    // The later w takes over the slot of the first, so the order stays w, v while the default
    // becomes 2.
    EXPECT_EQ((std::vector<std::string>{"w:int", "v:int"}), Merged(definition));
    EXPECT_EQ(2, definition->FindPropertyDefinition<int>(AsciiString("w"))->GetDefaultValue());
}

TEST_F(ComponentDefinitionTest, UnusableElementsAreSkipped)
{
    // A bad element is passed over without failing the file. The name "ID", an empty name and a
    // missing type are refused. A type is accepted as "vector4" or "UIPT_Vector4", but not with
    // the letter case of the two forms mixed.
    WriteFile("ui/components/skipping.xml", R"(<componentDefinition>
      <propertyDefinition name="ID" type="int"/>
      <propertyDefinition name="" type="int"/>
      <propertyDefinition name="notype"/>
      <propertyDefinition name="capital" type="Vector4"/>
      <propertyDefinition name="smallv" type="UIPT_vector4"/>
      <propertyDefinition name="good" type="vector4"/>
      <propertyDefinition name="alsoGood" type="UIPT_Vector4"/>
      <propertyDefinition name="position" type="vector2"/>
      <somethingElse/>
    </componentDefinition>)");
    ComponentDefinition* definition = Load("Skipping");
    EXPECT_EQ((std::vector<std::string>{"good:vector4", "alsoGood:vector4", "position:vector2"}), Merged(definition));
    EXPECT_TRUE(definition->GetHasProperty(AsciiString("POSITION")));
}

TEST_F(ComponentDefinitionTest, ChildTemplatesAndEditorPrefabsInDocumentOrder)
{
    WriteFile("ui/components/withchildren.xml", R"(<componentDefinition>
      <component type="Component" Id="inside"/>
      <editorPrefabs><component type="Component" Id="p1"/><other/><component type="Component" Id="p2"/></editorPrefabs>
    </componentDefinition>)");
    ComponentDefinition* definition = Load("WithChildren");
    ASSERT_EQ(1u, definition->GetChildComponentTemplates().size());
    // A component directly under the root becomes a template child; those inside editorPrefabs are
    // kept in a separate list and are not marked so.
    EXPECT_TRUE(definition->GetChildComponentTemplates()[0]->IsTemplateChild());
    ASSERT_EQ(2u, definition->GetEditorPrefabs().size());
    // The unknown element between the two prefabs takes no index, so p2 is at 1.
    EXPECT_STREQ("p2", definition->GetEditorPrefabs()[1]->GetId().GetValue()._GetPtr());
    EXPECT_FALSE(definition->GetEditorPrefabs()[1]->IsTemplateChild());
}

TEST_F(ComponentDefinitionTest, PathIsLowerCasedDirectoryIncluded)
{
    WriteFile("ui/components/mixedcase.xml", R"(<componentDefinition><propertyDefinition name="a" type="int"/></componentDefinition>)");
    // The file on disk has a lower-case name, so on a case-sensitive file system this load depends
    // on the path being lower-cased.
    EXPECT_TRUE(Load("MIXEDCASE")->IsLoaded());
}

TEST_F(ComponentDefinitionTest, WrongRootLoadsEmptyAndBrokenFileStaysUnloaded)
{
    WriteFile("ui/components/wrongroot.xml", R"(<definition><propertyDefinition name="a" type="int"/></definition>)");
    ComponentDefinition* wrong = Load("WrongRoot");
    // Loaded means here that the file could be parsed, not that it defined anything: a wrong root
    // element gives a loaded but empty definition, while malformed XML leaves it unloaded.
    EXPECT_TRUE(wrong->IsLoaded());
    EXPECT_TRUE(wrong->GetPropertyDefinitions().empty());
    WriteFile("ui/components/broken.xml", "<componentDefinition><propertyDefinition");
    EXPECT_FALSE(Load("Broken")->IsLoaded());
}

TEST_F(ComponentDefinitionTest, UnloadedBaseKeepsDerivedUnloadedAndARetryDoesNotDuplicate)
{
    // The base file does not exist yet, so the first loads find a derived definition whose base
    // cannot be loaded.
    WriteFile("ui/components/retryderived.xml", R"(<componentDefinition baseDefinition="RetryBase">
      <propertyDefinition name="own" type="int"/>
      <propertyAlias propertyName="own" target="x.own"/>
      <component type="Component" Id="kid"/>
    </componentDefinition>)");
    ComponentDefinition* derived = Load("RetryDerived");
    EXPECT_FALSE(derived->IsLoaded());
    // Merging needs the base, so there are no properties yet, although the file's own child
    // template has already been read.
    EXPECT_TRUE(derived->GetPropertyDefinitions().empty());
    EXPECT_EQ(1u, derived->GetChildComponentTemplates().size());
    // An unloaded definition is read again on the next load. What the earlier attempt left must be
    // replaced and not added to, or the child and the alias would appear twice.
    Load("RetryDerived");
    EXPECT_EQ(1u, derived->GetChildComponentTemplates().size());
    EXPECT_EQ(1u, derived->GetPropertyAliasLinks().size());
    WriteFile("ui/components/retrybase.xml", R"(<componentDefinition><propertyDefinition name="base" type="int"/></componentDefinition>)");
    // Once the base file exists, the same object is completed in place, so the pointer from the
    // first load stays valid and now shows the merged properties.
    Load("RetryDerived");
    EXPECT_TRUE(derived->IsLoaded());
    EXPECT_EQ((std::vector<std::string>{"base:int", "own:int"}), Merged(derived));
    EXPECT_EQ(1u, derived->GetChildComponentTemplates().size());
    u32 registered = Manager().GetDefinitionCount();
    Load("RetryDerived");
    // Type names differing in letter case share one registry entry, so the definition count does
    // not grow.
    Load("retryderived");
    EXPECT_EQ(registered, Manager().GetDefinitionCount());
}

TEST_F(ComponentDefinitionTest, DefinitionNamingItselfOrLoopingBaseChainIsRefused)
{
    WriteFile("ui/components/selfbase.xml", R"(<componentDefinition baseDefinition="SelfBase"><propertyDefinition name="a" type="int"/></componentDefinition>)");
    ComponentDefinition* self = Load("SelfBase");
    EXPECT_FALSE(self->IsLoaded());
    // A definition is not linked to itself, so walking up its parents ends at once.
    EXPECT_EQ(nullptr, self->GetParent());
    // Three files form a ring, A to B to C and back to A, so none of them can ever have a loaded
    // base.
    WriteFile("ui/components/loopa.xml", R"(<componentDefinition baseDefinition="LoopB"/>)");
    WriteFile("ui/components/loopb.xml", R"(<componentDefinition baseDefinition="LoopC"/>)");
    WriteFile("ui/components/loopc.xml", R"(<componentDefinition baseDefinition="LoopA"/>)");
    ComponentDefinition* a = Load("LoopA");
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_FALSE(Load("LoopB")->IsLoaded());
    // Whatever was linked, no base chain comes back to where it started.
    for (char const* type : {"LoopA", "LoopB", "LoopC"})
    {
        ComponentDefinition* start = Load(type);
        int steps = 0;
        // The limit of 10 steps keeps the test from hanging if a chain runs in a ring that does
        // not pass through start; the check after the loop then reports it.
        for (ComponentDefinition* base = start->GetParent(); base != nullptr && steps < 10; base = base->GetParent(), ++steps)
            EXPECT_NE(start, base);
        EXPECT_LT(steps, 10);
    }
    // A component of a type whose definition loops is still made, with nothing from it.
    Component* component = Manager().CreateComponent(AsciiString("LoopA"));
    EXPECT_NE(nullptr, component);
    Track(component);
}

TEST_F(ComponentDefinitionTest, TypeNamesThatAreNotPlainFileNamesAreNotRead)
{
    // This file lies one directory above ui/components and is valid, so if one of the paths below
    // were followed, its definition would load.
    WriteFile("ui/secret.xml", R"(<componentDefinition><propertyDefinition name="leak" type="int"/></componentDefinition>)");
    // From ui/components, both "../secret" and "sub/../../secret" would lead to the file above.
    // Such names still yield a definition object, but it stays unloaded.
    for (char const* type : {"../secret", "..", "sub/../../secret", "/ui/secret"})
    {
        ComponentDefinition* definition = Load(type);
        ASSERT_NE(nullptr, definition);
        EXPECT_FALSE(definition->IsLoaded()) << type;
    }
}

TEST_F(ComponentDefinitionTest, PropertyDefaultOverrideOfTheRightTypeOnly)
{
    WriteFile("ui/components/overridden.xml", R"(<componentDefinition><propertyDefinition name="n" type="int" default="1"/></componentDefinition>)");
    ComponentDefinition* definition = Load("Overridden");
    // The type must match exactly: a float for an int property is ignored, not converted, so the
    // default stays 1.
    definition->SetPropertyDefault<float>(AsciiString("n"), 5.0f);
    EXPECT_EQ(1, definition->FindPropertyDefinition<int>(AsciiString("n"))->GetDefaultValue());
    definition->SetPropertyDefault<int>(AsciiString("n"), 7);
    EXPECT_EQ(7, definition->FindPropertyDefinition<int>(AsciiString("n"))->GetDefaultValue());
}

TEST_F(ComponentDefinitionTest, DataOnlyTypeIsBuiltByItsBasesBuilder)
{
    // This type has no builder of its own. The one for ComponentScreen is found by following
    // baseDefinition, so the base's file is written as well before the lookup.
    WriteFile("ui/components/dataonlyscreen.xml", R"(<componentDefinition baseDefinition="ComponentScreen"/>)");
    WriteFile("ui/components/componentscreen.xml", R"(<componentDefinition/>)");
    EXPECT_NE(nullptr, Manager().GetBuilderForComponentType(AsciiString("DataOnlyScreen")));
    // With neither a definition file nor a builder behind the name, the answer is null.
    EXPECT_EQ(nullptr, Manager().GetBuilderForComponentType(AsciiString("NoSuchTypeAnywhere")));
}

} // namespace
