#pragma once

#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/path/IComponentPathNode.h"

namespace Vantle
{

/// A node that only shapes its parent path's curve; its "position" is relative to the path.
class ComponentPathPoint : public ComponentVisual, public IComponentPathNode
{
public:
    /// The type record "ComponentPathPoint" (parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentPathPoint();
    ~ComponentPathPoint() override;

    void SetPathNodeInfo(ComponentPathNodeInfo const& info) override { m_info = info; }
    ComponentPathNodeInfo GetPathNodeInfo() const override { return m_info; }

private:
    ComponentPathNodeInfo m_info;
};

/// Makes path points.
class ComponentPathPoint::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentPathPoint") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentPathPoint::GetTypeInfoStatic(); }
};

} // namespace Vantle
