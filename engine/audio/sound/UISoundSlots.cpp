/*
 * Plays named UI effects on a growing pool of sound handles and hands music calls straight to the
 * sound manager. PlaySound records the name in the slot it picks, and StopSound finds the slot
 * again through it. Handles go back to the manager only in the destructor.
 */
#include "audio/sound/UISoundSlots.h"

#include "audio/sound/SoundManager.h"
#include "audio/sound/VantleSound.h"

namespace Vantle
{

/// UI effects play at their own pitch.
static float const kUnshiftedPitch = 0.0f;

UISoundSlots::UISoundSlots(SoundManager* soundManager) : m_soundManager(soundManager) {}

UISoundSlots::~UISoundSlots()
{
    for (Slot& slot : m_slots)
        m_soundManager->Release(slot.m_sound);
}

void UISoundSlots::PlaySound(AsciiString const& name)
{
    Slot* idle = nullptr;
    for (Slot& slot : m_slots)
    {
        if (!slot.m_sound->IsPlaying())
        {
            idle = &slot;
            break;
        }
    }
    if (idle == nullptr)
    {
        m_slots.push_back(Slot{m_soundManager->CreateNewSound(), AsciiString()});
        // Taken after the push_back, which may have moved the slots in memory.
        idle = &m_slots.back();
    }
    idle->m_name = name;
    m_soundManager->SFXPlay(name._GetPtr(), 0, idle->m_sound, 0, kUnshiftedPitch);
}

void UISoundSlots::StopSound(AsciiString const& name, bool killAll)
{
    for (Slot& slot : m_slots)
    {
        // A finished slot keeps its old name, so a match must also be playing.
        if (!slot.m_name.Equals(name) || !slot.m_sound->IsPlaying())
            continue;
        slot.m_sound->Stop(0.0f);
        // Without killAll only the first match in slot order ends.
        if (!killAll)
            return;
    }
}

void UISoundSlots::SongPlay(AsciiString const& name)
{
    m_soundManager->SongPlay(name._GetPtr());
}

void UISoundSlots::SongSwitchCrossFade(AsciiString const& name, float fadeSeconds)
{
    m_soundManager->SongSwitchCrossFade(name._GetPtr(), fadeSeconds);
}

void UISoundSlots::SetMusicVolume(float volume)
{
    m_soundManager->SetMusicVolume(volume);
}

} // namespace Vantle
