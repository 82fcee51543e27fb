/*
 * Checks the mixing arithmetic and the life of voices inside a mixer, using sources whose samples
 * make the expected output easy to compute. Kernel tests take a mixer whose buffers are already
 * allocated and silent and call the mixing functions on it directly. The other tests add voices
 * and run whole passes, in which voices move on, pending changes are taken over, sound is mixed
 * and the mono buffer is folded into the channels. Results are read from the mono or the
 * interleaved channel buffer once the pass is done.
 */
#include "FakeDataSource.h"

#include "audio/AudioMixer.h"
#include "audio/AudioMixerBase.h"
#include "audio/StaticSoundSource.h"
#include "audio/Voice.h"
#include "audio/VoiceDirectional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Vantle;
using namespace Vantle::Audio;
using AudioTest::Ramp;
using AudioTest::VectorCache;

namespace
{

const u32 kRate = 44100;
// Very nearly a third of pi, or 60 degrees. The two channels sit at minus and plus this angle and
// are therefore 120 degrees apart, which is where the weights 0.735 and 0.2917 in the tests below
// come from.
const float kSide = 1.0471967f;

class MixerTest : public ::testing::Test
{
protected:
    static SmartPtr<AudioMixerBase> MakeMixer(u32 channels = 2)
    {
        SmartPtr<AudioMixerBase> mixer(new AudioMixerBase("Test Mixer"));
        // The table holds two angles, so this helper serves mixers of one or two channels.
        const float angles[2] = {-kSide, kSide};
        mixer->SetupChannels(channels, angles, kRate);
        return mixer;
    }

    static SmartPtr<SoundSource> MakeSource(std::vector<i16> samples, u32 channels = 1, u32 loop = SoundSource::kNoLoop)
    {
        SmartPtr<ISoundDataSourceCache> cache(new VectorCache(std::move(samples), channels, kRate, loop));
        return SmartPtr<SoundSource>(new StaticSoundSource(cache, "test"));
    }

    // One output buffer, as the output thread runs it.
    static void Pass(AudioMixerBase& mixer, u32 frames)
    {
        // The order counts. Voices move on before anything is mixed, and mixing itself does not
        // move them, so GetPosition after a pass gives the frame at which that pass began. The
        // mono buffer reaches the channels in the last step, so channel checks on mono voices
        // depend on it.
        mixer.Advance(frames);
        mixer.UpdateState();
        mixer.MixVoices(frames, true);
        mixer.CombineMonoWithChannels();
    }

    // A mixer whose mono and channel buffers exist and are zero for frames frames, with no voice
    // mixing into them: the kernels can then be driven directly.
    static SmartPtr<AudioMixerBase> KernelMixer(u32 frames, u32 channels = 2)
    {
        SmartPtr<AudioMixerBase> mixer = MakeMixer(channels);
        SmartPtr<Voice> silent = mixer->AddSound(MakeSource(std::vector<i16>(10, 0)));
        // The voice is paused before UpdateState takes it over, so it contributes nothing, yet its
        // presence makes the mixer set up the buffers that the kernels write to.
        silent->SetPaused(true);
        mixer->UpdateState();
        mixer->MixVoices(frames, true);
        return mixer;
    }

    static i16 Mono(AudioMixerBase& mixer, u32 i) { return mixer.GetMono()[i]; }
    static i16 Channel(AudioMixerBase& mixer, u32 frame, u32 c)
    {
        // Channels are interleaved: frame 9 of channel 1 in a stereo mixer is element 9 * 2 + 1 =
        // 19.
        return mixer.GetChannels()[frame * mixer.GetChannelCount() + c];
    }
};

TEST_F(MixerTest, MonoKernelSaturatesAndShiftsArithmetically)
{
    // Halves show the rounding: 1001 x 0.5 = 500.5 becomes 500, but -500.5 becomes -501, because
    // an arithmetic shift rounds down and not towards zero. The rows with large sums or volumes
    // must stop at the i16 limits instead of wrapping round.
    const struct
    {
        i16 already;
        i16 sample;
        float volume;
        i16 expected;
    } cases[] = {
        {30000, 32767, 1.0f, 32767}, {-30000, -32768, 1.0f, -32768}, {0, 1001, 0.5f, 500},
        {0, -1001, 0.5f, -501},      {100, 200, 2.0f, 500},          {0, 32767, 3.0f, 32767},
        {0, -32768, 1.0e12f, -32768}, {5, 7, 0.0f, 5},
    };
    for (auto const& c : cases)
    {
        SmartPtr<AudioMixerBase> mixer = KernelMixer(4);
        const i16 already[1] = {c.already};
        const i16 sample[1] = {c.sample};
        // The first call at volume 1 puts the starting value into the zeroed buffer, so the second
        // call has something to add to. With 100 there, 200 x 2.0 brings it to 500.
        mixer->MixMono(0, 1, 1, already, 1.0f, 0.0f, 1.0f, 0.0f);
        mixer->MixMono(0, 1, 1, sample, c.volume, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(Mono(*mixer, 0), c.expected) << c.already << " + " << c.sample << " x " << c.volume;
    }
}

TEST_F(MixerTest, PitchStepsPickTheSampleAtOrBeforeThePosition)
{
    const u32 kFrames = 64;
    std::vector<i16> source = Ramp(20000);
    // The source is a ramp, so the value found in an output frame is the index of the source frame
    // that was picked. At pitch 0.5, frame 63 stands at 31.5 and takes 31, with no blending
    // towards 32.
    const struct
    {
        float pitch;
        u32 frame;
        i16 expected;
    } cases[] = {
        {1.00005f, 63, 63}, // within the unity window: no resampling
        {0.5f, 0, 0},       {0.5f, 1, 0}, {0.5f, 2, 1}, {0.5f, 63, 31},
        {2.0f, 1, 2},       {2.0f, 63, 126},
        {200.0f, 1, 112},   {200.0f, 2, 224}, // clamped to 112 source frames per output frame
        {-3.0f, 40, 0},     // never walks backwards out of the source
    };
    for (auto const& c : cases)
    {
        SmartPtr<AudioMixerBase> mixer = KernelMixer(kFrames);
        mixer->MixMono(0, kFrames, 1, source.data(), 1.0f, 0.0f, c.pitch, 0.0f);
        EXPECT_EQ(Mono(*mixer, c.frame), c.expected) << "pitch " << c.pitch << " frame " << c.frame;
    }
    // 1.0002 resamples: after 5000 frames the position is one frame ahead.
    SmartPtr<AudioMixerBase> mixer = KernelMixer(6000);
    // Frame 4000 stands at 4000.8 and still picks 4000, while frame 5999 stands at 6000.2 and
    // picks 6000. If 1.0002 were treated as unity, the last frame would give 5999.
    mixer->MixMono(0, 6000, 1, source.data(), 1.0f, 0.0f, 1.0002f, 0.0f);
    EXPECT_EQ(Mono(*mixer, 4000), 4000);
    EXPECT_EQ(Mono(*mixer, 5999), 6000);
}

TEST_F(MixerTest, GainRampsStepPerFrame)
{
    SmartPtr<AudioMixerBase> mixer = KernelMixer(kRate);
    std::vector<i16> source(kRate, 20000);
    // From 1.0 towards 0 over one second: the 16.16 step truncates from -1.49 to -1 per frame.
    mixer->MixMono(0, kRate, 1, source.data(), 1.0f, -1.0f, 1.0f, 0.0f);
    for (u32 i : {0u, 1u, kRate / 2, kRate - 1})
        EXPECT_EQ(Mono(*mixer, i), (20000 * (65536 - static_cast<i32>(i))) >> 16) << i;
    // A steep ramp keeps stepping: from 0.5 up by 0.5 per 1/44100 s.
    SmartPtr<AudioMixerBase> steep = KernelMixer(4);
    // The gain goes 0.5, 1.0, 1.5, 2.0 over the four frames, so the last one would be 40000 and is
    // held at 32767.
    steep->MixMono(0, 4, 1, source.data(), 0.5f, 0.5f * kRate, 1.0f, 0.0f);
    EXPECT_EQ(Mono(*steep, 0), 10000);
    EXPECT_EQ(Mono(*steep, 1), 20000);
    EXPECT_EQ(Mono(*steep, 3), 32767);
}

TEST_F(MixerTest, SegmentsAreCutAtTheEndOfThePass)
{
    SmartPtr<AudioMixerBase> mixer = KernelMixer(8);
    std::vector<i16> source(100, 1000);
    // The pass has 8 frames, so of the 100 requested from frame 5 only 5, 6 and 7 are written. The
    // next call starts at frame 9, behind the end, and must write nothing.
    mixer->MixMono(5, 100, 1, source.data(), 1.0f, 0.0f, 1.0f, 0.0f);
    mixer->MixMono(9, 100, 1, source.data(), 1.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(Mono(*mixer, 4), 0);
    EXPECT_EQ(Mono(*mixer, 7), 1000);
    // The buffer beyond the pass is untouched (it was allocated for the pass only).
    i16 const* channels = mixer->GetChannels();
    const i16 kFour[4] = {1, 2, 3, 4};
    i16 const* sources[2] = {kFour, kFour};
    const float volumes[2] = {1.0f, 1.0f};
    const float rates[2] = {0.0f, 0.0f};
    // Both channels read the same four samples. Starting at frame 6, two of them fit: 1 goes to
    // frame 6 and 2 to frame 7, while 3 and 4 are dropped.
    mixer->MixMultiple(6, 4, 1, sources, volumes, rates, 1.0f, 0.0f);
    EXPECT_EQ(channels[6 * 2], 1);
    EXPECT_EQ(channels[7 * 2 + 1], 2);
}

TEST_F(MixerTest, ChannelWeightsFollowTheAngleDifference)
{
    // The weight depends on the shorter way round the circle. Directions 3.0 and -3.0 differ by
    // 6.0 on paper but by about 0.283 across the back, hence a weight close to 1. A weight of -1
    // marks a row for which just the range 0 to 1 is checked, as used for the absurd direction.
    const struct
    {
        float direction;
        float channel;
        float weight;
    } cases[] = {
        {0.0f, 0.0f, 1.0f},          {0.0f, kSide, 0.735f},     {0.0f, -kSide, 0.735f},
        {0.0f, 2.0943951f, 0.2917f}, {0.0f, 3.1415926f, 0.0625f}, {3.0f, -3.0f, 0.9777f},
        {1.0e30f, 0.0f, -1.0f},
    };
    for (auto const& c : cases)
    {
        float weight = AudioMixerBase::CalculateVolumeFromAngle(c.direction, c.channel);
        if (c.weight < 0.0f)
        {
            EXPECT_GE(weight, 0.0f);
            EXPECT_LE(weight, 1.0f);
            continue;
        }
        EXPECT_NEAR(weight, c.weight, 0.001f) << c.direction << " vs " << c.channel;
    }
}

TEST_F(MixerTest, DirectionalMonoAtZeroWeighsBothSidesEqually)
{
    SmartPtr<AudioMixerBase> mixer = KernelMixer(4);
    const i16 sample[4] = {10000, 10000, 10000, 10000};
    // Direction 0 lies 60 degrees from both channels, so each receives 10000 x 0.735 = 7350.
    mixer->MixDirectional(0, 4, 1, sample, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(Channel(*mixer, 0, 0), 7350, 10);
    EXPECT_EQ(Channel(*mixer, 0, 0), Channel(*mixer, 0, 1));
}

TEST_F(MixerTest, MonoVoicesReachEveryChannelThroughTheMonoBuffer)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    mixer->AddSound(MakeSource(std::vector<i16>(100, 30000)));
    SmartPtr<Voice> second = mixer->AddSound(MakeSource(std::vector<i16>(100, 30000)));
    Pass(*mixer, 10);
    EXPECT_TRUE(mixer->NeedsMono());
    EXPECT_EQ(mixer->GetActiveCount(), 2u);
    // The two voices add up to 60000, which saturates. Both channels show it, since both are fed
    // from the one mono buffer.
    EXPECT_EQ(Channel(*mixer, 0, 0), 32767);
    EXPECT_EQ(Channel(*mixer, 9, 1), 32767);
}

TEST_F(MixerTest, StereoSourceIsFullOnItsOwnSideAndWeightedOnTheOther)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    std::vector<i16> stereo;
    for (int i = 0; i < 50; ++i)
    {
        stereo.push_back(10000);
        stereo.push_back(0);
    }
    mixer->AddSound(MakeSource(stereo, 2));
    Pass(*mixer, 10);
    EXPECT_EQ(Channel(*mixer, 3, 0), 10000);
    // The left signal sits 120 degrees away from the right channel, so 10000 x 0.2917 = 2917 of it
    // arrives there.
    EXPECT_NEAR(Channel(*mixer, 3, 1), 2917, 5);
}

TEST_F(MixerTest, LoopingMixIsSplitAtTheEndWithTheRampCarriedAcross)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    SmartPtr<ISoundDataSourceCache> cache(new VectorCache(Ramp(100), 1, kRate, 50));
    SmartPtr<Voice> voice = mixer->AddSound(SmartPtr<SoundSource>(new StaticSoundSource(cache, "loop")));
    // Starting at 90 with a loop from 100 back to 50, a pass of 30 frames takes source frames 90
    // to 99 for outputs 0 to 9 and then 50 to 69 for outputs 10 to 29. The next pass therefore
    // begins at 70.
    voice->SetTime(90, nullptr);
    Pass(*mixer, 30);
    EXPECT_EQ(voice->GetPosition(), 90u);
    EXPECT_EQ(Channel(*mixer, 0, 0), 90);
    EXPECT_EQ(Channel(*mixer, 9, 1), 99);
    EXPECT_EQ(Channel(*mixer, 10, 0), 50);
    EXPECT_EQ(Channel(*mixer, 29, 0), 69);
    // The next pass starts where this one ended, inside the loop.
    Pass(*mixer, 30);
    EXPECT_EQ(voice->GetPosition(), 70u);
    EXPECT_EQ(Channel(*mixer, 0, 0), 70);
}

TEST_F(MixerTest, NonLoopingVoiceLeavesItsMixerAfterItsEnd)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    SmartPtr<Voice> voice = mixer->AddSound(MakeSource(std::vector<i16>(25, 1000)));
    EXPECT_TRUE(voice->IsInMixer());
    Pass(*mixer, 20);
    EXPECT_EQ(Channel(*mixer, 19, 0), 1000);
    Pass(*mixer, 20);
    // Only five frames were left.
    EXPECT_EQ(Channel(*mixer, 4, 0), 1000);
    EXPECT_EQ(Channel(*mixer, 5, 0), 0);
    // The voice drops out during this further pass. The test still holds its own reference, so the
    // voice can be asked about its mixer after it has left.
    Pass(*mixer, 20);
    EXPECT_EQ(mixer->GetActiveCount(), 0u);
    EXPECT_FALSE(voice->IsInMixer());
    EXPECT_EQ(voice->GetMixer(), nullptr);
}

TEST_F(MixerTest, RemoveAllThenAddAttachesOnlyTheNewVoice)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    SmartPtr<Voice> old1 = mixer->AddSound(MakeSource(std::vector<i16>(1000, 1)));
    SmartPtr<Voice> old2 = mixer->AddSound(MakeSource(std::vector<i16>(1000, 1)));
    Pass(*mixer, 10);
    ASSERT_EQ(mixer->GetActiveCount(), 2u);
    // The removal and the addition both come before the next pass and must take effect in the
    // order given; a removal carried out last would sweep away the new voice too. The levels tell
    // the voices apart: with the old ones still playing, the output would be 1 + 1 + 7 = 9 instead
    // of 7.
    mixer->RemoveAllVoices();
    SmartPtr<Voice> fresh = mixer->AddSound(MakeSource(std::vector<i16>(1000, 7)));
    Pass(*mixer, 10);
    EXPECT_EQ(mixer->GetActiveCount(), 1u);
    EXPECT_FALSE(old1->IsInMixer());
    EXPECT_EQ(old2->GetMixer(), nullptr);
    EXPECT_TRUE(fresh->IsInMixer());
    EXPECT_EQ(fresh->GetMixer(), mixer.Get());
    EXPECT_EQ(Channel(*mixer, 0, 0), 7);
}

TEST_F(MixerTest, ReAddingAnActiveVoiceKeepsItPlayingOnce)
{
    SmartPtr<AudioMixerBase> mixer = MakeMixer();
    SmartPtr<Voice> voice = mixer->AddSound(MakeSource(std::vector<i16>(1000, 5)));
    Pass(*mixer, 10);
    // Adding the voice a second time must neither double it nor drop it. Played twice it would
    // give 10, and removed it would give 0.
    mixer->AddVoice(voice);
    Pass(*mixer, 10);
    Pass(*mixer, 10);
    EXPECT_EQ(mixer->GetActiveCount(), 1u);
    EXPECT_EQ(Channel(*mixer, 0, 0), 5);
}

TEST_F(MixerTest, SubMixerRampScalesItsChildrenWithinOneSegment)
{
    SmartPtr<AudioMixerBase> root = MakeMixer();
    SmartPtr<AudioMixer> sub(new AudioMixer("Sub"));
    SmartPtr<Voice> subVoice = root->AddSound(SmartPtr<SoundSource>(sub.Get()));
    EXPECT_TRUE(sub->IsAdvancerHandedOut());
    sub->AddSound(MakeSource(std::vector<i16>(10000, 20000)));
    Pass(*root, 100);
    // The sub-mixer was not given a channel layout by the test; it has two channels because the
    // root that plays it does.
    ASSERT_EQ(sub->GetChannelCount(), 2u);
    EXPECT_EQ(Channel(*root, 50, 0), 20000);

    // The voice playing the sub-mixer fades from 1 to 0 over exactly one buffer.
    const u32 kBuffer = 441;
    // 441 frames at 44100 Hz last 0.01 s, so the gain falls by 100 per second. In 16.16 form that
    // is 65536 x 100 / 44100 = 148.6 per frame, cut to 148, which leaves 416 at frame 440, or a
    // sample of about 126.
    subVoice->SetVolume(1.0f, 0.0f, static_cast<float>(kBuffer) / kRate);
    Pass(*root, kBuffer);
    // One segment whose 16.16 gain falls by 148 per frame (100 per second, truncated).
    for (u32 i : {0u, kBuffer / 2, kBuffer - 1})
        EXPECT_NEAR(Channel(*root, i, 1), (20000 * (65536 - 148 * static_cast<i32>(i))) >> 16, 2) << i;
    // A sub-mixer has no playing position of its own, and the voice playing it reports that as -1.
    EXPECT_FLOAT_EQ(subVoice->GetApproximateTimeSeconds(), -1.0f);
}

TEST_F(MixerTest, SubMixerPlayedByADirectionalVoiceStaysSilent)
{
    SmartPtr<AudioMixerBase> root = MakeMixer();
    SmartPtr<AudioMixer> sub(new AudioMixer("Sub"));
    // The same kind of sub-mixer is audible through an ordinary voice in the test above, so the
    // silence here is due to the directional voice alone. Two passes are run so that the outcome
    // does not hang on the first one.
    SmartPtr<Voice> subVoice(new VoiceDirectional(SmartPtr<SoundSource>(sub.Get())));
    root->AddVoice(subVoice);
    sub->AddSound(MakeSource(std::vector<i16>(1000, 20000)));
    Pass(*root, 100);
    Pass(*root, 100);
    for (u32 i = 0; i < 100; ++i)
        ASSERT_EQ(Channel(*root, i, 0), 0);
}

} // namespace
