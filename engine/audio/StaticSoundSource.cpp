/*
 * Plays cached PCM through cursors, one per voice. Mixing reads from the cursor's position without
 * moving it; only Advance moves it. MixDirectional cuts a block where the sound ends or loops,
 * locks each piece in the cache, and MixPart passes its channels to the mixer. Cursors of one
 * source share its cache, so a locked piece is used and unlocked before the next lock.
 */
#include "audio/StaticSoundSource.h"

#include "audio/AudioMixerBase.h"
#include "audio/ISoundDataSourceCache.h"

namespace Vantle
{
namespace Audio
{

// The cache must not be null: it is read here, and the loop frame is kept from then on.
StaticSoundSource::StaticSoundSource(SmartPtr<ISoundDataSourceCache> const& cache, AsciiString const& name)
    : m_cache(cache), m_loopFrame(cache->LoopToFrame()), m_name(name)
{
}

bool StaticSoundSource::IsMono()
{
    return m_cache->ChannelCount() == 1;
}

bool StaticSoundSource::IsMultiChannel()
{
    return m_cache->ChannelCount() != 1;
}

u32 StaticSoundSource::SampleRate()
{
    return m_cache->SampleRate();
}

bool StaticSoundSource::IsStreamed()
{
    return m_cache->IsStreamed();
}

bool StaticSoundSource::Advancer::Advance(unsigned frames)
{
    u32 length = m_source->m_cache->LengthInFrames();
    u32 loop = m_source->m_loopFrame;
    // Summed in 64 bits so that a large step cannot wrap around.
    u64 position = static_cast<u64>(m_position) + frames;
    // kNoLoop is never below a 32-bit length, so it fails this test, which also keeps the divisor
    // above zero. With length 1000 and loop frame 200, position 950 plus 100 frames is 1050, which
    // becomes 200 + 50 % 800 = 250.
    if (loop < length && position >= length)
        position = loop + (position - length) % (length - loop);
    // A finished sound stays at its end: a long seek never wraps back into it.
    m_position = static_cast<u32>(position > length ? length : position);
    return m_position < length;
}

void StaticSoundSource::Advancer::Mix(AudioMixerBase* mixer, unsigned start, unsigned frames, float volume,
                                      float volumeRate, float pitch, float pitchRate)
{
    MixDirectional(mixer, start, frames, volume, volumeRate, pitch, pitchRate, NO_DIRECTION);
}

void StaticSoundSource::Advancer::MixPart(AudioMixerBase* mixer, i16 const* data, u32 start, u32 frames,
                                          float volume, float volumeRate, float pitch, float pitchRate,
                                          float direction)
{
    u32 channels = m_source->m_cache->ChannelCount();
    // A direction at or above the threshold counts as none.
    bool directional = direction < kNoDirectionThreshold;
    if (channels == 1)
    {
        if (directional)
            mixer->MixDirectional(start, frames, 1, data, direction, volume, volumeRate, pitch, pitchRate);
        else
            mixer->MixMono(start, frames, 1, data, volume, volumeRate, pitch, pitchRate);
        return;
    }
    // At most two channels are played, each as a directional mono signal at its own angle.
    u32 played = channels < 2 ? channels : 2;
    for (u32 i = 0; i < played; ++i)
    {
        // With direction 0.5 the two channels play at about -0.547 and 1.547 radians. Starting at
        // data + i with a stride of channels picks one channel out of the interleaved frames.
        float angle = i == 0 ? -kStereoAngle : kStereoAngle;
        if (directional)
            angle += direction;
        mixer->MixDirectional(start, frames, channels, data + i, angle, volume, volumeRate, pitch, pitchRate);
    }
}

void StaticSoundSource::Advancer::MixDirectional(AudioMixerBase* mixer, unsigned start, unsigned frames, float volume,
                                                 float volumeRate, float pitch, float pitchRate, float direction)
{
    ISoundDataSourceCache& cache = *m_source->m_cache;
    u64 position = static_cast<u64>(m_position) + start;
    u64 length = cache.LengthInFrames();
    u64 loop = m_source->m_loopFrame;
    u32 rate = cache.SampleRate();
    bool loops = loop < length;
    // A zero rate must leave here, before the division below.
    if (mixer == nullptr || rate == 0 || (position >= length && !loops))
        return;
    u64 need = ISoundAdvancer::NumberOfInputFramesNeeded(frames, rate, pitch, pitchRate);
    float seconds = 1.0f / static_cast<float>(rate);
    while (frames > 0)
    {
        if (loops && position >= length)
            position = loop + (position - length) % (length - loop);
        u64 end = position + need;
        u32 out = frames;
        u64 partEnd = end;
        // The block needs frames past the end. With length 1000, loop frame 200, position 900 and
        // need 300, end is 1200: this pass plays 900 to 1000, and the next starts at 200 with 1200
        // - 1000 = 200 frames to go.
        if (end > length)
        {
            partEnd = length;
            out = ISoundAdvancer::NumberOfOutputFramesNeeded(static_cast<u32>(length - position), rate, pitch,
                                                             pitchRate);
            // Rounding in the conversion must not push the output beyond the block.
            out = out < frames ? out : frames;
        }
        if (out > 0)
        {
            i16 const* data = cache.LockRange(static_cast<u32>(position), static_cast<u32>(partEnd));
            MixPart(mixer, data, start, out, volume, volumeRate, pitch, pitchRate, direction);
            cache.UnlockRange(data);
        }
        // A sound without a loop stops here, and the rest of the block gets nothing from it.
        if (end <= length || !loops)
            return;
        start += out;
        frames -= out;
        // Carries the ramp into the next piece, which would otherwise start again from the old
        // value. At 48000 Hz, 4800 frames at rate -2 take the volume from 1.0 to 0.8.
        if (volumeRate != 0.0f)
            volume += static_cast<float>(out) * volumeRate * seconds;
        if (pitchRate != 0.0f)
            pitch += static_cast<float>(out) * pitchRate * seconds;
        need = end - length;
        position = loop;
    }
}

} // namespace Audio
} // namespace Vantle
