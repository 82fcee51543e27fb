#pragma once

#include "audio/AudioDecoderStream.h"

namespace Vantle
{

/// The registry of decoder factories, tried in registration order.
class AudioDecoders
{
public:
    /// Makes a decoder over the stream (taking it when owns is set), or null when the data is not
    /// of its kind (the stream then stays with the caller).
    typedef AudioDecoderStream* (*Factory)(AudioDecoderStream::InStream* stream, bool owns);

    static void RegisterDecoder(Factory factory);
    /// The first decoder a factory makes; null when none accepts, deleting an owned stream then.
    static AudioDecoderStream* CreateDecoderStream(AudioDecoderStream::InStream* stream, bool owns);
};

} // namespace Vantle
