#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class DataStreamReader;
class DataStreamWriter;

/// Compression between data streams. Despite the name it makes and reads
/// zlib streams (RFC 1950 around deflate data), through the zlib library.
class LZW
{
public:
    /// zlib's compression levels; the engine compresses at COMPRESSIONLEVEL_BEST.
    struct CompressionLevel
    {
        enum Type : int
        {
            COMPRESSIONLEVEL_DEFAULT = -1,
            COMPRESSIONLEVEL_NONE = 0,
            COMPRESSIONLEVEL_FASTEST = 1,
            COMPRESSIONLEVEL_BEST = 9,
        };
    };

    /// Copies min(count, remaining) bytes out of the reader; returns the count.
    /// Never sets the reader's error flag.
    static u32 ReadFromStream(void* output, u32 count, DataStreamReader& reader);
    /// Appends `count` raw bytes to the writer; returns `count`.
    static u32 WriteToStream(void const* data, u32 count, DataStreamWriter& writer);

    /// Compresses everything that remains in the reader into the writer as one
    /// zlib stream. Returns 0, zlib's code when the compressor cannot start, or
    /// -1 when the reader's or the writer's error flag is set.
    static int Deflate(DataStreamReader& reader, DataStreamWriter& writer, CompressionLevel::Type level);
    /// Decompresses one zlib stream from the reader into the writer. Returns 0;
    /// -3 for invalid data, a needed dictionary or input that ends before the
    /// stream; -4 when zlib runs out of memory; zlib's code when the
    /// decompressor cannot start; -1 when a reader or writer error flag is set.
    static int Inflate(DataStreamReader& reader, DataStreamWriter& writer);
};

} // namespace Vantle
