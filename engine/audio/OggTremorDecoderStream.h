#pragma once

#include "audio/AudioDecoderStream.h"

#include <tremor/ivorbisfile.h>

namespace Vantle
{
namespace AudioDecoder
{

/// Ogg Vorbis through Tremor, the integer decoder.
class OggTremorDecoderStream : public AudioDecoderStream
{
public:
    OggTremorDecoderStream();
    /// Clears the decoder, then deletes the stream when owned.
    ~OggTremorDecoderStream() override;

    OggTremorDecoderStream(const OggTremorDecoderStream&) = delete;
    OggTremorDecoderStream& operator=(const OggTremorDecoderStream&) = delete;

    /// Tests and opens the stream as Ogg Vorbis; false when it is not. Keeps the stream only on success.
    bool Init(InStream* stream, bool owns);

    /// The factory registered with AudioDecoders: a decoder, or null when the data is not Ogg Vorbis.
    static AudioDecoderStream* Create(InStream* stream, bool owns);

    int64_t LengthPCM() override;
    int64_t LengthTime() override;
    bool SeekPCM(int64_t frame) override;
    bool SeekPCMPage(int64_t frame) override;
    bool SeekTime(int64_t time) override;
    bool SeekTimePage(int64_t time) override;
    int64_t TellPCM() override;
    int64_t TellTime() override;
    u32 SampleRate() override;
    u32 Channels() override;
    int GetCommentCount() override;
    char const* GetComment(int index) override;
    long Read(void* buffer, int byteCount) override;

private:
    OggVorbis_File m_file;
    /// True once ov_test_callbacks succeeded: only then is there decoder state to clear.
    bool m_fileValid;
    InStream* m_stream;
    bool m_ownsStream;
};

} // namespace AudioDecoder
} // namespace Vantle
