#pragma once

#include "audio/StaticSoundSource.h"
#include "audio/Voice.h"
#include "audio/VoiceDirectional.h"
#include "audio/sound/IVantleSoundListener.h"
#include "audio/sound/VantleSound.h"

namespace Vantle
{

/// The sound handle over the software mixer: a static source and the voice that plays it in the
/// SFX mixer, plain or directional when a positional listener is set.
class VantleSoundVAM : public VantleSound
{
public:
    VantleSoundVAM();
    ~VantleSoundVAM() override;

    void ClearPositionalAudio() override;
    void SetPositionalAudio(SmartPtr<IVantleSoundListener> const& listener, _Vector3<float> const& position) override;

    void LoadVAM(char const* name);
    void DestroyVAM();
    void PlayVAM();
    void PauseVAM(bool paused);
    void StopVAM(float fadeSeconds);
    void SetPitchVAM(float octaves);
    void SetVolumeVAM(float volume);
    bool IsPlayingVAM() const;
    bool IsPausedVAM() const;
    /// Lets go of source and voice without touching the mixer: the voice plays on to its end.
    void AbandonHandles();
    /// The listener's change event: re-aims a directional voice.
    void ListenerModified(IVantleSoundListener* listener);

    SmartPtr<Audio::Voice> const& GetVoice() const { return m_voice; }

private:
    void UnsetPositionalAudio();
    void RecreateVoice();
    bool HasLiveMixer() const;

    SmartPtr<Audio::Voice> m_voice;
    SmartPtr<Audio::StaticSoundSource> m_source;
    /// The same voice as m_voice when it is directional, else null; owned through m_voice.
    Audio::VoiceDirectional* m_directionalVoice;
    SmartPtr<IVantleSoundListener> m_listener;
    _Vector3<float> m_position;
};

} // namespace Vantle
