/*
 * Checks how voices keep time and change over a series of buffers: frame counts at a given pitch,
 * volume and pitch ramps, seeks, loops, and the end of a voice. The early tests call the
 * conversion, voice state and advancer code by itself, while later ones run full mixer passes and
 * look at the voice in between. One test has two threads share a directional voice. The final
 * group listens to the reports sent to the mixer viewer, which arrive when the reporting manager
 * is flushed, so records are counted after a flush.
 */
#include "FakeDataSource.h"

#include "audio/AudioMixer.h"
#include "audio/AudioMixerBase.h"
#include "audio/ISoundAdvancer.h"
#include "audio/MixerRegistry.h"
#include "audio/StaticSoundSource.h"
#include "audio/Voice.h"
#include "audio/VoiceDirectional.h"
#include "core/runtime/ReportTarget.h"
#include "core/runtime/ReportingManager.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Vantle;
using namespace Vantle::Audio;
using AudioTest::Ramp;
using AudioTest::VectorCache;

namespace VoiceTestLocal
{

const u32 kRate = 44100;

SmartPtr<SoundSource> MakeSource(u32 frames, u32 loop = SoundSource::kNoLoop, i16 level = 1000)
{
    // Each sample has the same level, so the output shows the gain directly, whatever the
    // position.
    SmartPtr<ISoundDataSourceCache> cache(new VectorCache(std::vector<i16>(frames, level), 1, kRate, loop));
    return SmartPtr<SoundSource>(new StaticSoundSource(cache, "tone"));
}

SmartPtr<AudioMixerBase> MakeMixer()
{
    SmartPtr<AudioMixerBase> mixer(new AudioMixerBase("Voice Test Mixer"));
    const float angles[2] = {-1.0471967f, 1.0471967f};
    mixer->SetupChannels(2, angles, kRate);
    return mixer;
}

void Pass(AudioMixerBase& mixer, u32 frames)
{
    // Requests made between two passes, such as a seek or a fade, show up in the next one. Several
    // tests below therefore run a pass before reading the position or the live state.
    mixer.Advance(frames);
    mixer.UpdateState();
    mixer.MixVoices(frames, true);
    mixer.CombineMonoWithChannels();
}

TEST(FrameConversionTest, InputAndOutputFramesForPitchAndRamps)
{
    // A resampled count includes one frame more than the pure product, so 1764 at pitch 2 needs
    // 3528 + 1 = 3529, and even 0 frames need 1. Within the unity window nothing is added. The
    // rising ramp gains 44.1 x 1000 / 44100 = 1.0 and is counted at its final pitch: 1000 x 2 + 1
    // = 2001.
    const struct
    {
        u32 frames;
        float pitch;
        float rate;
        u32 input;
        u32 outputOfInput;
    } cases[] = {
        {1764, 1.0f, 0.0f, 1764, 1764},
        {1764, 2.0f, 0.0f, 3529, 1764},
        {1764, 0.5f, 0.0f, 883, 1764},
        {0, 2.0f, 0.0f, 1, 0},
        {1000, 1.0f, 44.1f, 2001, 1001}, // the pitch doubles over the 1000 frames
        // Falling from 2 to 1: counted at the start pitch, so no frame the kernel reads is missed.
        {1000, 2.0f, -44.1f, 2001, 1000},
        {44100, 0.99995f, 0.0f, 44100, 44100}, // within the kernels' frame-for-frame window
    };
    for (auto const& c : cases)
    {
        u32 input = ISoundAdvancer::NumberOfInputFramesNeeded(c.frames, kRate, c.pitch, c.rate);
        EXPECT_EQ(input, c.input) << c.frames << " at " << c.pitch << "/" << c.rate;
        EXPECT_NEAR(ISoundAdvancer::NumberOfOutputFramesNeeded(input, kRate, c.pitch, c.rate), c.outputOfInput, 1)
            << c.frames << " at " << c.pitch << "/" << c.rate;
    }
    // Nonsense pitches give bounded counts instead of undefined conversions.
    EXPECT_EQ(ISoundAdvancer::NumberOfOutputFramesNeeded(0, kRate, 2.0f, 0.0f), 0u);
    // At pitch 0 the source is never used up, so the answer is the largest count and not the
    // result of a division by zero.
    EXPECT_EQ(ISoundAdvancer::NumberOfOutputFramesNeeded(100, kRate, 0.0f, 0.0f), 0xFFFFFFFFu);
    EXPECT_EQ(ISoundAdvancer::NumberOfInputFramesNeeded(100, kRate, -5.0f, 0.0f), 0u);
}

TEST(VoiceStateTest, AdvanceConsumesSourceFramesAtThePitch)
{
    Voice::VoiceState state;
    state.m_pitch = state.m_pitchTarget = 2.0f;
    EXPECT_EQ(state.Advance(1764, kRate), 3528u);

    // A ramp from 1.0 that reaches 2.0 halfway through the buffer.
    Voice::VoiceState ramp;
    ramp.m_pitchTarget = 2.0f;
    ramp.m_pitchRate = 1.0f / (882.0f / kRate);
    // The first 882 frames run at an average pitch of 1.5 and use 1323 source frames. The other
    // 882 run at 2.0 and use 1764, which makes 3087. The pitch then has to be exactly 2.0 with a
    // rate of 0, so that the ramp cannot overshoot.
    EXPECT_NEAR(ramp.Advance(1764, kRate), 3087u, 1);
    EXPECT_EQ(ramp.m_pitch, 2.0f);
    EXPECT_EQ(ramp.m_pitchRate, 0.0f);

    Voice::VoiceState paused;
    paused.m_paused = true;
    paused.m_volumeRate = -1.0f;
    // Pausing freezes the ramps as well as the position: the volume stays at 1.0 although a rate
    // of -1 is set.
    EXPECT_EQ(paused.Advance(1000, kRate), 0u);
    EXPECT_EQ(paused.m_volume, 1.0f);

    Voice::VoiceState fading;
    fading.m_volumeTarget = 0.0f;
    fading.m_volumeRate = -2.0f;
    EXPECT_EQ(fading.Advance(kRate / 4, kRate), kRate / 4u);
    EXPECT_NEAR(fading.m_volume, 0.5f, 1e-4f);
    // Another half second at -2 per second would take the volume from 0.5 to -0.5. It has to stop
    // at the target 0 and clear the rate.
    fading.Advance(kRate / 2, kRate);
    EXPECT_EQ(fading.m_volume, 0.0f);
    EXPECT_EQ(fading.m_volumeRate, 0.0f);
}

TEST(StaticAdvancerTest, LoopsAndEndsWithoutWrapping)
{
    // With 5000 frames and a loop to 1000, 4900 + 300 overshoots the end by 200 and lands on 1200.
    // In the last row the plain 32-bit sum would wrap round to 3999 and look like a position
    // inside the sound, so it must be recognised as past the end.
    const struct
    {
        u32 loop;
        u32 start;
        u32 advance;
        u32 position;
        bool alive;
    } cases[] = {
        {1000, 4900, 300, 1200, true},
        {SoundSource::kNoLoop, 4900, 300, 5000, false},
        {5000, 4900, 300, 5000, false}, // a loop frame at the end is no loop
        {1000, 0, 0xFFFFFFFFu, 1000 + (0xFFFFFFFFu - 5000) % 4000, true},
        {SoundSource::kNoLoop, 4000, 0xFFFFFFFFu, 5000, false},
    };
    for (auto const& c : cases)
    {
        SmartPtr<SoundSource> source = MakeSource(5000, c.loop);
        ISoundAdvancer* advancer = source->CreateAdvancer();
        // A new advancer starts at 0, so this first call puts it on the row's start frame. The
        // result under test is that of the second call.
        advancer->Advance(c.start);
        EXPECT_EQ(advancer->Advance(c.advance), c.alive) << c.loop << "/" << c.start << "+" << c.advance;
        EXPECT_EQ(advancer->GetPosition(), c.position) << c.loop << "/" << c.start << "+" << c.advance;
        source->DestroyAdvancer(advancer);
    }
}

TEST(VoiceTest, FadeToSilenceEndsTheVoiceOnlyWhenAskedTo)
{
    for (bool endWhenSilent : {true, false})
    {
        SmartPtr<AudioMixerBase> mixer = MakeMixer();
        // The source lasts four seconds, far longer than the passes below, so the voice cannot
        // leave just because its sound ran out.
        SmartPtr<Voice> voice = mixer->AddSound(MakeSource(kRate * 4));
        voice->SetEndWhenSilent(endWhenSilent);
        Pass(*mixer, 441);
        voice->FadeVolume(0.0f, 0.5f);
        // Half a second in 50 buffers of 10 ms; the fade reaches 0 at the advance after the last one.
        for (int i = 0; i < 50; ++i)
            Pass(*mixer, 441);
        // Fifty buffers have been mixed, but the last one started with about a fiftieth of the
        // volume left, so its first frame is still above 0.
        EXPECT_GT(mixer->GetChannels()[0], 0);
        EXPECT_EQ(mixer->GetActiveCount(), 1u);
        // One pass brings the volume to 0 and a second gives the voice the chance to leave. If it
        // was not asked to end, it stays active and goes on playing silently.
        Pass(*mixer, 441);
        Pass(*mixer, 441);
        EXPECT_EQ(voice->GetLiveState().m_volume, 0.0f);
        EXPECT_EQ(mixer->GetActiveCount(), endWhenSilent ? 0u : 1u) << endWhenSilent;
        EXPECT_EQ(mixer->GetChannels()[0], 0);
    }
}

TEST(VoiceTest, RampArrivingWithinTwoFramesIsAppliedAtOnce)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    SmartPtr<Voice> voice = mixer->AddSound(MakeSource(1000, SoundSource::kNoLoop, 10000));
    // The ramp lasts two frames. Without the shortcut the first sample would still be at full
    // level, 10000; with it the pass starts at 0.5 and gives 5000, with no rate left over.
    voice->SetVolume(1.0f, 0.5f, 2.0f / kRate);
    Pass(*mixer, 10);
    EXPECT_EQ(voice->GetLiveState().m_volume, 0.5f);
    EXPECT_EQ(voice->GetLiveState().m_volumeRate, 0.0f);
    EXPECT_EQ(mixer->GetMono()[0], 5000);
}

TEST(VoiceTest, SeeksClampAndRestartCancelsThem)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    SmartPtr<Voice> voice = mixer->AddSound(MakeSource(kRate * 3));
    Pass(*mixer, 100);

    voice->SetTime(-5, nullptr);
    Pass(*mixer, 100);
    EXPECT_EQ(voice->GetPosition(), 0u);

    voice->SetTimeSeconds(2.0f, nullptr);
    Pass(*mixer, 100);
    EXPECT_EQ(voice->GetPosition(), 88200u);
    EXPECT_FLOAT_EQ(voice->GetApproximateTimeSeconds(), 2.0f);

    voice->SetTime(5000, nullptr);
    // Restart acts at once, as the check before the pass shows. The one after the pass shows that
    // the seek to 5000 was dropped; had it stayed pending, the position would now be 5000.
    voice->Restart();
    EXPECT_EQ(voice->GetPosition(), 0u);
    Pass(*mixer, 100);
    EXPECT_EQ(voice->GetPosition(), 0u);

    // A sync voice without a position (a sub-mixer) leaves the frame as given.
    SmartPtr<AudioMixer> sub(new AudioMixer("Sub"));
    SmartPtr<Voice> subVoice = mixer->AddSound(SmartPtr<SoundSource>(sub.Get()));
    Pass(*mixer, 100);
    voice->SetTime(300, subVoice);
    Pass(*mixer, 100);
    EXPECT_EQ(voice->GetPosition(), 300u);

    // With a playing sync voice the frame is relative to it.
    SmartPtr<Voice> other = mixer->AddSound(MakeSource(kRate * 3));
    other->SetTime(1000, nullptr);
    Pass(*mixer, 100);
    // The other voice stood at 1000 after the last pass and moves on by 100 in this one. The seek
    // is measured from that new place: 1100 + 50 = 1150.
    voice->SetTime(50, other);
    Pass(*mixer, 100);
    EXPECT_EQ(voice->GetPosition(), 1150u);

    // The huge time is held at the length of the sound, 3 x 44100 = 132300 frames, and must not go
    // through an overflowing conversion.
    voice->SetTimeSeconds(1.0e30f, nullptr);
    Pass(*mixer, 100);
    EXPECT_EQ(voice->GetPosition(), kRate * 3u);
}

TEST(VoiceDirectionalTest, ReaderSeesOnlyPairsWrittenTogether)
{
    SmartPtr<VoiceDirectional> voice(new VoiceDirectional(MakeSource(100)));
    float direction;
    float gain;
    voice->GetDirection(direction, gain);
    EXPECT_EQ(direction, 0.0f);
    EXPECT_EQ(gain, 1.0f);
    // The gain is limited to 1.0, the direction is kept as given. The pair left behind, 1.5 and
    // 1.0, also satisfies the odd-number rule checked below, so reads made before the first write
    // of the thread do not count as mismatches.
    voice->SetDirection(1.5f, 7.0f);
    voice->GetDirection(direction, gain);
    EXPECT_EQ(direction, 1.5f);
    EXPECT_EQ(gain, 1.0f);

    const int kWrites = 200000;
    std::atomic<bool> done(false);
    std::thread writer([&] {
        // The gain says whether the direction is odd, so a direction from one write paired with
        // the gain of its neighbour is noticed. The numbers stay below 200000, which a float holds
        // exactly.
        for (int i = 0; i < kWrites; ++i)
            voice->SetDirection(static_cast<float>(i), (i & 1) ? 1.0f : 0.0f);
        done = true;
    });
    int mismatches = 0;
    while (!done.load())
    {
        voice->GetDirection(direction, gain);
        int written = static_cast<int>(direction);
        mismatches += gain != ((written & 1) ? 1.0f : 0.0f);
    }
    // The thread captures local variables by reference, so it has to be joined before the test
    // ends.
    writer.join();
    EXPECT_EQ(mismatches, 0);
}

// Stands in for the viewer and stores what it receives. Keys and records are appended together, so
// equal indexes in the two vectors belong to the same report.
class RecordingTarget : public Profiling::Internal::ReportTarget
{
public:
    Component* GetDisplayComponent() override { return nullptr; }
    void ReleaseDisplayComponent(Component*) override {}
    void ReceiveRecord(unsigned int, AsciiString const& key, Json::Value const& record) override
    {
        m_keys.push_back(key._GetPtr());
        m_records.push_back(record);
    }

    int Count(std::string const& key) const
    {
        int count = 0;
        for (auto const& k : m_keys)
            count += k == key;
        return count;
    }

    std::vector<std::string> m_keys;
    std::vector<Json::Value> m_records;
};

class MixerRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tracking::MixerRegistry::GetInstance();
        Manager()->AddReportTarget("VantleAudioMixer", &m_target);
        // A target that has just been added is sent the voices already known. They are delivered
        // here and then thrown away, so that a test counts from zero.
        Flush();
        m_target.m_keys.clear();
        m_target.m_records.clear();
    }
    void TearDown() override
    {
        // The manager holds a pointer to a member of this fixture, so it must be taken out before
        // the fixture is destroyed.
        Manager()->RemoveReportTarget("VantleAudioMixer", &m_target);
        Flush();
    }
    static Profiling::Internal::ReportingManager* Manager() { return Profiling::Internal::ReportingManager::GetInstance(); }
    static void Flush() { Profiling::Internal::ReportingManager::PerformEndFrameActions(); }

    RecordingTarget m_target;
};

TEST_F(MixerRegistryTest, FadingVoiceReportsAttachEachChangeAndRemoval)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    SmartPtr<Voice> voice = mixer->AddSound(MakeSource(kRate));
    voice->SetEndWhenSilent(true);
    Pass(*mixer, 441);
    Pass(*mixer, 441);
    // The fade lasts three buffers, 0.03 s. Six passes leave room for it to reach 0 and for the
    // voice to be removed, which is what the single "removed" report depends on.
    voice->FadeVolume(0.0f, 3 * 441.0f / kRate);
    for (int i = 0; i < 6; ++i)
        Pass(*mixer, 441);
    Flush();
    EXPECT_EQ(m_target.Count("newVoice"), 1);
    EXPECT_EQ(m_target.Count("removed"), 1);
    // The request, then each buffer of the ramp (the last one lands on the target).
    EXPECT_GE(m_target.Count("stateChange"), 3);
    EXPECT_LE(m_target.Count("stateChange"), 5);

    std::string key = Tracking::MixerRegistry::PointerText(voice.Get())._GetPtr();
    // The text is "0x" followed by 16 hexadecimal digits, 18 characters in all.
    ASSERT_EQ(key.size(), 18u);
    // The recorder was emptied in SetUp, so its first record is the attachment of this voice. It
    // was made before the voice was playing, hence isPlaying is false, and a sound without a loop
    // has a null loopPoint.
    Json::Value const& added = m_target.m_records[0];
    ASSERT_TRUE(added.isMember(key));
    EXPECT_TRUE(added[key]["loopPoint"].isNull());
    EXPECT_EQ(added[key]["name"].asString(), "tone");
    EXPECT_FALSE(added[key]["isPlaying"].asBool());
    EXPECT_EQ(added[key]["parent"].asString(), Tracking::MixerRegistry::PointerText(mixer.Get())._GetPtr());
    // A removal carries just the key as a string, not an object with fields, and it has to be the
    // last thing reported.
    EXPECT_EQ(m_target.m_records.back().asString(), key);
}

TEST_F(MixerRegistryTest, NewViewerReceivesEveryKnownVoiceAgain)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    std::vector<SmartPtr<Voice>> voices;
    for (int i = 0; i < 3; ++i)
        voices.push_back(mixer->AddSound(MakeSource(kRate, 100)));
    Pass(*mixer, 10);
    Tracking::MixerStaticInfo output;
    output.m_name = "Output Mixer";
    output.m_mixer = mixer.Get();
    Tracking::MixerVolatileInfo outputState;
    outputState.m_playing = true;
    // The output mixer is not played by a voice, so null is passed and its record appears under a
    // key of sixteen zeros.
    Tracking::MixerRegistry::GetInstance()->ReportNewMixerVoice(nullptr, output, outputState);
    Flush();

    RecordingTarget late;
    Manager()->AddReportTarget("VantleAudioMixer", &late);
    Flush();
    // Voices of earlier tests left the registry when they were destroyed.
    EXPECT_EQ(late.Count("newVoice"), 3);
    EXPECT_EQ(late.Count("newMixer"), 1);
    for (size_t i = 0; i < late.m_keys.size(); ++i)
    {
        if (late.m_keys[i] != "newMixer")
        {
            // A voice record is an object with the voice's pointer text as its member name, so
            // begin() reaches the fields without knowing which of the three voices it is.
            EXPECT_EQ((*late.m_records[i].begin())["loopPoint"].asUInt(), 100u);
            continue;
        }
        Json::Value const& record = late.m_records[i]["0x0000000000000000"];
        EXPECT_TRUE(record["isPlaying"].asBool());
        EXPECT_EQ(record["mixerPtr"].asString(), Tracking::MixerRegistry::PointerText(mixer.Get())._GetPtr());
    }
    // This target is a local variable and has to be withdrawn before it goes out of scope.
    Manager()->RemoveReportTarget("VantleAudioMixer", &late);
    mixer->RemoveAllVoices();
    Pass(*mixer, 10);
    // The entry made for the null voice has no voice object whose destruction could clear it, so
    // it is removed by hand. Left in place, it would be sent to viewers added later.
    Tracking::MixerRegistry::GetInstance()->ReportRemoveVoice(nullptr);
    Flush();
}

} // namespace
