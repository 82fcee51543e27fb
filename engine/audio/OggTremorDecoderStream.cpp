/*
 * Adapts Tremor's vorbisfile calls to AudioDecoderStream. A static object registers Create with
 * AudioDecoders; Create makes a decoder, and Init hands Tremor four callbacks that lead back to
 * the InStream. The remaining methods forward to m_file and need a successful Init first. Tremor
 * reads through the stream on demand, so the stream has to outlive m_file.
 */
#include "audio/OggTremorDecoderStream.h"

#include "audio/AudioDecoders.h"

#include <cstring>

namespace Vantle
{
namespace AudioDecoder
{

namespace
{

// Tremor hands back the pointer given to ov_test_callbacks, so the cast is valid only while Init
// passes an InStream*. The result counts elements, as fread does.
size_t ReadCallback(void* destination, size_t size, size_t count, void* source)
{
    return static_cast<AudioDecoderStream::InStream*>(source)->Read(destination, size, count);
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    AudioDecoderStream::InStream* stream = static_cast<AudioDecoderStream::InStream*>(source);
    // vorbisfile takes -1 as the sign of a source that cannot seek. A failed seek on a seekable
    // source returns -2 to stay distinct from it.
    if (!stream->CanSeek())
        return -1;
    return stream->Seek(offset, whence) ? 0 : -2;
}

// ov_clear calls this, but the stream's lifetime is decided by m_ownsStream in the destructor, so
// nothing is closed here.
int CloseCallback(void*)
{
    return 0;
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<AudioDecoderStream::InStream*>(source)->Tell());
}

struct Registration
{
    Registration() { AudioDecoders::RegisterDecoder(&OggTremorDecoderStream::Create); }
};

// Constructed during static initialisation, so RegisterDecoder has to work before main starts.
Registration s_registration;

} // namespace

OggTremorDecoderStream::OggTremorDecoderStream() : m_file(), m_fileValid(false), m_stream(nullptr), m_ownsStream(false)
{
    std::memset(&m_file, 0, sizeof(m_file));
}

OggTremorDecoderStream::~OggTremorDecoderStream()
{
    // Must precede the delete, because ov_clear still passes the stream to the close callback.
    if (m_fileValid)
        ov_clear(&m_file);
    if (m_ownsStream)
        delete m_stream;
}

bool OggTremorDecoderStream::Init(InStream* stream, bool owns)
{
    // A second Init would overwrite live decoder state without freeing it.
    if (stream == nullptr || m_fileValid)
        return false;
    ov_callbacks callbacks;
    callbacks.read_func = &ReadCallback;
    callbacks.seek_func = &SeekCallback;
    callbacks.close_func = &CloseCallback;
    callbacks.tell_func = &TellCallback;
    if (ov_test_callbacks(stream, &m_file, nullptr, 0, callbacks) != 0)
        return false;
    // From here the decoder holds state that ov_clear frees, whether the open succeeds or not.
    m_fileValid = true;
    if (ov_test_open(&m_file) != 0)
        return false;
    // Recorded only after both steps succeed. On failure m_stream stays null, so destroying the
    // decoder leaves the stream with the caller.
    m_stream = stream;
    m_ownsStream = owns;
    return true;
}

AudioDecoderStream* OggTremorDecoderStream::Create(InStream* stream, bool owns)
{
    OggTremorDecoderStream* decoder = new OggTremorDecoderStream();
    if (!decoder->Init(stream, owns))
    {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

int64_t OggTremorDecoderStream::LengthPCM()
{
    // Link -1 means the whole file, summed over chained streams. A negative result is a Tremor
    // error code, for example when the source cannot seek.
    return ov_pcm_total(&m_file, -1);
}

int64_t OggTremorDecoderStream::LengthTime()
{
    // Tremor counts time in whole milliseconds, unlike the floating-point seconds of
    // libvorbisfile.
    return ov_time_total(&m_file, -1);
}

bool OggTremorDecoderStream::SeekPCM(int64_t frame)
{
    return ov_pcm_seek(&m_file, frame) == 0;
}

bool OggTremorDecoderStream::SeekPCMPage(int64_t frame)
{
    // Stops at a page boundary before the frame: faster than SeekPCM but less exact. TellPCM gives
    // the position reached.
    return ov_pcm_seek_page(&m_file, frame) == 0;
}

bool OggTremorDecoderStream::SeekTime(int64_t time)
{
    return ov_time_seek(&m_file, time) == 0;
}

bool OggTremorDecoderStream::SeekTimePage(int64_t time)
{
    return ov_time_seek_page(&m_file, time) == 0;
}

int64_t OggTremorDecoderStream::TellPCM()
{
    return ov_pcm_tell(&m_file);
}

int64_t OggTremorDecoderStream::TellTime()
{
    return ov_time_tell(&m_file);
}

u32 OggTremorDecoderStream::SampleRate()
{
    vorbis_info* info = ov_info(&m_file, -1);
    return info != nullptr && info->rate > 0 ? static_cast<u32>(info->rate) : 0;
}

u32 OggTremorDecoderStream::Channels()
{
    vorbis_info* info = ov_info(&m_file, -1);
    return info != nullptr && info->channels > 0 ? static_cast<u32>(info->channels) : 0;
}

int OggTremorDecoderStream::GetCommentCount()
{
    vorbis_comment* comment = ov_comment(&m_file, -1);
    return comment != nullptr ? comment->comments : 0;
}

char const* OggTremorDecoderStream::GetComment(int index)
{
    vorbis_comment* comment = ov_comment(&m_file, -1);
    if (comment == nullptr || index < 0 || index >= comment->comments)
        return nullptr;
    // The text belongs to Tremor and is gone once the decoder is cleared.
    return comment->user_comments[index];
}

long OggTremorDecoderStream::Read(void* buffer, int byteCount)
{
    int bitstream = 0;
    // Returns bytes, often fewer than asked, so callers loop: 0 is the end and a negative value an
    // error. The index of the chained stream is dropped.
    return ov_read(&m_file, static_cast<char*>(buffer), byteCount, &bitstream);
}

} // namespace AudioDecoder
} // namespace Vantle
