#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

/// A row of a table layout: its nearest visual descendants are its cells. Any change that
/// invalidates a row lays the whole table out again.
class ComponentTableRow : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentTableRow();

    /// Its own layout, then its parent's.
    void InvalidateLayout() override;
};

class ComponentTableRow::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTableRow") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTableRow::GetTypeInfoStatic(); }
};

} // namespace Vantle
