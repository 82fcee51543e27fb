#pragma once

#include "audio/Voice.h"

namespace Vantle
{
namespace Audio
{

/// A voice with a direction and a gain that spread it over the output channels. The game thread
/// publishes (direction, gain) pairs through a sequence counter, so the audio thread always reads
/// a pair that was written together.
class VoiceDirectional : public Voice
{
public:
    explicit VoiceDirectional(SmartPtr<SoundSource> const& source);

    /// Direction in radians; the gain is clamped to [0, 1]. Game thread.
    void SetDirection(float direction, float gain);
    /// The published pair.
    void GetDirection(float& direction, float& gain) const;

    void MixSegment(AudioMixerBase* mixer, u32 start, u32 frames, float volume, float volumeRate, float pitch,
                    float pitchRate) override;

private:
    struct Slot
    {
        std::atomic<float> m_direction{0.0f};
        std::atomic<float> m_gain{1.0f};
    };

    std::atomic<u32> m_sequence;
    Slot m_slots[2];
};

} // namespace Audio
} // namespace Vantle
