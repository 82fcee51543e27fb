#pragma once

#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

/// A visual container with a free state name, "CurrentState", for the screen's own animations,
/// bindings and scripts; the type adds no behaviour of its own.
class ComponentTabPanel : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentTabPanel();

private:
    PropertyMember<AsciiString> m_currentState;
};

class ComponentTabPanel::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTabPanel") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTabPanel::GetTypeInfoStatic(); }
};

} // namespace Vantle
