/*
 * Gives game code plain calls on a sound handle and sends each to its VantleSoundVAM counterpart
 * without virtual dispatch. The static_cast is unchecked, so an object of another derived class
 * must never reach these methods.
 */
#include "audio/sound/VantleSound.h"

#include "audio/sound/VantleSoundVAM.h"

namespace Vantle
{

// Every handle is made by the one sound manager, whose kind is VantleSoundVAM.

void VantleSound::Load(char const* name)
{
    static_cast<VantleSoundVAM*>(this)->LoadVAM(name);
}

void VantleSound::Destroy()
{
    static_cast<VantleSoundVAM*>(this)->DestroyVAM();
}

void VantleSound::Play()
{
    static_cast<VantleSoundVAM*>(this)->PlayVAM();
}

void VantleSound::Pause()
{
    // Pausing and resuming are one operation below: true asks for the pause, false lifts it.
    static_cast<VantleSoundVAM*>(this)->PauseVAM(true);
}

void VantleSound::Resume()
{
    static_cast<VantleSoundVAM*>(this)->PauseVAM(false);
}

void VantleSound::Stop(float fadeSeconds)
{
    static_cast<VantleSoundVAM*>(this)->StopVAM(fadeSeconds);
}

void VantleSound::SetPitch(float octaves)
{
    static_cast<VantleSoundVAM*>(this)->SetPitchVAM(octaves);
}

void VantleSound::SetVolume(float volume)
{
    static_cast<VantleSoundVAM*>(this)->SetVolumeVAM(volume);
}

bool VantleSound::IsPlaying()
{
    return static_cast<VantleSoundVAM*>(this)->IsPlayingVAM();
}

bool VantleSound::IsPaused()
{
    return static_cast<VantleSoundVAM*>(this)->IsPausedVAM();
}

} // namespace Vantle
