#pragma once

#include "audio/cues/SoundCueEnums.h"

namespace Vantle
{
class VantleSound;
}

class SoundCue;
class SoundVariation;

/// One playing (or idle) instance of a cue: a sound handle with the volume and pitch drawn at
/// its start. Owned by its cue and never moved once made, so categories and ducks may point at it.
class SoundCueInstance
{
public:
    SoundCueInstance();
    /// Stops the handle at once and gives it back to the sound manager.
    ~SoundCueInstance();

    SoundCueInstance(SoundCueInstance const&) = delete;
    SoundCueInstance& operator=(SoundCueInstance const&) = delete;

    /// Starts variation `variation` of the cue with a freshly drawn volume and pitch.
    void PlaySound(SoundCue* cue, int variation);
    /// Sends global x category x code x random volume to the handle when it changed.
    void UpdateVolume();
    /// Adds octaves to the drawn pitch; only while playing.
    void SetPitch(float octaves);
    /// While playing: a value of 0 or more becomes the code volume (negative keeps it), then
    /// the volume is re-applied.
    void SetVolume(float volume);
    bool IsPlaying() const;
    /// Neither playing nor paused.
    bool IsCompleted() const;
    /// fadeSeconds 0 stops at once; only while playing.
    void Stop(float fadeSeconds);
    void Pause();
    /// Resumes a paused handle and always re-sends its volume.
    void UnPause();
    /// The volume the instance would have now.
    float ComputeVolume() const;

    Vantle::VantleSound* GetSound() const { return m_sound; }
    SoundVariation* GetVariation() const { return m_variation; }
    float GetAppliedVolume() const { return m_appliedVolume; }
    float GetRandomVolume() const { return m_randomVolume; }
    float GetRandomPitch() const { return m_randomPitch; }
    float GetCodeVolume() const { return m_codeVolume; }
    float GetPitchOffset() const { return m_pitchOffset; }
    AudioType GetAudioType() const { return m_audioType; }

private:
    /// Owned; made by the sound manager and given back to it.
    Vantle::VantleSound* m_sound;
    float m_appliedVolume;
    /// Not owned: a child of the owning cue, which outlives the instance's use of it.
    SoundVariation* m_variation;
    AudioType m_audioType;
    float m_randomVolume;
    /// Octaves.
    float m_randomPitch;
    float m_codeVolume;
    /// Octaves that code adds.
    float m_pitchOffset;
};
