#pragma once

#include "core/text/AsciiString.h"
#include "ui/components/Component.h"

namespace Vantle
{

class ComponentTrigger;

/// An invisible selector over the triggers among its direct children: writing "triggerIndex"
/// (the position among the child triggers) or "triggerName" (a child's id) fires the chosen one,
/// at once or, with "deferTriggerUntilUpdate", at the end of the UI manager's update. With
/// "resetOnFire" each selection is consumed, so writing the same value again fires again. It keeps
/// itself disabled, invisible and input-disabled.
class ComponentTriggerGroup : public Component
{
public:
    /// The type record "ComponentTriggerGroup" (updates, does not draw; parent Component).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Fulfils "Component"; requires "ComponentTrigger" of children.
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;

    ComponentTriggerGroup();

    /// Then applies the selection the screen file wrote.
    void OnFinishedLoading() override;
    /// Stays inert; once loaded, a change of either selection applies it.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// "triggerIndex" is never saved.
    void PrepareToSave() override;
    /// A group is never enabled, so it finishes loading here and keeps its bindings current.
    void UpdateDataSourcesWhileDisabled() override;

    /// Fires the child trigger at that position among the child triggers; false when there is none.
    bool Fire(unsigned int position);
    /// Fires the direct child of that id when it is a trigger; false otherwise.
    bool Fire(AsciiString const& id);
    /// Applies the selection: consumed first with "resetOnFire", then the index, else the name.
    void FireCurrent();
    /// Fires the trigger with no instigator; nothing for null.
    static void FireNow(ComponentTrigger* trigger);
    /// Fires the trigger at the end of the UI manager's update, holding it only weakly: a trigger
    /// destroyed meanwhile is skipped.
    static void FireLater(ComponentTrigger* trigger);

private:
    /// At once, or deferred with "deferTriggerUntilUpdate".
    void FireChosen(ComponentTrigger* trigger);

    PropertyMember<int> m_triggerIndex;
    PropertyMember<AsciiString> m_triggerName;
    PropertyMember<bool> m_deferTriggerUntilUpdate;
    PropertyMember<bool> m_resetOnFire;
};

class ComponentTriggerGroup::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTriggerGroup") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTriggerGroup::GetTypeInfoStatic(); }
};

} // namespace Vantle
