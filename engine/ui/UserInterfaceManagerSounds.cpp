// The UI manager's UI sounds: a few voices of the sound manager, reused once they are idle.
#include "ui/UserInterfaceManager.h"

#include "ui/callbacks/IUISoundPlayer.h"

namespace Vantle
{

/// The sound manager's arguments for a UI effect: its two unused values and an unshifted pitch.
static const u32 kUnusedSFXValue = 0;
static const u8 kUnusedSFXByte = 64;
static const float kUnshiftedPitch = 0.0f;
static const float kStopAtOnce = 0.0f;

QuoinUI::IUISoundPlayer* UserInterfaceManager::GetSoundVoicesPlayer()
{
    QuoinUI::IUISoundPlayer* player = QuoinUI::GetUISoundPlayer();
    // Voices belong to the player that made them: one since removed can no longer take them back.
    if (player != m_soundVoicesPlayer)
    {
        m_uiSounds.clear();
        m_soundVoicesPlayer = player;
    }
    return player;
}

VantleSound* UserInterfaceManager::PlaySound(AsciiString const& name)
{
    QuoinUI::IUISoundPlayer* player = GetSoundVoicesPlayer();
    if (player == nullptr)
        return nullptr;
    SoundVoice* voice = nullptr;
    for (SoundVoice& candidate : m_uiSounds)
    {
        if (!player->IsPlaying(candidate.m_sound))
        {
            voice = &candidate;
            break;
        }
    }
    if (voice == nullptr)
    {
        m_uiSounds.push_back(SoundVoice{AsciiString(), player->CreateNewSound()});
        voice = &m_uiSounds.back();
    }
    voice->m_name = name;
    return player->SFXPlay(name, kUnusedSFXValue, voice->m_sound, kUnusedSFXByte, kUnshiftedPitch);
}

void UserInterfaceManager::StopSound(AsciiString const& name, bool stopAll)
{
    QuoinUI::IUISoundPlayer* player = GetSoundVoicesPlayer();
    if (player == nullptr)
        return;
    for (SoundVoice& voice : m_uiSounds)
    {
        if (!voice.m_name.Equals(name) || !player->IsPlaying(voice.m_sound))
            continue;
        player->Stop(voice.m_sound, kStopAtOnce);
        if (!stopAll)
            return;
    }
}

void UserInterfaceManager::ReleaseSounds()
{
    QuoinUI::IUISoundPlayer* player = GetSoundVoicesPlayer();
    std::vector<SoundVoice> voices;
    voices.swap(m_uiSounds);
    if (player == nullptr)
        return;
    for (SoundVoice& voice : voices)
        player->Release(voice.m_sound);
}

} // namespace Vantle
