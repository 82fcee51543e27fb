/*
 * Starts a sound effect from the first Update that finds the component enabled, then holds back
 * through m_played until StopPlaying clears that flag. Switching the component off or taking it
 * out of its parent leads to StopPlaying, which makes it ready to play again.
 */
#include "ui/widgets/sound/ComponentSound.h"

#include "gamecore/EntityRegistry.h"
#include "ui/callbacks/IUserInterfaceHost.h"

namespace Vantle
{

// An invisible component: it updates but draws nothing.
static const u32 kSoundCategoryBits = 1;

UIComponentTypeInfo& ComponentSound::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSound"), QuoinUI::GenerateCustomTypeId(),
                                          kSoundCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentSoundTypeRegistration = ComponentSound::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentSound::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentSound>(ComponentSound::GetTypeInfoStatic());
}

ComponentSound::ComponentSound()
    : m_played(false)
{
    RegisterProperty(m_soundEffect, "soundEffect", AsciiString());
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentSound::~ComponentSound() = default;

void ComponentSound::StopPlaying()
{
    if (QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost())
        host->StopUISound(m_soundEffect.first->GetCachedValue(), false);
    // Cleared even when there is no host, so the next update while enabled plays the sound again.
    m_played = false;
}

void ComponentSound::Update(float)
{
    // Reads the component's own switch, the same entry that OnPropertyChanged watches.
    if (!GetEnabledEntry()->GetCachedValue() || m_played)
        return;
    if (QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost())
        host->PlayUISound(m_soundEffect.first->GetCachedValue());
    // Set whether or not a host was there, so a start that found no host is not tried again on
    // later updates.
    m_played = true;
}

void ComponentSound::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    // Only the component's own switch counts: disabling a parent, which notifies the children's
    // "enabled" entries too, leaves the sound alone.
    if (entry == nullptr || !GetFinishedLoading() || entry != GetEnabledEntry() || GetEnabledEntry()->GetCachedValue() ||
        IsEnabled())
        return;
    // Reached whether or not the sound had been started; only removal from the parent checks
    // m_played first.
    StopPlaying();
}

void ComponentSound::OnRemovedFromParent(GameCore::HierarchyChangeEventArgs const& args)
{
    Component::OnRemovedFromParent(args);
    // The stop also resets the flag, so a component put back into a tree plays again on its next
    // enabled update.
    if (m_played)
        StopPlaying();
}

UIPropertyMapEntryGeneric* ComponentSound::GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button)
{
    // The other buttons get null here and are not passed on to the base class.
    return button == GameCore::Editor::QuickButton::QUICKBUTTON_ACTION ? GetEnabledEntry() : nullptr;
}

} // namespace Vantle
