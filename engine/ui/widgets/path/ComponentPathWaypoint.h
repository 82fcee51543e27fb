#pragma once

#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/path/IComponentPathNode.h"

namespace Vantle
{

/// A numbered stop of its parent path; its "position" is relative to the path.
class ComponentPathWaypoint : public ComponentVisual, public IComponentPathNode
{
public:
    /// The type record "ComponentPathWaypoint" (parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentPathWaypoint();
    ~ComponentPathWaypoint() override;

    void SetPathNodeInfo(ComponentPathNodeInfo const& info) override { m_info = info; }
    ComponentPathNodeInfo GetPathNodeInfo() const override { return m_info; }
    /// The waypoint's fraction of the path's length.
    float GetSplineAlpha() const { return m_info.m_progress; }

private:
    ComponentPathNodeInfo m_info;
};

/// Makes path waypoints.
class ComponentPathWaypoint::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentPathWaypoint") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentPathWaypoint::GetTypeInfoStatic(); }
};

} // namespace Vantle
