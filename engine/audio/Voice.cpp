/*
 * Plays one source inside a mixer, with volume and pitch ramps, pause, restart and seek. Setters
 * write to m_request under a lock and raise flags; SoundEngine_UpdateState moves flagged values
 * into m_live, carries out restarts and seeks, then copies m_live back into m_request. For each
 * buffer the mixer calls SoundEngine_Advance, which moves the ramps and the advancer on, then
 * SoundEngine_UpdateState, then SoundEngine_Mix, which renders from m_live. Seek data is guarded
 * separately, by an atomic word that doubles as a spin lock. The advancer comes from the source
 * and has to be given back to it.
 */
#include "audio/Voice.h"

#include "audio/AudioMixerBase.h"
#include "audio/ISoundAdvancer.h"
#include "audio/MixerRegistry.h"
#include "audio/SoundSource.h"

#include <cmath>
#include <thread>

namespace Vantle
{
namespace Audio
{

static const float kRampUnityPitchLow = 0.9999f;
static const float kRampUnityPitchHigh = 1.0001f;
// A voice at or below this volume, not ramping, is not mixed.
static const float kInaudibleVolume = 0.01f;
// A ramp that would arrive within this many frames of a mix's start is applied at once.
static const u32 kSnapRampFrames = 2;
// This is 0x70000000, which a float holds exactly and which lies below the int limit. The limit
// itself, 2147483647, would round up to 2^31 as a float and no longer fit an int.
static const float kMaxSeekSeconds = 1879048192.0f;
static const i64 kMaxSeekFrame = 2147483647;

static bool RampArrived(float rate, float value, float target)
{
    return (rate >= 0.0f && value >= target) || (rate < 0.0f && value < target);
}

u32 Voice::VoiceState::Advance(u32 frames, u32 sampleRate)
{
    // A pause freezes the ramps too, so a fade goes on from where it stood once the voice resumes.
    if (m_paused || sampleRate == 0)
        return 0;
    float rate = static_cast<float>(sampleRate);
    if (m_volumeRate != 0.0f)
    {
        m_volume += m_volumeRate / rate * static_cast<float>(frames);
        if (RampArrived(m_volumeRate, m_volume, m_volumeTarget))
        {
            m_volume = m_volumeTarget;
            m_volumeRate = 0.0f;
        }
    }
    if (m_pitch >= kRampUnityPitchLow && m_pitch <= kRampUnityPitchHigh && m_pitchRate == 0.0f)
        return frames;
    if (m_pitchRate == 0.0f)
        return ISoundAdvancer::ToFrames(m_pitch * static_cast<float>(frames));
    float step = m_pitchRate / rate;
    float next = m_pitch + step * static_cast<float>(frames);
    if (!RampArrived(m_pitchRate, next, m_pitchTarget))
    {
        // The pitch changes linearly, so its mean times the frame count gives the source frames
        // used: from 1.0 to 1.5 over 100 frames that is 125.
        u32 consumed = ISoundAdvancer::ToFrames((m_pitch + next) * static_cast<float>(frames) * 0.5f);
        m_pitch = next;
        return consumed;
    }
    // The target is reached inside this block, so the block is split into a ramp and a flat rest.
    // With pitch 1, target 2, a step of 0.01 and 150 frames, the ramp takes 100 frames and uses
    // 150 source frames, and the other 50 use 100.
    u32 rampFrames = ISoundAdvancer::ToFrames((m_pitchTarget - m_pitch) / step);
    rampFrames = rampFrames < frames ? rampFrames : frames;
    u32 consumed = ISoundAdvancer::ToFrames(m_pitchTarget * static_cast<float>(frames - rampFrames)) +
                   ISoundAdvancer::ToFrames((m_pitch + m_pitchTarget) * static_cast<float>(rampFrames) * 0.5f);
    m_pitch = m_pitchTarget;
    m_pitchRate = 0.0f;
    return consumed;
}

Voice::Voice(SmartPtr<SoundSource> const& source)
    : m_mixer(nullptr), m_mixerAlive(), m_source(source), m_advancer(nullptr), m_inMixer(false),
      m_restartRequested(false), m_live(), m_request(), m_volumeChanged(false), m_pitchChanged(false),
      m_endWhenSilent(false), m_seekCommand(kSeekNone), m_seekFrames(0), m_seekSyncVoice(), m_position(0)
{
    if (m_source)
        m_advancer = m_source->CreateAdvancer();
}

Voice::~Voice()
{
    // A voice that dies attached (its mixer went first) must not stay in the registry under an
    // address the next voice may reuse.
    if (m_mixer != nullptr)
        Tracking::MixerRegistry::GetInstance()->ReportRemoveVoice(this);
    if (m_source)
        m_source->DestroyAdvancer(m_advancer);
}

AudioMixerBase* Voice::GetMixer() const
{
    return m_mixerAlive.IsAlive() ? m_mixer : nullptr;
}

void Voice::SetAttached(bool attached)
{
    m_inMixer.store(attached);
}

void Voice::SetPaused(bool paused)
{
    ScopedCriticalSection guard(m_requestLock);
    m_request.m_paused = paused;
}

bool Voice::IsPauseRequested() const
{
    ScopedCriticalSection guard(m_requestLock);
    return m_request.m_paused;
}

Voice::VoiceState Voice::GetRequest() const
{
    ScopedCriticalSection guard(m_requestLock);
    return m_request;
}

void Voice::SetVolume(float volume)
{
    ScopedCriticalSection guard(m_requestLock);
    m_request.m_volume = volume;
    m_request.m_volumeTarget = volume;
    m_request.m_volumeRate = 0.0f;
    // Raised while the lock is held, so the update, which tests the flag under the same lock,
    // cannot see it before all three values are in place.
    m_volumeChanged.store(true);
}

void Voice::SetVolume(float from, float to, float seconds)
{
    if (seconds <= 0.0f)
    {
        SetVolume(to);
        return;
    }
    ScopedCriticalSection guard(m_requestLock);
    m_request.m_volume = from;
    m_request.m_volumeTarget = to;
    // The sign gives the direction: from 1 to 0 over 2 seconds is -0.5 per second. Equal ends give
    // 0, which counts as no ramp, with the volume already at its target.
    m_request.m_volumeRate = (to - from) / seconds;
    m_volumeChanged.store(true);
}

void Voice::FadeVolume(float to, float seconds)
{
    if (seconds <= 0.0f)
    {
        SetVolume(to);
        return;
    }
    // The request mirrors the live volume after every update (or holds a volume still to be
    // taken over), and unlike the live state it may be read here.
    ScopedCriticalSection guard(m_requestLock);
    float from = m_request.m_volume;
    m_request.m_volume = from;
    m_request.m_volumeTarget = to;
    m_request.m_volumeRate = (to - from) / seconds;
    m_volumeChanged.store(true);
}

void Voice::SetPitch(float octaves)
{
    // Each octave doubles the playback speed: 1 gives 2.0, 0 gives 1.0 and -1 gives 0.5.
    float pitch = static_cast<float>(std::pow(2.0, static_cast<double>(octaves)));
    ScopedCriticalSection guard(m_requestLock);
    m_request.m_pitch = pitch;
    m_request.m_pitchTarget = pitch;
    m_request.m_pitchRate = 0.0f;
    m_pitchChanged.store(true);
}

u32 Voice::TakeSeekWord()
{
    // Whoever swaps out a value other than kSeekBusy owns m_seekFrames and m_seekSyncVoice until
    // it stores another value. Every caller must do that store, and a second call by the owner
    // would spin forever.
    u32 old = m_seekCommand.exchange(kSeekBusy);
    while (old == kSeekBusy)
    {
        std::this_thread::yield();
        old = m_seekCommand.exchange(kSeekBusy);
    }
    return old;
}

void Voice::SetTime(int frame, SmartPtr<Voice> const& syncVoice)
{
    TakeSeekWord();
    // A seek that was still pending is overwritten here, so the latest call wins.
    m_seekFrames = frame > 0 ? frame : 0;
    m_seekSyncVoice = syncVoice;
    m_seekCommand.store(kSeekPending);
}

void Voice::SetTimeSeconds(float seconds, SmartPtr<Voice> const& syncVoice)
{
    float rate = m_source ? static_cast<float>(m_source->SampleRate()) : 0.0f;
    float frame = rate * seconds;
    // Only NaN differs from itself. It and out-of-range values are replaced first, because
    // converting them to int is undefined.
    if (!(frame == frame))
        frame = 0.0f;
    if (frame > kMaxSeekSeconds)
        frame = kMaxSeekSeconds;
    if (frame < -kMaxSeekSeconds)
        frame = -kMaxSeekSeconds;
    SetTime(static_cast<int>(frame), syncVoice);
}

void Voice::Restart()
{
    TakeSeekWord();
    m_seekSyncVoice.Reset();
    m_seekFrames = 0;
    // The flag is set while the seek word is held, after the pending seek has been cleared. A seek
    // requested later still applies, since the update handles the restart first.
    m_restartRequested.store(true);
    m_position.store(0);
    m_seekCommand.store(kSeekNone);
}

float Voice::GetApproximateTimeSeconds() const
{
    u32 position = m_position.load();
    u32 rate = m_source ? m_source->SampleRate() : 0;
    if (position == kNoPosition || rate == 0)
        return -1.0f;
    return static_cast<float>(position) / static_cast<float>(rate);
}

void Voice::FillOutVolatileTracking(Tracking::VoiceVolatileInfo& info) const
{
    SmartPtr<AudioMixerBase> parent = m_mixerAlive.Lock();
    info.m_parent = parent.Get();
    info.m_volume.m_startFrame = 0;
    info.m_volume.m_startValue = m_live.m_volume;
    info.m_volume.m_targetValue = m_live.m_volumeTarget;
    info.m_volume.m_rate = m_live.m_volumeRate;
    info.m_pitch.m_startFrame = 0;
    info.m_pitch.m_startValue = m_live.m_pitch;
    info.m_pitch.m_targetValue = m_live.m_pitchTarget;
    info.m_pitch.m_rate = m_live.m_pitchRate;
}

u32 Voice::AdvancerPosition() const
{
    return m_advancer != nullptr ? m_advancer->GetPosition() : kNoPosition;
}

void Voice::RecreateAdvancer()
{
    // The new advancer has to be attached to the mixer again, and pointers obtained earlier from
    // GetAdvancer are stale afterwards. Callers must have checked m_source.
    m_source->DestroyAdvancer(m_advancer);
    m_advancer = m_source->CreateAdvancer();
    if (m_advancer != nullptr)
        m_advancer->AttachToMixer(GetMixer());
}

bool Voice::SoundEngine_Advance(u32 frames)
{
    if (frames == 0)
        return true;
    u32 consumed = m_live.Advance(frames, m_source ? m_source->SampleRate() : 0);
    bool alive = true;
    // A paused voice consumes 0 frames, so its advancer stays put and the voice counts as alive.
    if (consumed != 0 && m_advancer != nullptr)
        alive = m_advancer->Advance(consumed);
    if (m_live.m_volume <= 0.0f && m_endWhenSilent.load())
        return false;
    return alive;
}

void Voice::SoundEngine_UpdateState()
{
    if (!m_source || m_advancer == nullptr)
        return;
    bool wasPaused = m_live.m_paused;
    m_advancer->UpdateState();
    // Held to the end of the method, because the final copy into m_request would wipe out a
    // request made in between. The seek word is taken inside this lock, so code that holds the
    // seek word must not wait for the lock, or the two threads would block each other.
    ScopedCriticalSection guard(m_requestLock);
    m_live.m_paused = m_request.m_paused;
    bool changed = m_live.m_paused != wasPaused;
    // Copied only when flagged: otherwise m_request still holds the values of the last update, and
    // taking them would undo the progress Advance has made on a ramp.
    if (m_volumeChanged.exchange(false))
    {
        m_live.m_volume = m_request.m_volume;
        m_live.m_volumeTarget = m_request.m_volumeTarget;
        m_live.m_volumeRate = m_request.m_volumeRate;
        changed = true;
    }
    if (m_pitchChanged.exchange(false))
    {
        m_live.m_pitch = m_request.m_pitch;
        m_live.m_pitchTarget = m_request.m_pitchTarget;
        m_live.m_pitchRate = m_request.m_pitchRate;
        changed = true;
    }
    if (m_restartRequested.exchange(false))
        RecreateAdvancer();

    u32 command = TakeSeekWord();
    if (command == kSeekPending)
    {
        RecreateAdvancer();
        // The new advancer is moved forward by the whole distance: 4800 frames with a sync voice
        // at 48000 gives 52800. The sum is kept in 64 bits so that it cannot overflow before it is
        // clamped.
        i64 frames = m_seekFrames;
        if (m_seekSyncVoice)
        {
            u32 syncPosition = m_seekSyncVoice->AdvancerPosition();
            if (syncPosition != kNoPosition)
                frames += syncPosition;
        }
        frames = frames < 0 ? 0 : (frames > kMaxSeekFrame ? kMaxSeekFrame : frames);
        if (m_advancer != nullptr)
            m_advancer->Advance(static_cast<unsigned>(frames));
    }
    if (command != kSeekNone)
    {
        m_seekSyncVoice.Reset();
        m_seekFrames = 0;
    }
    // Needed even when no seek was pending, because TakeSeekWord left the word busy and the next
    // SetTime or Restart would otherwise spin forever.
    m_seekCommand.store(kSeekNone);

    // m_request still mirrors the previous update, so a difference here means that Advance has
    // moved a ramp, which is reported as well. The test must therefore come before the copy below.
    if (changed || m_live.m_volume != m_request.m_volume || m_live.m_pitch != m_request.m_pitch)
    {
        Tracking::VoiceVolatileInfo info;
        FillOutVolatileTracking(info);
        Tracking::MixerRegistry::GetInstance()->ReportState(this, info);
    }
    m_position.store(AdvancerPosition());
    m_request = m_live;
}

void Voice::SoundEngine_Mix(AudioMixerBase* mixer, u32 frames)
{
    if (!m_source || m_advancer == nullptr || mixer == nullptr || m_live.m_paused)
        return;
    // A quiet voice with a running ramp is still mixed, or a fade-in from 0 would lose its
    // beginning.
    if (m_live.m_volume <= kInaudibleVolume && m_live.m_volumeRate == 0.0f)
        return;
    float rate = static_cast<float>(mixer->GetSampleRate());
    if (rate <= 0.0f)
        return;
    u32 volumeArrival = frames;
    bool volumeRamps = false;
    if (m_live.m_volumeRate != 0.0f)
    {
        // Distance divided by change per frame: from 1 to 0 at -2 per second and 48000 Hz, the
        // ramp arrives after 24000 frames.
        u32 arrival = ISoundAdvancer::ToFrames((m_live.m_volumeTarget - m_live.m_volume) / (m_live.m_volumeRate / rate));
        if (arrival <= kSnapRampFrames)
        {
            m_live.m_volume = m_live.m_volumeTarget;
            m_live.m_volumeRate = 0.0f;
        }
        else
        {
            volumeRamps = true;
            volumeArrival = arrival;
        }
    }
    u32 pitchArrival = frames;
    bool pitchRamps = false;
    if (m_live.m_pitchRate != 0.0f)
    {
        u32 arrival = ISoundAdvancer::ToFrames((m_live.m_pitchTarget - m_live.m_pitch) / (m_live.m_pitchRate / rate));
        if (arrival <= kSnapRampFrames)
        {
            m_live.m_pitch = m_live.m_pitchTarget;
            m_live.m_pitchRate = 0.0f;
        }
        else
        {
            pitchRamps = true;
            pitchArrival = arrival;
        }
    }

    // Local copies: mixing moves the ramps across segments but leaves the live state to Advance.
    float volume = m_live.m_volume;
    float volumeRate = m_live.m_volumeRate;
    float pitch = m_live.m_pitch;
    float pitchRate = m_live.m_pitchRate;
    u32 start = 0;
    // Cuts the buffer where a ramp arrives, so each segment has constant rates. With 512 frames,
    // volume arriving at 100 and pitch at 300, the segments are 0-100, 100-300 and 300-512. An
    // arrived ramp clears its flag, so it cannot hold back the next segment's end.
    while (start < frames)
    {
        u32 end = frames;
        if (volumeRamps && volumeArrival < end)
            end = volumeArrival;
        if (pitchRamps && pitchArrival < end)
            end = pitchArrival;
        u32 length = end - start;
        if (length > 0)
            MixSegment(mixer, start, length, volume, volumeRate, pitch, pitchRate);
        float seconds = static_cast<float>(length) / rate;
        if (volumeRamps && volumeArrival == end)
        {
            // Takes the exact target rather than the summed steps, which may miss it through
            // rounding.
            volume = m_live.m_volumeTarget;
            volumeRate = 0.0f;
            volumeRamps = false;
        }
        else
        {
            volume += volumeRate * seconds;
        }
        if (pitchRamps && pitchArrival == end)
        {
            pitch = m_live.m_pitchTarget;
            pitchRate = 0.0f;
            pitchRamps = false;
        }
        else
        {
            pitch += pitchRate * seconds;
        }
        start = end;
    }
}

void Voice::MixSegment(AudioMixerBase* mixer, u32 start, u32 frames, float volume, float volumeRate, float pitch,
                       float pitchRate)
{
    if (m_advancer != nullptr)
        m_advancer->Mix(mixer, start, frames, volume, volumeRate, pitch, pitchRate);
}

void Voice::Attach(AudioMixerBase* mixer)
{
    AudioMixerBase* old = GetMixer();
    // Re-attaching to the same mixer must not queue the voice's own removal from it.
    if (old != nullptr && old != mixer)
        old->RemoveVoice(this);
    if (mixer == nullptr)
        Tracking::MixerRegistry::GetInstance()->ReportRemoveVoice(this);
    if (m_advancer != nullptr)
        m_advancer->AttachToMixer(mixer);
    // The weak reference is cleared before the pointer changes and set again after it, so GetMixer
    // does not pair the new pointer with the old mixer's liveness.
    m_mixerAlive.Reset();
    m_mixer = mixer;
    if (mixer != nullptr)
        m_mixerAlive = mixer;
    SetAttached(mixer != nullptr);
    if (mixer == nullptr || !m_source)
        return;

    Tracking::MixerStaticInfo info;
    info.m_name = m_source->ToDebugString();
    info.m_startFrame = mixer->GetRunningFrameCounter();
    info.m_loopPoint = m_source->LoopToFrame();
    info.m_streamed = m_source->IsStreamed();
    Tracking::VoiceVolatileInfo state;
    // Must follow the assignment of m_mixerAlive, from which the reported parent is taken.
    FillOutVolatileTracking(state);
    info.m_mixer = m_source->AsMixer();
    if (info.m_mixer != nullptr)
        Tracking::MixerRegistry::GetInstance()->ReportNewMixerVoice(this, info, state);
    else
        Tracking::MixerRegistry::GetInstance()->ReportNewVoice(this, info, state);
}

} // namespace Audio
} // namespace Vantle
