/*
 * Runs the OpenAL output with its own thread and watches it through its state getters and a
 * running count of queued buffers. A test first selects a driver (no device, "null" or a wave
 * file), then makes the output, because the choice has to be in place when the thread opens its
 * device. Events are injected through the AudioSession singleton, which the fixture resets around
 * each test. The thread reacts in its own time, so most checks poll with WaitUntil; a check that
 * something does not happen polls for the kMustNotHappen period and expects failure.
 */
#include "audio/AudioMixerBase.h"
#include "audio/StaticSoundSource.h"
#include "audio/Voice.h"
#include "audio/output/AudioMixerOut.h"
#include "audio/output/IAudioSession.h"
#include "audio/output/OpenALMixerOut.h"
#include "platform/linux/audiosession/AudioSession.h"

#include "audio/AudioOutputSupport.h"
#include "audio/FakeDataSource.h"
#include "support/BoundedWait.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <vector>

using namespace Vantle;
using namespace Vantle::Audio;
using VantleTestSupport::WaitUntil;

namespace
{

const u32 kOutputRate = 44100;
const float kOutputTwoPi = 6.2831853f;

class OpenALMixerOutTest : public ::testing::Test
{
protected:
    // The session is a singleton whose category call count is compared exactly, so leftovers from
    // an earlier test would break those checks.
    void SetUp() override { AudioSession::GetInstance().Reset(); }
    void TearDown() override { AudioSession::GetInstance().Reset(); }

    // A mono sine of whole cycles that loops without a seam.
    static SmartPtr<SoundSource> Tone(float frequency, i16 amplitude, u32 frames)
    {
        // The loop is seamless only if frequency * frames / rate is a whole number: 1000 Hz over
        // 44100 frames gives exactly 1000 cycles. Callers have to choose the arguments
        // accordingly.
        std::vector<i16> samples(frames);
        for (u32 i = 0; i < frames; ++i)
            samples[i] = static_cast<i16>(std::lround(amplitude * std::sin(kOutputTwoPi * frequency * i / kOutputRate)));
        SmartPtr<ISoundDataSourceCache> cache(new AudioTest::VectorCache(samples, 1, kOutputRate, 0));
        return SmartPtr<SoundSource>(new StaticSoundSource(cache, "tone"));
    }

    // The rate must be 0 as well, so a voice counts as silent only when its fade has finished, not
    // while a ramp is still set.
    static bool Silent(Voice const& voice)
    {
        Voice::VoiceState request = voice.GetRequest();
        return request.m_volume == 0.0f && request.m_volumeRate == 0.0f;
    }
    static bool Full(Voice const& voice)
    {
        Voice::VoiceState request = voice.GetRequest();
        return request.m_volume == 1.0f && request.m_volumeRate == 0.0f;
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-audio-output"};
};

struct BufferCase
{
    u32 m_rate;
    u32 m_frames;
};

TEST(OpenALMixerOutBufferTest, BuffersHoldFortyMillisecondsUpToTheCap)
{
    // At 40 ms a buffer has rate * 0.04 frames: 11025 gives 441 and 32000 gives 1280. 44124 gives
    // 1764.96, cut to 1764; 44125 would give 1765 and 48000 would give 1920, and both are held at
    // the cap of 1764.
    const BufferCase cases[] = {
        {11025, 441}, {22050, 882}, {32000, 1280}, {44100, 1764}, {44124, 1764}, {44125, 1764}, {48000, 1764},
    };
    for (BufferCase const& c : cases)
    {
        EXPECT_EQ(OpenALMixerOut::FramesPerBuffer(c.m_rate), c.m_frames) << c.m_rate;
        // Two channels of 16 bits: 3528 bytes at 22050 Hz, 7056 at 44100 and 48000 Hz.
        EXPECT_EQ(OpenALMixerOut::FramesPerBuffer(c.m_rate) * 4, c.m_frames * 4) << c.m_rate;
    }
}

TEST_F(OpenALMixerOutTest, WithoutADeviceTheOutputRunsSilentAndStopsPromptly)
{
    AudioTest::SelectOutputDriver(m_folder, AudioTest::NoDeviceDriver());
    SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
    // The cast is checked here, so a different kind of output fails the test instead of being
    // misread.
    OpenALMixerOut* openAL = dynamic_cast<OpenALMixerOut*>(output.Get());
    ASSERT_NE(openAL, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return openAL->IsRunning(); }));
    // This polls for the whole kMustNotHappen period and passes only if neither condition ever
    // shows up, which makes it a deliberately slow line.
    EXPECT_FALSE(WaitUntil([&] { return openAL->HasDevice() || openAL->IsContextActive(); },
                           VantleTestSupport::kMustNotHappen));
    EXPECT_EQ(openAL->GetQueuedBufferCount(), 0u);

    // The mixer tree still works: a buffer mixed by hand carries the tone.
    output->AddSound(Tone(1000.0f, 8000, kOutputRate));
    output->MixNextBuffer(OpenALMixerOut::FramesPerBuffer(kOutputRate));
    ASSERT_NE(output->GetChannels(), nullptr);
    // Samples are interleaved left and right, so this is the left sample of frame 10. The tone is
    // near its peak there, about 7915 of 8000, whereas frame 0 of a sine is 0 and would prove
    // nothing.
    EXPECT_NE(output->GetChannels()[2 * 10], 0);

    // An interruption while silent must not hang the session's listener.
    AudioSession::GetInstance().BeginInterruption();
    // Read without waiting: BeginInterruption must not return before the output has reached the
    // suspended state, even with no device.
    EXPECT_EQ(openAL->GetInterruptionState(), OpenALMixerOut::kInterruptionSuspended);
    output.Reset();
}

TEST_F(OpenALMixerOutTest, ASecondRequestReturnsTheLiveMixerWhateverTheRate)
{
    AudioTest::SelectOutputDriver(m_folder, AudioTest::NoDeviceDriver());
    // The first request fixes the rate at 22050; the later request for 48000 gets the same object
    // and its rate is ignored.
    SmartPtr<AudioMixerOut> first = AudioMixerOut::SetDefaultOutputMixer(22050);
    SmartPtr<AudioMixerOut> second = GetAudioOutputMixer(48000);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(second->GetSampleRate(), 22050u);
    EXPECT_EQ(second->GetChannelCount(), 2u);
    // The two channels sit about 60 degrees either side of the centre, in radians, with the
    // negative angle first.
    EXPECT_FLOAT_EQ(second->GetChannelAngles()[0], -1.0471967f);
    EXPECT_FLOAT_EQ(second->GetChannelAngles()[1], 1.0471967f);
    first.Reset();
    second.Reset();
    // The default was set explicitly above, so it is also released explicitly once the local
    // references are gone.
    AudioMixerOut::ReleaseDefaultOutputMixer();
}

TEST_F(OpenALMixerOutTest, TheOutputSetsTheSessionUpForAmbientSound)
{
    // With the "null" driver a device does open and consumes buffers, but nothing is heard, so the
    // thread runs its normal path.
    AudioTest::SelectOutputDriver(m_folder, "null");
    SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
    AudioSession& session = AudioSession::GetInstance();
    EXPECT_TRUE(session.IsInitialised());
    EXPECT_TRUE(session.IsActive());
    EXPECT_EQ(session.GetCategory(), IAudioSession::kAudioSessionCategory_AmbientSound);
    // Making the output sets the category exactly once; the interruption test builds on this
    // count.
    EXPECT_EQ(session.GetCategoryCallCount(), 1u);
}

TEST_F(OpenALMixerOutTest, ThreeBuffersAreQueuedAtOnceAndTheRingFillsUp)
{
    AudioTest::SelectOutputDriver(m_folder, "null");
    SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
    OpenALMixerOut* openAL = static_cast<OpenALMixerOut*>(output.Get());
    ASSERT_TRUE(WaitUntil([&] { return openAL->HasDevice(); }));
    EXPECT_TRUE(openAL->IsContextActive());
    // No wait is needed here: by the time HasDevice is true, the priming buffers must already be
    // queued.
    EXPECT_GE(openAL->GetQueuedBufferCount(), OpenALMixerOut::kPrimedBuffers);
    // The count is a running total, not the current depth of the queue. Passing kBufferCount by 2
    // therefore shows that played buffers are being refilled and queued again.
    EXPECT_TRUE(WaitUntil([&] { return openAL->GetQueuedBufferCount() >= OpenALMixerOut::kBufferCount + 2; }));
}

// Interruption states: begin (listener returns only once suspended), end (resumed on the next
// pass), application active (resumes too), and a stopped output that stays stopped.
TEST_F(OpenALMixerOutTest, AnInterruptionSuspendsTheContextUntilItEnds)
{
    AudioTest::SelectOutputDriver(m_folder, "null");
    SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
    OpenALMixerOut* openAL = static_cast<OpenALMixerOut*>(output.Get());
    AudioSession& session = AudioSession::GetInstance();
    ASSERT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));

    session.BeginInterruption();
    EXPECT_EQ(openAL->GetInterruptionState(), OpenALMixerOut::kInterruptionSuspended);
    EXPECT_FALSE(openAL->IsContextActive());
    // Taken after the suspension, so the count must stay at exactly this value until the
    // interruption ends.
    u32 queued = openAL->GetQueuedBufferCount();
    EXPECT_FALSE(WaitUntil([&] { return openAL->GetQueuedBufferCount() != queued; },
                           VantleTestSupport::kMustNotHappen));

    session.EndInterruption();
    EXPECT_TRUE(WaitUntil([&] { return openAL->GetInterruptionState() == OpenALMixerOut::kInterruptionRunning; }));
    EXPECT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));
    // An active context alone does not prove that sound flows again; the count has to move past
    // its frozen value.
    EXPECT_TRUE(WaitUntil([&] { return openAL->GetQueuedBufferCount() > queued; }));
    // One category call came from making the output, and the second from coming back after the
    // interruption.
    EXPECT_EQ(session.GetCategoryCallCount(), 2u);
}

TEST_F(OpenALMixerOutTest, BecomingActiveEndsAnInterruption)
{
    AudioTest::SelectOutputDriver(m_folder, "null");
    SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
    OpenALMixerOut* openAL = static_cast<OpenALMixerOut*>(output.Get());
    ASSERT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));
    AudioSession::GetInstance().BeginInterruption();
    ASSERT_FALSE(openAL->IsContextActive());

    // Stands in for the end of the interruption: EndInterruption is not called in this test, yet
    // the context has to resume.
    GameBecameActive();
    EXPECT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));
    EXPECT_EQ(openAL->GetInterruptionState(), OpenALMixerOut::kInterruptionRunning);
}

TEST_F(OpenALMixerOutTest, AnOutputStoppedDuringAnInterruptionStaysStoppedUntilResumed)
{
    AudioTest::SelectOutputDriver(m_folder, "null");
    SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
    OpenALMixerOut* openAL = static_cast<OpenALMixerOut*>(output.Get());
    ASSERT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));
    AudioSession& session = AudioSession::GetInstance();

    session.BeginInterruption();
    // The stop is remembered separately from the interruption. Ending the interruption brings its
    // state back to running, but the context stays suspended until ResumeOutput clears the stop.
    output->StopOutput();
    session.EndInterruption();
    EXPECT_TRUE(WaitUntil([&] { return openAL->GetInterruptionState() == OpenALMixerOut::kInterruptionRunning; }));
    EXPECT_FALSE(WaitUntil([&] { return openAL->IsContextActive(); }, VantleTestSupport::kMustNotHappen));

    output->ResumeOutput();
    EXPECT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));
}

TEST_F(OpenALMixerOutTest, StopAndResumeOutsideAnInterruptionSuspendAndResumeTheContext)
{
    AudioTest::SelectOutputDriver(m_folder, "null");
    SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
    OpenALMixerOut* openAL = static_cast<OpenALMixerOut*>(output.Get());
    ASSERT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));
    output->StopOutput();
    // Unlike BeginInterruption, StopOutput may return before the thread has suspended the context,
    // hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return !openAL->IsContextActive(); }));
    // A plain stop must leave the interruption state alone, or a later resume would be mixed up
    // with the end of an interruption.
    EXPECT_EQ(openAL->GetInterruptionState(), OpenALMixerOut::kInterruptionRunning);
    output->ResumeOutput();
    EXPECT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));
}

TEST_F(OpenALMixerOutTest, OtherAudioFadesTheMusicOutAndBackIn)
{
    AudioTest::SelectOutputDriver(m_folder, "null");
    SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
    OpenALMixerOut* openAL = static_cast<OpenALMixerOut*>(output.Get());
    SmartPtr<Voice> music = output->GetMusicVoice();
    ASSERT_TRUE(WaitUntil([&] { return openAL->IsContextActive(); }));

    AudioSession::GetInstance().SetOtherAudioPlaying(true);
    // The muted flag and the voice are waited for separately, because the flag tells that the fade
    // was asked for and Silent tells that it is complete.
    EXPECT_TRUE(WaitUntil([&] { return openAL->IsOtherAudioMuted(); }));
    EXPECT_TRUE(WaitUntil([&] { return Silent(*music); }));

    AudioSession::GetInstance().SetOtherAudioPlaying(false);
    EXPECT_TRUE(WaitUntil([&] { return !openAL->IsOtherAudioMuted(); }));
    EXPECT_TRUE(WaitUntil([&] { return Full(*music); }));
}

// The audio thread locks weak pointers to the output while it mixes. Started before a smart
// pointer owned the output, its release of that first reference destroyed the output under its
// maker (a heap corruption seen under load): the factory is the only way to make an output, and
// it hands out an owned output whose thread runs.
static_assert(!std::is_constructible_v<OpenALMixerOut, u32>, "an output is made only by OpenALMixerOut::Create");

TEST_F(OpenALMixerOutTest, TheFactoryHandsOutAnOwnedOutputWhoseThreadRuns)
{
    AudioTest::SelectOutputDriver(m_folder, "null");
    // Calls the factory directly rather than GetAudioOutputMixer, to check the object as it is
    // handed out.
    SmartPtr<OpenALMixerOut> output = OpenALMixerOut::Create(kOutputRate);
    ASSERT_TRUE(output);
    // Started is checked at once, since Create must not return before that; the device is opened
    // later by the thread, so it gets a wait.
    EXPECT_TRUE(output->IsStarted());
    EXPECT_TRUE(WaitUntil([&] { return output->HasDevice(); }));
}

// The real output thread plays a tone into a WAV file: its level and frequency arrive unchanged
// and consecutive buffers join without a gap.
TEST_F(OpenALMixerOutTest, AToneReachesTheWaveFileWholeAndWithoutGaps)
{
    std::string const wave = m_folder / "out.wav";
    AudioTest::SelectOutputDriver(m_folder, "wave", wave);
    const i16 kAmplitude = 8000;
    const float kFrequency = 1000.0f;
    {
        // The inner scope drops the output before the file is read, so the reader does not compete
        // with a thread that is still writing.
        SmartPtr<AudioMixerOut> output = GetAudioOutputMixer(kOutputRate);
        OpenALMixerOut* openAL = static_cast<OpenALMixerOut*>(output.Get());
        ASSERT_TRUE(WaitUntil([&] { return openAL->HasDevice(); }));
        output->AddSound(Tone(kFrequency, kAmplitude, kOutputRate));
        // Counted after the tone was added. 38 further buffers of 40 ms are 1.52 s, which leaves
        // about half a second of slack over the one second measured below.
        u32 start = openAL->GetQueuedBufferCount();
        // A second and a half of buffers.
        ASSERT_TRUE(WaitUntil([&] { return openAL->GetQueuedBufferCount() >= start + 38; }));
    }

    std::ifstream in(wave, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 44 bytes is the size of a plain WAV header, so a larger file holds some sound data.
    ASSERT_GT(bytes.size(), 44u);
    u16 channels = 0;
    u32 rate = 0;
    u16 bits = 0;
    size_t dataOffset = 0;
    u32 dataSize = 0;
    // Walks the RIFF chunks, starting after the 12 bytes of "RIFF", size and "WAVE". A chunk
    // begins with a 4 byte name and a 4 byte size, and the loop condition keeps both inside the
    // file.
    for (size_t offset = 12; offset + 8 <= bytes.size();)
    {
        u32 size = 0;
        std::memcpy(&size, &bytes[offset + 4], 4);
        if (std::memcmp(&bytes[offset], "fmt ", 4) == 0 && offset + 24 <= bytes.size())
        {
            // Offsets count from the chunk's name: the 8 byte header and the 2 byte format tag
            // come first, so the channel count is at 10, the rate at 12 and the bits per sample at
            // 22.
            std::memcpy(&channels, &bytes[offset + 10], 2);
            std::memcpy(&rate, &bytes[offset + 12], 4);
            std::memcpy(&bits, &bytes[offset + 22], 2);
        }
        if (std::memcmp(&bytes[offset], "data", 4) == 0)
        {
            dataOffset = offset + 8;
            // The size in the header may be larger than what the file holds, so it is cut to the
            // bytes present before the samples are copied.
            dataSize = static_cast<u32>(std::min<size_t>(size, bytes.size() - dataOffset));
            break;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        offset += 8 + size + (size & 1);
    }
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(rate, kOutputRate);
    ASSERT_EQ(bits, 16);
    ASSERT_NE(dataOffset, 0u);
    std::vector<i16> samples(dataSize / 2);
    std::memcpy(samples.data(), &bytes[dataOffset], samples.size() * 2);

    // Skips the silence mixed before the tone was added. The left sample of a frame comes first,
    // so with equal channels this index is even; an odd one would pair samples of different frames
    // and fail the left and right comparison.
    size_t first = 0;
    while (first < samples.size() && std::abs(samples[first]) < 100)
        ++first;
    // One second of tone after it starts, left and right alike.
    const size_t kFrames = kOutputRate;
    ASSERT_GE(samples.size(), first + 2 * kFrames) << "the tone must play for a second";
    double sumSquares = 0.0;
    u32 crossings = 0;
    u32 quietRun = 0;
    u32 longestQuietRun = 0;
    for (size_t f = 0; f < kFrames; ++f)
    {
        i16 left = samples[first + 2 * f];
        i16 right = samples[first + 2 * f + 1];
        EXPECT_EQ(left, right) << "frame " << f;
        sumSquares += static_cast<double>(left) * left;
        // Counts sign changes between neighbouring left samples, with 0 taken as positive. A cycle
        // has two of them.
        if (f > 0 && (samples[first + 2 * (f - 1)] < 0) != (left < 0))
            ++crossings;
        // Near a crossing the tone moves by about 1136 per frame, so no two neighbouring frames of
        // a whole sine both lie within 200 of zero. A lost buffer would show as a run of 1764.
        quietRun = std::abs(left) < 200 ? quietRun + 1 : 0;
        longestQuietRun = std::max(longestQuietRun, quietRun);
    }
    double rms = std::sqrt(sumSquares / kFrames);
    // The RMS of a sine is its amplitude divided by the square root of 2: 8000 gives about 5657,
    // with 160 allowed either way.
    EXPECT_NEAR(rms, kAmplitude / std::sqrt(2.0), kAmplitude * 0.02);
    // 2000 crossings in one second make 1000 Hz, with 10 Hz allowed either way.
    EXPECT_NEAR(crossings / 2.0, kFrequency, kFrequency * 0.01);
    // A sine of 44 frames per cycle is near zero for one frame at a time; a gap between buffers
    // would leave a run of silence.
    EXPECT_LE(longestQuietRun, 2u);
}

} // namespace
