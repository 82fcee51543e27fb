/*
 * Delivers 16-bit PCM ranges from a sound file whose undecoded bytes stay in memory. Init loads
 * the file, wraps its buffer in a stream, obtains a decoder for it and then searches the comments
 * for a loop point. ReadRange moves the decoder to the requested frame and reads until the range
 * is full, writing silence for what is missing. All reads share the decoder's single position, and
 * the file is kept for as long as the decoder.
 */
#include "audio/AudioDecoderDataSource.h"

#include "audio/AudioDecoders.h"
#include "audio/MemoryInStream.h"
#include "core/io/File.h"
#include "core/text/DebugPrint.h"

#include <cstring>

namespace Vantle
{

static const char kLoopCommentKey[] = "LOOPSAMPLES=";
static const size_t kLoopCommentKeyLength = 12;
static const u32 kBytesPerSample = 2;
// A frame count the 32-bit frame positions can hold; longer files are treated as this long.
static const int64_t kMaxFrames = 0xFFFFFFFEll;

AudioDecoderDataSource::AudioDecoderDataSource() : m_loopFrame(kNoLoop), m_errorReported(false) {}

AudioDecoderDataSource::~AudioDecoderDataSource()
{
    Reset();
}

void AudioDecoderDataSource::Reset()
{
    // The decoder goes first because its stream was made over the file's buffer.
    m_decoder.reset();
    m_file.reset();
    m_loopFrame = kNoLoop;
    m_errorReported = false;
}

bool AudioDecoderDataSource::Init(char const* path)
{
    // Starting from an empty state lets one object be reused, and after a failed load the length,
    // rate and channel count read as 0.
    Reset();
    if (path == nullptr)
        return false;
    m_file.reset(new File(path, 0));
    if (!m_file->Load(nullptr, 0))
    {
        m_file.reset();
        return false;
    }
    MemoryInStream* stream = new MemoryInStream(m_file->Data(), m_file->Size());
    // Passing true hands over the stream: CreateDecoderStream deletes it when no factory accepts
    // it, so it must not be deleted here.
    m_decoder.reset(AudioDecoders::CreateDecoderStream(stream, true));
    if (!m_decoder)
    {
        m_file.reset();
        return false;
    }
    InternalInit();
    return true;
}

u32 AudioDecoderDataSource::ParseLoopComment(char const* comment)
{
    if (comment == nullptr || std::strncmp(comment, kLoopCommentKey, kLoopCommentKeyLength) != 0)
        return kNoLoop;
    // atoi's reading (leading white space, a sign, digits up to the first other character), but
    // saturating: a number too large for a frame position means no reachable loop frame.
    char const* text = comment + kLoopCommentKeyLength;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    u64 value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        value = value * 10 + static_cast<u64>(*text - '0');
        // Checking after each digit keeps the value small enough that the next multiplication by
        // ten cannot overflow 64 bits.
        if (value > kNoLoop)
            return kNoLoop;
    }
    // "-0" still counts as frame 0, while "-5" means no loop.
    if (negative && value != 0)
        return kNoLoop;
    // "LOOPSAMPLES=44100" gives 44100; a key with no digits after it gives frame 0.
    return static_cast<u32>(value);
}

void AudioDecoderDataSource::InternalInit()
{
    int count = m_decoder->GetCommentCount();
    for (int i = 0; i < count; ++i)
    {
        char const* comment = m_decoder->GetComment(i);
        if (comment != nullptr && std::strncmp(comment, kLoopCommentKey, kLoopCommentKeyLength) == 0)
        {
            // The first comment with the key decides, even when its number is unusable; later ones
            // are not consulted.
            m_loopFrame = ParseLoopComment(comment);
            return;
        }
    }
}

u32 AudioDecoderDataSource::SampleRate()
{
    return m_decoder ? m_decoder->SampleRate() : 0;
}

u32 AudioDecoderDataSource::ChannelCount()
{
    return m_decoder ? m_decoder->Channels() : 0;
}

u32 AudioDecoderDataSource::LengthInFrames()
{
    if (!m_decoder)
        return 0;
    int64_t length = m_decoder->LengthPCM();
    if (length < 0)
        return 0;
    return static_cast<u32>(length > kMaxFrames ? kMaxFrames : length);
}

void AudioDecoderDataSource::ReadRange(i16* destination, u32 from, u32 to)
{
    u32 length = LengthInFrames();
    // Clamping means frames past the end are not written at all. With a length of 1000, a request
    // for 900 to 1200 fills 100 frames and leaves the rest of the buffer as it was.
    from = from < length ? from : length;
    to = to < length ? to : length;
    if (from >= to || destination == nullptr)
        return;
    // Counted in bytes: 100 stereo frames need 2 * 100 * 2 = 400.
    u64 wanted = static_cast<u64>(ChannelCount()) * (to - from) * kBytesPerSample;
    u8* out = reinterpret_cast<u8*>(destination);
    // Consecutive ranges continue where the last read stopped, so they need no seek.
    if (m_decoder->TellPCM() != from)
        m_decoder->SeekPCM(from);
    u64 produced = 0;
    while (produced < wanted)
    {
        u64 ask = wanted - produced;
        const u64 kMaxAsk = 0x40000000ull;
        // Read takes an int, so each request is capped; the loop also covers decoders that return
        // less than asked.
        long got = m_decoder->Read(out + produced, static_cast<int>(ask < kMaxAsk ? ask : kMaxAsk));
        if (got <= 0)
            break;
        // The cap keeps the total from passing the wanted size, which the subtraction below
        // depends on.
        produced += static_cast<u64>(got) < ask ? static_cast<u64>(got) : ask;
    }
    if (produced == wanted)
        return;
    // A truncated or corrupt file: the mixer must never play stale memory, so what is missing
    // becomes silence.
    std::memset(out + produced, 0, static_cast<size_t>(wanted - produced));
    if (!m_errorReported)
    {
        // The flag lasts until Reset, so a newly loaded file can be reported again.
        m_errorReported = true;
        DebugPrint("Sound %s: decoding stopped before frame %u\n", m_file ? m_file->FileName()._GetPtr() : "",
                   to);
    }
}

} // namespace Vantle
