#include "audio/sound/SoundManager.h"

#include "audio/sound/SoundManagerVAM.h"
#include "audio/sound/VantleSoundVAM.h"
#include "core/text/StringHash.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace Vantle
{

static const u32 kDefaultSampleRate = 44100;

namespace
{
/// Where the one manager is in its life. Made on first use while UNBORN; once a destruction has
/// begun, only CreateInstance makes one again, so a late caller cannot silently start a second.
enum class InstanceState
{
    UNBORN,
    LIVE,
    DESTROYING,
    DESTROYED,
};

/// The manager, read without the guard by every GetInstance once it exists.
std::atomic<SoundManager*> s_instance{nullptr};
/// Guards the state, the making and ending of the manager and the count of uses.
std::mutex s_instanceGuard;
/// Signalled when the last use ends and when a destruction finishes.
std::condition_variable s_instanceChanged;
InstanceState s_state = InstanceState::UNBORN;
/// ScopedUse objects holding the manager.
u32 s_uses = 0;
std::atomic<SoundManager::LifetimeHook> s_lifetimeHook{nullptr};

void NotifyLifetime(SoundManager::LifetimeEvent event)
{
    if (SoundManager::LifetimeHook hook = s_lifetimeHook.load(std::memory_order_acquire))
    {
        hook(event);
    }
}
} // namespace

SoundManager::ScopedUse::ScopedUse() : m_manager(nullptr)
{
    std::lock_guard<std::mutex> const guard(s_instanceGuard);
    m_manager = s_instance.load(std::memory_order_relaxed);
    if (m_manager != nullptr)
    {
        ++s_uses;
    }
}

SoundManager::ScopedUse::~ScopedUse()
{
    if (m_manager == nullptr)
    {
        return;
    }
    std::lock_guard<std::mutex> const guard(s_instanceGuard);
    if (--s_uses == 0)
    {
        s_instanceChanged.notify_all();
    }
}

SoundManager::SoundManager() : m_handles(), m_random(), m_currentSongHash(0), m_initialiseValue(0) {}

SoundManager::~SoundManager()
{
    // Handles are owned by game code; the list only knows them.
    m_handles.clear();
}

SoundManager* SoundManager::MakeInstanceLocked()
{
    SoundManager* instance = s_instance.load(std::memory_order_relaxed);
    if (instance == nullptr)
    {
        NotifyLifetime(LIFETIME_CREATING);
        instance = new SoundManagerVAM();
        s_instance.store(instance, std::memory_order_release);
    }
    s_state = InstanceState::LIVE;
    return instance;
}

SoundManager* SoundManager::GetInstance()
{
    SoundManager* instance = s_instance.load(std::memory_order_acquire);
    if (instance != nullptr)
    {
        return instance;
    }
    NotifyLifetime(LIFETIME_ASKING);
    // The bundle's workers preload sounds while the main thread starts the sound, so the first
    // askers may race: the guard lets one of them make the manager. A spare made and dropped
    // would not do: a manager's end lets go of the process's audio output.
    std::lock_guard<std::mutex> const guard(s_instanceGuard);
    if (s_state != InstanceState::UNBORN)
    {
        return s_instance.load(std::memory_order_relaxed);
    }
    return MakeInstanceLocked();
}

SoundManager* SoundManager::CreateInstance()
{
    std::unique_lock<std::mutex> lock(s_instanceGuard);
    // A manager being destroyed still holds the process's audio output: the new one waits for it.
    s_instanceChanged.wait(lock, [] { return s_state != InstanceState::DESTROYING; });
    return MakeInstanceLocked();
}

void SoundManager::DestroyInstance()
{
    SoundManager* instance = nullptr;
    {
        std::unique_lock<std::mutex> lock(s_instanceGuard);
        s_instanceChanged.wait(lock, [] { return s_state != InstanceState::DESTROYING; });
        instance = s_instance.exchange(nullptr, std::memory_order_acq_rel);
        s_state = InstanceState::DESTROYING;
        // Workers that took the manager before it was withdrawn finish with it first.
        s_instanceChanged.wait(lock, [] { return s_uses == 0; });
    }
    // Deleted outside the guard: what the manager's end lets go of may ask for the manager, and
    // is answered null.
    delete instance;
    {
        std::lock_guard<std::mutex> const guard(s_instanceGuard);
        s_state = InstanceState::DESTROYED;
        s_instanceChanged.notify_all();
    }
    if (instance != nullptr)
    {
        NotifyLifetime(LIFETIME_DESTROYED);
    }
}

void SoundManager::SetLifetimeHook(LifetimeHook hook)
{
    s_lifetimeHook.store(hook, std::memory_order_release);
}

bool SoundManager::Initialise(char const* project, int, u32 value, u32 sampleRate)
{
    m_currentSongHash = 0;
    m_initialiseValue = value;
    return InitialiseInternal(project, sampleRate);
}

bool SoundManager::InitialiseInternal(char const* project)
{
    return InitialiseInternal(project, kDefaultSampleRate);
}

bool SoundManager::InitialiseInternal(char const* project, u32)
{
    return InitialiseInternal(project);
}

void SoundManager::PreLoadSound(char const*) {}

void SoundManager::PreLoadSound(char const* name, bool)
{
    PreLoadSound(name);
}

void SoundManager::UnloadSound(char const*) {}

void SoundManager::UnloadAllSounds() {}

void SoundManager::SFXPauseAll() {}

void SoundManager::SFXUnpauseAll() {}

SoundManager::TrackInfo SoundManager::GetSoundTrackInfo(char const*)
{
    return TrackInfo();
}

SoundManager::TrackInfo SoundManager::GetSongTrackInfo(char const*)
{
    return TrackInfo();
}

void SoundManager::SongPlay(char const* name, float)
{
    SongPlay(name);
}

void SoundManager::SongPlay(char const* name, float startSeconds, float)
{
    SongPlay(name, startSeconds);
}

void SoundManager::SongSwitchPlay(char const* name, float)
{
    SongSwitchPlay(name);
}

void SoundManager::SongCrossFade(char const* name, float fadeSeconds, float)
{
    SongCrossFade(name, fadeSeconds);
}

void SoundManager::SongCrossFade(char const* name, float fadeSeconds, float startSeconds, float)
{
    SongCrossFade(name, fadeSeconds, startSeconds);
}

void SoundManager::SongSwitchCrossFade(char const* name, float fadeSeconds, float)
{
    SongSwitchCrossFade(name, fadeSeconds);
}

void SoundManager::SongSetCurrentTrackVolume(float) {}

float SoundManager::SongGetApproximatePosition()
{
    return 0.0f;
}

bool SoundManager::SongIsPlaying()
{
    return true;
}

void SoundManager::BeginInterruption() {}

void SoundManager::EndInterruption() {}

VantleSound* SoundManager::SFXPlay(char const* name, u32, VantleSound* sound, u8, float pitchOctaves)
{
    if (sound != nullptr)
    {
        sound->Load(name);
        sound->SetPitch(pitchOctaves);
        sound->Play();
        return sound;
    }
    VantleSoundVAM temporary;
    temporary.LoadVAM(name);
    temporary.SetPitchVAM(pitchOctaves);
    temporary.PlayVAM();
    temporary.AbandonHandles();
    return nullptr;
}

VantleSound* SoundManager::CreateNewSound()
{
    VantleSound* sound = new VantleSoundVAM();
    m_handles.push_back(sound);
    return sound;
}

void SoundManager::Release(VantleSound*& sound)
{
    if (sound == nullptr)
        return;
    m_handles.erase(std::remove(m_handles.begin(), m_handles.end(), sound), m_handles.end());
    sound->Destroy();
    delete sound;
    sound = nullptr;
}

void SoundManager::SetMusicVolume(float volume)
{
    m_musicVolume = volume;
    SetMusicVolumeInternal(volume);
}

void SoundManager::SongPlay(char const* name)
{
    RememberSong(name);
    SongPlay_Internal(name, 0.0f, false, 0.0f, 1.0f);
}

void SoundManager::SongSwitchPlay(char const* name)
{
    RememberSong(name);
    SongPlay_Internal(name, 0.0f, true, 0.0f, 1.0f);
}

void SoundManager::SongCrossFade(char const* name, float fadeSeconds)
{
    RememberSong(name);
    SongPlay_Internal(name, fadeSeconds, false, 0.0f, 1.0f);
}

void SoundManager::SongSwitchCrossFade(char const* name, float fadeSeconds)
{
    RememberSong(name);
    SongPlay_Internal(name, fadeSeconds, true, 0.0f, 1.0f);
}

void SoundManager::SongStop()
{
    m_currentSongHash = 0;
    SongStopInternal();
}

void SoundManager::SongPause()
{
    SongPauseInternal(true);
}

void SoundManager::SongResume()
{
    SongPauseInternal(false);
}

bool SoundManager::SongIsPaused()
{
    return SongIsPausedInternal();
}

void SoundManager::Update(float) {}

void SoundManager::SongPlay_Internal(char const*, float, bool, float, float) {}

void SoundManager::SetMusicVolumeInternal(float) {}

void SoundManager::SongStopInternal() {}

void SoundManager::SongPauseInternal(bool) {}

bool SoundManager::SongIsPausedInternal()
{
    return false;
}

void SoundManager::RememberSong(char const* name)
{
    m_currentSongHash = name != nullptr ? StringHash(name, static_cast<int>(std::strlen(name))) : 0;
}

} // namespace Vantle
