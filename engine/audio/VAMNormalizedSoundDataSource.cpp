/*
 * Presents a sound source at another sample rate and, on request, averaged down to one channel.
 * Lengths, loop points and read ranges count target-rate frames; ToTarget and ToSource translate
 * between the two scales. ReadRange clamps a request and cuts it into parts, and ReadPart pulls
 * each part's source frames into m_scratch, resamples them and mixes the channels down. The
 * scratch buffers are members that each converted part overwrites, so two threads must not read
 * through one instance at once.
 */
#include "audio/VAMNormalizedSoundDataSource.h"

#include <cstring>
#include <numeric>

namespace Vantle
{

static const u32 kScratchFrames = VAMNormalizedSoundDataSource::kMaxSourceFramesPerRead + 1;
static const u64 kLargestFrame = 0xFFFFFFFEull;
// A tail shorter than this share of an output sample (1/200) is dropped by the downsampler.
static const u32 kMinTailWeight = 328;

static i16 Clamp16(i64 value)
{
    if (value > 32767)
        return 32767;
    if (value < -32768)
        return -32768;
    return static_cast<i16>(value);
}

VAMNormalizedSoundDataSource::VAMNormalizedSoundDataSource(SmartPtr<ISoundDataSource> const& source, bool mono,
                                                           u32 targetSampleRate)
    : m_source(source), m_sourceRate(source->SampleRate()), m_channels(source->ChannelCount()), m_length(0),
      m_loopFrame(kNoLoop), m_targetSampleRate(targetSampleRate), m_mono(mono)
{
    m_scratch.resize(static_cast<size_t>(kScratchFrames) * (m_channels > 0 ? m_channels : 1));
    m_length = ToTarget(source->LengthInFrames());
    u32 loop = source->LoopToFrame();
    m_loopFrame = loop == kNoLoop ? kNoLoop : ToTarget(loop);
}

u32 VAMNormalizedSoundDataSource::ChannelCount()
{
    return m_mono ? 1 : m_channels;
}

u32 VAMNormalizedSoundDataSource::ToTarget(u32 frames) const
{
    if (m_sourceRate == 0)
        return 0;
    // Adding a quarter of the divisor rounds up only from a fraction of 0.75 on. Going from 44100
    // to 48000, frame 7 is 7.62 and becomes 7, while frame 10 is 10.88 and becomes 11.
    u64 converted = (static_cast<u64>(frames) * m_targetSampleRate + m_sourceRate / 4) / m_sourceRate;
    // Saturate: a position past what 32 bits hold stays past the end instead of wrapping into it.
    return static_cast<u32>(converted > kLargestFrame ? kLargestFrame : converted);
}

u32 VAMNormalizedSoundDataSource::ToSource(u32 frames) const
{
    if (m_targetSampleRate == 0)
        return 0;
    u64 converted = (static_cast<u64>(frames) * m_sourceRate + m_targetSampleRate / 4) / m_targetSampleRate;
    return static_cast<u32>(converted > kLargestFrame ? kLargestFrame : converted);
}

void VAMNormalizedSoundDataSource::ReadRange(i16* destination, u32 from, u32 to)
{
    from = from < m_length ? from : m_length;
    to = to < m_length ? to : m_length;
    // Frames past m_length are left unwritten in the caller's buffer. A zero rate on either side
    // makes m_length 0, so this return also keeps zero out of the divisions below.
    if (from >= to || destination == nullptr || m_channels == 0)
        return;
    // Same rate, all channels: nothing to convert, so the source writes straight into the destination.
    if (m_sourceRate == m_targetSampleRate && (!m_mono || m_channels == 1))
    {
        m_source->ReadRange(destination, from, to);
        return;
    }
    u32 outChannels = ChannelCount();
    // A part is one frame less than 4096 source frames yield: from 48000 to 44100 that is 3763 - 1
    // = 3762, which spans 4094 source frames when it starts at 0.
    u64 partFrames = (static_cast<u64>(m_targetSampleRate) * kMaxSourceFramesPerRead + m_sourceRate / 4) / m_sourceRate;
    u32 part = partFrames > 1 ? static_cast<u32>(partFrames > kLargestFrame ? kLargestFrame : partFrames - 1) : 1;
    while (ToSource(to) - ToSource(from) > kMaxSourceFramesPerRead)
    {
        // Rounding can make a part one source frame too long; shorten it until it fits.
        u32 length = part;
        while (length > 1 && ToSource(from + length) - ToSource(from) > kMaxSourceFramesPerRead)
            --length;
        ReadPart(destination, from, from + length);
        destination += static_cast<size_t>(length) * outChannels;
        from += length;
    }
    ReadPart(destination, from, to);
}

void VAMNormalizedSoundDataSource::ReadPart(i16* destination, u32 from, u32 to)
{
    u32 sourceFrom = ToSource(from);
    u32 sourceTo = ToSource(to);
    u32 sourceLength = m_source->LengthInFrames();
    sourceTo = sourceTo < sourceLength ? sourceTo : sourceLength;
    sourceFrom = sourceFrom < sourceTo ? sourceFrom : sourceTo;
    // One frame more for interpolation, when the source has it.
    u32 readEnd = sourceTo < sourceLength ? sourceTo + 1 : sourceTo;
    if (readEnd - sourceFrom > kScratchFrames)
        readEnd = sourceFrom + kScratchFrames;
    u32 inputFrames = readEnd - sourceFrom;
    u32 outputFrames = to - from;
    // Frames the source cannot deliver read as silence rather than as the previous part's data.
    std::memset(m_scratch.data(), 0, static_cast<size_t>(inputFrames) * m_channels * sizeof(i16));
    m_source->ReadRange(m_scratch.data(), sourceFrom, readEnd);

    bool mixDown = m_mono && m_channels > 1;
    i16* converted = destination;
    if (mixDown && m_sourceRate != m_targetSampleRate)
    {
        m_converted.resize(static_cast<size_t>(outputFrames) * m_channels);
        converted = m_converted.data();
    }
    // Equal rates get here only with a mix-down, because ReadRange serves the other case itself.
    // Without that shortcut the return below would leave the destination unwritten.
    if (m_sourceRate == m_targetSampleRate)
        converted = m_scratch.data();
    else if (m_sourceRate > m_targetSampleRate)
        Downsample(false, sourceFrom, converted, outputFrames, m_targetSampleRate, m_scratch.data(), inputFrames,
                   m_sourceRate, m_channels);
    else
        Upsample(converted, from, outputFrames, m_scratch.data(), inputFrames);

    if (!mixDown)
        return;
    for (u32 i = 0; i < outputFrames; ++i)
    {
        i32 sum = 0;
        for (u32 c = 0; c < m_channels; ++c)
            sum += converted[static_cast<size_t>(i) * m_channels + c];
        // The cast keeps the division signed. With the unsigned count, a sum of -300 over two
        // channels would become 2147483498 and clamp to 32767 instead of giving -150.
        destination[i] = Clamp16(sum / static_cast<i32>(m_channels));
    }
}

void VAMNormalizedSoundDataSource::Downsample(bool mono, u32 startFrame, i16* destination, u32 outputFrames,
                                              u32 targetRate, i16 const* input, u32 inputFrames, u32 sourceRate,
                                              u32 channels)
{
    (void)mono;
    static const u32 kMaxChannels = 16;
    if (sourceRate == 0 || channels == 0 || channels > kMaxChannels)
        return;
    // The share of an output frame that one input frame covers, in units of 2^-32. The target rate
    // must be the lower one: equal rates would wrap the step to 0.
    u32 step = static_cast<u32>((static_cast<u64>(targetRate) << 32) / sourceRate);
    u32 halfStep = (step >> 1) & 0x7FFFFFFFu;
    i64 fullWeight = (step >> 16) & 0xFFFF;
    u32 position = step * startFrame;
    u32 index = 0;
    // Past the input the last frame repeats: a short read never reaches memory it does not own.
    auto sample = [&](u32 frame, u32 channel) -> i64 {
        if (inputFrames == 0)
            return 0;
        u32 clamped = frame < inputFrames ? frame : inputFrames - 1;
        return input[static_cast<size_t>(clamped) * channels + channel];
    };
    i64 accumulators[kMaxChannels];
    for (u32 out = 0; out < outputFrames; ++out)
    {
        // An input frame that straddles two output frames is shared: after the wrap, position
        // holds the part that belongs to this one. From 48000 to 24000, starting at 0, the first
        // output averages frames 0 and 1, the second frames 2 and 3.
        position += step;
        for (u32 c = 0; c < channels; ++c)
            accumulators[c] = static_cast<i64>(position >> 16) * sample(index, c);
        ++index;
        // Holds while another whole input frame fits, that is while position + step < 2^32. Both
        // are halved so that the sum stays within 32 bits.
        while (halfStep + (position >> 1) < 0x80000000u)
        {
            for (u32 c = 0; c < channels; ++c)
                accumulators[c] += fullWeight * sample(index, c);
            ++index;
            position += step;
        }
        // The rest of the output frame comes from the next input frame, and index stays there for
        // the following output. From 48000 to 32000 the second output has a tail of 1, left by
        // rounding, which is dropped.
        u32 tail = (0u - (position >> 16)) & 0xFFFFu;
        if (tail >= kMinTailWeight)
            for (u32 c = 0; c < channels; ++c)
                accumulators[c] += static_cast<i64>(tail) * sample(index, c);
        for (u32 c = 0; c < channels; ++c)
            destination[static_cast<size_t>(out) * channels + c] = Clamp16(accumulators[c] >> 16);
    }
}

void VAMNormalizedSoundDataSource::Upsample(i16* destination, u32 from, u32 outputFrames, i16 const* input,
                                            u32 inputFrames) const
{
    if (inputFrames == 0)
    {
        std::memset(destination, 0, static_cast<size_t>(outputFrames) * m_channels * sizeof(i16));
        return;
    }
    u32 divisor = std::gcd(m_targetSampleRate, m_sourceRate);
    u32 cycle = m_targetSampleRate / divisor;
    u32 step = static_cast<u32>((static_cast<u64>(m_sourceRate) << 32) / m_targetSampleRate);
    u32 phase = (from % cycle) * step;
    u32 nextReset = cycle - (from % cycle);
    u32 previous = 0;
    u32 current = 0;
    u32 next = 1;
    for (u32 i = 0; i < outputFrames; ++i)
    {
        // The phase restarts once per repeat cycle, so rounding in the step never drifts.
        if (i == nextReset)
        {
            // From 44100 to 48000 a cycle is 160 frames, and 160 steps end 32 units short of a
            // full turn. Without the restart the test below would fail and the next source frame
            // would come late.
            phase = 0;
            nextReset += cycle;
        }
        // A phase below the step has just wrapped or restarted, so the output enters the next
        // source frame. At the end of the input the last frame is held.
        if (phase < step)
        {
            previous = current;
            current = next < inputFrames ? next : inputFrames - 1;
            ++next;
        }
        i64 weight = phase >> 16;
        for (u32 c = 0; c < m_channels; ++c)
        {
            i64 a = input[static_cast<size_t>(previous) * m_channels + c];
            i64 b = input[static_cast<size_t>(current) * m_channels + c];
            destination[static_cast<size_t>(i) * m_channels + c] = Clamp16(a + (((b - a) * weight) >> 16));
        }
        phase += step;
    }
}

} // namespace Vantle
