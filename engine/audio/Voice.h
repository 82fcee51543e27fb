#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/WeakPtr.h"

#include <atomic>

namespace Vantle
{
namespace Audio
{

class AudioMixerBase;
class ISoundAdvancer;
class SoundSource;

namespace Tracking
{
struct VoiceVolatileInfo;
}

/// One playing instance of a source inside a mixer. The game thread writes requests into a copy
/// of the state; the audio thread takes them over at the start of the next buffer, so the two
/// threads never share the live state.
class Voice : public virtual ReferenceCounter
{
public:
    /// The audio thread's state. A rate of exactly 0 means no ramp; rates are per second.
    struct VoiceState
    {
        bool m_paused = false;
        float m_volume = 1.0f;
        float m_volumeTarget = 1.0f;
        float m_volumeRate = 0.0f;
        float m_pitch = 1.0f;
        float m_pitchTarget = 1.0f;
        float m_pitchRate = 0.0f;

        /// Moves the ramps on by frames output frames; returns the source frames they consume.
        u32 Advance(u32 frames, u32 sampleRate);
    };

    static constexpr u32 kNoPosition = 0xFFFFFFFFu;

    explicit Voice(SmartPtr<SoundSource> const& source);
    ~Voice() override;

    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    /// Mixes one segment whose ramps run unbroken.
    virtual void MixSegment(AudioMixerBase* mixer, u32 start, u32 frames, float volume, float volumeRate, float pitch,
                            float pitchRate);
    /// Audio thread, by mixers: the voice now belongs to this mixer (null: to none).
    virtual void Attach(AudioMixerBase* mixer);
    virtual void SetAttached(bool attached);

    // Game thread: requests, taken over at the next update.
    void SetVolume(float volume);
    void SetVolume(float from, float to, float seconds);
    void FadeVolume(float to, float seconds);
    void SetPitch(float octaves);
    void SetPaused(bool paused);
    /// The pause state asked for last (the live one once the request was taken over).
    bool IsPauseRequested() const;
    /// The state asked for last; after each update it mirrors the live state. Any thread.
    VoiceState GetRequest() const;
    /// Seeks to the frame (negative counts as 0), relative to the sync voice's position when given.
    void SetTime(int frame, SmartPtr<Voice> const& syncVoice);
    void SetTimeSeconds(float seconds, SmartPtr<Voice> const& syncVoice);
    /// Plays again from frame 0; drops a pending seek.
    void Restart();
    /// A voice whose live volume has reached 0 leaves its mixer.
    void SetEndWhenSilent(bool endWhenSilent) { m_endWhenSilent.store(endWhenSilent); }
    /// Seconds into the source after the last update, or -1 when the source has no position.
    float GetApproximateTimeSeconds() const;
    void FillOutVolatileTracking(Tracking::VoiceVolatileInfo& info) const;

    // Audio thread, called by the mixer that holds the voice, in this order each buffer.
    /// False when the voice has finished and is to leave its mixer.
    bool SoundEngine_Advance(u32 frames);
    void SoundEngine_UpdateState();
    void SoundEngine_Mix(AudioMixerBase* mixer, u32 frames);

    SmartPtr<SoundSource> const& GetSource() const { return m_source; }
    bool IsInMixer() const { return m_inMixer.load(); }
    /// The live state; read from another thread it is only a snapshot.
    VoiceState const& GetLiveState() const { return m_live; }
    u32 GetPosition() const { return m_position.load(); }
    /// The mixer the voice is attached to while that mixer lives, else null.
    AudioMixerBase* GetMixer() const;

protected:
    /// The current cursor; replaced on restart and seek (audio thread).
    ISoundAdvancer* GetAdvancer() const { return m_advancer; }

private:
    static constexpr u32 kSeekNone = 0;
    static constexpr u32 kSeekBusy = 1;
    static constexpr u32 kSeekPending = 3;

    /// Spins (yielding) until it holds the seek word; returns the command it held.
    u32 TakeSeekWord();
    void RecreateAdvancer();
    u32 AdvancerPosition() const;

    /// Not owning: the mixer's liveness is told by the weak reference.
    AudioMixerBase* m_mixer;
    WeakPtr<AudioMixerBase> m_mixerAlive;
    SmartPtr<SoundSource> m_source;
    /// Made by the source and returned to it.
    ISoundAdvancer* m_advancer;
    std::atomic<bool> m_inMixer;
    std::atomic<bool> m_restartRequested;
    VoiceState m_live;
    /// Guards m_request: written by the game thread, taken over and refreshed by the audio thread.
    mutable CriticalSection m_requestLock;
    VoiceState m_request;
    std::atomic<bool> m_volumeChanged;
    std::atomic<bool> m_pitchChanged;
    std::atomic<bool> m_endWhenSilent;
    std::atomic<u32> m_seekCommand;
    int m_seekFrames;
    SmartPtr<Voice> m_seekSyncVoice;
    std::atomic<u32> m_position;
};

} // namespace Audio
} // namespace Vantle
