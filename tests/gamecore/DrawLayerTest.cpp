/*
 * Checks that draw layers start with index -1 and hold that index separately, whether they are
 * made through the type info or through the builder registered under the type's name. The index is
 * reached through its property entry, so the tests compare entry pointers as well as cached
 * values.
 */
#include "GameCoreTestSupport.h"

#include "definitions/ComponentBuilderManager.h"
#include "gamecore/DrawLayer.h"
#include "gamecore/EntityHeader.h"

namespace DrawLayerTestLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;
using GameCoreTestSupport::GameCoreFixture;

class DrawLayerTest : public GameCoreFixture
{
};

TEST_F(DrawLayerTest, ANewLayerHasIndexMinusOneAndTheIdItsCreatorGives)
{
    GameCoreEntity* made = DrawLayer::GetTypeInfoStatic().CreateNew();
    Track(made);
    made->SetId(AsciiString("UI_Popups"));
    ASSERT_EQ(made->GetTypeInfo(), &DrawLayer::GetTypeInfoStatic());
    DrawLayer* layer = static_cast<DrawLayer*>(made);
    EXPECT_STREQ(layer->GetId()._GetPtr(), "UI_Popups");
    ASSERT_NE(layer->GetLayerIndexEntry(), nullptr);
    EXPECT_EQ(layer->GetLayerIndexEntry()->GetCachedValue(), -1);
    // Compares pointers: the lookup by name must reach the very entry the getter returns, not an
    // equal copy.
    EXPECT_EQ(layer->GetPropertyPtr(AsciiString("layerIndex")), layer->GetLayerIndexEntry());
    // -1 is also what a reset restores.
    layer->GetLayerIndexEntry()->SetValue(4);
    layer->GetPropertyMap().RestoreBackupProperties();
    EXPECT_EQ(layer->GetLayerIndexEntry()->GetCachedValue(), -1);
    EXPECT_EQ(layer->GetEditorHeader().GetQuickButtons(), Editor::QuickButtons::QUICKBUTTONS_NONE);
    EXPECT_TRUE(layer->IsInstanceOf(GameCoreEntity::GetTypeInfoStatic()));
}

TEST_F(DrawLayerTest, LayersMadeByTypeNameStartTheSameAndKeepTheirOwnIndex)
{
    RegisterEntityTypes();
    // The types must be registered before this lookup. The name is in lower case on purpose of the
    // check: the builder must still be found, and GetType below reads DrawLayer.
    Entities::IEntityBuilder* builder =
        QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString("drawlayer"));
    ASSERT_NE(builder, nullptr);
    DrawLayer* first = static_cast<DrawLayer*>(builder->Create());
    DrawLayer* second = static_cast<DrawLayer*>(builder->Create());
    Track(first);
    Track(second);
    EXPECT_STREQ(first->GetType()._GetPtr(), "DrawLayer");
    first->GetLayerIndexEntry()->SetValue(2);
    // Writing 2 to the first layer must leave the second at -1, which would fail if the entry were
    // shared by the type.
    EXPECT_EQ(second->GetLayerIndexEntry()->GetCachedValue(), -1);
    EXPECT_NE(first->GetLayerIndexEntry(), second->GetLayerIndexEntry());
}

} // namespace DrawLayerTestLocal
