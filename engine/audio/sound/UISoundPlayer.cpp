/*
 * Forwards the UI's effect and music calls to the sound manager it was given, turning each
 * AsciiString into a C string on the way. It keeps no state besides that pointer, so handles stay
 * with the caller between CreateNewSound and Release.
 */
#include "audio/sound/UISoundPlayer.h"

#include "audio/sound/SoundManager.h"
#include "audio/sound/VantleSound.h"

namespace Vantle
{

UISoundPlayer::UISoundPlayer(SoundManager* soundManager) : m_soundManager(soundManager) {}

UISoundPlayer::~UISoundPlayer() = default;

VantleSound* UISoundPlayer::CreateNewSound()
{
    return m_soundManager->CreateNewSound();
}

VantleSound* UISoundPlayer::SFXPlay(AsciiString const& name, u32 unused, VantleSound* sound, u8 unusedByte, float pitchOctaves)
{
    return m_soundManager->SFXPlay(name._GetPtr(), unused, sound, unusedByte, pitchOctaves);
}

bool UISoundPlayer::IsPlaying(VantleSound* sound)
{
    // A null handle counts as not playing, so a caller may ask before it has created one.
    return sound != nullptr && sound->IsPlaying();
}

void UISoundPlayer::Stop(VantleSound* sound, float fadeSeconds)
{
    if (sound != nullptr)
        sound->Stop(fadeSeconds);
}

void UISoundPlayer::Release(VantleSound*& sound)
{
    // Passes on the caller's own pointer by reference, so the manager can change it.
    m_soundManager->Release(sound);
}

void UISoundPlayer::SongPlay(AsciiString const& name)
{
    m_soundManager->SongPlay(name._GetPtr());
}

void UISoundPlayer::SongSwitchCrossFade(AsciiString const& name, float fadeSeconds)
{
    m_soundManager->SongSwitchCrossFade(name._GetPtr(), fadeSeconds);
}

void UISoundPlayer::SetMusicVolume(float volume)
{
    m_soundManager->SetMusicVolume(volume);
}

} // namespace Vantle
