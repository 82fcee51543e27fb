#pragma once

#include "ui/components/Component.h"

namespace Vantle
{

/// The root component of one screen. Registered under "ComponentScreen" so that definition trees
/// and component paths recognise screens; its widget behaviour comes with the screen widgets.
class ComponentScreen : public Component
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;

    ComponentScreen();
};

class ComponentScreen::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScreen") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScreen::GetTypeInfoStatic(); }
};

} // namespace Vantle
