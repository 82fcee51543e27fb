/*
 * Checks the decoding chain from an Ogg file on disk to the 16-bit frames a voice reads. A second
 * decode made straight through the Tremor library serves as the yardstick, so cached and streamed
 * sounds are compared with it sample for sample. Other cases cover what a sound carries besides
 * samples (length, rate, loop frame) and how damaged, overlong, missing or unsuitable input is
 * answered. The last two tests need no sound file: one drives the decoder factories through stubs
 * that share two file-level variables, the other walks a memory stream through a chain of seeks.
 */
#include "audio/AudioDecoderDataSource.h"
#include "audio/AudioDecoders.h"
#include "audio/MemoryInStream.h"
#include "audio/VAMAudioController.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"

#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Vantle;

namespace
{

// Half a second of two tones with a little noise, so the encoder writes more than one audio page.
const u32 kStereoFrames = 22050;

// Each test gets the data directory mounted in the shared FileManager and unmounted again
// afterwards, so file names are given relative to that directory. ReferenceDecode goes round the
// FileManager and therefore builds the full path itself.
class DecoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FileSystem_Direct* data = new FileSystem_Direct();
        data->Initialise(VANTLE_AUDIO_TEST_DATA, true);
        FileManager::GetInstance()->AddSystem(data, 1, 1);
    }
    void TearDown() override { FileManager::GetInstance()->ClearSystems(); }

    // The whole file decoded by the library directly: what our chain must reproduce exactly.
    static std::vector<i16> ReferenceDecode(char const* name, int& channels, long& rate)
    {
        std::string path = std::string(VANTLE_AUDIO_TEST_DATA) + "/" + name;
        FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<i16> samples;
        OggVorbis_File vf;
        // On failure the result is empty and channels and rate keep the caller's values. Callers
        // start them at 0, so their checks for 2 channels and 44100 Hz stop the test before an
        // empty reference is compared.
        if (file == nullptr || ov_open(file, &vf, nullptr, 0) != 0)
            return samples;
        channels = ov_info(&vf, -1)->channels;
        rate = ov_info(&vf, -1)->rate;
        char buffer[4096];
        int bitstream = 0;
        long got;
        // ov_read returns a byte count, 0 at the end and a negative value on an error, so the loop
        // stops on both. It may return less than the buffer holds, hence the growth by what
        // actually came: 4096 bytes would be 2048 samples, or 1024 stereo frames.
        while ((got = ov_read(&vf, buffer, sizeof(buffer), &bitstream)) > 0)
        {
            size_t at = samples.size();
            samples.resize(at + static_cast<size_t>(got) / 2);
            std::memcpy(samples.data() + at, buffer, static_cast<size_t>(got));
        }
        // After a successful ov_open the library owns the FILE, and ov_clear closes it; an fclose
        // here would close it twice.
        ov_clear(&vf);
        return samples;
    }
};

TEST_F(DecoderTest, CachedStereoFileMatchesReferenceDecodeSampleForSample)
{
    int channels = 0;
    long rate = 0;
    std::vector<i16> reference = ReferenceDecode("tone_stereo44100.ogg", channels, rate);
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(rate, 44100);

    SmartPtr<ISoundDataSourceCache> sound = VAMAudioController::LoadSound("tone_stereo44100.ogg", false, false, 44100);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->IsStreamed());
    EXPECT_EQ(sound->ChannelCount(), 2u);
    EXPECT_EQ(sound->LoopToFrame(), ISoundDataSource::kNoLoop);
    // Both lengths are asserted before the memcmp, which reads 22050 * 2 = 44100 samples from each
    // side and would run past the end of a shorter one.
    ASSERT_EQ(sound->LengthInFrames(), kStereoFrames);
    ASSERT_EQ(reference.size(), kStereoFrames * 2);
    i16 const* frames = sound->LockRange(0, kStereoFrames);
    EXPECT_EQ(std::memcmp(frames, reference.data(), reference.size() * sizeof(i16)), 0);

    // The generated tone (amplitude 12000) survives the encoding.
    int peak = 0;
    // Two decodes of a silent file would also match, so the peak is checked to show that the
    // reference holds a real signal of about the expected level.
    for (i16 s : reference)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 9000);
    EXPECT_LT(peak, 15000);
}

TEST_F(DecoderTest, StreamedWindowsMatchReferenceDecode)
{
    int channels = 0;
    long rate = 0;
    std::vector<i16> reference = ReferenceDecode("tone_stereo44100.ogg", channels, rate);
    SmartPtr<ISoundDataSourceCache> sound = VAMAudioController::LoadSound("tone_stereo44100.ogg", true, false, 44100);
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->IsStreamed());
    // Forward, overlapping, backward and past-the-end windows, as voices ask for them.
    const std::pair<u32, u32> windows[] = {{0, 1000}, {800, 2000}, {100, 900}, {21000, 23000}, {3000, 3100}, {20000, 21500}};
    // The order of the windows matters, because a streamed source has to serve each one after the
    // one before: 800..2000 shares frames with 0..1000, and 100..900 then goes back to frames
    // already passed.
    for (auto const& w : windows)
    {
        i16 const* frames = sound->LockRange(w.first, w.second);
        // The reference ends at frame 22050, so the comparison is cut there. For 21000..23000 it
        // covers 1050 frames, and what the lock holds beyond them is not examined.
        u32 to = std::min<u32>(w.second, kStereoFrames);
        EXPECT_EQ(std::memcmp(frames, reference.data() + w.first * 2, (to - w.first) * 2 * sizeof(i16)), 0)
            << w.first << ".." << w.second;
        sound->UnlockRange(frames);
    }
}

TEST_F(DecoderTest, LoopCommentAndLengthScaleWithTheSampleRate)
{
    SmartPtr<ISoundDataSourceCache> native = VAMAudioController::LoadSound("tone_mono22050_loop.ogg", false, false, 22050);
    ASSERT_TRUE(native);
    EXPECT_EQ(native->LengthInFrames(), 2205u);
    EXPECT_EQ(native->LoopToFrame(), 1000u);

    // Doubling the rate doubles whatever is counted in frames: 2205 becomes 4410 and the loop
    // frame 1000 becomes 2000. A loop frame left unscaled would jump to half the intended time.
    SmartPtr<ISoundDataSourceCache> doubled = VAMAudioController::LoadSound("tone_mono22050_loop.ogg", false, false, 44100);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->SampleRate(), 44100u);
    EXPECT_EQ(doubled->LengthInFrames(), 4410u);
    EXPECT_EQ(doubled->LoopToFrame(), 2000u);
    // Even target frames sit on source frames exactly.
    i16 const* a = native->LockRange(0, 2205);
    i16 const* b = doubled->LockRange(0, 4410);
    // At twice the rate, target frame 2 * i falls on source frame i and must be equal to it. The
    // odd target frames lie between two source frames and are not compared, nor is the last source
    // frame, 2204.
    for (u32 i = 0; i + 1 < 2205; ++i)
        ASSERT_EQ(b[2 * i], a[i]) << i;
}

TEST_F(DecoderTest, LoopCommentsParseLikeAtoiButSaturate)
{
    // Text without digits gives 0, which is a loop to the first frame and not the absence of one.
    // Leading blanks and trailing letters are tolerated, so "  12x" gives 12. A negative or too
    // large number gives kNoLoop, as does a tag in lower case or with another name.
    const struct
    {
        char const* comment;
        u32 loop;
    } cases[] = {
        {"LOOPSAMPLES=44100", 44100},
        {"LOOPSAMPLES=abc", 0},
        {"LOOPSAMPLES=  12x", 12},
        {"LOOPSAMPLES=", 0},
        {"LOOPSAMPLES=99999999999", ISoundDataSource::kNoLoop},
        {"LOOPSAMPLES=-5", ISoundDataSource::kNoLoop},
        {"loopsamples=5", ISoundDataSource::kNoLoop},
        {"TITLE=5", ISoundDataSource::kNoLoop},
    };
    for (auto const& c : cases)
        EXPECT_EQ(AudioDecoderDataSource::ParseLoopComment(c.comment), c.loop) << c.comment;
}

TEST_F(DecoderTest, CorruptFileFillsWhatItCannotDecodeWithSilence)
{
    SmartPtr<AudioDecoderDataSource> source(new AudioDecoderDataSource());
    ASSERT_TRUE(source->Init("corrupt_stereo44100.ogg"));
    u32 length = source->LengthInFrames();
    ASSERT_GT(length, 0u);
    // The buffer is filled with a marker beforehand, so a sample that ReadRange left alone can be
    // told from one it wrote. The length check above keeps the loop below from passing on an empty
    // buffer.
    const i16 kPoison = 0x7777;
    std::vector<i16> frames(length * 2, kPoison);
    source->ReadRange(frames.data(), 0, length);
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_NE(frames[i], kPoison) << i;
}

TEST_F(DecoderTest, FileClaimingMoreFramesThanItHoldsPlaysSilenceForTheRest)
{
    // The last page's position says 30000 frames; the packets hold 22050.
    SmartPtr<ISoundDataSourceCache> sound = VAMAudioController::LoadSound("overlong_stereo44100.ogg", true, false, 44100);
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->LengthInFrames(), 30000u);
    i16 const* frames = sound->LockRange(0, 30000);
    // Counts samples, not frames: the 22050 real frames hold 44100 of them, and more than 20000
    // must be non-zero. The silent stretch checked afterwards starts at frame 22050 + 2048 =
    // 24098, which is sample 48196.
    int audible = 0;
    for (u32 i = 0; i < kStereoFrames * 2; ++i)
        audible += frames[i] != 0;
    EXPECT_GT(audible, 20000);
    // The final block is no longer trimmed to the claimed end, so up to one block (2048 frames)
    // more decodes; beyond that there is nothing but silence.
    for (u32 i = (kStereoFrames + 2048) * 2; i < 30000 * 2; ++i)
        ASSERT_EQ(frames[i], 0) << i;
}

TEST_F(DecoderTest, MissingOrNonSoundFilesLoadAsNull)
{
    EXPECT_FALSE(VAMAudioController::LoadSound("missing.ogg", false, false, 44100));
    // The file itself is good here; the target rate of 0 is what makes the load fail.
    EXPECT_FALSE(VAMAudioController::LoadSound("tone_stereo44100.ogg", false, false, 0));
    EXPECT_FALSE(VAMAudioController::LoadSoundPCM("tone_stereo44100.ogg"));
}

class TrackedStream : public MemoryInStream
{
public:
    // The flag is held by reference and written in the destructor, so it has to outlive the
    // stream. That lets a test see the deletion after the object is gone.
    TrackedStream(void const* data, u32 size, bool& deleted) : MemoryInStream(data, size), m_deleted(deleted) {}
    ~TrackedStream() override { m_deleted = true; }

private:
    bool& m_deleted;
};

// The factories are registered as plain function pointers and cannot carry state of their own, so
// the call count and the switch live at file level.
int s_rejectingCalls = 0;
bool s_acceptingEnabled = false;

class NullDecoder : public AudioDecoderStream
{
public:
    int64_t LengthPCM() override { return 0; }
    int64_t LengthTime() override { return 0; }
    bool SeekPCM(int64_t) override { return false; }
    bool SeekPCMPage(int64_t) override { return false; }
    bool SeekTime(int64_t) override { return false; }
    bool SeekTimePage(int64_t) override { return false; }
    int64_t TellPCM() override { return 0; }
    int64_t TellTime() override { return 0; }
    u32 SampleRate() override { return 0; }
    u32 Channels() override { return 0; }
    int GetCommentCount() override { return 0; }
    char const* GetComment(int) override { return nullptr; }
    long Read(void*, int) override { return 0; }
};

AudioDecoderStream* RejectingFactory(AudioDecoderStream::InStream*, bool)
{
    ++s_rejectingCalls;
    return nullptr;
}

// Refuses or accepts depending on the switch, so one registration serves both halves of the test.
// The decoder it returns belongs to the caller, who deletes it.
AudioDecoderStream* AcceptingFactory(AudioDecoderStream::InStream*, bool)
{
    return s_acceptingEnabled ? new NullDecoder() : nullptr;
}

TEST(AudioDecodersTest, FactoriesAreTriedInOrderAndAnUnwantedOwnedStreamIsDeleted)
{
    // Registration order is what the test measures. If AcceptingFactory were asked first, it would
    // take the stream and the rejecting count would stay at 0 instead of reaching 1.
    AudioDecoders::RegisterDecoder(&RejectingFactory);
    AudioDecoders::RegisterDecoder(&AcceptingFactory);
    const char kNotOgg[] = "RIFF plain bytes, no Ogg pages here";
    bool deleted = false;

    s_acceptingEnabled = true;
    TrackedStream* stream = new TrackedStream(kNotOgg, sizeof(kNotOgg), deleted);
    // With false the stream stays the caller's, so the test deletes it itself, after the decoder
    // that was created for it.
    AudioDecoderStream* decoder = AudioDecoders::CreateDecoderStream(stream, false);
    EXPECT_NE(decoder, nullptr);
    EXPECT_EQ(s_rejectingCalls, 1);
    delete decoder;
    delete stream;

    s_acceptingEnabled = false;
    // Deleting the first stream has just set the flag, so it must be cleared or the check below
    // would pass whatever happened to the second stream.
    deleted = false;
    // With true the stream is handed over. No factory wants it, so there is no decoder to take
    // charge of it and CreateDecoderStream has to delete it before returning null.
    EXPECT_EQ(AudioDecoders::CreateDecoderStream(new TrackedStream(kNotOgg, sizeof(kNotOgg), deleted), true), nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(s_rejectingCalls, 2);
}

TEST(MemoryInStreamTest, SeeksStayInsideTheBlockAndReadsTakeWholeElements)
{
    const char kData[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemoryInStream stream(kData, sizeof(kData));
    // The rows form a chain, each starting where the previous one ended. A refused seek must leave
    // the position alone: from 10, an offset of -11 would land on -1, so 10 stays. The INT64_MAX
    // and INT64_MIN rows would overflow if simply added to the position or the size, and 3 is not
    // a known origin.
    const struct
    {
        int64_t offset;
        int whence;
        bool ok;
        int64_t position;
    } seeks[] = {
        {4, 0, true, 4}, {3, 1, true, 7}, {-2, 2, true, 8}, {0, 2, true, 10}, {1, 2, false, 10},
        {-11, 1, false, 10}, {INT64_MAX, 1, false, 10}, {INT64_MIN, 2, false, 10}, {0, 3, false, 10}, {0, 0, true, 0},
    };
    for (auto const& s : seeks)
    {
        EXPECT_EQ(stream.Seek(s.offset, s.whence), s.ok) << s.offset << "/" << s.whence;
        EXPECT_EQ(stream.Tell(), s.position);
    }
    ASSERT_TRUE(stream.Seek(3, 0));
    char out[8] = {};
    // From position 3 there are 7 bytes left, which is two whole elements of 3 bytes. Bytes 3 to 8
    // are copied, the position becomes 9 and the odd last byte stays unread.
    EXPECT_EQ(stream.Read(out, 3, 5), 2u);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[5], 8);
    EXPECT_EQ(stream.Tell(), 9);
    EXPECT_EQ(stream.Remaining(), 1);
}

} // namespace
