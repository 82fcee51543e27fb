#pragma once

#include "audio/AudioMixer.h"
#include "audio/AudioMixerBase.h"
#include "audio/Voice.h"
#include "core/base/CriticalSection.h"
#include "core/base/SmartPtr.h"

namespace Vantle
{
namespace Audio
{

/// The root of the mixer tree: "Output Mixer", with the sub-mixer "Music Mixer" played by a music
/// voice inside it. The output lock keeps a music change from landing between the advance,
/// update and mix of one buffer.
class AudioMixerOut : public AudioMixerBase
{
public:
    /// playMusic: the music voice is added to this mixer.
    explicit AudioMixerOut(bool playMusic);
    ~AudioMixerOut() override;

    /// The process-wide output mixer for the rate (the live one when there is one), kept alive
    /// by a process-wide strong reference until ReleaseDefaultOutputMixer.
    static SmartPtr<AudioMixerOut> SetDefaultOutputMixer(u32 sampleRate);
    /// Drops the strong reference; the output stops once no one else holds it.
    static void ReleaseDefaultOutputMixer();

    // The base operations, each inside the output lock.
    void Advance(u32 frames);
    void UpdateState();
    void MixVoices(u32 frames, bool force);
    /// One buffer of frames: advance, update, mix (each under the output lock), then combine.
    void MixNextBuffer(u32 frames);

    /// Suspends the output until ResumeOutput; the base has no output to suspend.
    virtual void StopOutput() {}
    virtual void ResumeOutput() {}

    /// Held by whoever changes the music between two buffers.
    CriticalSection& GetOutputLock() { return m_outputLock; }
    SmartPtr<AudioMixer> const& GetMusicMixer() const { return m_musicMixer; }
    SmartPtr<Voice> const& GetMusicVoice() const { return m_musicVoice; }

private:
    CriticalSection m_outputLock;
    SmartPtr<Voice> m_musicVoice;
    SmartPtr<AudioMixer> m_musicMixer;
};

/// The live output mixer when one exists (the rate is then ignored), else a new OpenAL output at
/// the rate.
SmartPtr<AudioMixerOut> GetAudioOutputMixer(u32 sampleRate);

} // namespace Audio
} // namespace Vantle
