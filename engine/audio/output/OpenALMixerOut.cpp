/*
 * Plays the mix through OpenAL from a thread of its own. Create builds the object and starts the
 * thread; Run opens the device, then loops: it takes back the buffers that have been played, mixes
 * new data into them and queues them again, and at the end it closes everything. The functions
 * called from other threads make no OpenAL calls; they set flags for interruption, resume and
 * exit, which Run acts on in a later pass. If no device or context can be had, the thread keeps
 * looping in silence.
 */
#include "audio/output/OpenALMixerOut.h"

#include "audio/output/IAudioSession.h"
#include "core/base/ConsoleLog.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace Vantle
{
namespace Audio
{

static const char kThreadName[] = "Vantle - OpenALMixerOut Thread";
static const u32 kOutputChannels = 2;
static const float kChannelAngles[kOutputChannels] = {-1.0471967f, 1.0471967f};
static const u32 kBytesPerFrame = 4;
// 40 ms per buffer up to this rate; above it buffers stay at 1764 frames (40 ms at 44100 Hz).
static const u32 kMaxRateForFortyMilliseconds = 44124;
static const u32 kBuffersPerSecond = 25;
static const u32 kMaxFramesPerBuffer = 1764;
static const unsigned kPassNanoseconds = 10 * 1000 * 1000;
static const unsigned kInactivePassNanoseconds = 500 * 1000 * 1000;
static const float kOtherAudioFadeOutSeconds = 0.5f;
static const float kOtherAudioFadeInSeconds = 1.5f;

namespace
{
// The one live OpenAL output, for the session's application-active hook and the exit hook.
std::atomic<OpenALMixerOut*> s_liveOutput{nullptr};
// An atexit handler cannot be taken back, so it is registered once per process and looks up the
// live output when it runs.
std::atomic<bool> s_exitHookRegistered{false};
std::atomic<bool> s_silentReported{false};

// Running without output is worth one line, not one per output mixer made.
void ReportSilent(char const* reason)
{
    if (s_silentReported.exchange(true))
        return;
    Vantle::ConsoleLog::WriteLine(std::string("no sound: ") + reason);
}

ALCdevice* Device(void* device)
{
    return static_cast<ALCdevice*>(device);
}

ALCcontext* Context(void* context)
{
    return static_cast<ALCcontext*>(context);
}

// OpenAL reports errors through a sticky code: it is read after every call and dropped.
inline void DropError()
{
    alGetError();
}
} // namespace

// A ring: the write slot lies m_count places after the first and wraps at the end. A push into a
// full queue is dropped, which keeps the names already held intact.
void OpenALMixerOut::FreeQueue::Push(u32 name)
{
    if (m_count == kBufferCount)
        return;
    m_names[(m_first + m_count) % kBufferCount] = name;
    ++m_count;
}

// Precondition: the queue is not empty. The count goes down unchecked, so QueueNextBuffer tests
// IsEmpty first.
u32 OpenALMixerOut::FreeQueue::Pop()
{
    u32 name = m_names[m_first];
    m_first = (m_first + 1) % kBufferCount;
    --m_count;
    return name;
}

// The thread is not started here, because Run mixes into the channels that SetupChannels lays out
// in the last step; Create starts it on the finished object.
OpenALMixerOut::OpenALMixerOut(u32 sampleRate)
    : AudioMixerOut(true), PThreadGenericThread(), m_device(nullptr), m_context(nullptr), m_buffers(), m_source(0),
      m_freeBuffers(), m_otherAudioMuted(false), m_outputStopped(false), m_interruptionState(kInterruptionRunning),
      m_contextActive(false), m_threadAlive(false), m_hasDevice(false), m_queuedBuffers(0)
{
    s_liveOutput.store(this);
    if (!s_exitHookRegistered.exchange(true))
        std::atexit(&OpenALMixerOut::StopLiveOutputAtExit);

    if (IAudioSession* session = IAudioSession::GetInstance())
    {
        session->AudioSessionInitialize(&OpenALMixerOut::OnAudioSessionInterruption, this);
        u32 category = IAudioSession::kAudioSessionCategory_AmbientSound;
        session->AudioSessionSetProperty(IAudioSession::kAudioSessionProperty_AudioCategory, sizeof(category),
                                         &category);
        session->AudioSessionSetActive(true);
    }
    SetupChannels(kOutputChannels, kChannelAngles, sampleRate);
}

SmartPtr<OpenALMixerOut> OpenALMixerOut::Create(u32 sampleRate)
{
    SmartPtr<OpenALMixerOut> output(new OpenALMixerOut(sampleRate));
    output->StartOutputThread();
    return output;
}

void OpenALMixerOut::StartOutputThread()
{
    if (IsStarted())
        return;
    // Set before Start: set afterwards, it could overwrite the false that a thread which has
    // already ended stores at the end of Run.
    m_threadAlive.store(true);
    Start(kThreadName, ThreadPriority::Highest);
    if (!IsStarted())
    {
        m_threadAlive.store(false);
        ReportSilent("the audio thread could not start");
    }
}

OpenALMixerOut::~OpenALMixerOut()
{
    OpenALMixerOut* self = this;
    // Clears the pointer only if it still names this object, so a newer output stays registered. A
    // failed exchange writes into its first argument, hence the local copy.
    s_liveOutput.compare_exchange_strong(self, nullptr);
    RequestExit();
    WaitForExit();
    m_threadAlive.store(false);
}

// 44100 Hz gives 44100 / 25 = 1764 frames and 22050 Hz gives 882. 44124 is the last rate whose
// division still yields 1764, so the size does not jump at the limit; at 48000 Hz a buffer of 1764
// frames lasts 36.75 ms.
u32 OpenALMixerOut::FramesPerBuffer(u32 sampleRate)
{
    if (sampleRate <= kMaxRateForFortyMilliseconds)
        return sampleRate / kBuffersPerSecond;
    return kMaxFramesPerBuffer;
}

void OpenALMixerOut::OnAudioSessionInterruption(void* userData, u32 state)
{
    OpenALMixerOut* output = static_cast<OpenALMixerOut*>(userData);
    if (output == nullptr)
        return;
    if (state == IAudioSession::kInterruptionBegins)
    {
        output->m_interruptionState.store(kInterruptionBegun);
        // Waits for the audio thread to suspend the context; a thread that is not running would
        // never answer, and the session must not hang on it.
        while (output->m_interruptionState.load() == kInterruptionBegun && output->m_threadAlive.load())
            PThreadGenericThread::Yield(0, 0);
        return;
    }
    if (state != IAudioSession::kInterruptionEnds)
        return;
    // The session is activated again before the resume is requested, so that the audio thread does
    // not resume its context ahead of it.
    if (IAudioSession* session = IAudioSession::GetInstance())
    {
        u32 category = IAudioSession::kAudioSessionCategory_AmbientSound;
        session->AudioSessionSetProperty(IAudioSession::kAudioSessionProperty_AudioCategory, sizeof(category),
                                         &category);
        session->AudioSessionSetActive(true);
    }
    output->m_interruptionState.store(kInterruptionResumeRequested);
}

// Asking for a resume while the output is running changes nothing: ActivateContext returns at once
// when the context is active.
void OpenALMixerOut::OnGameBecameActive()
{
    if (OpenALMixerOut* output = s_liveOutput.load())
        output->m_interruptionState.store(kInterruptionResumeRequested);
}

void OpenALMixerOut::StopLiveOutputAtExit()
{
    if (OpenALMixerOut* output = s_liveOutput.load())
    {
        output->RequestExit();
        output->WaitForExit();
        output->m_threadAlive.store(false);
    }
}

void OpenALMixerOut::Run()
{
    InitOpenAL();
    while (!IsExitRequested())
    {
        bool stopped = m_outputStopped.load();
        u32 state = m_interruptionState.load();
        if (state == kInterruptionResumeRequested)
        {
            u32 expected = kInterruptionResumeRequested;
            // Swaps only if the state is unchanged; an interruption that arrived in the meantime
            // stays in place for the next pass.
            m_interruptionState.compare_exchange_strong(expected, kInterruptionRunning);
        }
        else if (state == kInterruptionBegun)
        {
            // Must come before the state changes, because the interruption handler stops waiting
            // as soon as it sees a state other than begun.
            DeactivateContext();
            u32 expected = kInterruptionBegun;
            m_interruptionState.compare_exchange_strong(expected, kInterruptionSuspended);
        }
        // A suspended output takes neither branch and stays quiet until a resume is requested.
        if (state == kInterruptionRunning || state == kInterruptionResumeRequested)
        {
            if (stopped)
                DeactivateContext();
            else
                ActivateContext();
        }

        if (m_contextActive.load())
        {
            for (;;)
            {
                ClearProcessedBuffers();
                // Exit is checked before each buffer, so a shutdown does not wait for all the free
                // buffers to be mixed.
                if (m_freeBuffers.IsEmpty() || IsExitRequested())
                    break;
                QueueNextBuffer();
            }
        }
        else
        {
            // Together with the pass delay below, an idle thread looks at the flags about every
            // 510 ms.
            Yield(0, kInactivePassNanoseconds);
        }
        Yield(0, kPassNanoseconds);
    }
    DestroyOpenAL();
    m_threadAlive.store(false);
}

void OpenALMixerOut::InitOpenAL()
{
    DropError();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr)
    {
        ReportSilent("no audio output device could be opened (OpenAL)");
        return;
    }
    m_device = device;
    const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(m_sampleRate), ALC_MONO_SOURCES, 0,
                                 ALC_STEREO_SOURCES, 1, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr)
    {
        ReportSilent("no OpenAL context could be created on the audio device");
        return;
    }
    m_context = context;
    alcMakeContextCurrent(context);
    DropError();
    m_contextActive.store(true);
    alGenBuffers(kBufferCount, m_buffers);
    DropError();
    for (u32 buffer : m_buffers)
        m_freeBuffers.Push(buffer);
    alGenSources(1, &m_source);
    DropError();
    // The mix is already laid out for the two speakers: it reaches them channel for channel.
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
    {
        alSourcei(m_source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        DropError();
    }
    // Fills some buffers ahead, so that playback has a reserve before the loop in Run starts.
    for (u32 i = 0; i < kPrimedBuffers; ++i)
        QueueNextBuffer();
    m_hasDevice.store(true);
}

// The order matters: the source goes before the buffers, since OpenAL refuses to delete a buffer
// still queued on a source, and the context goes before the device, which cannot close while it
// has one. Context and device are tested separately, as the device may be open without a context.
void OpenALMixerOut::DestroyOpenAL()
{
    if (m_context != nullptr)
    {
        alcMakeContextCurrent(Context(m_context));
        alSourceStop(m_source);
        DropError();
        alDeleteSources(1, &m_source);
        DropError();
        alDeleteBuffers(kBufferCount, m_buffers);
        DropError();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Context(m_context));
    }
    if (m_device != nullptr)
        alcCloseDevice(Device(m_device));
    m_context = nullptr;
    m_device = nullptr;
    m_source = 0;
    m_contextActive.store(false);
}

void OpenALMixerOut::FollowOtherAudio()
{
    IAudioSession* session = IAudioSession::GetInstance();
    if (session == nullptr)
        return;
    u32 playing = 0;
    u32 size = sizeof(playing);
    if (!session->AudioSessionGetProperty(IAudioSession::kAudioSessionProperty_OtherAudioIsPlaying, size, &playing))
        return;
    bool otherAudio = playing != 0;
    if (otherAudio == m_otherAudioMuted.load())
        return;
    // The fade starts only on a change, so one in progress is not restarted with every buffer.
    m_otherAudioMuted.store(otherAudio);
    if (otherAudio)
        GetMusicVoice()->FadeVolume(0.0f, kOtherAudioFadeOutSeconds);
    else
        GetMusicVoice()->FadeVolume(1.0f, kOtherAudioFadeInSeconds);
}

void OpenALMixerOut::QueueNextBuffer()
{
    if (m_freeBuffers.IsEmpty())
        return;
    u32 buffer = m_freeBuffers.Pop();
    FollowOtherAudio();
    u32 frames = FramesPerBuffer(m_sampleRate);
    MixNextBuffer(frames);
    // At 44100 Hz this is 1764 * 4 = 7056 bytes, two 16-bit samples per frame. OpenAL copies the
    // data, so the mixer can reuse its channels for the next buffer.
    alBufferData(buffer, AL_FORMAT_STEREO16, GetChannels(), static_cast<ALsizei>(frames * kBytesPerFrame),
                 static_cast<ALsizei>(m_sampleRate));
    DropError();
    // A source that has stopped plays its queue from the beginning, so played buffers are taken
    // off first or they would be heard again.
    ClearProcessedBuffers();
    alSourceQueueBuffers(m_source, 1, &buffer);
    DropError();
    m_queuedBuffers.fetch_add(1);
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    DropError();
    // Starts playback, and restarts it after the queue ran dry.
    if (state != AL_PLAYING)
    {
        alSourcePlay(m_source);
        DropError();
    }
}

void OpenALMixerOut::ClearProcessedBuffers()
{
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    DropError();
    if (processed < 1)
        return;
    std::array<ALuint, kBufferCount> names{};
    ALsizei count = processed > static_cast<ALint>(kBufferCount) ? static_cast<ALsizei>(kBufferCount) : processed;
    alSourceUnqueueBuffers(m_source, count, names.data());
    DropError();
    for (ALsizei i = 0; i < count; ++i)
        m_freeBuffers.Push(names[static_cast<size_t>(i)]);
}

void OpenALMixerOut::ActivateContext()
{
    // Without a context there is nothing to resume: the thread keeps running silent.
    if (m_contextActive.load() || m_context == nullptr)
        return;
    m_contextActive.store(true);
    alcMakeContextCurrent(Context(m_context));
    alcProcessContext(Context(m_context));
}

void OpenALMixerOut::DeactivateContext()
{
    if (!m_contextActive.load())
        return;
    // The flag is set only where a context exists, so m_context is not null here. Clearing it
    // makes Run stop filling buffers.
    m_contextActive.store(false);
    alcMakeContextCurrent(nullptr);
    alcSuspendContext(Context(m_context));
}

void GameBecameActive()
{
    OpenALMixerOut::OnGameBecameActive();
}

} // namespace Audio
} // namespace Vantle
