/*
 * Mixes a set of voices into 16-bit buffers, one buffer's worth at a time. Other threads only
 * queue additions and removals; UpdateState applies them on the audio thread, between Advance and
 * MixVoices. MixVoices clears the buffers and hands this mixer to each active voice, and the
 * kernels MixMono, MixMultiple and MixDirectional then add samples on top of what is there.
 * CombineMonoWithChannels comes last and folds the mono buffer into the channels. The voice lock
 * guards the active list and the queue lock the pending lists; where both are needed, the voice
 * lock is taken first.
 */
#include "audio/AudioMixerBase.h"

#include "audio/SoundSource.h"
#include "audio/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vantle
{
namespace Audio
{

// Pitches within these limits are mixed frame for frame. ISoundAdvancer counts frames with the
// same three values, so change them together, or the counts no longer match what the kernels read.
static const float kUnityPitchLow = 0.9999f;
static const float kUnityPitchHigh = 1.0001f;
static const float kNoPitchRamp = 0.0001f;
// 1.0 as a 16.16 gain: a volume of 0.5 becomes 32768.
static const float kFixedOne = 65536.0f;
// 1.0 as an 8.24 pitch step: a pitch of 1.5 becomes 25165824.
static const float kPitchOne = 16777216.0f;
// The largest pitch step: 112 source frames per output frame.
static const i64 kMaxPitchStep = 0x70000000;
// Keeps the 24 fraction bits of a position once its whole frames have moved into the index.
static const i64 kFractionMask = 0xFFFFFF;
static const float kPi = 3.14159f;
static const float kTwoPi = 6.28318f;
static const float kAngleSpread = 1.334112f;
static const float kE = 2.7182817f;

namespace
{

inline i16 Saturate(i64 value)
{
    // The bounds sit one inside the limits but lose nothing: 32767 and -32768 still come back
    // unchanged, and 40000 gives 32767.
    if (value > 32766)
        return 32767;
    if (value < -32767)
        return -32768;
    return static_cast<i16>(value);
}

inline i16 Saturate32(i32 value)
{
    return static_cast<i16>(value > 32766 ? 32767 : (value < -32767 ? -32768 : value));
}

// Gains up to 1.0 keep every product of a sample and a gain inside 32 bits.
const i64 kGainFor32BitProducts = 65536;

// Truncates into the range a 16.16 gain or an 8.24 step can use; not-a-number is 0.
inline i64 ToFixed(float value, float one, i64 limit)
{
    double scaled = static_cast<double>(value) * one;
    // Only not-a-number differs from itself. It has to go first, because it would pass both limit
    // tests below and reach the cast.
    if (!(scaled == scaled))
        return 0;
    // Clamped before the cast, since converting a floating-point value outside the integer's range
    // is undefined.
    if (scaled > static_cast<double>(limit))
        return limit;
    if (scaled < -static_cast<double>(limit))
        return -limit;
    return static_cast<i64>(scaled);
}

// Just under 32768 in 16.16. A 16-bit sample times this stays below 2^47, well inside 64 bits.
const i64 kMaxGain = 0x7FFFFFFF;

// A playback speed in 8.24 source frames per output frame, and the amount added to it after each
// output frame.
struct PitchStep
{
    i64 m_step;
    i64 m_change;
};

// Source positions only move forward: a negative step would read before the source's data.
PitchStep MakePitchStep(float pitch, float pitchRate, u32 sampleRate)
{
    PitchStep result;
    result.m_step = std::max<i64>(0, ToFixed(pitch, kPitchOne, kMaxPitchStep));
    // The rate is per second and the kernels step per frame: 1 per second at 48000 gives 16777216
    // / 48000 = 349 after truncation. Without a sample rate the pitch stays constant.
    result.m_change = sampleRate != 0 ? ToFixed(pitchRate / static_cast<float>(sampleRate), kPitchOne, kMaxPitchStep) : 0;
    return result;
}

inline void NextStep(i64& step, i64 change)
{
    step += change;
    // A falling ramp stops at 0, where the kernel repeats one sample, and a rising one stops at
    // the largest step.
    step = step < 0 ? 0 : (step > kMaxPitchStep ? kMaxPitchStep : step);
}

inline bool IsUnityPitch(float pitch, float pitchRate)
{
    return pitch >= kUnityPitchLow && pitch <= kUnityPitchHigh && pitchRate >= -kNoPitchRamp &&
           pitchRate <= kNoPitchRamp;
}

} // namespace

// Until SetupChannels runs there are no channels, so the channel buffer stays empty and
// MixMultiple returns at once.
AudioMixerBase::AudioMixerBase(AsciiString const& name)
    : m_sampleRate(0), m_channelCount(0), m_name(name), m_frameCount(0), m_capacity(0), m_monoCapacity(0),
      m_channelAngles(), m_needsMono(false), m_needsChannels(false), m_activeCount(0), m_removeAll(false),
      m_frameCounter(0)
{
}

AudioMixerBase::~AudioMixerBase() {}

void AudioMixerBase::SetupChannels(u32 count, float const* angles, u32 sampleRate)
{
    m_sampleRate = sampleRate;
    // The kernels keep per-channel values in arrays of kMaxChannels and loop up to this count, so
    // it must not exceed that size. MixVoices also sizes the channel buffer from it.
    m_channelCount = std::min(count, kMaxChannels);
    for (u32 c = 0; c < m_channelCount; ++c)
        m_channelAngles[c] = angles != nullptr ? angles[c] : 0.0f;
}

void AudioMixerBase::AddVoice(SmartPtr<Voice> const& voice)
{
    if (!voice)
        return;
    // Marked as attached right away, although Attach itself runs only in the next UpdateState.
    voice->SetAttached(true);
    ScopedCriticalSection guard(m_queueLock);
    m_pendingAdditions.push_back(voice);
}

SmartPtr<Voice> AudioMixerBase::AddSound(SmartPtr<SoundSource> const& source)
{
    SmartPtr<Voice> voice(new Voice(source));
    AddVoice(voice);
    return voice;
}

void AudioMixerBase::RemoveVoice(Voice* voice)
{
    if (voice == nullptr)
        return;
    {
        ScopedCriticalSection guard(m_queueLock);
        // Queued as a removal and also dropped from the additions, so an add followed by a remove
        // before the next update never starts the voice. A remove followed by an add does play it,
        // because UpdateState handles removals first.
        m_pendingRemovals.push_back(SmartPtr<Voice>(voice));
        m_pendingAdditions.erase(std::remove(m_pendingAdditions.begin(), m_pendingAdditions.end(), SmartPtr<Voice>(voice)),
                                 m_pendingAdditions.end());
    }
    voice->SetAttached(false);
}

u32 AudioMixerBase::GetPendingAdditionCount()
{
    ScopedCriticalSection guard(m_queueLock);
    return static_cast<u32>(m_pendingAdditions.size());
}

void AudioMixerBase::RemoveAllVoices()
{
    ScopedCriticalSection voices(m_voiceLock);
    {
        ScopedCriticalSection queue(m_queueLock);
        // The active list is left for UpdateState to empty. Voices added after this call survive,
        // since additions are applied after the flag.
        m_removeAll = true;
        // A voice queued but not yet attached is out of the mixer as of now, like the active ones.
        for (SmartPtr<Voice> const& voice : m_pendingAdditions)
            voice->SetAttached(false);
        m_pendingAdditions.clear();
    }
    for (SmartPtr<Voice> const& voice : m_activeVoices)
        voice->SetAttached(false);
}

void AudioMixerBase::Advance(u32 frames)
{
    if (frames == 0)
        return;
    m_frameCounter.fetch_add(frames);
    ScopedCriticalSection guard(m_voiceLock);
    for (size_t i = 0; i < m_activeVoices.size();)
    {
        // False means the sound has ended. The index then stays put, because the erase below moves
        // the next voice into this slot.
        if (m_activeVoices[i]->SoundEngine_Advance(frames))
        {
            ++i;
            continue;
        }
        // This reference keeps the voice alive through Attach and the erase, even if the list held
        // the last one.
        SmartPtr<Voice> finished = m_activeVoices[i];
        finished->Attach(nullptr);
        m_activeVoices.erase(m_activeVoices.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioMixerBase::UpdateState()
{
    ScopedCriticalSection guard(m_voiceLock);
    // Starts from the old flags and only ever adds to them: once a voice has needed a buffer, the
    // need stays set after that voice is gone.
    bool needsMono = m_needsMono.load();
    bool needsChannels = m_needsChannels.load();
    for (SmartPtr<Voice> const& voice : m_activeVoices)
    {
        voice->SoundEngine_UpdateState();
        needsMono = needsMono || voice->GetSource()->IsMono();
        needsChannels = needsChannels || voice->GetSource()->IsMultiChannel();
    }

    std::vector<SmartPtr<Voice>> removals;
    std::vector<SmartPtr<Voice>> additions;
    bool removeAll;
    {
        // Swapping the lists out keeps this lock short, so threads that queue voices do not wait
        // while voices are attached and detached.
        ScopedCriticalSection queue(m_queueLock);
        removals.swap(m_pendingRemovals);
        additions.swap(m_pendingAdditions);
        removeAll = m_removeAll;
        m_removeAll = false;
    }

    // Individual removals are dropped in this case, as the whole active list goes anyway.
    if (removeAll)
    {
        std::vector<SmartPtr<Voice>> active;
        active.swap(m_activeVoices);
        for (SmartPtr<Voice> const& voice : active)
            if (voice->GetMixer() == this)
                voice->Attach(nullptr);
    }
    else
    {
        for (SmartPtr<Voice> const& voice : removals)
        {
            // A voice that has since moved to another mixer must not be detached from it; it only
            // leaves this list.
            if (voice->GetMixer() == this)
                voice->Attach(nullptr);
            m_activeVoices.erase(std::remove(m_activeVoices.begin(), m_activeVoices.end(), voice), m_activeVoices.end());
        }
    }

    for (SmartPtr<Voice> const& voice : additions)
    {
        // A voice queued twice, or still active here, plays once.
        if (std::find(m_activeVoices.begin(), m_activeVoices.end(), voice) != m_activeVoices.end())
            continue;
        voice->Attach(this);
        // A new voice missed the update loop above, so it gets its update here and can be mixed in
        // this same buffer.
        voice->SoundEngine_UpdateState();
        m_activeVoices.push_back(voice);
        if (voice->GetSource())
        {
            needsMono = needsMono || voice->GetSource()->IsMono();
            needsChannels = needsChannels || voice->GetSource()->IsMultiChannel();
        }
    }
    // Published as atomics so that the getters can read them without taking the voice lock.
    m_activeCount.store(static_cast<u32>(m_activeVoices.size()));
    m_needsMono.store(needsMono);
    m_needsChannels.store(needsChannels);
}

void AudioMixerBase::MixVoices(u32 frames, bool force)
{
    // Clearing marks a buffer for reallocation at the larger capacity below. Going from 512 to
    // 1024 frames reallocates; going back to 512 keeps the storage and uses its first part.
    if (frames > m_capacity)
        m_channelBuffer.clear();
    if (m_monoCapacity < frames)
        m_monoBuffer.clear();
    m_capacity = std::max(m_capacity, frames);
    if (m_needsMono.load())
    {
        if (m_monoBuffer.empty())
        {
            m_monoBuffer.resize(m_capacity);
            m_monoCapacity = m_capacity;
        }
        // The kernels add to what is in the buffer, so each pass must start from silence. Only
        // this pass's frames are cleared; those beyond are stale.
        std::fill(m_monoBuffer.begin(), m_monoBuffer.begin() + frames, 0);
    }
    size_t samples = static_cast<size_t>(frames) * m_channelCount;
    if (m_needsChannels.load() || force)
    {
        if (m_channelBuffer.empty())
            m_channelBuffer.resize(static_cast<size_t>(m_capacity) * m_channelCount);
        std::fill(m_channelBuffer.begin(), m_channelBuffer.begin() + static_cast<std::ptrdiff_t>(samples), 0);
    }
    else if (!m_channelBuffer.empty())
    {
        // No voice needs the channels now, but the buffer exists from an earlier pass and
        // GetChannels would hand out that pass's sound.
        std::fill(m_channelBuffer.begin(), m_channelBuffer.begin() + static_cast<std::ptrdiff_t>(samples), 0);
    }
    // Set before any voice mixes, as the kernels clip their spans to it.
    m_frameCount = frames;
    ScopedCriticalSection guard(m_voiceLock);
    for (SmartPtr<Voice> const& voice : m_activeVoices)
        voice->SoundEngine_Mix(this, frames);
}

void AudioMixerBase::CombineMonoWithChannels()
{
    // With only mono voices the channel buffer exists only if MixVoices was called with force;
    // otherwise the sound stays in the mono buffer.
    if (!m_needsMono.load() || m_monoBuffer.empty() || m_channelBuffer.empty())
        return;
    u32 channels = m_channelCount;
    for (u32 i = 0; i < m_frameCount; ++i)
    {
        i16 mono = m_monoBuffer[i];
        i16* frame = &m_channelBuffer[static_cast<size_t>(i) * channels];
        // The mono signal goes into every channel at full level.
        for (u32 c = 0; c < channels; ++c)
            frame[c] = Saturate(static_cast<i64>(frame[c]) + mono);
    }
}

void AudioMixerBase::MixMono(u32 start, u32 frames, u32 stride, i16 const* source, float volume, float volumeRate,
                             float pitch, float pitchRate)
{
    if (m_monoBuffer.empty() || source == nullptr || start >= m_frameCount)
        return;
    // The check above guarantees start is below the frame count, so this subtraction cannot wrap.
    frames = std::min(frames, m_frameCount - start);
    i16* out = m_monoBuffer.data() + start;
    i64 gain = ToFixed(volume, kFixedOne, kMaxGain);
    // Turns a rate per second into a gain step per frame, truncated toward zero: -2 per second at
    // 48000 is -131072 / 48000, so -2 units per frame.
    i64 gainStep = m_sampleRate != 0 ? ToFixed(volumeRate / static_cast<float>(m_sampleRate), kFixedOne, kMaxGain) : 0;
    if (IsUnityPitch(pitch, pitchRate))
    {
        if (gainStep == 0 && gain <= kGainFor32BitProducts && gain >= -kGainFor32BitProducts)
        {
            // Steady volume at unity pitch fits 32-bit arithmetic: a sample of 10000 at gain 32768
            // adds 5000.
            i32 gain32 = static_cast<i32>(gain);
            for (u32 i = 0; i < frames; ++i)
                out[i] = Saturate32(out[i] + ((source[static_cast<size_t>(i) * stride] * gain32) >> 16));
            return;
        }
        for (u32 i = 0; i < frames; ++i)
        {
            out[i] = Saturate(out[i] + ((source[static_cast<size_t>(i) * stride] * gain) >> 16));
            gain += gainStep;
        }
        return;
    }
    PitchStep step = MakePitchStep(pitch, pitchRate, m_sampleRate);
    // Each call starts on a whole source frame; no fraction is carried over from the previous
    // call.
    i64 fraction = 0;
    size_t index = 0;
    for (u32 i = 0; i < frames; ++i)
    {
        out[i] = Saturate(out[i] + ((source[index] * gain) >> 16));
        gain += gainStep;
        // Whole frames move into the index and the rest stays in the fraction. A step of 1.5 reads
        // source frames 0, 1, 3, 4: the position is cut down, not interpolated. The stride keeps
        // the index on the same channel of interleaved data.
        fraction += step.m_step;
        index += static_cast<size_t>(fraction >> 24) * stride;
        fraction &= kFractionMask;
        NextStep(step.m_step, step.m_change);
    }
}

void AudioMixerBase::MixMultiple(u32 start, u32 frames, u32 stride, i16 const* const* sources, float const* volumes,
                                 float const* volumeRates, float pitch, float pitchRate)
{
    if (m_channelBuffer.empty() || sources == nullptr || start >= m_frameCount)
        return;
    // Bounded by kMaxChannels in SetupChannels, which the two arrays below rely on.
    u32 channels = m_channelCount;
    i64 gains[kMaxChannels];
    i64 gainSteps[kMaxChannels];
    for (u32 c = 0; c < channels; ++c)
    {
        gains[c] = ToFixed(volumes[c], kFixedOne, kMaxGain);
        gainSteps[c] = m_sampleRate != 0 ? ToFixed(volumeRates[c] / static_cast<float>(m_sampleRate), kFixedOne, kMaxGain) : 0;
    }
    frames = std::min(frames, m_frameCount - start);
    i16* out = m_channelBuffer.data() + static_cast<size_t>(start) * channels;
    if (IsUnityPitch(pitch, pitchRate) && channels == 2 && gainSteps[0] == 0 && gainSteps[1] == 0 &&
        std::max(std::abs(gains[0]), std::abs(gains[1])) <= kGainFor32BitProducts)
    {
        // The common case of a stereo output at a steady volume.
        i32 left = static_cast<i32>(gains[0]);
        i32 right = static_cast<i32>(gains[1]);
        i16 const* leftSource = sources[0];
        i16 const* rightSource = sources[1];
        for (u32 i = 0; i < frames; ++i, out += 2)
        {
            // Each channel has its own source pointer but shares the index, so pointers to the
            // first and second sample with a stride of 2 read interleaved stereo.
            size_t index = static_cast<size_t>(i) * stride;
            out[0] = Saturate32(out[0] + ((leftSource[index] * left) >> 16));
            out[1] = Saturate32(out[1] + ((rightSource[index] * right) >> 16));
        }
        return;
    }
    if (IsUnityPitch(pitch, pitchRate))
    {
        for (u32 i = 0; i < frames; ++i, out += channels)
        {
            size_t index = static_cast<size_t>(i) * stride;
            for (u32 c = 0; c < channels; ++c)
            {
                out[c] = Saturate(out[c] + ((sources[c][index] * gains[c]) >> 16));
                // The gain moves after the sample is mixed, so the first frame gets exactly the
                // starting volume.
                gains[c] += gainSteps[c];
            }
        }
        return;
    }
    PitchStep step = MakePitchStep(pitch, pitchRate, m_sampleRate);
    i64 fraction = 0;
    size_t index = 0;
    if (channels == 2)
    {
        // Stereo output: the two sources and gains stay in registers.
        i16 const* leftSource = sources[0];
        i16 const* rightSource = sources[1];
        i64 left = gains[0];
        i64 right = gains[1];
        for (u32 i = 0; i < frames; ++i, out += 2)
        {
            out[0] = Saturate(out[0] + ((leftSource[index] * left) >> 16));
            out[1] = Saturate(out[1] + ((rightSource[index] * right) >> 16));
            left += gainSteps[0];
            right += gainSteps[1];
            fraction += step.m_step;
            index += static_cast<size_t>(fraction >> 24) * stride;
            fraction &= kFractionMask;
            NextStep(step.m_step, step.m_change);
        }
        return;
    }
    for (u32 i = 0; i < frames; ++i, out += channels)
    {
        // All channels read at the same index before it moves, which keeps them in step while the
        // pitch changes.
        for (u32 c = 0; c < channels; ++c)
        {
            out[c] = Saturate(out[c] + ((sources[c][index] * gains[c]) >> 16));
            gains[c] += gainSteps[c];
        }
        fraction += step.m_step;
        index += static_cast<size_t>(fraction >> 24) * stride;
        fraction &= kFractionMask;
        NextStep(step.m_step, step.m_change);
    }
}

void AudioMixerBase::MixDirectional(u32 start, u32 frames, u32 stride, i16 const* source, float direction,
                                    float volume, float volumeRate, float pitch, float pitchRate)
{
    i16 const* sources[kMaxChannels];
    float volumes[kMaxChannels];
    float volumeRates[kMaxChannels];
    for (u32 c = 0; c < m_channelCount; ++c)
    {
        // Weights are not normalised, so the total level depends on how many channels lie near the
        // direction. Scaling volume and rate alike keeps the shape of the ramp.
        float weight = CalculateVolumeFromAngle(direction, m_channelAngles[c]);
        volumes[c] = weight * volume;
        volumeRates[c] = weight * volumeRate;
        sources[c] = source;
    }
    // A virtual call: in a sub-mixer it reaches the override that forwards to the parent.
    MixMultiple(start, frames, stride, sources, volumes, volumeRates, pitch, pitchRate);
}

float AudioMixerBase::CalculateVolumeFromAngle(float direction, float channelAngle)
{
    float difference = direction - channelAngle;
    // Without this an infinite or not-a-number angle would yield a not-a-number weight.
    if (!std::isfinite(difference))
        return 0.0f;
    // Fold into one turn first, so a huge angle does not loop for ever.
    if (difference > kTwoPi || difference < -kTwoPi)
        difference = std::fmod(difference, kTwoPi);
    // Takes the shorter way round the circle: direction 3.0 against a channel at -3.0 differs by
    // 6.0, which becomes about -0.28.
    while (difference > kPi)
        difference -= kTwoPi;
    while (difference < -kPi)
        difference += kTwoPi;
    // The spread is the width of the Gaussian: a quarter turn gives a weight of about 0.5 and a
    // half turn about 0.06.
    float x = std::fabs(difference) / kAngleSpread;
    return powf(kE, -0.5f * x * x);
}

} // namespace Audio
} // namespace Vantle
