#pragma once

#include "audio/SoundRandom.h"
#include "core/base/Types.h"

#include <vector>

namespace Vantle
{

class VantleSound;

/// The game's one entry to audio: effects through sound handles, one song at a time with
/// switches and cross-fades, and a library of loaded sounds. The base answers as if there were
/// no audio; SoundManagerVAM plays through the software mixer.
class SoundManager
{
public:
    /// A sound's sample rate, length and loop frame; all bits set when it is not found.
    struct TrackInfo
    {
        u32 m_sampleRate = kNotFound;
        u32 m_lengthInFrames = kNotFound;
        u32 m_loopFrame = kNotFound;
    };

    static constexpr u32 kNotFound = 0xFFFFFFFFu;

    SoundManager();
    virtual ~SoundManager();

    SoundManager(SoundManager const&) = delete;
    SoundManager& operator=(SoundManager const&) = delete;

    /// Moments of the manager's life that a hook can watch or hold (see SetLifetimeHook).
    enum LifetimeEvent
    {
        /// A caller found no manager and is about to wait for whoever may be making one.
        LIFETIME_ASKING,
        /// A manager is about to be made; every other asker waits until it is.
        LIFETIME_CREATING,
        /// A destroyed manager is gone; its users were finished with it.
        LIFETIME_DESTROYED,
    };
    typedef void (*LifetimeHook)(LifetimeEvent event);

    /// Holds the manager for a thread other than the game's (the bundle's workers preloading
    /// sounds): DestroyInstance waits until every use has ended before the manager goes. Empty
    /// when there is no manager.
    class ScopedUse
    {
    public:
        ScopedUse();
        ~ScopedUse();
        ScopedUse(ScopedUse const&) = delete;
        ScopedUse& operator=(ScopedUse const&) = delete;

        SoundManager* Get() const { return m_manager; }
        SoundManager* operator->() const { return m_manager; }
        explicit operator bool() const { return m_manager != nullptr; }

    private:
        SoundManager* m_manager;
    };

    /// The process-wide SoundManagerVAM, made on first use. Once DestroyInstance has begun it
    /// answers null, and nothing but CreateInstance makes a manager again.
    static SoundManager* GetInstance();
    /// Makes the manager when there is none, also after DestroyInstance (a new game in the same
    /// process), and returns it.
    static SoundManager* CreateInstance();
    /// Destroys the instance at shutdown: askers get null at once, the workers' uses end, then the
    /// output stops and its thread is joined.
    static void DestroyInstance();
    /// Called on the asking, making or destroying thread at each LifetimeEvent; null for none.
    /// Lets a test hold a maker or watch the end at a known point.
    static void SetLifetimeHook(LifetimeHook hook);

    /// Builds the mixer tree at the rate and preloads the sound list; the project name and the
    /// int are not used.
    bool Initialise(char const* project, int unused, u32 value, u32 sampleRate);

    virtual bool InitialiseInternal(char const* project);
    virtual bool InitialiseInternal(char const* project, u32 sampleRate);
    virtual void PreLoadSound(char const* name);
    /// streamed: the sound is decoded from its file while it plays and never kept.
    virtual void PreLoadSound(char const* name, bool streamed);
    virtual void UnloadSound(char const* name);
    virtual void UnloadAllSounds();
    virtual void SFXPauseAll();
    virtual void SFXUnpauseAll();
    virtual TrackInfo GetSoundTrackInfo(char const* name);
    virtual TrackInfo GetSongTrackInfo(char const* name);
    virtual void SongPlay(char const* name, float startSeconds);
    virtual void SongPlay(char const* name, float startSeconds, float trackVolume);
    /// Continues at the position the current song reached.
    virtual void SongSwitchPlay(char const* name, float trackVolume);
    virtual void SongCrossFade(char const* name, float fadeSeconds, float startSeconds);
    virtual void SongCrossFade(char const* name, float fadeSeconds, float startSeconds, float trackVolume);
    virtual void SongSwitchCrossFade(char const* name, float fadeSeconds, float trackVolume);
    /// Clamped to [0, 1].
    virtual void SongSetCurrentTrackVolume(float volume);
    virtual float SongGetApproximatePosition();
    virtual bool SongIsPlaying();
    /// The platform's interruptions: the output is suspended until EndInterruption.
    virtual void BeginInterruption();
    virtual void EndInterruption();

    /// Plays the named effect in the handle, or in a temporary one when null (it then plays to
    /// its end with nothing left behind). The u32 and the byte are not used.
    VantleSound* SFXPlay(char const* name, u32 unused, VantleSound* sound, u8 unusedByte, float pitchOctaves);
    /// A new handle owned by the caller, given back with Release.
    VantleSound* CreateNewSound();
    /// Destroys the handle and sets the reference to null.
    void Release(VantleSound*& sound);
    /// The music level under every song's own track volume.
    void SetMusicVolume(float volume);
    /// The music level last set; 1 until one is.
    float GetMusicVolume() const { return m_musicVolume; }
    void SongPlay(char const* name);
    void SongSwitchPlay(char const* name);
    void SongCrossFade(char const* name, float fadeSeconds);
    void SongSwitchCrossFade(char const* name, float fadeSeconds);
    void SongStop();
    void SongPause();
    void SongResume();
    bool SongIsPaused();
    void Update(float seconds);

    /// StringHash of the last song asked for; 0 for none or after SongStop.
    u32 GetCurrentSongHash() const { return m_currentSongHash; }

    /// The generator that sound variation draws from (see SoundRandom).
    SoundRandom& GetRandom() { return m_random; }

protected:
    /// Every song operation ends here; the base plays nothing.
    virtual void SongPlay_Internal(char const* name, float fadeSeconds, bool switchPosition, float startSeconds,
                                   float trackVolume);
    virtual void SetMusicVolumeInternal(float volume);
    virtual void SongStopInternal();
    virtual void SongPauseInternal(bool paused);
    virtual bool SongIsPausedInternal();
    void RememberSong(char const* name);
    float m_musicVolume = 1.0f;

private:
    static SoundManager* MakeInstanceLocked();

    std::vector<VantleSound*> m_handles;
    SoundRandom m_random;
    u32 m_currentSongHash;
    u32 m_initialiseValue;
};

} // namespace Vantle
