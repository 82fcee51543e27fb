/*
 * Builds the root mixer with its music branch and hands out one shared output. GetAudioOutputMixer
 * finds the live output through a weak pointer, or creates an OpenAL one, while
 * SetDefaultOutputMixer adds a strong reference that keeps it running. MixNextBuffer produces one
 * buffer: it advances, updates and mixes the voices and then combines the channels.
 */
#include "audio/output/AudioMixerOut.h"

#include "audio/MixerRegistry.h"
#include "audio/output/OpenALMixerOut.h"
#include "core/base/WeakPtr.h"

namespace Vantle
{
namespace Audio
{

static const char kOutputMixerName[] = "Output Mixer";
static const char kMusicMixerName[] = "Music Mixer";

namespace
{
// Held on the heap and never destroyed at exit: the output stops through
// ReleaseDefaultOutputMixer or the exit hook of the OpenAL output, while the registry it reports
// to still exists.
WeakPtr<AudioMixerOut>& LiveOutput()
{
    static WeakPtr<AudioMixerOut>* s_live = new WeakPtr<AudioMixerOut>();
    return *s_live;
}

SmartPtr<AudioMixerOut>& DefaultOutput()
{
    static SmartPtr<AudioMixerOut>* s_default = new SmartPtr<AudioMixerOut>();
    return *s_default;
}
} // namespace

// The root is reported with a null voice, since no voice plays it, and the destructor removes it
// with the same null. The music mixer and its voice are made even if playMusic is false, but the
// voice is then left out of this mixer.
AudioMixerOut::AudioMixerOut(bool playMusic) : AudioMixerBase(kOutputMixerName)
{
    Tracking::MixerStaticInfo info;
    info.m_name = kOutputMixerName;
    info.m_mixer = this;
    Tracking::MixerVolatileInfo state;
    state.m_volume.m_startValue = 1.0f;
    state.m_pitch.m_startValue = 1.0f;
    state.m_playing = true;
    Tracking::MixerRegistry::GetInstance()->ReportNewMixerVoice(nullptr, info, state);

    m_musicMixer = new AudioMixer(kMusicMixerName);
    m_musicVoice = new Voice(SmartPtr<SoundSource>(m_musicMixer.Get()));
    if (playMusic)
        AddVoice(m_musicVoice);
}

AudioMixerOut::~AudioMixerOut()
{
    m_musicMixer.Reset();
    m_musicVoice.Reset();
    Tracking::MixerRegistry::GetInstance()->ReportRemoveVoice(nullptr);
}

SmartPtr<AudioMixerOut> AudioMixerOut::SetDefaultOutputMixer(u32 sampleRate)
{
    // A second call at another rate gets the output that is already live, with its first rate.
    DefaultOutput() = GetAudioOutputMixer(sampleRate);
    return DefaultOutput();
}

void AudioMixerOut::ReleaseDefaultOutputMixer()
{
    DefaultOutput().Reset();
}

void AudioMixerOut::Advance(u32 frames)
{
    ScopedCriticalSection guard(m_outputLock);
    AudioMixerBase::Advance(frames);
}

void AudioMixerOut::UpdateState()
{
    ScopedCriticalSection guard(m_outputLock);
    AudioMixerBase::UpdateState();
}

void AudioMixerOut::MixVoices(u32 frames, bool force)
{
    ScopedCriticalSection guard(m_outputLock);
    AudioMixerBase::MixVoices(frames, force);
}

void AudioMixerOut::MixNextBuffer(u32 frames)
{
    Advance(frames);
    UpdateState();
    MixVoices(frames, true);
    CombineMonoWithChannels();
}

SmartPtr<AudioMixerOut> GetAudioOutputMixer(u32 sampleRate)
{
    SmartPtr<AudioMixerOut> live = LiveOutput().Lock();
    if (live)
        return live;
    SmartPtr<OpenALMixerOut> const output = OpenALMixerOut::Create(sampleRate);
    live = output.Get();
    // Only a weak pointer is stored, so this lookup does not keep the output alive.
    LiveOutput() = live;
    return live;
}

} // namespace Audio
} // namespace Vantle
