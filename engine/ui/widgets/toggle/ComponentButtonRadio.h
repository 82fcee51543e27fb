#pragma once

#include "ui/UserInterfaceManager.h"
#include "ui/widgets/toggle/ComponentButtonToggle.h"

namespace Vantle
{

/// A toggle in a numbered group held by the UI manager: within a group exactly one member is
/// checked once the group has settled, the one marked "isDefault" when nothing else is.
class ComponentButtonRadio : public ComponentButtonToggle
{
public:
    /// The type record "ComponentButtonRadio" (parent ComponentButtonToggle).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentButtonRadio();
    /// Leaves the group while the UI manager that owns it still exists.
    ~ComponentButtonRadio() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void PostCreate() override;
    void Update(float seconds) override;
    /// Does nothing; derived radios may prepare themselves.
    virtual void Initialize() {}

    /// Leaves the current group and joins the one "groupId" names, when they differ.
    void UpdateGroup();
    /// The group joined; null when in none.
    UserInterfaceManager::RadioButtonGroup* GetGroup() const { return m_group; }

private:
    PropertyMember<int> m_groupId;
    PropertyMember<bool> m_isDefault;
    /// Not owned: the UI manager owns the groups.
    UserInterfaceManager::RadioButtonGroup* m_group;
};

/// Makes radio buttons.
class ComponentButtonRadio::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentButtonRadio") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentButtonRadio::GetTypeInfoStatic(); }
};

} // namespace Vantle
