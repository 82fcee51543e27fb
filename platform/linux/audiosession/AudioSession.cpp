/*
 * Keeps the audio session's state in memory: the session calls record what they are given, and the
 * getters hand it back. The single instance registers itself as the engine's session during static
 * initialisation. Test calls change what the engine sees, either by raising interruptions through
 * the registered listener or by altering the other-audio flag. One lock guards the state, and it
 * is released before the listener runs.
 */
#include "platform/linux/audiosession/AudioSession.h"

#include <cstring>

namespace Vantle
{

namespace
{
// Installs the session as soon as a program links it, before any output mixer can exist.
struct AudioSessionInstaller
{
    AudioSessionInstaller() { Audio::IAudioSession::SetInstance(&AudioSession::GetInstance()); }
};
AudioSessionInstaller s_installer;
} // namespace

AudioSession& AudioSession::GetInstance()
{
    // Never destroyed: the audio thread may still ask it while the process exits.
    static AudioSession* s_session = new AudioSession();
    // Built on the first call, so the installer can use it during static initialisation whatever
    // order the program's files initialise in.
    return *s_session;
}

AudioSession::AudioSession()
    : m_lock(), m_listener(nullptr), m_userData(nullptr), m_initialised(false), m_active(false),
      m_otherAudioPlaying(false), m_category(0), m_categoryCalls(0)
{
}

bool AudioSession::AudioSessionInitialize(InterruptionListener listener, void* userData)
{
    ScopedCriticalSection guard(m_lock);
    m_listener = listener;
    m_userData = userData;
    m_initialised = true;
    return true;
}

bool AudioSession::AudioSessionSetProperty(u32 property, u32 size, void const* data)
{
    // Only the category can be set, and only as exactly one u32. A refused call leaves both the
    // stored category and the call count as they were.
    if (property != kAudioSessionProperty_AudioCategory || size != sizeof(u32) || data == nullptr)
        return false;
    u32 category = 0;
    std::memcpy(&category, data, sizeof(category));
    ScopedCriticalSection guard(m_lock);
    m_category = category;
    ++m_categoryCalls;
    return true;
}

bool AudioSession::AudioSessionGetProperty(u32 property, u32& size, void* data)
{
    // On entry size is the room in data, which may be more than a u32 needs; on success it becomes
    // the bytes written. A refused call changes neither.
    if (data == nullptr || size < sizeof(u32))
        return false;
    u32 value = 0;
    {
        ScopedCriticalSection guard(m_lock);
        if (property == kAudioSessionProperty_OtherAudioIsPlaying)
            value = m_otherAudioPlaying ? 1 : 0;
        else if (property == kAudioSessionProperty_AudioCategory)
            value = m_category;
        else
            return false;
    }
    std::memcpy(data, &value, sizeof(value));
    size = sizeof(value);
    return true;
}

bool AudioSession::AudioSessionSetActive(bool active)
{
    ScopedCriticalSection guard(m_lock);
    m_active = active;
    return true;
}

void AudioSession::BeginInterruption()
{
    Notify(kInterruptionBegins);
}

void AudioSession::EndInterruption()
{
    Notify(kInterruptionEnds);
}

void AudioSession::Notify(u32 state)
{
    InterruptionListener listener;
    void* userData;
    {
        ScopedCriticalSection guard(m_lock);
        listener = m_listener;
        userData = m_userData;
    }
    // Called outside the lock: the listener sets the session up again and may wait for the
    // audio thread, which asks the session for other audio meanwhile.
    if (listener != nullptr)
        listener(userData, state);
}

void AudioSession::SetOtherAudioPlaying(bool playing)
{
    ScopedCriticalSection guard(m_lock);
    m_otherAudioPlaying = playing;
}

void AudioSession::Reset()
{
    // The listener is dropped without being told, so an interruption begun before the reset gets
    // no end notice, and later ones reach nobody until a new listener is registered.
    ScopedCriticalSection guard(m_lock);
    m_listener = nullptr;
    m_userData = nullptr;
    m_initialised = false;
    m_active = false;
    m_otherAudioPlaying = false;
    m_category = 0;
    m_categoryCalls = 0;
}

bool AudioSession::IsInitialised() const
{
    ScopedCriticalSection guard(m_lock);
    return m_initialised;
}

bool AudioSession::IsActive() const
{
    ScopedCriticalSection guard(m_lock);
    return m_active;
}

u32 AudioSession::GetCategory() const
{
    ScopedCriticalSection guard(m_lock);
    return m_category;
}

u32 AudioSession::GetCategoryCallCount() const
{
    ScopedCriticalSection guard(m_lock);
    return m_categoryCalls;
}

} // namespace Vantle
