#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Vector3.h"

namespace Vantle
{

class IVantleSoundListener;

/// A sound handle owned by game code: plays one loaded sound effect in the SFX mixer. Made by
/// SoundManager::CreateNewSound and given back with SoundManager::Release.
class VantleSound
{
public:
    virtual ~VantleSound() {}

    /// Positional audio; a plain handle has none.
    virtual void ClearPositionalAudio() {}
    virtual void SetPositionalAudio(SmartPtr<IVantleSoundListener> const&, _Vector3<float> const&) {}

    /// Loads the named sound ("sound/<name>.ogg") into a fresh voice; a missing sound leaves the
    /// handle empty.
    void Load(char const* name);
    /// Leaves the mixer and drops the sound.
    void Destroy();
    /// Starts from the beginning; ignored with 32 effects already playing.
    void Play();
    void Pause();
    void Resume();
    /// fadeSeconds > 0: fades out and leaves the mixer when silent; else stops at once.
    void Stop(float fadeSeconds);
    void SetPitch(float octaves);
    void SetVolume(float volume);
    bool IsPlaying();
    bool IsPaused();
};

} // namespace Vantle
