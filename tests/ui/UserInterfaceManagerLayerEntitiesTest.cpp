// What the UI manager's initialisation makes per type and per layer: one entity per layer name,
// the project's property overrides of component definitions, and prefab instances.
#include "ui/UITestSupport.h"

#include "definitions/properties/PropertyDefinitionGeneric.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/DrawLayer.h"
#include "ui/ComponentDrawLayer.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

// The layers are listed out of number order, and "hud" repeats "Hud" in another case under the
// same number, so both sorting and merging show in the result. Of the three overrides only the
// first names a known type and property; the other two must be passed over without making the load
// fail.
char const kLayeredProject[] = R"(<project>
  <projectinfo><name>Test</name><rootPath>ui</rootPath></projectinfo>
  <layers>
    <layer><name>Hud</name><number>12</number><colour>0xFF112233</colour></layer>
    <layer><name>World</name><number>2</number></layer>
    <layer><name>Screens</name><number>9</number><default/></layer>
  </layers>
  <socialOverlayLayers>
    <layer><name>hud</name><number>12</number></layer>
    <layer><name>Overlay</name><number>30</number></layer>
  </socialOverlayLayers>
  <propertyOverrides>
    <propertyOverride component="ComponentScreen" name="transitionInTime" value="0.25"/>
    <propertyOverride component="ComponentScreen" name="nonesuch" value="1"/>
    <propertyOverride component="NoSuchType" name="transitionInTime" value="1"/>
  </propertyOverrides>
</project>)";

class UserInterfaceManagerLayerEntitiesTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // InitFromProject asserts inside a helper, which would end only that helper. The wrapper
        // stops SetUp as well, so no test body runs on a manager without its project.
        ASSERT_NO_FATAL_FAILURE(InitFromProject(kLayeredProject, "phone"));
    }
};

TEST_F(UserInterfaceManagerLayerEntitiesTest, EachLayerNameHasOneEntityOrderedByNumber)
{
    std::vector<std::string> names;
    std::vector<int> numbers;
    // Both lists are filled in the order the manager gives, so the comparisons below check the
    // sorting as well as the content.
    for (GameCore::DrawLayer* entity : Manager().GetLayerEntities())
    {
        names.push_back(entity->GetId()._GetPtr());
        numbers.push_back(entity->GetLayerIndexEntry()->GetCachedValue());
    }
    // "hud" of the overlay layers is the game's "Hud": one draw layer in both frames, one entity.
    EXPECT_EQ((std::vector<std::string>{"World", "Screens", "Hud", "Overlay"}), names);
    // Five layer entries with the numbers 12, 2, 9, 12 and 30 become four entities, since the two
    // at 12 share one.
    EXPECT_EQ((std::vector<int>{2, 9, 12, 30}), numbers);
    ASSERT_NE(nullptr, Manager().GetComponentDrawLayer(12));
    // The mask has one bit for each frame the layer is drawn in: 1 | 2 = 3 for a layer listed both
    // among the game's layers and among the overlay layers.
    EXPECT_EQ(3u, Manager().GetComponentDrawLayer(12)->GetPassMask());
}

TEST_F(UserInterfaceManagerLayerEntitiesTest, LayerEntitiesAreFoundByNameAndPath)
{
    GameCore::GameCoreEntity* hud = Manager().FindLayerEntity(AsciiString("HUD"));
    ASSERT_NE(nullptr, hud);
    // The lookup ignores case, but the entity keeps the spelling of the game's layer list, not
    // that of the search or of the overlay list.
    EXPECT_STREQ("Hud", hud->GetId()._GetPtr());
    // The path form puts the layer root's name and a dot before the layer's own name, and it must
    // lead to the very same entity.
    EXPECT_EQ(hud, Manager().FindEntity(AsciiString("$ROOT_Layer$.hud")));
    EXPECT_EQ(nullptr, Manager().FindLayerEntity(AsciiString("Nowhere")));
}

TEST_F(UserInterfaceManagerLayerEntitiesTest, PropertyOverridesBecomeTheDefaultsOfTheirTypes)
{
    ComponentDefinition* screen = Manager().GetDefinition(AsciiString("ComponentScreen"));
    ASSERT_NE(nullptr, screen);
    PropertyDefinitionGeneric* time = screen->FindPropertyDefinition(AsciiString("transitionInTime"));
    ASSERT_NE(nullptr, time);
    EXPECT_TRUE(time->HasDefault());
    // The default is read back as text, so it is compared as a number; "0.25" and "0.250" would
    // both pass.
    EXPECT_FLOAT_EQ(0.25f, std::stof(time->GetDefaultValueAsString()._GetPtr()));
    // An unknown property or type adds nothing.
    EXPECT_EQ(nullptr, screen->FindPropertyDefinition(AsciiString("nonesuch")));
    ComponentDefinition* unknown = Manager().GetDefinition(AsciiString("NoSuchType"));
    // Either outcome is accepted: no definition for the unknown type, or one that did not gain the
    // property.
    EXPECT_TRUE(unknown == nullptr || unknown->FindPropertyDefinition(AsciiString("transitionInTime")) == nullptr);
}

TEST_F(UserInterfaceManagerLayerEntitiesTest, APrefabsComponentsAreMarkedAsPrefabInstances)
{
    // The test keeps ownership of the definition and passes it by reference, so it can still be
    // inspected after the component is made.
    std::unique_ptr<ComponentInstantiationDefinition> prefab(ComponentInstantiationDefinition::New());
    prefab->SetTypeName(AsciiString("Component"));
    prefab->SetId(AsciiString("badge"));
    Component* parent = Make("holder");
    Component* made = Manager().CreatePrefabComponent(parent, *prefab);
    ASSERT_NE(nullptr, made);
    // The test never sets the mark itself; it is expected on the definition as well as on the
    // component made from it.
    EXPECT_TRUE(prefab->IsPrefab());
    EXPECT_TRUE(made->IsPrefab());
    EXPECT_EQ(parent, made->GetParent());
    // The counterpart: a component of the same type made without a prefab must not carry the mark,
    // so the type alone does not decide it.
    EXPECT_FALSE(Make("plain")->IsPrefab());
}

} // namespace
