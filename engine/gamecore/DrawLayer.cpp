/*
 * Defines the type record for draw layer entities, the builder that creates them and the
 * "layerIndex" property they start with. The constructor attaches the record first and then
 * creates the property.
 */
#include "gamecore/DrawLayer.h"

#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"

namespace Vantle
{
namespace GameCore
{

static const u32 kDrawLayerCategoryBits = 1;
static const int kLayerIndexDefault = -1;
static char const* const kLayerIndexPropertyName = "layerIndex";

UIComponentTypeInfo& DrawLayer::GetTypeInfoStatic()
{
    // Built on the first call, so a static initialiser elsewhere can ask for it before the
    // registration line below has run.
    static UIComponentTypeInfo s_typeInfo(AsciiString("DrawLayer"), QuoinUI::GenerateCustomTypeId(),
                                          kDrawLayerCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &GameCoreEntity::GetContracts, &GameCoreEntity::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Makes the record during static initialisation, without waiting for an entity to be created.
static UIComponentTypeInfo& s_drawLayerTypeRegistration = DrawLayer::GetTypeInfoStatic();

GameCoreEntity* DrawLayer::Builder::Create()
{
    return Internal::CreateEntity<DrawLayer>(DrawLayer::GetTypeInfoStatic());
}

DrawLayer::DrawLayer() : m_layerIndex(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    // Created with the value as its backup, so -1 is what a reset restores.
    GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name(kLayerIndexPropertyName), kLayerIndexDefault,
                                         m_layerIndex);
    GetEditorHeader().SetQuickButtons(Editor::QuickButtons::QUICKBUTTONS_NONE);
}

DrawLayer::~DrawLayer() = default;

} // namespace GameCore
} // namespace Vantle
