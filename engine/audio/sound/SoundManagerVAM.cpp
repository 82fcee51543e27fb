/*
 * Plays effects and songs through a tree of software mixers and keeps decoded effects in a library
 * shared by the whole process. InitialiseInternal hangs the effects mixer on the output and a
 * music sub-mixer on the output's music mixer, then preloads the sound list; until it has run,
 * song calls do nothing. Effects are looked up by name hash and loaded when absent, while songs
 * are opened as streams on each request. Song starts, switches and cross-fades meet in
 * SongPlay_Internal, which changes the tree while holding the output lock. Pausing and volume act
 * on the mixers' voices, so they reach everything playing beneath them.
 */
#include "audio/sound/SoundManagerVAM.h"

#include "audio/StaticSoundSource.h"
#include "audio/VAMAudioController.h"
#include "core/base/ConsoleLog.h"
#include "core/base/CriticalSection.h"
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/text/StringHash.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace Vantle
{

static const char kSFXMixerName[] = "SFX Mixer";
static const char kMusicSubMixerName[] = "Music Sub Mixer";
static const char kSoundListPath[] = "sfx/info.txt";
static const char kSoundFolder[] = "sound/";
static const char kSoundExtension[] = ".ogg";
static const char kPCMFolder[] = "sfx/";
static const char kPCMExtension[] = ".wav.pcm";
static const char kSoundListSeparator = ',';

namespace
{
/// The loaded sounds by name hash (an entry without data is loaded again when asked for) and the
/// names to stream, shared with the preload jobs on worker threads.
struct SoundLibrary
{
    // Guards both containers below. It is held for lookups and changes only, not while a sound is
    // read from its file.
    CriticalSection m_lock;
    std::map<u32, SmartPtr<ISoundDataSourceCache>> m_loaded;
    std::set<u32> m_streamed;
};

SoundLibrary& Library()
{
    // Never deleted, so a worker still preloading at process exit finds it intact. It also
    // outlives the manager: a manager created later finds the sounds already loaded.
    static SoundLibrary* s_library = new SoundLibrary();
    return *s_library;
}

u32 NameHash(char const* name)
{
    return name != nullptr ? StringHash(name, static_cast<int>(std::strlen(name))) : 0;
}

SoundManager::TrackInfo InfoOf(SmartPtr<ISoundDataSourceCache> const& data)
{
    SoundManager::TrackInfo info;
    // Without data each field keeps kNotFound, which is how callers recognise an unknown sound.
    if (!data)
        return info;
    info.m_sampleRate = data->SampleRate();
    info.m_lengthInFrames = data->LengthInFrames();
    info.m_loopFrame = data->LoopToFrame();
    return info;
}
} // namespace

SoundManagerVAM::SoundManagerVAM()
    : SoundManager(), m_outputMixer(), m_sfxMixer(), m_musicSubMixer(), m_sfxMixerVoice(), m_musicSubMixerVoice(),
      m_songVoice(), m_musicVolume(1.0f), m_trackVolume(1.0f)
{
}

SoundManagerVAM::~SoundManagerVAM()
{
    // Voices go before the mixers they play, and the output goes last. A reference kept here would
    // hold the output alive past the release below, and its thread would not be joined.
    m_songVoice.Reset();
    m_musicSubMixerVoice.Reset();
    m_sfxMixerVoice.Reset();
    m_musicSubMixer.Reset();
    m_sfxMixer.Reset();
    m_outputMixer.Reset();
    // The manager was the output's last user: drop the process-wide reference as well, so the
    // audio thread is joined now rather than never.
    Audio::AudioMixerOut::ReleaseDefaultOutputMixer();
}

SoundManagerVAM* SoundManagerVAM::GetInstanceVAM()
{
    // The downcast holds because MakeInstanceLocked creates nothing but a SoundManagerVAM. Null
    // passes through once DestroyInstance has begun.
    return static_cast<SoundManagerVAM*>(SoundManager::GetInstance());
}

bool SoundManagerVAM::InitialiseInternal(char const*, u32 sampleRate)
{
    // The output comes first because both mixers attach to it and because GetSound reads its
    // sample rate during the preload at the end.
    m_outputMixer = Audio::AudioMixerOut::SetDefaultOutputMixer(sampleRate);
    m_sfxMixer = new Audio::AudioMixer(kSFXMixerName);
    m_musicSubMixer = new Audio::AudioMixer(kMusicSubMixerName);
    m_sfxMixerVoice = m_outputMixer->AddSound(SmartPtr<Audio::SoundSource>(m_sfxMixer.Get()));
    m_musicSubMixerVoice =
        m_outputMixer->GetMusicMixer()->AddSound(SmartPtr<Audio::SoundSource>(m_musicSubMixer.Get()));
    m_sfxMixerVoice->SetVolume(kMixerVoiceVolume);
    m_musicSubMixerVoice->SetVolume(kMixerVoiceVolume);
    PreloadSoundList();
    return true;
}

void SoundManagerVAM::PreloadSoundList()
{
    File list(kSoundListPath, FileOpenMode::FILEOPENMODE_READ);
    // A missing or empty list is no failure: initialisation still succeeds and sounds load when
    // first asked for.
    if (!list.Load(nullptr, 0) || list.Data() == nullptr)
        return;
    char const* text = static_cast<char const*>(list.Data());
    u32 size = list.Size();
    // Each name ends at a comma; text after the last comma is not a name. Spaces and line breaks
    // belong to the names.
    u32 start = 0;
    // For "hit,jump," the commas are at 3 and 8: the first name is 3 characters from 0, then start
    // becomes 4 and the second is 4 characters from there.
    for (u32 i = 0; i < size; ++i)
    {
        if (text[i] != kSoundListSeparator)
            continue;
        std::string name(text + start, i - start);
        GetSound(name.c_str(), false);
        start = i + 1;
    }
}

void SoundManagerVAM::PreLoadSound(char const* name)
{
    PreLoadSound(name, false);
}

void SoundManagerVAM::PreLoadSound(char const* name, bool streamed)
{
    if (!streamed)
    {
        GetSound(name, false);
        return;
    }
    SoundLibrary& library = Library();
    ScopedCriticalSection guard(library.m_lock);
    // Only marks the name; no file is opened here. A sound already in the library is still served
    // from there, and unloading leaves the mark in place.
    library.m_streamed.insert(NameHash(name));
}

void SoundManagerVAM::UnloadSound(char const* name)
{
    SoundLibrary& library = Library();
    ScopedCriticalSection guard(library.m_lock);
    // Drops the library's reference only; whoever still holds the data keeps it alive.
    library.m_loaded.erase(NameHash(name));
}

void SoundManagerVAM::UnloadAllSounds()
{
    SoundLibrary& library = Library();
    ScopedCriticalSection guard(library.m_lock);
    library.m_loaded.clear();
}

bool SoundManagerVAM::IsInLibrary(char const* name)
{
    SoundLibrary& library = Library();
    ScopedCriticalSection guard(library.m_lock);
    auto found = library.m_loaded.find(NameHash(name));
    // An entry can exist with null data after a failed load, so finding the key is not enough.
    return found != library.m_loaded.end() && found->second;
}

void SoundManagerVAM::SFXPauseAll()
{
    if (m_sfxMixerVoice)
        m_sfxMixerVoice->SetPaused(true);
}

void SoundManagerVAM::SFXUnpauseAll()
{
    if (m_sfxMixerVoice)
        m_sfxMixerVoice->SetPaused(false);
}

SoundManager::TrackInfo SoundManagerVAM::GetSoundTrackInfo(char const* name)
{
    // Asks without caching: a loaded sound answers from the library, another is opened for its
    // figures and not stored.
    return InfoOf(GetSound(name, true));
}

SoundManager::TrackInfo SoundManagerVAM::GetSongTrackInfo(char const* name)
{
    return InfoOf(GetSong(name));
}

// Tries the library first, then the compressed file, then raw PCM. The result is stored unless the
// caller or the streamed set rules that out; null means neither file gave a sound.
SmartPtr<ISoundDataSourceCache> SoundManagerVAM::GetSound(char const* name, bool noCaching)
{
    if (name == nullptr)
        return nullptr;
    SoundLibrary& library = Library();
    u32 hash = NameHash(name);
    bool streamed = noCaching;
    {
        ScopedCriticalSection guard(library.m_lock);
        streamed = streamed || library.m_streamed.count(hash) != 0;
        auto found = library.m_loaded.find(hash);
        if (found != library.m_loaded.end() && found->second)
            return found->second;
    }

    // Loading runs outside the lock: two threads may load the same sound, and the first to
    // store it wins.
    SmartPtr<ISoundDataSourceCache> data;
    std::string path = std::string(kSoundFolder) + name + kSoundExtension;
    u32 sampleRate = m_outputMixer ? m_outputMixer->GetSampleRate() : 0;
    if (FileManager::GetInstance()->FileExists(path.c_str()))
        data = VAMAudioController::LoadSound(path.c_str(), streamed, false, sampleRate);
    // Reached when the first file is absent and also when it fails to load. For "hit" the order is
    // sound/hit.ogg, then sfx/hit.wav.pcm.
    if (!data)
        data = VAMAudioController::LoadSoundPCM((std::string(kPCMFolder) + name + kPCMExtension).c_str());
    if (streamed)
        return data;

    ScopedCriticalSection guard(library.m_lock);
    // Creates an empty entry if there is none. A thread that lost the race returns the stored data
    // and drops its own, so all users share one copy; a failed load leaves null, which the next
    // request tries again.
    SmartPtr<ISoundDataSourceCache>& entry = library.m_loaded[hash];
    if (entry)
        return entry;
    entry = data;
    return data;
}

void SoundManagerVAM::ReportUnplayableSong(char const* name)
{
    std::string const file = std::string(name) + kSoundExtension;
    // The insertion fails for a name already reported, so a song requested repeatedly writes one
    // line per manager.
    if (!m_reportedSongs.insert(file).second)
        return;
    char const* reason = FileManager::GetInstance()->FileExists(file.c_str()) ? "not an Ogg Vorbis sound" : "missing";
    Vantle::ConsoleLog::WriteLine("song " + file + ": " + reason + "; the game goes on without it");
}

SmartPtr<ISoundDataSourceCache> SoundManagerVAM::GetSong(char const* name)
{
    if (name == nullptr || !m_outputMixer)
        return nullptr;
    // Unlike effects, song names get no folder in front, so the name must carry its own path.
    std::string path = std::string(name) + kSoundExtension;
    // The music mixer plays at the output's rate; the output's own field is the one the audio
    // thread never writes.
    return VAMAudioController::LoadSound(path.c_str(), true, false, m_outputMixer->GetSampleRate());
}

void SoundManagerVAM::SongPlay(char const* name, float startSeconds)
{
    // Recorded before anything is loaded, so the current song hash names the song last asked for
    // even if it cannot be played.
    RememberSong(name);
    SongPlay_Internal(name, 0.0f, false, startSeconds, 1.0f);
}

void SoundManagerVAM::SongPlay(char const* name, float startSeconds, float trackVolume)
{
    RememberSong(name);
    SongPlay_Internal(name, 0.0f, false, startSeconds, trackVolume);
}

void SoundManagerVAM::SongSwitchPlay(char const* name, float trackVolume)
{
    RememberSong(name);
    SongPlay_Internal(name, 0.0f, true, 0.0f, trackVolume);
}

void SoundManagerVAM::SongCrossFade(char const* name, float fadeSeconds, float startSeconds)
{
    RememberSong(name);
    SongPlay_Internal(name, fadeSeconds, false, startSeconds, 1.0f);
}

void SoundManagerVAM::SongCrossFade(char const* name, float fadeSeconds, float startSeconds, float trackVolume)
{
    RememberSong(name);
    SongPlay_Internal(name, fadeSeconds, false, startSeconds, trackVolume);
}

void SoundManagerVAM::SongSwitchCrossFade(char const* name, float fadeSeconds, float trackVolume)
{
    RememberSong(name);
    SongPlay_Internal(name, fadeSeconds, true, 0.0f, trackVolume);
}

void SoundManagerVAM::SongSetCurrentTrackVolume(float volume)
{
    m_trackVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_musicSubMixerVoice)
        m_musicSubMixerVoice->SetVolume(MusicSubMixerLevel());
}

float SoundManagerVAM::SongGetApproximatePosition()
{
    // SongStop leaves m_songVoice set, so the last song's voice is still asked after a stop, and a
    // later switch can take its position.
    return m_songVoice ? m_songVoice->GetApproximateTimeSeconds() : 0.0f;
}

bool SoundManagerVAM::SongIsPlaying()
{
    return m_songVoice && m_songVoice->IsInMixer() && !m_songVoice->IsPauseRequested();
}

void SoundManagerVAM::BeginInterruption()
{
    if (m_outputMixer)
        m_outputMixer->StopOutput();
}

void SoundManagerVAM::EndInterruption()
{
    if (m_outputMixer)
        m_outputMixer->ResumeOutput();
}

void SoundManagerVAM::SetMusicVolumeInternal(float volume)
{
    m_musicVolume = volume;
    if (m_musicSubMixerVoice)
        m_musicSubMixerVoice->SetVolume(MusicSubMixerLevel());
}

void SoundManagerVAM::SongStopInternal()
{
    // Also ends an earlier song still fading out, because a cross-fade moves it inside this
    // sub-mixer.
    if (m_musicSubMixer)
        m_musicSubMixer->RemoveAllVoices();
}

void SoundManagerVAM::SongPauseInternal(bool paused)
{
    if (m_musicSubMixerVoice)
        m_musicSubMixerVoice->SetPaused(paused);
}

bool SoundManagerVAM::SongIsPausedInternal()
{
    return m_musicSubMixerVoice && m_musicSubMixerVoice->IsPauseRequested();
}

// A zero fade replaces the song inside the present sub-mixer; any other fade builds a new
// sub-mixer around the old one. switchPosition takes precedence over startSeconds.
void SoundManagerVAM::SongPlay_Internal(char const* name, float fadeSeconds, bool switchPosition, float startSeconds,
                                        float trackVolume)
{
    // Songs need the mixer tree that Initialise builds.
    if (!m_outputMixer)
        return;
    // The song is opened before the output lock is taken, so file access does not hold up the
    // mixing thread.
    SmartPtr<Audio::StaticSoundSource> source;
    SmartPtr<ISoundDataSourceCache> data = GetSong(name);
    if (data)
        source = new Audio::StaticSoundSource(data, name);
    else if (name != nullptr)
        ReportUnplayableSong(name);

    // The whole change lands between two buffers.
    ScopedCriticalSection guard(m_outputMixer->GetOutputLock());
    SmartPtr<Audio::SoundSource> songSource(source.Get());
    if (fadeSeconds == 0.0f)
    {
        m_musicSubMixer->RemoveAllVoices();
        // Lifts a pause left from the previous song; otherwise the new one would start silent.
        m_musicSubMixerVoice->SetPaused(false);
        m_trackVolume = trackVolume;
        // An unplayable song still ends the old one and leaves silence.
        if (!source)
            return;
        SmartPtr<Audio::Voice> song = m_musicSubMixer->AddSound(songSource);
        m_musicSubMixerVoice->SetVolume(MusicSubMixerLevel());
        // m_songVoice is still the previous song here, so its position must be read before the
        // assignment below.
        if (switchPosition && m_songVoice)
            song->SetTime(0, m_songVoice);
        else if (startSeconds > 0.0f)
            song->SetTimeSeconds(startSeconds, SmartPtr<Audio::Voice>());
        m_songVoice = song;
        return;
    }

    // The old sub-mixer fades from the track volume itself (not the level its voice plays at).
    SmartPtr<Audio::Voice> oldVoice = m_musicSubMixerVoice;
    // With a track volume of 0.5 and a 2 second fade, the old voice goes from 0.5 to 0 in 2
    // seconds. This must precede the assignment of the new track volume.
    oldVoice->SetVolume(m_trackVolume, 0.0f, fadeSeconds);
    oldVoice->SetEndWhenSilent(true);
    m_trackVolume = trackVolume;

    SmartPtr<Audio::AudioMixer> subMixer(new Audio::AudioMixer(kMusicSubMixerName));
    SmartPtr<Audio::AudioMixer> const& musicMixer = m_outputMixer->GetMusicMixer();
    SmartPtr<Audio::Voice> subMixerVoice = musicMixer->AddSound(SmartPtr<Audio::SoundSource>(subMixer.Get()));
    // The fading song now plays inside the new sub-mixer and leaves it when silent.
    musicMixer->RemoveVoice(oldVoice.Get());
    // Fades can nest: going from A to B and soon to C puts A inside B's sub-mixer and that inside
    // C's. oldVoice keeps the voice alive between removal and adding.
    subMixer->AddVoice(oldVoice);

    m_musicSubMixer = subMixer;
    m_musicSubMixerVoice = subMixerVoice;
    m_musicSubMixerVoice->SetVolume(MusicSubMixerLevel());
    if (!source)
        return;
    SmartPtr<Audio::Voice> song = m_musicSubMixer->AddSound(songSource);
    // The fade-in runs on the song's own voice while track and music volume sit on the
    // sub-mixer's, so a volume change during the fade does not disturb the ramp.
    song->SetVolume(0.0f, 1.0f, fadeSeconds);
    if (switchPosition)
    {
        if (m_songVoice)
            song->SetTime(0, m_songVoice);
    }
    else if (startSeconds > 0.0f)
    {
        song->SetTimeSeconds(startSeconds, SmartPtr<Audio::Voice>());
    }
    m_songVoice = song;
}

} // namespace Vantle
