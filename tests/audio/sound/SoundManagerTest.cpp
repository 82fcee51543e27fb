/*
 * Tests the sound manager from two sides. The first fixture builds a small bundle on disk and, in
 * most tests, has no audio device: requests to play, stop or fade are recorded on voices, and Pump
 * mixes buffers on the test thread so that they take effect at known moments. This is why many
 * checks come in pairs, one on the handle right after a call and one on a mixer's active count
 * after the next buffer. One test lets the real output thread mix instead. The second fixture
 * leaves audio aside and uses a lifetime hook to park threads while the manager is created, asked
 * for and destroyed.
 */
#include "audio/AudioMixer.h"
#include "audio/Voice.h"
#include "audio/output/AudioMixerOut.h"
#include "audio/output/OpenALMixerOut.h"
#include "audio/sound/SoundManager.h"
#include "audio/sound/SoundManagerVAM.h"
#include "audio/sound/UISoundPlayer.h"
#include "audio/sound/VantleSound.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"

#include "audio/AudioOutputSupport.h"
#include "support/BoundedWait.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Vantle;
using namespace Vantle::Audio;

namespace
{

const u32 kManagerRate = 44100;
// Half a second, stereo, not looping.
const char kManagerEffectFile[] = "tone_stereo44100.ogg";
// Mono at 22050 Hz with a loop point: plays for ever.
const char kManagerSongFile[] = "tone_mono22050_loop.ogg";

/// The manager over a bundle of a few effects and two looping songs, with an output that has no
/// device: the test mixes every buffer itself, so each step is exact.
class SoundManagerTest : public ::testing::Test
{
protected:
    // The order matters: the driver is selected and the files are written before the manager
    // exists. Initialise is left to each test, so a test can still change the driver or the sound
    // list first.
    void SetUp() override
    {
        AudioTest::SelectOutputDriver(m_folder, AudioTest::NoDeviceDriver());
        std::filesystem::create_directories(m_folder / "bundle/sound");
        std::filesystem::create_directories(m_folder / "bundle/sfx");
        for (char const* name : {"beep", "boop", "tail", "streamy"})
            Copy(kManagerEffectFile, "bundle/sound/" + std::string(name) + ".ogg");
        Copy(kManagerSongFile, "bundle/songA.ogg");
        Copy(kManagerSongFile, "bundle/songB.ogg");
        // Half a second that does not loop, for positions.
        Copy(kManagerEffectFile, "bundle/songC.ogg");
        Copy(kManagerEffectFile, "bundle/songD.ogg");
        // The last name has no comma after it on purpose; the preload test relies on that.
        WriteSoundList("beep,boop,tail");
        FileSystem_Direct* bundle = new FileSystem_Direct();
        bundle->Initialise((m_folder / "bundle").c_str(), true);
        FileManager::GetInstance()->AddSystem(bundle, 1, 1);
        SoundManager::CreateInstance();
    }

    void TearDown() override
    {
        // A test may have ended the manager already.
        if (SoundManagerVAM* manager = Manager())
            manager->UnloadAllSounds();
        // Sounds are unloaded while the manager still exists, then the manager goes, and the file
        // systems it loads from are cleared last. A test may already have destroyed the manager,
        // so this call has to cope with there being none.
        SoundManager::DestroyInstance();
        FileManager::GetInstance()->ClearSystems();
    }

    void Copy(char const* fixture, std::string const& target)
    {
        std::filesystem::copy_file(std::string(VANTLE_AUDIO_TEST_DATA) + "/" + fixture, m_folder / target,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void WriteSoundList(std::string const& text)
    {
        std::ofstream(m_folder / "bundle/sfx/info.txt", std::ios::binary) << text;
    }

    static SoundManagerVAM* Manager() { return SoundManagerVAM::GetInstanceVAM(); }

    // ASSERT_TRUE leaves only this helper, not the calling test, so a failed initialisation is
    // reported but the test body carries on.
    static void Initialise() { ASSERT_TRUE(Manager()->Initialise("Sound/soundProj", 0x80000, 0, kManagerRate)); }

    // Buffers of 40 ms, as the output thread would mix them.
    static void Pump(u32 buffers)
    {
        // Mixes on the calling thread, which suits outputs without a device; the test that runs
        // the real output thread waits for queued buffers instead.
        for (u32 i = 0; i < buffers; ++i)
            Manager()->GetOutputMixer()->MixNextBuffer(OpenALMixerOut::FramesPerBuffer(kManagerRate));
    }

    // There are 25 buffers of 40 ms in a second, and two more cover the cut fraction and the
    // buffer in which a change lands. 0.5 s gives 12 + 2 = 14 buffers, or 0.56 s.
    static u32 BuffersFor(float seconds) { return static_cast<u32>(seconds * 25.0f) + 2; }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-sound-manager"};
};

TEST_F(SoundManagerTest, TheSoundListPreloadsOnlyNamesEndedByAComma)
{
    Initialise();
    EXPECT_TRUE(SoundManagerVAM::IsInLibrary("beep"));
    EXPECT_TRUE(SoundManagerVAM::IsInLibrary("boop"));
    EXPECT_FALSE(SoundManagerVAM::IsInLibrary("tail"));
}

TEST_F(SoundManagerTest, WithoutASoundListNothingIsPreloadedAndInitialisationSucceeds)
{
    // SetUp has already written the list; removing it works because the manager reads it only
    // during Initialise.
    std::filesystem::remove(m_folder / "bundle/sfx/info.txt");
    Initialise();
    EXPECT_FALSE(SoundManagerVAM::IsInLibrary("beep"));
    EXPECT_TRUE(Manager()->GetSFXMixer());
}

TEST_F(SoundManagerTest, TheMixerTreeHasTheMusicAndEffectBranches)
{
    Initialise();
    // New voices are counted as active once a buffer has been mixed, so the counts below need this
    // one.
    Pump(1);
    SmartPtr<AudioMixerOut> const& output = Manager()->GetOutputMixer();
    // The music voice and the SFX mixer's voice play in the output.
    EXPECT_EQ(output->GetActiveCount(), 2u);
    EXPECT_EQ(output->GetMusicMixer()->GetActiveCount(), 1u);
    // 0.8 is the level of the music branch with the music and track volumes both at 1; the volume
    // tests below multiply from it.
    EXPECT_FLOAT_EQ(Manager()->GetMusicSubMixerVoice()->GetRequest().m_volume, 0.8f);
    EXPECT_EQ(Manager()->GetMusicSubMixerVoice()->GetMixer(), output->GetMusicMixer().Get());
}

TEST_F(SoundManagerTest, AnEffectWithoutAHandlePlaysOnceAndLeavesNothingBehind)
{
    Initialise();
    // Without a handle the caller gets null back and has nothing to release; the voice has to
    // leave the mixer by itself when the sound ends.
    EXPECT_EQ(Manager()->SFXPlay("beep", 0, nullptr, 64, 0.0f), nullptr);
    Pump(1);
    EXPECT_EQ(Manager()->GetSFXMixer()->GetActiveCount(), 1u);
    Pump(BuffersFor(0.5f));
    EXPECT_EQ(Manager()->GetSFXMixer()->GetActiveCount(), 0u);
}

TEST_F(SoundManagerTest, AnEffectWithAHandlePlaysInThatHandle)
{
    Initialise();
    VantleSound* sound = Manager()->CreateNewSound();
    EXPECT_EQ(Manager()->SFXPlay("beep", 0, sound, 64, 0.0f), sound);
    EXPECT_TRUE(sound->IsPlaying());
    Pump(1);
    EXPECT_EQ(Manager()->GetSFXMixer()->GetActiveCount(), 1u);
    // Release takes the pointer by reference and sets it to null. The voice itself leaves the
    // mixer with the next buffer, not during the call.
    Manager()->Release(sound);
    EXPECT_EQ(sound, nullptr);
    Pump(1);
    EXPECT_EQ(Manager()->GetSFXMixer()->GetActiveCount(), 0u);
}

TEST_F(SoundManagerTest, TheUISoundPlayerPlaysStopsAndReleasesVoicesOfTheManager)
{
    Initialise();
    UISoundPlayer player(Manager());
    VantleSound* voice = player.CreateNewSound();
    ASSERT_NE(nullptr, voice);
    EXPECT_FALSE(player.IsPlaying(voice));
    EXPECT_EQ(voice, player.SFXPlay(AsciiString("beep"), 0, voice, 64, 0.0f));
    EXPECT_TRUE(player.IsPlaying(voice));
    Pump(1);
    EXPECT_EQ(1u, Manager()->GetSFXMixer()->GetActiveCount());
    player.Stop(voice, 0.0f);
    // The handle reports the stop at once, while the mixer's count drops only after the next
    // buffer is mixed.
    EXPECT_FALSE(player.IsPlaying(voice));
    Pump(1);
    EXPECT_EQ(0u, Manager()->GetSFXMixer()->GetActiveCount());
    // The voice takes the next sound.
    player.SFXPlay(AsciiString("boop"), 0, voice, 64, 0.0f);
    Pump(1);
    EXPECT_EQ(1u, Manager()->GetSFXMixer()->GetActiveCount());
    player.Release(voice);
    EXPECT_EQ(nullptr, voice);
    Pump(1);
    EXPECT_EQ(0u, Manager()->GetSFXMixer()->GetActiveCount());
}

TEST_F(SoundManagerTest, AHandleFinishesStopsAndPlaysAgainFromTheStart)
{
    Initialise();
    VantleSound* sound = Manager()->CreateNewSound();
    EXPECT_FALSE(sound->IsPlaying());
    sound->Load("beep");
    sound->Play();
    // Three buffers are 120 ms of a half second sound, so it must still be playing.
    Pump(3);
    EXPECT_TRUE(sound->IsPlaying());

    // A sound that ends leaves the mixer by itself.
    Pump(BuffersFor(0.5f));
    EXPECT_FALSE(sound->IsPlaying());

    sound->Play();
    Pump(2);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(Manager()->GetSFXMixer()->GetActiveCount(), 1u);

    sound->Stop(0.0f);
    EXPECT_FALSE(sound->IsPlaying());
    Pump(1);
    EXPECT_EQ(Manager()->GetSFXMixer()->GetActiveCount(), 0u);

    // Pausing a handle that is not playing sticks: the following Play is accepted but stays
    // paused, and IsPlaying remains false until Resume.
    sound->Pause();
    sound->Play();
    Pump(1);
    EXPECT_TRUE(sound->IsPaused());
    EXPECT_FALSE(sound->IsPlaying());
    sound->Resume();
    EXPECT_TRUE(sound->IsPlaying());
    Manager()->Release(sound);
}

TEST_F(SoundManagerTest, AFadedStopLeavesTheMixerAndTheNextPlayIsSilent)
{
    Initialise();
    VantleSound* sound = Manager()->CreateNewSound();
    sound->Load("beep");
    sound->Play();
    Pump(2);
    sound->Stop(0.25f);
    // During a fade the sound still counts as playing; it stops when the volume reaches 0.
    EXPECT_TRUE(sound->IsPlaying());
    // 0.25 s gives 6 + 2 = 8 buffers, or 0.32 s, enough for the fade to end but less than the rest
    // of the sound needs.
    Pump(BuffersFor(0.25f));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(Manager()->GetSFXMixer()->GetActiveCount(), 0u);

    // The faded volume stays: the next play is at 0 and ends at once.
    sound->Play();
    Pump(2);
    EXPECT_FALSE(sound->IsPlaying());
    Manager()->Release(sound);
}

TEST_F(SoundManagerTest, TheThirtyThirdEffectWaitsForARoom)
{
    Initialise();
    std::vector<VantleSound*> sounds;
    // Starts one effect more than the limit. No buffer is mixed in between, so the limit has to
    // count voices that were requested but not yet mixed.
    for (u32 i = 0; i < SoundManagerVAM::kMaxEffectVoices + 1; ++i)
    {
        sounds.push_back(Manager()->CreateNewSound());
        sounds.back()->Load("beep");
        sounds.back()->Play();
    }
    for (u32 i = 0; i < SoundManagerVAM::kMaxEffectVoices; ++i)
        EXPECT_TRUE(sounds[i]->IsPlaying()) << i;
    VantleSound* last = sounds.back();
    // The refused Play is not kept for later: once there is room, the test has to call Play again.
    EXPECT_FALSE(last->IsPlaying());
    Pump(1);
    EXPECT_EQ(Manager()->GetSFXMixer()->GetActiveCount(), SoundManagerVAM::kMaxEffectVoices);

    sounds[0]->Stop(0.0f);
    // Lets the stopped voice leave the mixer before the refused handle tries again.
    Pump(1);
    last->Play();
    EXPECT_TRUE(last->IsPlaying());
    // Iterates by reference because Release writes null into the pointer it is given.
    for (VantleSound*& sound : sounds)
        Manager()->Release(sound);
}

TEST_F(SoundManagerTest, AMissingSoundPlaysNothingAndHasNoTrackInfo)
{
    Initialise();
    SoundManager::TrackInfo info = Manager()->GetSoundTrackInfo("nothing");
    EXPECT_EQ(info.m_sampleRate, SoundManager::kNotFound);
    EXPECT_EQ(info.m_lengthInFrames, SoundManager::kNotFound);
    EXPECT_EQ(info.m_loopFrame, SoundManager::kNotFound);
    VantleSound* sound = Manager()->CreateNewSound();
    sound->Load("nothing");
    sound->Play();
    EXPECT_FALSE(sound->IsPlaying());
    Manager()->Release(sound);

    info = Manager()->GetSoundTrackInfo("beep");
    EXPECT_EQ(info.m_sampleRate, kManagerRate);
    // Half a second at 44100 Hz is 22050 frames. The effect file has no loop point, so its loop
    // frame stays kNotFound although the sound exists.
    EXPECT_EQ(info.m_lengthInFrames, 22050u);
    EXPECT_EQ(info.m_loopFrame, SoundManager::kNotFound);
}

TEST_F(SoundManagerTest, AStreamedPreloadPlaysFromItsFileAndStaysOutOfTheLibrary)
{
    Initialise();
    // The second argument asks for streaming, so the name must not show up in the library, neither
    // now nor after it has been played.
    Manager()->PreLoadSound("streamy", true);
    EXPECT_FALSE(SoundManagerVAM::IsInLibrary("streamy"));
    VantleSound* sound = Manager()->CreateNewSound();
    Manager()->SFXPlay("streamy", 0, sound, 64, 0.0f);
    EXPECT_TRUE(sound->IsPlaying());
    Pump(2);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_FALSE(SoundManagerVAM::IsInLibrary("streamy"));
    Manager()->Release(sound);
}

TEST_F(SoundManagerTest, SongsAndEffectsAreHeardInTheOutput)
{
    Initialise();
    // Returns the peak of the buffer mixed last, over both channels: 1764 frames of two samples,
    // so 3528 values.
    auto loudest = [] {
        AudioMixerOut& output = *Manager()->GetOutputMixer();
        int peak = 0;
        for (u32 i = 0; i < OpenALMixerOut::FramesPerBuffer(kManagerRate) * 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(output.GetChannels()[i])));
        return peak;
    };
    Pump(2);
    EXPECT_EQ(loudest(), 0);
    Manager()->SongPlay("songA");
    Pump(2);
    EXPECT_GT(loudest(), 1000);
    Manager()->SongStop();
    Pump(2);
    EXPECT_EQ(loudest(), 0);
    Manager()->SFXPlay("beep", 0, nullptr, 64, 0.0f);
    Pump(2);
    EXPECT_GT(loudest(), 1000);
}

TEST_F(SoundManagerTest, ASwitchedSongContinuesWhereTheLastOneWas)
{
    Initialise();
    Manager()->SongPlay("songC");
    // Six buffers are 0.24 s, well within the half second song, so the switch happens while it
    // plays.
    Pump(6);
    float position = Manager()->SongGetApproximatePosition();
    EXPECT_GT(position, 0.1f);
    // Keeps the voice of songC alive, so that the switch can be seen to use another voice and to
    // take this one out of the mixer.
    SmartPtr<Voice> songA = Manager()->GetSongVoice();

    Manager()->SongSwitchPlay("songD");
    EXPECT_FALSE(songA->IsInMixer());
    Pump(1);
    EXPECT_NE(Manager()->GetSongVoice().Get(), songA.Get());
    // The old song still moved on by the buffer in which the switch landed; the new one takes
    // over from there.
    EXPECT_NEAR(Manager()->SongGetApproximatePosition(), position + 0.04f, 0.001f);
    // The 5 is the length of the name, which is hashed without its terminator.
    EXPECT_EQ(Manager()->GetCurrentSongHash(), StringHash("songD", 5));
    EXPECT_TRUE(Manager()->SongIsPlaying());
}

TEST_F(SoundManagerTest, APlayedSongStartsAtTheGivenTime)
{
    Initialise();
    Manager()->SongPlay("songC", 0.25f);
    Pump(1);
    // One buffer of 40 ms has been mixed, yet the position still reads 0.25 and not 0.29: it tells
    // where the latest buffer began.
    EXPECT_FLOAT_EQ(Manager()->SongGetApproximatePosition(), 0.25f);
}

TEST_F(SoundManagerTest, ACrossFadeHandsTheMusicOverAndLeavesOnlyTheNewSong)
{
    Initialise();
    Manager()->SongPlay("songA");
    Pump(2);
    // Both objects are held here because the cross-fade replaces the manager's own references with
    // a new sub-mixer and voice.
    SmartPtr<Voice> oldSubMixerVoice = Manager()->GetMusicSubMixerVoice();
    SmartPtr<AudioMixer> oldSubMixer = Manager()->GetMusicSubMixer();

    Manager()->SongCrossFade("songB", 2.0f);
    Voice::VoiceState fadingOut = oldSubMixerVoice->GetRequest();
    // The old sub-mixer now sits below the new one, which applies the 0.8 itself. Its own level
    // therefore goes to 1; leaving it at 0.8 would make the old song drop to 0.64 at the start of
    // the fade.
    EXPECT_FLOAT_EQ(fadingOut.m_volume, 1.0f);
    EXPECT_FLOAT_EQ(fadingOut.m_volumeTarget, 0.0f);
    // Rates are per second: going from 1 to 0 in 2 s is -0.5, and the new song rises at 0.5.
    EXPECT_FLOAT_EQ(fadingOut.m_volumeRate, -0.5f);
    Voice::VoiceState fadingIn = Manager()->GetSongVoice()->GetRequest();
    EXPECT_FLOAT_EQ(fadingIn.m_volume, 0.0f);
    EXPECT_FLOAT_EQ(fadingIn.m_volumeTarget, 1.0f);
    EXPECT_FLOAT_EQ(fadingIn.m_volumeRate, 0.5f);
    EXPECT_NE(Manager()->GetMusicSubMixer().Get(), oldSubMixer.Get());
    EXPECT_FLOAT_EQ(Manager()->GetMusicSubMixerVoice()->GetRequest().m_volume, 0.8f);

    // Both songs play under the new sub-mixer while the fade runs.
    Pump(1);
    EXPECT_EQ(Manager()->GetMusicSubMixer()->GetActiveCount(), 2u);
    EXPECT_EQ(oldSubMixerVoice->GetMixer(), Manager()->GetMusicSubMixer().Get());
    // The music mixer still has a single child, since the old branch was moved under the new one
    // and not left beside it.
    EXPECT_EQ(Manager()->GetOutputMixer()->GetMusicMixer()->GetActiveCount(), 1u);

    // 2 s gives 50 + 2 = 52 buffers, after which the old branch must have removed itself.
    Pump(BuffersFor(2.0f));
    EXPECT_EQ(Manager()->GetMusicSubMixer()->GetActiveCount(), 1u);
    EXPECT_FALSE(oldSubMixerVoice->IsInMixer());
    EXPECT_TRUE(Manager()->SongIsPlaying());
    EXPECT_FLOAT_EQ(Manager()->GetSongVoice()->GetRequest().m_volume, 1.0f);
}

TEST_F(SoundManagerTest, ASwitchingCrossFadeStartsAtTheOldSongsPosition)
{
    Initialise();
    Manager()->SongPlay("songC");
    Pump(5);
    float position = Manager()->SongGetApproximatePosition();
    Manager()->SongSwitchCrossFade("songD", 1.0f);
    Pump(1);
    // The old song moves on for one more buffer of 40 ms before the new one picks up its position,
    // as in the plain switch.
    EXPECT_NEAR(Manager()->SongGetApproximatePosition(), position + 0.04f, 0.001f);
}

TEST_F(SoundManagerTest, MusicAndTrackVolumesSetTheSubMixerLevel)
{
    Initialise();
    Manager()->SetMusicVolume(0.5f);
    // The level is 0.8 * music volume * track volume, here 0.8 * 0.5 * 1 = 0.4.
    EXPECT_FLOAT_EQ(Manager()->GetMusicSubMixerVoice()->GetRequest().m_volume, 0.4f);
    Manager()->SongSetCurrentTrackVolume(2.0f);
    // Track volumes above 1 are held at 1.
    EXPECT_FLOAT_EQ(Manager()->GetTrackVolume(), 1.0f);
    Manager()->SongSetCurrentTrackVolume(0.5f);
    EXPECT_FLOAT_EQ(Manager()->GetMusicSubMixerVoice()->GetRequest().m_volume, 0.2f);
    Manager()->SongPlay("songA", 0.0f, 0.25f);
    // The third argument of SongPlay replaces the track volume instead of scaling it: 0.8 * 0.5 *
    // 0.25 = 0.1, where scaling the earlier 0.5 would give 0.05.
    EXPECT_FLOAT_EQ(Manager()->GetMusicSubMixerVoice()->GetRequest().m_volume, 0.1f);
}

TEST_F(SoundManagerTest, AStoppedSongIsNotPlayingAtOnce)
{
    Initialise();
    Manager()->SongPlay("songA");
    EXPECT_TRUE(Manager()->SongIsPlaying());
    // Stopped before a single buffer was mixed, so the answer has to come from the request and not
    // from the mixer. The second half repeats this with a song that is already being mixed.
    Manager()->SongStop();
    EXPECT_FALSE(Manager()->SongIsPlaying());
    EXPECT_EQ(Manager()->GetCurrentSongHash(), 0u);

    Manager()->SongPlay("songA");
    Pump(2);
    Manager()->SongStop();
    EXPECT_FALSE(Manager()->SongIsPlaying());
    Pump(1);
    EXPECT_EQ(Manager()->GetMusicSubMixer()->GetActiveCount(), 0u);
}

TEST_F(SoundManagerTest, AMissingSongStopsTheMusicAndKeepsTheSongVoice)
{
    Initialise();
    Manager()->SongPlay("songA");
    Pump(1);
    SmartPtr<Voice> song = Manager()->GetSongVoice();
    Manager()->SongPlay("nothing");
    // The failed request stops the current song but does not replace its voice, so the pointer
    // must be unchanged.
    EXPECT_EQ(Manager()->GetSongVoice().Get(), song.Get());
    EXPECT_FALSE(Manager()->SongIsPlaying());
    Pump(1);
    EXPECT_EQ(Manager()->GetMusicSubMixer()->GetActiveCount(), 0u);
    EXPECT_EQ(Manager()->GetSongTrackInfo("nothing").m_sampleRate, SoundManager::kNotFound);
    EXPECT_EQ(Manager()->GetSongTrackInfo("songA").m_sampleRate, kManagerRate);
}

TEST_F(SoundManagerTest, PausesAreRequestedOnTheMixerVoices)
{
    Initialise();
    Manager()->SongPlay("songA");
    Manager()->SongPause();
    EXPECT_TRUE(Manager()->SongIsPaused());
    Manager()->SongResume();
    EXPECT_FALSE(Manager()->SongIsPaused());
    // A new song clears a pause.
    Manager()->SongPause();
    Manager()->SongPlay("songB");
    EXPECT_FALSE(Manager()->SongIsPaused());

    Manager()->SFXPauseAll();
    Pump(1);
    // A paused effects branch stays in the output and still counts as active; pausing must not
    // remove it.
    EXPECT_TRUE(Manager()->GetOutputMixer()->GetActiveCount() == 2u);
    Manager()->SFXUnpauseAll();
}

TEST_F(SoundManagerTest, InterruptionsStopAndResumeTheOutput)
{
    Initialise();
    OpenALMixerOut* output = dynamic_cast<OpenALMixerOut*>(Manager()->GetOutputMixer().Get());
    ASSERT_NE(output, nullptr);
    Manager()->BeginInterruption();
    // The stop is a request held on the output itself, so it can be read at once and without a
    // device.
    EXPECT_TRUE(output->IsOutputStopped());
    Manager()->EndInterruption();
    EXPECT_FALSE(output->IsOutputStopped());
}

// The game thread changes songs and effects while the real output thread mixes: the tree stays
// whole and the thread is joined at shutdown. (Run under ThreadSanitizer too.)
TEST_F(SoundManagerTest, ChangesLandBetweenTheBuffersOfTheRunningThread)
{
    // Replaces the driver chosen in SetUp, which works because the output is made during
    // Initialise.
    AudioTest::SelectOutputDriver(m_folder, "null");
    Initialise();
    OpenALMixerOut* output = dynamic_cast<OpenALMixerOut*>(Manager()->GetOutputMixer().Get());
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(VantleTestSupport::WaitUntil([&] { return output->HasDevice(); }));
    VantleSound* sound = Manager()->CreateNewSound();
    Manager()->SongPlay("songA");
    for (int i = 0; i < 20; ++i)
    {
        // Reuses one handle in each round while its previous faded stop may still be running, so
        // replaying meets a voice the thread is working on.
        Manager()->SFXPlay("beep", 0, sound, 64, 0.0f);
        Manager()->SFXPlay("boop", 0, nullptr, 64, 0.5f);
        // A fade of 0.05 s is barely longer than a buffer, so cross-fades start and finish
        // continually while the thread mixes.
        Manager()->SongCrossFade(i % 2 == 0 ? "songB" : "songA", 0.05f);
        Manager()->SetMusicVolume(i % 2 == 0 ? 0.5f : 1.0f);
        sound->Stop(0.02f);
        u32 queued = output->GetQueuedBufferCount();
        // Waits for at least one more buffer, so the changes of this round meet a running mix
        // rather than piling up before it.
        ASSERT_TRUE(VantleTestSupport::WaitUntil([&] { return output->GetQueuedBufferCount() > queued; }));
    }
    Manager()->SongSwitchPlay("songB");
    EXPECT_TRUE(Manager()->SongIsPlaying());
    Manager()->SongStop();
    EXPECT_FALSE(Manager()->SongIsPlaying());
    Manager()->Release(sound);
}

TEST_F(SoundManagerTest, ShutdownStopsTheOutputThread)
{
    Initialise();
    // A weak pointer does not keep the output alive, so it can show that destroying the manager
    // released the last reference.
    WeakPtr<AudioMixerOut> output(Manager()->GetOutputMixer().Get());
    SoundManager::DestroyInstance();
    EXPECT_FALSE(output.IsAlive());
}

/// What the manager's lifetime hook saw, and the threads it holds at known points.
struct LifetimeWatch
{
    // Guards the members below and is the mutex used with m_changed. Tests also put their own
    // flags under it, so that a single condition variable serves them all.
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_asking = 0;
    int m_creating = 0;
    int m_destroyed = 0;
    /// While set, a maker waits inside LIFETIME_CREATING, holding every other asker back.
    bool m_holdCreator = false;
    // Set by the hook once the maker is parked, so a test knows that creation has begun and is
    // being held.
    bool m_creatorHeld = false;
};

// The hook is a plain function without a context argument, so it finds the current fixture's watch
// through this pointer.
LifetimeWatch* s_watch = nullptr;

// Runs on whichever thread raises the event, so the counters are changed under the lock and
// waiting tests are woken afterwards.
void WatchLifetime(SoundManager::LifetimeEvent event)
{
    std::unique_lock<std::mutex> lock(s_watch->m_lock);
    switch (event)
    {
    case SoundManager::LIFETIME_ASKING:
        ++s_watch->m_asking;
        break;
    case SoundManager::LIFETIME_CREATING:
        ++s_watch->m_creating;
        if (s_watch->m_holdCreator)
        {
            s_watch->m_creatorHeld = true;
            // The test must be told before the maker goes to sleep, as the notification at the end
            // of the function is not reached until the maker is let go.
            s_watch->m_changed.notify_all();
            // The wait gives up the lock, so other threads can still report their events while the
            // maker is parked.
            s_watch->m_changed.wait(lock, [] { return !s_watch->m_holdCreator; });
        }
        break;
    case SoundManager::LIFETIME_DESTROYED:
        ++s_watch->m_destroyed;
        break;
    }
    s_watch->m_changed.notify_all();
}

/// The manager's life across threads, each race made deterministic by holding one side at a
/// known point.
class SoundManagerInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears away a manager left by an earlier test before the hook is set, so its destruction
        // is not counted. The watch pointer is set before the hook because the hook uses it
        // without a check.
        SoundManager::DestroyInstance();
        s_watch = &m_watch;
        SoundManager::SetLifetimeHook(&WatchLifetime);
    }

    void TearDown() override
    {
        // The reverse of SetUp: the hook goes first, so that the final destruction cannot call it
        // with a null watch.
        SoundManager::SetLifetimeHook(nullptr);
        s_watch = nullptr;
        SoundManager::DestroyInstance();
    }

    template <typename Condition>
    bool WaitFor(Condition condition)
    {
        // The condition runs with the lock held and may read the watch's members directly. It
        // gives up after kMustHappen and returns false, so a lost event fails the test instead of
        // hanging it.
        std::unique_lock<std::mutex> lock(m_watch.m_lock);
        return m_watch.m_changed.wait_for(lock, VantleTestSupport::kMustHappen, condition);
    }

    LifetimeWatch m_watch;
};

// The bundle's workers preload sounds while the main thread makes the manager: an asker that
// comes while the manager is being made waits for it, and no second one is made beside it.
TEST_F(SoundManagerInstanceTest, AnAskerWhileTheManagerIsMadeWaitsForItAndGetsTheSameOne)
{
    m_watch.m_holdCreator = true;
    SoundManager* made = nullptr;
    std::thread maker([&made] { made = SoundManager::CreateInstance(); });
    // Makes sure the maker is already inside creation before the asker starts; otherwise the asker
    // could come first and simply find no manager.
    ASSERT_TRUE(WaitFor([this] { return m_watch.m_creatorHeld; }));
    SoundManager* asked = nullptr;
    std::thread asker([&asked] { asked = SoundManager::GetInstance(); });
    // The asker found no manager and now waits behind the held maker.
    ASSERT_TRUE(WaitFor([this] { return m_watch.m_asking == 1; }));
    {
        // The flag is cleared under the lock the maker waits with, so the change cannot slip
        // between its check and its sleep and be missed.
        std::lock_guard<std::mutex> const guard(m_watch.m_lock);
        m_watch.m_holdCreator = false;
    }
    m_watch.m_changed.notify_all();
    maker.join();
    asker.join();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(asked, made);
    // Both threads are joined by now, so the results and the counter can be read without the lock.
    EXPECT_EQ(m_watch.m_creating, 1);
}

// A late caller (a sound unloaded at shutdown, a cue's handle let go) once made a second manager
// silently: after destruction the answer is null until a new game creates one.
TEST_F(SoundManagerInstanceTest, AfterDestructionNothingButCreateMakesAManager)
{
    SoundManager* first = SoundManager::CreateInstance();
    ASSERT_NE(first, nullptr);
    SoundManager::DestroyInstance();
    EXPECT_EQ(SoundManager::GetInstance(), nullptr);
    EXPECT_EQ(SoundManagerVAM::GetInstanceVAM(), nullptr);
    // A scoped use tests false when there is no manager, which is how late callers notice that
    // they have to do nothing.
    EXPECT_FALSE(SoundManager::ScopedUse());
    EXPECT_EQ(m_watch.m_creating, 1);
    EXPECT_EQ(m_watch.m_destroyed, 1);

    SoundManager* second = SoundManager::CreateInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SoundManager::GetInstance(), second);
    // Creating while a manager exists returns the existing one, and the creation count below stays
    // at 2.
    EXPECT_EQ(SoundManager::CreateInstance(), second);
    EXPECT_EQ(m_watch.m_creating, 2);
}

// A worker that took the manager before the game ended keeps a whole manager until it is done:
// meanwhile askers get null and make nothing, and the manager goes once the worker lets go.
TEST_F(SoundManagerInstanceTest, DestructionWaitsForAWorkerStillUsingTheManager)
{
    SoundManager* manager = SoundManager::CreateInstance();
    bool holding = false;
    bool release = false;
    // Starts at -1 so that a worker that never got to its reading cannot be mistaken for one that
    // saw 0 destructions.
    int destroyedWhileUsed = -1;
    float volumeSeen = 0.0f;
    std::thread worker([&] {
        // Lives until the end of the thread function, so the manager stays in use beyond the
        // locked block, up to and including the volume read.
        SoundManager::ScopedUse const use;
        {
            std::unique_lock<std::mutex> lock(m_watch.m_lock);
            holding = use.Get() == manager;
            m_watch.m_changed.notify_all();
            // The worker sleeps here without the lock but with the manager in use, which is the
            // situation the destroyer has to wait out.
            m_watch.m_changed.wait(lock, [&release] { return release; });
            destroyedWhileUsed = m_watch.m_destroyed;
        }
        // Read after destruction was requested: the full volume of 1 shows that the manager is
        // still whole.
        volumeSeen = use->GetMusicVolume();
    });
    ASSERT_TRUE(WaitFor([&holding] { return holding; }));
    // Needs a thread of its own, because the call blocks until the worker lets go and the test has
    // to go on meanwhile.
    std::thread destroyer([] { SoundManager::DestroyInstance(); });
    // Null here means that destruction has begun, as new askers are turned away before the old
    // user has finished.
    ASSERT_TRUE(VantleTestSupport::WaitUntil([] { return SoundManager::GetInstance() == nullptr; }));
    EXPECT_FALSE(SoundManager::ScopedUse());
    {
        std::lock_guard<std::mutex> const guard(m_watch.m_lock);
        EXPECT_EQ(m_watch.m_destroyed, 0);
        release = true;
    }
    m_watch.m_changed.notify_all();
    // The worker ends first, which drops its use and lets the destroyer complete.
    worker.join();
    destroyer.join();
    EXPECT_EQ(destroyedWhileUsed, 0);
    EXPECT_FLOAT_EQ(volumeSeen, 1.0f);
    EXPECT_EQ(m_watch.m_destroyed, 1);
    EXPECT_EQ(m_watch.m_creating, 1);
    EXPECT_EQ(SoundManager::GetInstance(), nullptr);
}

} // namespace
