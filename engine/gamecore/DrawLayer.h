#pragma once

#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace GameCore
{

/// Stands for one UI draw layer in the entity tree, so layers have ids, paths and editor rows.
/// The drawing itself belongs to the UI manager's layer objects; this entity only carries the
/// layer's number.
class DrawLayer : public GameCoreEntity
{
public:
    class Builder;

    /// The type record ("DrawLayer").
    static UIComponentTypeInfo& GetTypeInfoStatic();

    DrawLayer();
    ~DrawLayer() override;

    /// The "layerIndex" entry (-1 until the UI manager sets the layer's number); the property map
    /// owns it.
    UIPropertyMapEntry<int>* GetLayerIndexEntry() const { return m_layerIndex; }

private:
    UIPropertyMapEntry<int>* m_layerIndex;
};

class DrawLayer::Builder : public Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("DrawLayer") {}
    GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &DrawLayer::GetTypeInfoStatic(); }
};

} // namespace GameCore
} // namespace Vantle
