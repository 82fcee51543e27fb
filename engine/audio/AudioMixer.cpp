/*
 * Plays a whole mixer as one sound of a parent mixer. Mix records the parent's segment and runs
 * MixVoices over its own voices, whose kernel calls land in the MixMono and MixMultiple overrides.
 * Those use ForwardSpan to turn child frames into parent frames and pass the samples on to the
 * parent's kernels. The recorded segment has meaning only inside Mix; outside it the parent is
 * null and kernel calls do nothing.
 */
#include "audio/AudioMixer.h"

namespace Vantle
{
namespace Audio
{

AudioMixer::AudioMixer(AsciiString const& name)
    : AudioMixerBase(name), m_advancerHandedOut(false), m_capturedFrameCounter(0), m_parent(nullptr), m_mixStart(0),
      m_mixFrames(0), m_mixVolume(0.0f), m_mixVolumeRate(0.0f), m_mixPitch(1.0f), m_mixPitchRate(0.0f)
{
}

ISoundAdvancer* AudioMixer::CreateAdvancer()
{
    m_advancerHandedOut = true;
    return this;
}

void AudioMixer::DestroyAdvancer(ISoundAdvancer*)
{
    m_advancerHandedOut = false;
}

bool AudioMixer::Advance(unsigned frames)
{
    AudioMixerBase::Advance(frames);
    // Never reports an end: a sub-mixer without voices may still be given new ones.
    return true;
}

void AudioMixer::UpdateState()
{
    AudioMixerBase::UpdateState();
}

void AudioMixer::AttachToMixer(AudioMixerBase* parent)
{
    // Forwarded source and volume arrays are indexed by the parent's channels, so both layouts
    // must match. Detaching passes null and keeps the last layout.
    if (parent != nullptr)
        SetupChannels(parent->GetChannelCount(), parent->GetChannelAngles(), parent->GetSampleRate());
}

void AudioMixer::Mix(AudioMixerBase* parent, unsigned start, unsigned frames, float volume, float volumeRate,
                     float pitch, float pitchRate)
{
    if (parent == nullptr)
        return;
    m_capturedFrameCounter = parent->GetFrameCounter();
    m_parent = parent;
    m_mixStart = start;
    m_mixFrames = frames;
    m_mixVolume = volume;
    m_mixVolumeRate = volumeRate;
    m_mixPitch = pitch;
    m_mixPitchRate = pitchRate;
    // With a steady pitch of 2, 100 parent frames need 2 * 100 + 1 = 201 child frames.
    MixVoices(ISoundAdvancer::NumberOfInputFramesNeeded(frames, m_sampleRate, pitch, pitchRate), false);
    m_parent = nullptr;
}

bool AudioMixer::ForwardSpan(u32 start, u32 frames, u32& parentStart, u32& parentFrames, float& seconds,
                             float& startVolume, float& endVolume) const
{
    if (m_parent == nullptr || m_sampleRate == 0)
        return false;
    float rate = static_cast<float>(m_sampleRate);
    parentStart = m_mixStart + ISoundAdvancer::NumberOfOutputFramesNeeded(start, m_sampleRate, m_mixPitch, m_mixPitchRate);
    parentFrames = ISoundAdvancer::NumberOfOutputFramesNeeded(frames, m_sampleRate, m_mixPitch, m_mixPitchRate);
    // The callers divide by seconds, so an empty span must stop here.
    if (parentFrames == 0)
        return false;
    seconds = static_cast<float>(parentFrames) / rate;
    float offset = static_cast<float>(parentStart - m_mixStart) / rate;
    startVolume = m_mixVolume + m_mixVolumeRate * offset;
    endVolume = startVolume + m_mixVolumeRate * seconds;
    return true;
}

void AudioMixer::MixMono(u32 start, u32 frames, u32 stride, i16 const* source, float volume, float volumeRate,
                         float pitch, float pitchRate)
{
    u32 parentStart;
    u32 parentFrames;
    float seconds;
    float startVolume;
    float endVolume;
    if (!ForwardSpan(start, frames, parentStart, parentFrames, seconds, startVolume, endVolume))
        return;
    float childEnd = volume + volumeRate * seconds;
    // The product of two ramps is a curve; this takes the straight line between its end points. A
    // parent ramp from 1 to 0.5 over a voice ramp from 0.5 to 1 starts and ends at 0.5, so the
    // rate is 0.
    float forwardedRate = (endVolume * childEnd - startVolume * volume) / seconds;
    m_parent->MixMono(parentStart, parentFrames, stride, source, startVolume * volume, forwardedRate, pitch, pitchRate);
}

void AudioMixer::MixMultiple(u32 start, u32 frames, u32 stride, i16 const* const* sources, float const* volumes,
                             float const* volumeRates, float pitch, float pitchRate)
{
    u32 parentStart;
    u32 parentFrames;
    float seconds;
    float startVolume;
    float endVolume;
    if (!ForwardSpan(start, frames, parentStart, parentFrames, seconds, startVolume, endVolume))
        return;
    float forwardedVolumes[kMaxChannels];
    float forwardedRates[kMaxChannels];
    for (u32 c = 0; c < m_channelCount; ++c)
    {
        forwardedVolumes[c] = startVolume * volumes[c];
        forwardedRates[c] = (endVolume * (volumes[c] + volumeRates[c] * seconds) - startVolume * volumes[c]) / seconds;
    }
    m_parent->MixMultiple(parentStart, parentFrames, stride, sources, forwardedVolumes, forwardedRates, pitch, pitchRate);
}

} // namespace Audio
} // namespace Vantle
