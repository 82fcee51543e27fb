#pragma once

#include "audio/AudioMixer.h"
#include "audio/ISoundDataSourceCache.h"
#include "audio/Voice.h"
#include "audio/output/AudioMixerOut.h"
#include "audio/sound/SoundManager.h"
#include "core/base/SmartPtr.h"

#include <set>
#include <string>

namespace Vantle
{

/// The sound manager over the software mixer. Mixer tree after initialisation:
/// "Output Mixer" <- voice of "Music Mixer" <- voice of the current "Music Sub Mixer" <- the song
/// (and, during a cross-fade, the previous sub-mixer fading out); "Output Mixer" <- voice of
/// "SFX Mixer" <- one voice per playing handle, at most 32.
class SoundManagerVAM : public SoundManager
{
public:
    /// Effect voices the SFX mixer plays at once; further plays are dropped.
    static constexpr u32 kMaxEffectVoices = 32;
    /// Level of the SFX and music sub-mixer voices under the track and music volumes.
    static constexpr float kMixerVoiceVolume = 0.8f;

    SoundManagerVAM();
    ~SoundManagerVAM() override;

    /// The manager SoundManager::GetInstance answers; null when there is none.
    static SoundManagerVAM* GetInstanceVAM();

    using SoundManager::InitialiseInternal;
    using SoundManager::PreLoadSound;
    using SoundManager::SongCrossFade;
    using SoundManager::SongPlay;
    using SoundManager::SongSwitchCrossFade;
    using SoundManager::SongSwitchPlay;

    bool InitialiseInternal(char const* project, u32 sampleRate) override;
    void PreLoadSound(char const* name) override;
    void PreLoadSound(char const* name, bool streamed) override;
    void UnloadSound(char const* name) override;
    void UnloadAllSounds() override;
    void SFXPauseAll() override;
    void SFXUnpauseAll() override;
    TrackInfo GetSoundTrackInfo(char const* name) override;
    TrackInfo GetSongTrackInfo(char const* name) override;
    void SongPlay(char const* name, float startSeconds) override;
    void SongPlay(char const* name, float startSeconds, float trackVolume) override;
    void SongSwitchPlay(char const* name, float trackVolume) override;
    void SongCrossFade(char const* name, float fadeSeconds, float startSeconds) override;
    void SongCrossFade(char const* name, float fadeSeconds, float startSeconds, float trackVolume) override;
    void SongSwitchCrossFade(char const* name, float fadeSeconds, float trackVolume) override;
    void SongSetCurrentTrackVolume(float volume) override;
    float SongGetApproximatePosition() override;
    bool SongIsPlaying() override;
    void BeginInterruption() override;
    void EndInterruption() override;

    /// The named sound's data ("sound/<name>.ogg"), from the library or loaded; null when it can't
    /// be loaded. noCaching (or a name preloaded as streamed): streamed and never kept.
    SmartPtr<ISoundDataSourceCache> GetSound(char const* name, bool noCaching);
    /// The song "<name>.ogg", streamed; songs never enter the library.
    SmartPtr<ISoundDataSourceCache> GetSong(char const* name);
    /// Whether the library holds data for the name.
    static bool IsInLibrary(char const* name);

    SmartPtr<Audio::AudioMixerOut> const& GetOutputMixer() const { return m_outputMixer; }
    SmartPtr<Audio::AudioMixer> const& GetSFXMixer() const { return m_sfxMixer; }
    SmartPtr<Audio::AudioMixer> const& GetMusicSubMixer() const { return m_musicSubMixer; }
    SmartPtr<Audio::Voice> const& GetMusicSubMixerVoice() const { return m_musicSubMixerVoice; }
    SmartPtr<Audio::Voice> const& GetSongVoice() const { return m_songVoice; }
    float GetMusicVolume() const { return m_musicVolume; }
    float GetTrackVolume() const { return m_trackVolume; }

protected:
    void SongPlay_Internal(char const* name, float fadeSeconds, bool switchPosition, float startSeconds,
                           float trackVolume) override;
    void SetMusicVolumeInternal(float volume) override;
    void SongStopInternal() override;
    void SongPauseInternal(bool paused) override;
    bool SongIsPausedInternal() override;

private:
    void PreloadSoundList();
    /// Says once per name that the song cannot be played, and why; the game goes on without it.
    void ReportUnplayableSong(char const* name);
    float MusicSubMixerLevel() const { return m_trackVolume * m_musicVolume * kMixerVoiceVolume; }

    SmartPtr<Audio::AudioMixerOut> m_outputMixer;
    SmartPtr<Audio::AudioMixer> m_sfxMixer;
    SmartPtr<Audio::AudioMixer> m_musicSubMixer;
    SmartPtr<Audio::Voice> m_sfxMixerVoice;
    SmartPtr<Audio::Voice> m_musicSubMixerVoice;
    SmartPtr<Audio::Voice> m_songVoice;
    float m_musicVolume;
    float m_trackVolume;
    /// The songs already reported as unplayable.
    std::set<std::string> m_reportedSongs;
};

} // namespace Vantle
