/*
 * Turns a property write or a direct call into one announcement that passes through a fixed chain
 * of receivers. Setting "trigger" to true on a loaded component reaches OnPropertyChanged, which
 * calls Fire and then puts the property back; code may also call Fire itself and name an
 * instigator. The two global lists are reached through one process-wide record of borrowed
 * pointers. Since a receiver can destroy the trigger, the code keeps a weak pointer to it and
 * checks that before it touches a member again.
 */
#include "ui/components/ComponentTrigger.h"

#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/UIEventBase.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

namespace Vantle
{

static const u32 kTriggerCategoryBits = 1;
static char const* const kTriggerProperty = "trigger";
static char const* const kVisibleProperty = "visible";
static char const* const kInputEnabledProperty = "inputEnabled";

namespace
{

// Both pointers are borrowed and stay null until SetGlobalListeners is called; Fire skips a list
// that is null.
struct GlobalTriggerLists
{
    ComponentTrigger::GlobalListeners* m_listeners = nullptr;
    ComponentTrigger::GlobalInstigatorListeners* m_instigatorListeners = nullptr;
};

GlobalTriggerLists& GlobalLists()
{
    static GlobalTriggerLists s_lists;
    return s_lists;
}

/// Deletions asked for while a trigger fires wait, as they do inside any UI event: a listener may
/// remove the trigger's own screen, and the firing still has lists of the trigger to walk.
class ScopedFiring
{
public:
    // A count rather than a flag, because firings nest: a trigger fired from a listener of an
    // outermost firing raises the depth from 1 to 2, and its end brings it back to 1, not to 0.
    // The destructor also lowers it on the early returns of Fire.
    ScopedFiring() { ++UIEventBase::s_callingDepth; }
    ~ScopedFiring() { --UIEventBase::s_callingDepth; }
};

} // namespace

UIComponentTypeInfo& ComponentTrigger::GetTypeInfoStatic()
{
    // Built on the first call, whoever makes it. The parent's record is fetched among the
    // arguments, so it exists before this one is constructed.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTrigger"), QuoinUI::GenerateCustomTypeId(),
                                          kTriggerCategoryBits, UIComponentTypeInfo::TypeCapabilities{0, 0},
                                          &ComponentTrigger::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentTriggerTypeRegistration = ComponentTrigger::GetTypeInfoStatic();

void ComponentTrigger::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    // The second set is emptied while the first is only added to, so names already in the first
    // stay.
    sets.m_second.clear();
    sets.m_first.insert(UIComponentTypeInfo::ContractName("Component"));
    sets.m_first.insert(UIComponentTypeInfo::ContractName("ComponentTrigger"));
}

GameCore::GameCoreEntity* ComponentTrigger::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTrigger>(ComponentTrigger::GetTypeInfoStatic());
}

void ComponentTrigger::SetGlobalListeners(GlobalListeners* listeners, GlobalInstigatorListeners* instigatorListeners)
{
    GlobalLists().m_listeners = listeners;
    GlobalLists().m_instigatorListeners = instigatorListeners;
}

ComponentTrigger::ComponentTrigger() : m_onTriggerEvent(this, AsciiString("OnTrigger"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_triggerPacket, "triggerPacket", AsciiString());
    RegisterProperty(m_trigger, kTriggerProperty, false);
    // A trigger offers none of the base's events (touches, focus...), only its own.
    ClearEventMap();
    // Must follow the clearing, which would drop this event as well.
    RegisterDerivedEvent(m_onTriggerEvent);
    GetEditorHeader().SetQuickButtons(GameCore::Editor::QuickButtons::QUICKBUTTONS_ACTION);
}

ComponentTrigger::~ComponentTrigger()
{
    m_listeners.Clear();
}

void ComponentTrigger::StayInert(Component* component, UIPropertyMapEntryGeneric* entry)
{
    // The type test comes first because the cast is unchecked. A false value also stops here, so a
    // notification caused by one of the resets below does not start another reset.
    if (entry->GetType() != UIPropertyType::UIPT_bool || !static_cast<UIPropertyMapEntry<bool>*>(entry)->GetValue())
        return;
    if (entry == component->GetEnabledEntry())
        component->SetEnabled(false);
    else if (entry == component->GetPropertyPtr(AsciiString(kVisibleProperty)))
        component->SetVisible(false);
    else if (entry == component->GetPropertyPtr(AsciiString(kInputEnabledProperty)))
        component->SetIsInputEnabled(false);
}

void ComponentTrigger::UpdateInertDataSources(Component* component)
{
    // The qualified name bypasses virtual dispatch. A virtual call would reach ComponentTrigger's
    // override, which calls this function again without end.
    component->Component::UpdateDataSourcesWhileDisabled();
    // Finishing sets the finished mark first, so a component in the middle of it is not
    // finished again.
    if (!component->GetFinishedLoading())
        component->FinishLoading(true);
    component->UpdateDataSources();
}

void ComponentTrigger::OnFinishedLoading()
{
    Component::OnFinishedLoading();
    SetEnabled(false);
    SetVisible(false);
    SetIsInputEnabled(false);
}

void ComponentTrigger::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    // Runs before the loading test, so the three inert properties are put back even while loading
    // is under way, whereas a "trigger" set to true in that time does not fire.
    StayInert(this, entry);
    if (!GetFinishedLoading() || entry != m_trigger.first || !m_trigger.first->GetValue())
        return;
    // Fire may destroy this object, so afterwards only this local can tell whether m_trigger may
    // still be touched.
    GameCore::GameCoreEntityWeakPtr<ComponentTrigger> self(this);
    Fire(nullptr);
    // The reset's own notification finds false and does nothing.
    if (self.Get() != nullptr)
        m_trigger.first->SetValue(false);
}

void ComponentTrigger::PrepareToSave()
{
    Component::PrepareToSave();
    if (ComponentInstantiationDefinition* loaded = GetLoadedData())
        loaded->GetLoadedProperties().EraseProperty(AsciiString(kTriggerProperty));
}

UIPropertyMapEntryGeneric* ComponentTrigger::GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button)
{
    return button == GameCore::Editor::QuickButton::QUICKBUTTON_ACTION ? m_trigger.first : nullptr;
}

void ComponentTrigger::UpdateDataSourcesWhileDisabled()
{
    UpdateInertDataSources(this);
}

void ComponentTrigger::Fire(Component* instigator)
{
    ScopedFiring firing;
    GameCore::GameCoreEntityWeakPtr<ComponentTrigger> self(this);
    m_onTriggerEvent.Invoke();
    // The same test follows each dispatch: once the trigger is gone, the receivers further down
    // the chain are not told.
    if (self.Get() == nullptr)
        return;
    m_listeners.Dispatch(this, instigator);
    if (self.Get() == nullptr)
        return;
    // The pointer is read at this moment, not when the firing starts, so a receiver that sets the
    // global lists to null makes the remaining global steps drop out.
    if (GlobalListeners* listeners = GlobalLists().m_listeners)
        listeners->Dispatch(this);
    if (self.Get() == nullptr)
        return;
    if (GlobalInstigatorListeners* listeners = GlobalLists().m_instigatorListeners)
        listeners->Dispatch(this, instigator);
    if (self.Get() == nullptr)
        return;
    OnTriggered();
}

} // namespace Vantle
