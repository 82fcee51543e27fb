// The UI manager's layer entities: one entity per configured draw layer, so that layers have ids
// and paths in the entity tree ("$ROOT_Layer$.<name>").
#include "ui/UserInterfaceManager.h"

#include "core/base/CriticalSection.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/DrawLayer.h"
#include "gamecore/EntityRegistry.h"
#include "ui/project/LayerDefinition.h"
#include "ui/project/QuoinUIProjectConfiguration.h"

#include <algorithm>

namespace Vantle
{

static i32 LayerNumberOf(GameCore::DrawLayer const* entity)
{
    return entity->GetLayerIndexEntry()->GetCachedValue();
}

void UserInterfaceManager::CreateLayerEntities()
{
    for (bool overlay : {false, true})
    {
        for (auto const& entry : overlay ? m_configuration->m_socialOverlayLayers : m_configuration->m_layers)
        {
            LayerDefinition const& definition = entry.second;
            // Two layers of one name share one entity: the first made keeps its number.
            if (FindLayerEntity(definition.m_name) != nullptr)
                continue;
            ScopedCriticalSection lock(GameCore::Internal::GetCriticalSection());
            GameCore::DrawLayer* entity = GameCore::Internal::CreateEntity<GameCore::DrawLayer>(GameCore::DrawLayer::GetTypeInfoStatic());
            entity->SetId(definition.m_name);
            entity->GetLayerIndexEntry()->SetValue(definition.m_number);
            // No row colour: without an editor every entity shares one placeholder header.
            m_layerEntities.push_back(entity);
        }
    }
    std::stable_sort(m_layerEntities.begin(), m_layerEntities.end(),
                     [](GameCore::DrawLayer const* a, GameCore::DrawLayer const* b) { return LayerNumberOf(a) < LayerNumberOf(b); });
}

void UserInterfaceManager::DestroyLayerEntities()
{
    std::vector<GameCore::DrawLayer*> entities;
    entities.swap(m_layerEntities);
    for (GameCore::DrawLayer* entity : entities)
        GameCore::DestroyEntity(entity);
}

GameCore::GameCoreEntity* UserInterfaceManager::FindLayerEntity(AsciiString const& name) const
{
    for (GameCore::DrawLayer* entity : m_layerEntities)
    {
        if (entity->GetId().EqualsI(name))
            return entity;
    }
    return nullptr;
}

} // namespace Vantle
