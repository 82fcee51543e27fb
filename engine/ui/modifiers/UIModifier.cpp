/*
 * Runs modifiers, components that change their parent instead of drawing anything themselves.
 * Enabling one arms it: EnabledFirstUpdate marks it running and fires the triggered event, and
 * Update then finds the target and hands it to Apply. Disabling a running one goes through
 * OnPropertyChanged, which clears the running state and fires the finished event. A group is
 * skipped when a child looks for its target, and it lends its children the time step it stored in
 * its own Update, so it has to update before them.
 */
#include "ui/modifiers/UIModifier.h"

#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

namespace Vantle
{
namespace QuoinUI
{

/// A modifier is not a visual component.
static const u32 kModifierCategoryBits = 1;
static const u32 kModifierRowColour = 0xFF665663u;
static const u32 kGroupRowColour = 0xFF7D6969u;
static const u32 kModifierSelectedRowColour = 0xFFAB7448u;
static char const* const kToggleProperty = "toggle";
static char const* const kEnabledProperty = "enabled";
static char const* const kVisibleProperty = "visible";
static char const* const kInputEnabledProperty = "inputEnabled";

// Built on first call, so a derived type can pass this object as its base whatever the order of
// static initialisation.
UIComponentTypeInfo& UIModifier::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("UIModifier"), GenerateCustomTypeId(), kModifierCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &UIModifier::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_modifierTypeRegistration = UIModifier::GetTypeInfoStatic();

void UIModifier::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("Component"));
    sets.m_first.insert(UIComponentTypeInfo::ContractName("UIModifier"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("UIModifier"));
}

GameCore::GameCoreEntity* UIModifier::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifier>(UIModifier::GetTypeInfoStatic());
}

// Derived constructors run after this one and call SetTypeInfo again, so the most derived type is
// the one that stays.
UIModifier::UIModifier()
    : m_runningState(0), m_triggeredEvent(this, AsciiString()), m_finishedEvent(this, AsciiString())
{
    SetTypeInfo(&GetTypeInfoStatic());
    GetEditorHeader().SetEditorRowColour(Colour(kModifierRowColour));
    GetEditorHeader().SetEditorSelectedRowColour(Colour(kModifierSelectedRowColour));
    GetEditorHeader().SetQuickButtons(GameCore::Editor::QuickButtons::QUICKBUTTONS_ACTION);
    SetVisible(false);
    SetIsInputEnabled(false);
    RegisterProperty(m_toggle, kToggleProperty, false);
}

bool UIModifier::IsModifier(Component const* component)
{
    // Accepts null, which lets callers pass GetParent() or a lookup result directly and then cast
    // to UIModifier on true.
    return component != nullptr && component->IsInstanceOf(UIModifier::GetTypeInfoStatic());
}

Component* UIModifier::GetTarget()
{
    Component* parent = GetParent();
    if (parent == nullptr)
        return nullptr;
    // The call recurses through nested groups: for a modifier in a group in a group under a panel,
    // the target is the panel. A parent modifier that is not a group is itself the target.
    if (parent->IsInstanceOf(UIModifierGroup::GetTypeInfoStatic()))
        return static_cast<UIModifierGroup*>(parent)->GetTarget();
    return parent;
}

void UIModifier::Apply(Component*) {}

void UIModifier::Trigger()
{
    // Switching off first ends a current run, finished event included; switching on then arms a
    // new one. The triggered event does not come from here but from the next first update.
    SetEnabled(false);
    SetEnabled(true);
}

void UIModifier::Stop()
{
    SetEnabled(false);
}

void UIModifier::OnTriggered()
{
    m_triggeredEvent.Invoke(this);
}

void UIModifier::OnFinished()
{
    m_finishedEvent.Invoke(this);
}

float UIModifier::GetTimeDeltaOverride(float dt)
{
    Component* parent = GetParent();
    // The question climbs through parent modifiers until a group answers with its stored step or
    // the topmost modifier returns dt unchanged.
    if (IsModifier(parent))
        return static_cast<UIModifier*>(parent)->GetTimeDeltaOverride(dt);
    return dt;
}

void UIModifier::Update(float)
{
    // Replaces the component update: a modifier keeps no change tags or data sources of its own.
    if (Component* target = GetTarget())
        Apply(target);
}

void UIModifier::EnabledFirstUpdate()
{
    // Set before the event, so that a listener that stops the modifier at once still gets the
    // finished event.
    m_runningState = 1;
    SetEditorHeaderDirty();
    OnTriggered();
}

void UIModifier::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    AsciiString const& name = entry->GetName().GetValue();
    if (name.Equals(AsciiString(kEnabledProperty)))
    {
        // Testing the running state gives one finished event per run and none for a modifier
        // disabled before its first update.
        if (m_runningState == 1 && !IsEnabled())
        {
            // Cleared before OnFinished, so a listener may call Trigger without finishing the same
            // run twice.
            m_runningState = 0;
            SetEditorHeaderDirty();
            OnFinished();
        }
        return;
    }
    // A modifier is never visible and never takes input.
    bool const isVisible = name.Equals(AsciiString(kVisibleProperty));
    if (isVisible || name.Equals(AsciiString(kInputEnabledProperty)))
    {
        // Only a true value is undone. The false written below comes back here and returns, which
        // ends the recursion; the type test guards the cast.
        if (entry->GetType() != UIPropertyType::UIPT_bool || !static_cast<UIPropertyMapEntry<bool>*>(entry)->GetValue())
            return;
        if (isVisible)
            SetVisible(false);
        else
            SetIsInputEnabled(false);
        return;
    }
    // A toggle written while loading is data, not a request.
    if (GetFinishedLoading() && entry == m_toggle.first && m_toggle.first->GetValue())
    {
        // The toggle acts as a push button, stopping a running modifier and starting an idle one.
        if (m_runningState == 1)
            Stop();
        else
            Trigger();
        // Back to false so that the next press is a change again; the nested notification fails
        // the value test above.
        m_toggle.first->SetValue(false);
    }
}

void UIModifier::PrepareToSave()
{
    Component::PrepareToSave();
    // Erased after the base call, so that a momentary request is not kept in the loaded data.
    if (ComponentInstantiationDefinition* loaded = GetLoadedData())
        loaded->GetLoadedProperties().EraseProperty(AsciiString(kToggleProperty));
}

UIPropertyMapEntryGeneric* UIModifier::GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button)
{
    return button == GameCore::Editor::QuickButton::QUICKBUTTON_ACTION ? m_toggle.first : nullptr;
}

bool UIModifier::GetQuickButtonState(GameCore::Editor::QuickButton::Type button)
{
    return button == GameCore::Editor::QuickButton::QUICKBUTTON_ACTION && m_runningState == 1;
}

UIComponentTypeInfo& UIModifierGroup::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("UIModifierGroup"), GenerateCustomTypeId(), kModifierCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &UIModifier::GetContracts, &UIModifier::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

static UIComponentTypeInfo& s_modifierGroupTypeRegistration = UIModifierGroup::GetTypeInfoStatic();

GameCore::GameCoreEntity* UIModifierGroup::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifierGroup>(UIModifierGroup::GetTypeInfoStatic());
}

UIModifierGroup::UIModifierGroup() : m_timeDelta(0.0f)
{
    SetTypeInfo(&GetTypeInfoStatic());
    GetEditorHeader().SetEditorRowColour(Colour(kGroupRowColour));
}

void UIModifierGroup::Update(float dt)
{
    // Asks the base version, which looks to the parent; the group's own override would just return
    // last frame's m_timeDelta. The base Update is not called, so a group applies nothing itself.
    m_timeDelta = UIModifier::GetTimeDeltaOverride(dt);
}

float UIModifierGroup::GetTimeDeltaOverride(float)
{
    // Ignores its argument: children get the step stored by the last Update, which is 0 until the
    // first one.
    return m_timeDelta;
}

void UIModifierGroup::Trigger()
{
    // The group goes off before its children restart and comes on after them. Child groups restart
    // their own children through the virtual Trigger.
    SetEnabled(false);
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (IsModifier(child))
            static_cast<UIModifier*>(child)->Trigger();
    }
    UIModifier::Trigger();
}

} // namespace QuoinUI
} // namespace Vantle
