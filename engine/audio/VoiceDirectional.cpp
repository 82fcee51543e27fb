/*
 * Adds a direction and a gain to a voice and hands them to the advancer with each mixed segment.
 * SetDirection fills the idle one of two slots and then advances m_sequence, whose lowest bit
 * selects the slot to read; GetDirection retries if the counter moved meanwhile. There must be one
 * writer at a time, since two would fill the same slot.
 */
#include "audio/VoiceDirectional.h"

#include "audio/ISoundAdvancer.h"

namespace Vantle
{
namespace Audio
{

VoiceDirectional::VoiceDirectional(SmartPtr<SoundSource> const& source) : Voice(source), m_sequence(0) {}

void VoiceDirectional::SetDirection(float direction, float gain)
{
    // NaN passes both comparisons unchanged, so the test below turns it into silence.
    gain = gain < 0.0f ? 0.0f : (gain > 1.0f ? 1.0f : gain);
    if (!(gain == gain))
        gain = 0.0f;
    // Write the slot readers are not using, then publish it.
    Slot& slot = m_slots[(m_sequence.load() + 1) & 1];
    slot.m_direction.store(direction);
    slot.m_gain.store(gain);
    m_sequence.fetch_add(1);
}

void VoiceDirectional::GetDirection(float& direction, float& gain) const
{
    u32 before;
    u32 after;
    do
    {
        before = m_sequence.load();
        Slot const& slot = m_slots[before & 1];
        direction = slot.m_direction.load();
        gain = slot.m_gain.load();
        after = m_sequence.load();
    } while (before != after);
}

void VoiceDirectional::MixSegment(AudioMixerBase* mixer, u32 start, u32 frames, float volume, float volumeRate,
                                  float pitch, float pitchRate)
{
    ISoundAdvancer* advancer = GetAdvancer();
    if (advancer == nullptr)
        return;
    float direction;
    float gain;
    GetDirection(direction, gain);
    // Scaling both the volume and its rate scales the whole ramp: with gain 0.5, volume 1 at -0.5
    // per second becomes 0.5 at -0.25.
    advancer->MixDirectional(mixer, start, frames, volume * gain, volumeRate * gain, pitch, pitchRate, direction);
}

} // namespace Audio
} // namespace Vantle
