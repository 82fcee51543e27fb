#pragma once

#include "audio/output/AudioMixerOut.h"
#include "core/threads/PThreadGenericThread.h"

#include <atomic>

namespace Vantle
{
namespace Audio
{

/// The output mixer on OpenAL: its own thread mixes 40 ms buffers into a ring of five queued on
/// one stereo 16-bit source, follows the audio session's interruptions and fades the music out
/// while another application plays audio.
class OpenALMixerOut : public AudioMixerOut, public PThreadGenericThread
{
public:
    static constexpr u32 kBufferCount = 5;
    /// Buffers queued as soon as the output opens.
    static constexpr u32 kPrimedBuffers = 3;

    /// Interruption states.
    static constexpr u32 kInterruptionRunning = 0;
    static constexpr u32 kInterruptionBegun = 1;
    static constexpr u32 kInterruptionSuspended = 2;
    static constexpr u32 kInterruptionResumeRequested = 3;

    /// The one way to make an output: owned by a smart pointer before its audio thread starts
    /// (the device is opened on that thread). The thread locks weak pointers to the output as it
    /// mixes; started before anybody owned the output, it could take and drop the first reference
    /// and so destroy the output under its maker.
    static SmartPtr<OpenALMixerOut> Create(u32 sampleRate);
    /// Stops and joins the audio thread, which releases OpenAL on its way out.
    ~OpenALMixerOut() override;

    /// Frames in one output buffer: 40 ms, but never more than 1764 frames.
    static u32 FramesPerBuffer(u32 sampleRate);

    void StopOutput() override { m_outputStopped.store(true); }
    void ResumeOutput() override { m_outputStopped.store(false); }

    /// The session's listener: user data is the output mixer, state 1 begins an interruption
    /// (returns once the context is suspended), 0 ends it.
    static void OnAudioSessionInterruption(void* userData, u32 state);
    /// The application became active: resume after an interruption.
    static void OnGameBecameActive();

    u32 GetInterruptionState() const { return m_interruptionState.load(); }
    bool IsContextActive() const { return m_contextActive.load(); }
    bool IsOutputStopped() const { return m_outputStopped.load(); }
    /// True while the music is faded out for another application's audio.
    bool IsOtherAudioMuted() const { return m_otherAudioMuted.load(); }
    /// True once the thread opened a device and a context.
    bool HasDevice() const { return m_hasDevice.load(); }
    /// Buffers handed to OpenAL since the output opened.
    u32 GetQueuedBufferCount() const { return m_queuedBuffers.load(); }

protected:
    void Run() override;

private:
    /// Sets the output up without its thread; only Create makes one.
    explicit OpenALMixerOut(u32 sampleRate);
    void StartOutputThread();

    /// The buffers not queued on the source, oldest first.
    class FreeQueue
    {
    public:
        FreeQueue() : m_names(), m_first(0), m_count(0) {}
        bool IsEmpty() const { return m_count == 0; }
        void Push(u32 name);
        u32 Pop();

    private:
        u32 m_names[kBufferCount];
        u32 m_first;
        u32 m_count;
    };

    void InitOpenAL();
    void DestroyOpenAL();
    void QueueNextBuffer();
    void ClearProcessedBuffers();
    void ActivateContext();
    void DeactivateContext();
    void FollowOtherAudio();
    /// Stops the live output's thread before the registries it reports to are destroyed.
    static void StopLiveOutputAtExit();

    /// Opaque OpenAL handles (ALCdevice*, ALCcontext*); touched only by the audio thread.
    void* m_device;
    void* m_context;
    u32 m_buffers[kBufferCount];
    u32 m_source;
    FreeQueue m_freeBuffers;
    std::atomic<bool> m_otherAudioMuted;
    std::atomic<bool> m_outputStopped;
    std::atomic<u32> m_interruptionState;
    std::atomic<bool> m_contextActive;
    /// The interruption listener waits for the thread only while this holds.
    std::atomic<bool> m_threadAlive;
    std::atomic<bool> m_hasDevice;
    std::atomic<u32> m_queuedBuffers;
};

/// Called when the application becomes active: an output suspended for an interruption resumes.
void GameBecameActive();

} // namespace Audio
} // namespace Vantle
