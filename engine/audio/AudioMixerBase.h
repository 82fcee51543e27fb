#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"

#include <atomic>
#include <vector>

namespace Vantle
{
namespace Audio
{

class Voice;
class SoundSource;

/// A node of the mixer tree: takes voices in and out between buffers, advances, updates and
/// mixes them in 16-bit fixed point (gains 16.16, pitch steps 8.24, saturating, no interpolation)
/// into a mono buffer and an interleaved channel buffer.
class AudioMixerBase : public virtual ReferenceCounter
{
public:
    /// Per-channel gains live in fixed arrays of this size.
    static constexpr u32 kMaxChannels = 10;

    explicit AudioMixerBase(AsciiString const& name);
    ~AudioMixerBase() override;

    AudioMixerBase(const AudioMixerBase&) = delete;
    AudioMixerBase& operator=(const AudioMixerBase&) = delete;

    /// Kernels called by advancers. Directional: spread over the channels by angle, then MixMultiple.
    virtual void MixDirectional(u32 start, u32 frames, u32 stride, i16 const* source, float direction, float volume,
                                float volumeRate, float pitch, float pitchRate);
    /// Adds one channel into the mono buffer.
    virtual void MixMono(u32 start, u32 frames, u32 stride, i16 const* source, float volume, float volumeRate,
                         float pitch, float pitchRate);
    /// Adds one source per output channel into the channel buffer, all sharing one source index.
    virtual void MixMultiple(u32 start, u32 frames, u32 stride, i16 const* const* sources, float const* volumes,
                             float const* volumeRates, float pitch, float pitchRate);
    /// Frames advanced since construction (wraps); a sub-mixer gives its parent's, captured per mix.
    virtual u32 GetFrameCounter() { return m_frameCounter.load(); }

    /// Sets the channel layout; done before the first mix, at most kMaxChannels channels.
    void SetupChannels(u32 count, float const* angles, u32 sampleRate);

    // Game thread.
    /// Queues the voice; it is attached at the next update. Null is ignored.
    void AddVoice(SmartPtr<Voice> const& voice);
    /// A new voice over the source, already queued.
    SmartPtr<Voice> AddSound(SmartPtr<SoundSource> const& source);
    void RemoveVoice(Voice* voice);
    void RemoveAllVoices();

    // Audio thread, in this order each buffer.
    void Advance(u32 frames);
    void UpdateState();
    /// force: fill the channel buffer even when no voice needs it.
    void MixVoices(u32 frames, bool force);
    void CombineMonoWithChannels();

    /// C samples per frame; frames of the last pass are valid. Null before the first pass needing it.
    i16 const* GetChannels() const { return m_channelBuffer.empty() ? nullptr : m_channelBuffer.data(); }
    i16 const* GetMono() const { return m_monoBuffer.empty() ? nullptr : m_monoBuffer.data(); }
    u32 GetChannelCount() const { return m_channelCount; }
    float const* GetChannelAngles() const { return m_channelAngles; }
    u32 GetSampleRate() const { return m_sampleRate; }
    u32 GetActiveCount() const { return m_activeCount.load(); }
    /// Voices queued for the next update.
    u32 GetPendingAdditionCount();
    bool NeedsMono() const { return m_needsMono.load(); }
    bool NeedsChannels() const { return m_needsChannels.load(); }
    /// This mixer's own counter, whatever GetFrameCounter answers.
    u32 GetRunningFrameCounter() const { return m_frameCounter.load(); }
    AsciiString ToDebugString() const { return m_name; }

    /// The weight of a channel at channelAngle for a signal from direction: a Gaussian of the
    /// angle difference, 1 straight on.
    static float CalculateVolumeFromAngle(float direction, float channelAngle);

protected:
    u32 m_sampleRate;
    u32 m_channelCount;

private:
    AsciiString m_name;
    u32 m_frameCount;
    u32 m_capacity;
    u32 m_monoCapacity;
    std::vector<i16> m_channelBuffer;
    std::vector<i16> m_monoBuffer;
    float m_channelAngles[kMaxChannels];
    std::atomic<bool> m_needsMono;
    std::atomic<bool> m_needsChannels;
    std::atomic<u32> m_activeCount;
    bool m_removeAll;
    std::vector<SmartPtr<Voice>> m_pendingRemovals;
    std::vector<SmartPtr<Voice>> m_pendingAdditions;
    /// Guards the two pending lists and the remove-all flag; taken after the voice lock.
    CriticalSection m_queueLock;
    /// Guards the active list for a whole pass.
    CriticalSection m_voiceLock;
    std::vector<SmartPtr<Voice>> m_activeVoices;
    std::atomic<u32> m_frameCounter;
};

} // namespace Audio
} // namespace Vantle
