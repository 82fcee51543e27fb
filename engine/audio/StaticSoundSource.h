#pragma once

#include "audio/ISoundAdvancer.h"
#include "audio/SoundSource.h"
#include "core/base/SmartPtr.h"

namespace Vantle
{

class ISoundDataSourceCache;

namespace Audio
{

/// PCM read through a sound data cache.
class StaticSoundSource : public SoundSource
{
public:
    /// Angles of the two channels of a stereo source (±60°), turned by the voice's direction.
    static constexpr float kStereoAngle = 1.0471967f;

    /// A cursor over the cache; the voice that owns it keeps the source alive.
    class Advancer : public ISoundAdvancer
    {
    public:
        explicit Advancer(StaticSoundSource* source) : m_source(source), m_position(0) {}

        /// Loops, or ends and stays at the length.
        bool Advance(unsigned frames) override;
        void UpdateState() override {}
        void Mix(AudioMixerBase* mixer, unsigned start, unsigned frames, float volume, float volumeRate, float pitch,
                 float pitchRate) override;
        void MixDirectional(AudioMixerBase* mixer, unsigned start, unsigned frames, float volume, float volumeRate,
                            float pitch, float pitchRate, float direction) override;
        u32 GetPosition() override { return m_position; }
        void AttachToMixer(AudioMixerBase*) override {}

    private:
        void MixPart(AudioMixerBase* mixer, i16 const* data, u32 start, u32 frames, float volume, float volumeRate,
                     float pitch, float pitchRate, float direction);

        StaticSoundSource* m_source;
        u32 m_position;
    };

    StaticSoundSource(SmartPtr<ISoundDataSourceCache> const& cache, AsciiString const& name);

    ISoundAdvancer* CreateAdvancer() override { return new Advancer(this); }
    void DestroyAdvancer(ISoundAdvancer* advancer) override { delete advancer; }
    bool IsMono() override;
    bool IsMultiChannel() override;
    u32 SampleRate() override;
    u32 LoopToFrame() override { return m_loopFrame; }
    bool IsStreamed() override;
    AsciiString ToDebugString() override { return m_name; }
    AudioMixerBase* AsMixer() override { return nullptr; }

    ISoundDataSourceCache& GetCache() const { return *m_cache; }

private:
    SmartPtr<ISoundDataSourceCache> m_cache;
    u32 m_loopFrame;
    AsciiString m_name;
};

} // namespace Audio
} // namespace Vantle
