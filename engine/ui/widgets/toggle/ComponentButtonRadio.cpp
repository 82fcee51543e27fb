/*
 * Keeps a toggle button in the numbered group that its "groupId" property names, and routes its
 * checked state through that group's selection. UpdateGroup does the joining and leaving; it runs
 * after creation, after loading, on every Update and when "groupId" changes. OnPropertyChanged
 * then hands a new check or a changed "isDefault" to the group. The group pointer is borrowed from
 * the UI manager, so the code tests that the manager still exists before it fetches a group or, in
 * the destructor, leaves one.
 */
#include "ui/widgets/toggle/ComponentButtonRadio.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/RadioButtonGroup.h"

namespace Vantle
{

static const u32 kRadioCategoryBits = 1;
static const int kNoGroup = -1;

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentButtonRadio::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentButtonRadio"), QuoinUI::GenerateCustomTypeId(),
                                          kRadioCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentButtonToggle::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentButtonRadioTypeRegistration = ComponentButtonRadio::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentButtonRadio::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentButtonRadio>(ComponentButtonRadio::GetTypeInfoStatic());
}

ComponentButtonRadio::ComponentButtonRadio() : m_group(nullptr)
{
    // Group 0 is the default, so radios that never set "groupId" share it; a negative value means
    // no group.
    RegisterProperty(m_groupId, "groupId", 0);
    RegisterProperty(m_isDefault, "isDefault", false);
    // Runs after the base constructor has set the toggle's own type record, so the radio's record
    // is the one that stays.
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentButtonRadio::~ComponentButtonRadio()
{
    if (m_group != nullptr && UserInterfaceManager::IsInstanceValid())
        m_group->RemoveButton(this);
}

void ComponentButtonRadio::UpdateGroup()
{
    // Having no group counts as -1, so a "groupId" of -1 without a group returns early, as does an
    // unchanged id. Going from 3 to 5 leaves group 3 and then joins 5; going from 3 to -2 only
    // leaves.
    int const current = m_group != nullptr ? static_cast<int>(m_group->GetGroupId()) : kNoGroup;
    int const wanted = m_groupId.first->GetCachedValue();
    if (current == wanted)
        return;
    if (m_group != nullptr)
    {
        m_group->RemoveButton(this);
        m_group = nullptr;
    }
    if (wanted < 0 || !UserInterfaceManager::IsInstanceValid())
        return;
    m_group = UserInterfaceManager::GetInstance()->GetOrCreateRadioGroup(static_cast<u32>(wanted));
    if (m_group != nullptr)
        m_group->AddButton(this);
}

void ComponentButtonRadio::PostCreate()
{
    ComponentButtonToggle::PostCreate();
    UpdateGroup();
}

void ComponentButtonRadio::OnFinishedLoading()
{
    ComponentButtonToggle::OnFinishedLoading();
    UpdateGroup();
}

void ComponentButtonRadio::Update(float seconds)
{
    ComponentButtonToggle::Update(seconds);
    UpdateGroup();
}

void ComponentButtonRadio::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentButtonToggle::OnPropertyChanged(entry);
    if (entry == nullptr || !GetFinishedLoading())
        return;
    // Membership is brought up to date before the null test, so the steps below act on the group
    // just joined.
    if (entry == m_groupId.first)
        UpdateGroup();
    if (m_group == nullptr)
        return;
    if (entry == GetPropertyPtr(AsciiString("checked")))
    {
        // The selected member stays checked: unchecking it is undone at once.
        if (IsChecked() && m_group->GetSelectedMember() != this)
            m_group->SetCurrentlySelectedMember(this);
        else if (m_group->GetSelectedMember() == this)
            SetChecked(true);
    }
    if (entry == m_isDefault.first)
    {
        m_group->ReSelectDefaultMember();
        if (m_group->GetDefaultMember() != nullptr)
            m_group->SetCurrentlySelectedMember(m_group->GetDefaultMember());
    }
}

} // namespace Vantle
