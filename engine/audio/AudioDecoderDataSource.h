#pragma once

#include "audio/ISoundDataSource.h"

#include <memory>

namespace Vantle
{

class AudioDecoderStream;
class File;

/// A sound file loaded whole into memory and decoded on demand; knows the loop point from the
/// file's comments.
class AudioDecoderDataSource : public ISoundDataSource
{
public:
    AudioDecoderDataSource();
    ~AudioDecoderDataSource() override;

    /// Loads the file through the file manager and finds a decoder for it; false when either fails.
    bool Init(char const* path);
    /// Drops the decoder, then the file.
    void Reset();

    u32 SampleRate() override;
    u32 ChannelCount() override;
    u32 LoopToFrame() override { return m_loopFrame; }
    u32 LengthInFrames() override;
    bool IsStreamed() override { return true; }
    /// Frames the decoder cannot deliver (a short or corrupt file) are written as silence.
    void ReadRange(i16* destination, u32 from, u32 to) override;

    /// The frame number of a "LOOPSAMPLES=" comment (saturating), or kNoLoop for any other text.
    static u32 ParseLoopComment(char const* comment);

private:
    void InternalInit();

    std::unique_ptr<File> m_file;
    std::unique_ptr<AudioDecoderStream> m_decoder;
    u32 m_loopFrame;
    /// A broken file is reported once, not on every read of it.
    bool m_errorReported;
};

} // namespace Vantle
