#pragma once

#include "audio/AudioMixerBase.h"
#include "audio/ISoundAdvancer.h"
#include "audio/SoundSource.h"

namespace Vantle
{
namespace Audio
{

/// A sub-mixer: a mixer node, a sound source and that source's only advancer on one object.
/// A voice in the parent plays it; when that voice is mixed, the sub-mixer mixes its own voices
/// straight into the parent's buffers, folding in the parent voice's volume ramp.
class AudioMixer : public AudioMixerBase, public SoundSource, public ISoundAdvancer
{
public:
    explicit AudioMixer(AsciiString const& name);

    u32 GetFrameCounter() override { return m_capturedFrameCounter; }

    // As a source.
    /// Hands out this mixer's own advancer face: one voice plays a sub-mixer.
    ISoundAdvancer* CreateAdvancer() override;
    void DestroyAdvancer(ISoundAdvancer* advancer) override;
    bool IsMono() override { return NeedsMono(); }
    bool IsMultiChannel() override { return NeedsChannels(); }
    u32 SampleRate() override { return m_sampleRate; }
    u32 LoopToFrame() override { return kNoLoop; }
    bool IsStreamed() override { return false; }
    AsciiString ToDebugString() override { return AudioMixerBase::ToDebugString(); }
    AudioMixerBase* AsMixer() override { return this; }

    // As its advancer.
    bool Advance(unsigned frames) override;
    void UpdateState() override;
    void Mix(AudioMixerBase* parent, unsigned start, unsigned frames, float volume, float volumeRate, float pitch,
             float pitchRate) override;
    /// A sub-mixer has no direction of its own: a directional voice playing it stays silent.
    void MixDirectional(AudioMixerBase*, unsigned, unsigned, float, float, float, float, float) override {}
    using AudioMixerBase::MixDirectional;
    u32 GetPosition() override { return kNoPosition; }
    void AttachToMixer(AudioMixerBase* parent) override;

    // Kernels: forwarded to the parent during Mix.
    void MixMono(u32 start, u32 frames, u32 stride, i16 const* source, float volume, float volumeRate, float pitch,
                 float pitchRate) override;
    void MixMultiple(u32 start, u32 frames, u32 stride, i16 const* const* sources, float const* volumes,
                     float const* volumeRates, float pitch, float pitchRate) override;

    bool IsAdvancerHandedOut() const { return m_advancerHandedOut; }

private:
    /// The parent segment's span for a child segment: (start, frames) in the parent's frames and
    /// the sub-mixer's volume at its start and end. False when it covers no frames.
    bool ForwardSpan(u32 start, u32 frames, u32& parentStart, u32& parentFrames, float& seconds, float& startVolume,
                     float& endVolume) const;

    bool m_advancerHandedOut;
    u32 m_capturedFrameCounter;
    /// Valid only during Mix; not owning.
    AudioMixerBase* m_parent;
    u32 m_mixStart;
    u32 m_mixFrames;
    float m_mixVolume;
    float m_mixVolumeRate;
    float m_mixPitch;
    float m_mixPitchRate;
};

} // namespace Audio
} // namespace Vantle
