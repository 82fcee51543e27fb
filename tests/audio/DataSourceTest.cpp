/*
 * Checks three wrappers around a sound source: a cache with a moving window, a cache that decodes
 * everything up front, and a converter of sample rate and channel count. They read from a
 * FakeDataSource, whose Sample gives the expected value for a frame and channel and whose m_reads
 * lists the ranges requested, so both the data and the amount of reading can be checked. The
 * constant-level test hands Downsample plain arrays instead. Ranges exclude their end, and
 * channels are interleaved, so a sample sits at frame * channels + channel.
 */
#include "FakeDataSource.h"

#include "audio/CachedSoundDataSource.h"
#include "audio/StreamedSoundDataSourceCache.h"
#include "audio/VAMNormalizedSoundDataSource.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantle;
using AudioTest::FakeDataSource;

namespace
{

typedef std::vector<std::pair<u32, u32>> Reads;

TEST(StreamedCacheTest, OverlappingWindowsReadOnlyTheNewFrames)
{
    SmartPtr<FakeDataSource> source(new FakeDataSource(44100, 2, 1000));
    // The second SmartPtr is made from the raw pointer, so sharing relies on the reference count
    // living in the object itself.
    StreamedSoundDataSourceCache cache{SmartPtr<ISoundDataSource>(source.Get())};
    // As the sound manager does: room for a whole pass, so growing never empties the window.
    cache.SetCacheMinFrameCount(1024);

    i16 const* a = cache.LockRange(100, 200);
    // The returned pointer starts at the window's first frame, not at frame 0.
    EXPECT_EQ(a[0], FakeDataSource::Sample(100, 0));
    i16 const* b = cache.LockRange(150, 260);
    // Frames 150 to 199 are still held from the first window, so only 200 to 259 are read.
    EXPECT_EQ(source->m_reads.back(), std::make_pair(200u, 260u));
    for (u32 f = 150; f < 260; ++f)
        ASSERT_EQ(b[(f - 150) * 2 + 1], FakeDataSource::Sample(f, 1)) << f;

    SmartPtr<FakeDataSource> second(new FakeDataSource(44100, 2, 1000));
    StreamedSoundDataSourceCache backwards{SmartPtr<ISoundDataSource>(second.Get())};
    backwards.SetCacheMinFrameCount(1024);
    backwards.LockRange(100, 200);
    i16 const* c = backwards.LockRange(50, 120);
    // Moving back works the same way: 100 to 119 are held, and only the missing front is read.
    EXPECT_EQ(second->m_reads, (Reads{{100, 200}, {50, 100}}));
    for (u32 f = 50; f < 120; ++f)
        ASSERT_EQ(c[(f - 50) * 2], FakeDataSource::Sample(f, 0)) << f;

    // A window larger than the buffer grows it and reads the window afresh.
    SmartPtr<FakeDataSource> third(new FakeDataSource(44100, 1, 5000));
    StreamedSoundDataSourceCache growing{SmartPtr<ISoundDataSource>(third.Get())};
    growing.LockRange(0, 10);
    i16 const* e = growing.LockRange(5, 3000);
    // Frames 5 to 9 were already held but are read again, because growing discards the old
    // contents.
    EXPECT_EQ(third->m_reads.back(), std::make_pair(5u, 3000u));
    // Index 2994 in a window starting at 5 is frame 2999, the last one requested.
    EXPECT_EQ(e[2994], FakeDataSource::Sample(2999, 0));

    // A window inside the last one reads nothing; one past the end is clamped to the length.
    backwards.LockRange(60, 110);
    EXPECT_EQ(second->m_reads.size(), 2u);
    i16 const* d = backwards.LockRange(990, 2000);
    EXPECT_EQ(second->m_reads.back(), std::make_pair(990u, 1000u));
    // The clamped window has only ten frames, 990 to 999, so index 9 is the last valid one.
    EXPECT_EQ(d[9 * 2], FakeDataSource::Sample(999, 0));
}

TEST(CachedSourceTest, DecodesEverythingOnceAndClampsLocks)
{
    SmartPtr<FakeDataSource> source(new FakeDataSource(22050, 1, 500, 100));
    CachedSoundDataSource cache(*source);
    // No range has been locked yet: the constructor has already decoded all 500 frames.
    EXPECT_EQ(source->m_reads, (Reads{{0, 500}}));
    EXPECT_EQ(cache.LoopToFrame(), 100u);
    EXPECT_FALSE(cache.IsStreamed());
    EXPECT_EQ(cache.LockRange(499, 500)[0], FakeDataSource::Sample(499, 0));
    // Both ends are clamped to 500, so the result points just past the last frame and nothing may
    // be read through it.
    EXPECT_EQ(cache.LockRange(5000, 6000), cache.LockRange(0, 1) + 500);
}

TEST(NormalizedSourceTest, SameRateReadsGoStraightToTheSource)
{
    SmartPtr<FakeDataSource> source(new FakeDataSource(44100, 2, 20000));
    VAMNormalizedSoundDataSource normalized(SmartPtr<ISoundDataSource>(source.Get()), false, 44100);
    std::vector<i16> out(10000 * 2);
    normalized.ReadRange(out.data(), 0, 10000);
    // One read of 10000 frames: the splitting in the next test does not apply when the rates
    // match.
    EXPECT_EQ(source->m_reads, (Reads{{0, 10000}}));
    EXPECT_EQ(out[9999 * 2 + 1], FakeDataSource::Sample(9999, 1));
}

TEST(NormalizedSourceTest, DownsamplingReadsInPartsOfAtMost4096SourceFrames)
{
    SmartPtr<FakeDataSource> source(new FakeDataSource(44100, 1, 40000));
    VAMNormalizedSoundDataSource normalized(SmartPtr<ISoundDataSource>(source.Get()), false, 22050);
    EXPECT_EQ(normalized.LengthInFrames(), 20000u);
    std::vector<i16> out(10000);
    // At half the rate, 10000 output frames span about 20000 source frames, too many for a single
    // part.
    normalized.ReadRange(out.data(), 0, 10000);
    ASSERT_GT(source->m_reads.size(), 1u);
    u32 expectedFrom = 0;
    for (auto const& r : source->m_reads)
    {
        // One spare frame past each part for the interpolation.
        EXPECT_LE(r.second - r.first, 4097u);
        EXPECT_EQ(r.first, expectedFrom);
        // The spare frame is read again as the first of the next part: after a read of 0 to 4097
        // the next one starts at 4096.
        expectedFrom = r.second - 1;
    }
}

TEST(NormalizedSourceTest, DownsamplingAConstantSignalKeepsItsLevel)
{
    const i16 kLevel = 10000;
    std::vector<i16> input(2000, kLevel);
    std::vector<i16> output(1000, 0);
    VAMNormalizedSoundDataSource::Downsample(false, 0, output.data(), 1000, 22050, input.data(), 2000, 44100, 1);
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_NEAR(output[i], kLevel, 2) << i;
    // Full scale does not wrap around.
    std::vector<i16> loud(2000, -32768);
    VAMNormalizedSoundDataSource::Downsample(false, 0, output.data(), 1000, 22050, loud.data(), 2000, 44100, 1);
    // Wrapping past the lowest 16-bit value would turn the sample positive.
    EXPECT_LT(output[500], -32000);
    // A read shorter than the output asks repeats the last frame instead of reading past it.
    std::vector<i16> shortInput(10, kLevel);
    // Ten input frames cover only five output frames at this ratio; the remaining output must hold
    // the last level.
    VAMNormalizedSoundDataSource::Downsample(false, 0, output.data(), 1000, 22050, shortInput.data(), 10, 44100, 1);
    EXPECT_NEAR(output[999], kLevel, 2);
}

TEST(NormalizedSourceTest, UpsamplingInterpolatesBetweenSourceFrames)
{
    SmartPtr<FakeDataSource> source(new FakeDataSource(22050, 2, 100));
    VAMNormalizedSoundDataSource normalized(SmartPtr<ISoundDataSource>(source.Get()), false, 44100);
    EXPECT_EQ(normalized.LengthInFrames(), 200u);
    std::vector<i16> out(20 * 2);
    normalized.ReadRange(out.data(), 0, 20);
    for (u32 i = 0; i < 10; ++i)
    {
        // Doubling the rate puts source frame i at output frame 2i, and the odd frame after it is
        // the mean of frames i and i + 1. Output frame 19 therefore needs source frame 10.
        EXPECT_EQ(out[(2 * i) * 2 + 1], FakeDataSource::Sample(i, 1)) << i;
        EXPECT_EQ(out[(2 * i + 1) * 2], (FakeDataSource::Sample(i, 0) + FakeDataSource::Sample(i + 1, 0)) / 2) << i;
    }
}

TEST(NormalizedSourceTest, MonoAtTheSameRateAveragesTheChannels)
{
    SmartPtr<FakeDataSource> source(new FakeDataSource(44100, 2, 100));
    VAMNormalizedSoundDataSource normalized(SmartPtr<ISoundDataSource>(source.Get()), true, 44100);
    EXPECT_EQ(normalized.ChannelCount(), 1u);
    std::vector<i16> out(10);
    // The range starts at frame 5, so out[0] is the mean of that frame's two channels. The sum is
    // formed as int and cannot overflow 16 bits before the division.
    normalized.ReadRange(out.data(), 5, 15);
    for (u32 i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], (FakeDataSource::Sample(5 + i, 0) + FakeDataSource::Sample(5 + i, 1)) / 2);
}

} // namespace
