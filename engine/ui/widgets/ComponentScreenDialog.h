#pragma once

#include "ui/widgets/ComponentScreen.h"

namespace Vantle
{

/// A screen shown as a dialog: while one is enabled, the last of them is modal, updating alone and
/// drawing above every other screen.
class ComponentScreenDialog : public ComponentScreen
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;

    ComponentScreenDialog();
};

class ComponentScreenDialog::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScreenDialog") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScreenDialog::GetTypeInfoStatic(); }
};

} // namespace Vantle
