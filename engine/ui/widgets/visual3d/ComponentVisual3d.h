#pragma once

#include "core/math/Vector3.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/visual/ComponentVisual.h"

#include <functional>

namespace Vantle
{

/// A visual component that stands for an entity of the game world inside a screen: while it is
/// linked to one, its transform comes from the entity's transforms and the UI's view projection,
/// and its three world properties are mirrored into the entity's position, angles and scale.
/// Unlinked (or when the game has no transforms for the entity) it is a plain visual component
/// that recomputes its transform every frame.
class ComponentVisual3d : public ComponentVisual
{
public:
    /// The game's answer to where an entity is: four transforms, false when it has none. The
    /// application sits above the UI and installs it.
    typedef std::function<bool(GameCore::GameCoreEntity*, UIComponentTransform&, UIComponentTransform&,
                               UIComponentTransform&, UIComponentTransform&)>
        EntityTransformQuery;

    /// The type record "ComponentVisual3d" (parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentVisual3d();
    ~ComponentVisual3d() override;

    /// Mirrors the world properties into the linked entity's entries.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The visual update; the transform is then recomputed at every post-update.
    void Update(float seconds) override;
    /// local x mirror-y x the entity's last three transforms x the view-projection inverse while
    /// linked and answered; the visual calculation otherwise.
    void CalculateAbsoluteTransform(UIComponentTransform const& parent, UIComponentTransform const& local,
                                    UIComponentTransform& out) override;
    using ComponentVisual::CalculateAbsoluteTransform;

    /// Links the world entity and the entries that receive the three properties (any may be null).
    void LinkWorldEntity(GameCore::GameCoreEntity* entity, UIPropertyMapEntry<_Vector3<float>>* position,
                         UIPropertyMapEntry<_Vector3<float>>* angles, UIPropertyMapEntry<_Vector3<float>>* scale);
    static void SetEntityTransformQuery(EntityTransformQuery const& query);

private:
    PropertyMember<_Vector3<float>> m_worldEntityPosition;
    PropertyMember<_Vector3<float>> m_worldEntityAngles;
    PropertyMember<_Vector3<float>> m_worldEntityScale;

    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> m_linkedEntity;
    /// Not owned: entries of the linked entity.
    UIPropertyMapEntry<_Vector3<float>>* m_linkedPosition;
    UIPropertyMapEntry<_Vector3<float>>* m_linkedAngles;
    UIPropertyMapEntry<_Vector3<float>>* m_linkedScale;
};

/// Makes world-entity visuals.
class ComponentVisual3d::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentVisual3d") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentVisual3d::GetTypeInfoStatic(); }
};

} // namespace Vantle
