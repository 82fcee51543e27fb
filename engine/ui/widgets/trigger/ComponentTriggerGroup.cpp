/*
 * Fires one of its child triggers, chosen by index or by name through properties. Loading and
 * later changes of either property lead to FireCurrent, which copies the selection, clears it when
 * resetOnFire is set and passes it to the matching Fire. Both Fire overloads find the child and go
 * through FireChosen, which fires at once or hands the work to the host's InvokeLater. Clearing
 * and firing can run other code, so weak pointers track the group during the reset and the trigger
 * while it is deferred.
 */
#include "ui/widgets/trigger/ComponentTriggerGroup.h"

#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

namespace Vantle
{

static const u32 kTriggerGroupCategoryBits = 1;
static const int kNoSelection = -1;
static char const* const kTriggerIndexProperty = "triggerIndex";

UIComponentTypeInfo& ComponentTriggerGroup::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTriggerGroup"), QuoinUI::GenerateCustomTypeId(),
                                          kTriggerGroupCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &ComponentTriggerGroup::GetContracts, &Component::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentTriggerGroupTypeRegistration = ComponentTriggerGroup::GetTypeInfoStatic();

void ComponentTriggerGroup::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("Component"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("ComponentTrigger"));
}

GameCore::GameCoreEntity* ComponentTriggerGroup::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTriggerGroup>(ComponentTriggerGroup::GetTypeInfoStatic());
}

ComponentTriggerGroup::ComponentTriggerGroup()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_triggerIndex, kTriggerIndexProperty, kNoSelection);
    RegisterProperty(m_triggerName, "triggerName", AsciiString());
    RegisterProperty(m_deferTriggerUntilUpdate, "deferTriggerUntilUpdate", false);
    RegisterProperty(m_resetOnFire, "resetOnFire", true);
    GetEditorHeader().SetQuickButtons(GameCore::Editor::QuickButtons::QUICKBUTTONS_NONE);
    SetEnabled(false);
    SetVisible(false);
    SetIsInputEnabled(false);
}

void ComponentTriggerGroup::OnFinishedLoading()
{
    Component::OnFinishedLoading();
    // A selection that came with the loaded data fires here, because OnPropertyChanged does not
    // fire before loading has finished.
    FireCurrent();
}

void ComponentTriggerGroup::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    ComponentTrigger::StayInert(this, entry);
    if (GetFinishedLoading() && (entry == m_triggerIndex.first || entry == m_triggerName.first))
        FireCurrent();
}

void ComponentTriggerGroup::PrepareToSave()
{
    Component::PrepareToSave();
    // A saved index would make FireCurrent fire again on the next load, so it is erased;
    // triggerName is left in place.
    if (ComponentInstantiationDefinition* loaded = GetLoadedData())
        loaded->GetLoadedProperties().EraseProperty(AsciiString(kTriggerIndexProperty));
}

void ComponentTriggerGroup::UpdateDataSourcesWhileDisabled()
{
    ComponentTrigger::UpdateInertDataSources(this);
}

void ComponentTriggerGroup::FireCurrent()
{
    // Copied before the reset, since the writes below come back through OnPropertyChanged into
    // this method. With index 2 and no name, the inner call sees -1 and an empty name and fires
    // nothing, then this call fires 2.
    int const index = m_triggerIndex.first->GetValue();
    AsciiString const name = m_triggerName.first->GetValue();
    GameCore::GameCoreEntityWeakPtr<ComponentTriggerGroup> self(this);
    if (m_resetOnFire.first->GetValue())
    {
        // Each reset is an ordinary write: its notification applies whatever the selection is by
        // then, so a name set beside an index fires first, from the index reset.
        m_triggerIndex.first->SetValue(kNoSelection);
        // The nested call may have fired a trigger that destroyed this group.
        if (self.Get() == nullptr)
            return;
        m_triggerName.first->SetValue(AsciiString());
        if (self.Get() == nullptr)
            return;
    }
    // The index wins over the name within one call, and any negative index counts as none.
    if (index >= 0)
        Fire(static_cast<unsigned int>(index));
    else if (!name.IsEmpty())
        Fire(name);
}

bool ComponentTriggerGroup::Fire(unsigned int position)
{
    UIComponentTypeInfo& triggerType = ComponentTrigger::GetTypeInfoStatic();
    if (!DescendantFlagsMatch(triggerType.GetInheritanceBitfield()))
        return false;
    unsigned int count = 0;
    // The position counts only children that are triggers, from 0: among a label, trigger A, an
    // image and trigger B, position 1 is B.
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (!child->IsInstanceOf(triggerType))
            continue;
        if (count == position)
        {
            FireChosen(static_cast<ComponentTrigger*>(child));
            // The walk ends here, so changes the trigger makes to the children do not disturb it.
            // True means a trigger was found; a deferred one has not fired yet.
            return true;
        }
        ++count;
    }
    return false;
}

bool ComponentTriggerGroup::Fire(AsciiString const& id)
{
    GameCore::GameCoreEntity* child = GetChild(id);
    if (child == nullptr || !child->IsInstanceOf(ComponentTrigger::GetTypeInfoStatic()))
        return false;
    FireChosen(static_cast<ComponentTrigger*>(child));
    return true;
}

void ComponentTriggerGroup::FireChosen(ComponentTrigger* trigger)
{
    if (m_deferTriggerUntilUpdate.first->GetValue())
        FireLater(trigger);
    else
        FireNow(trigger);
}

void ComponentTriggerGroup::FireNow(ComponentTrigger* trigger)
{
    // Null is an ordinary case here: a deferred trigger may be gone by the time its turn comes.
    if (trigger != nullptr)
        trigger->Fire(nullptr);
}

void ComponentTriggerGroup::FireLater(ComponentTrigger* trigger)
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    // Without a UI manager nothing is deferred.
    if (host == nullptr)
    {
        FireNow(trigger);
        return;
    }
    GameCore::GameCoreEntityWeakPtr<ComponentTrigger> weak(trigger);
    // The lambda holds the trigger weakly and does not capture the group, so the trigger can still
    // fire after the group has gone; FireNow must stay static for this.
    host->InvokeLater(Delegate0<void>([weak]() { FireNow(weak.Get()); }));
}

} // namespace Vantle
