/*
 * Pumps data from a reader through zlib into a writer, one heap chunk at a time. Deflate and
 * Inflate share a shape: the outer loop refills the input chunk, and the inner loop runs zlib
 * until it leaves part of the output chunk unused. Reader and writer failures are noticed through
 * their error flags, which are tested after each transfer. The guard releases zlib's state on
 * return.
 */
#include "core/streams/LZW.h"

#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"

#include <zlib.h>

#include <memory>

namespace Vantle
{
namespace
{
namespace LZWLocal
{

// Input and output are moved through zlib in chunks of this many bytes.
const u32 kChunkSize = 16384;
// Returned when the reader or the writer reports an error.
const int kStreamFailed = -1;

// Chunk buffers live on the heap: the callers may run on threads with small stacks.
struct Chunks
{
    Chunks()
        : input(new u8[kChunkSize])
        , output(new u8[kChunkSize])
    {
    }
    std::unique_ptr<u8[]> input;
    std::unique_ptr<u8[]> output;
};

// Ends the compressor or decompressor on every path out.
class ZStreamGuard
{
public:
    // Construct it only after the matching init call has succeeded, since the destructor always
    // calls the end function.
    ZStreamGuard(z_stream& stream, int (*end)(z_streamp))
        : m_stream(stream)
        , m_end(end)
    {
    }
    ~ZStreamGuard() { m_end(&m_stream); }

    ZStreamGuard(ZStreamGuard const&) = delete;
    ZStreamGuard& operator=(ZStreamGuard const&) = delete;

private:
    z_stream& m_stream;
    int (*m_end)(z_streamp);
};

} // namespace LZWLocal
} // namespace

u32 LZW::ReadFromStream(void* output, u32 count, DataStreamReader& reader)
{
    return reader.ReadUpTo(output, count);
}

u32 LZW::WriteToStream(void const* data, u32 count, DataStreamWriter& writer)
{
    writer.WriteBytes(data, count);
    // The count comes back even if the writer dropped the bytes, so callers test HasError instead.
    return count;
}

int LZW::Deflate(DataStreamReader& reader, DataStreamWriter& writer, CompressionLevel::Type level)
{
    // Zeroed fields matter: null allocator pointers make zlib use its default ones.
    z_stream stream = {};
    int result = deflateInit(&stream, static_cast<int>(level));
    if (result != Z_OK)
    {
        return result;
    }
    LZWLocal::ZStreamGuard guard(stream, deflateEnd);
    LZWLocal::Chunks chunks;

    int flush = Z_NO_FLUSH;
    do
    {
        u32 count = ReadFromStream(chunks.input.get(), LZWLocal::kChunkSize, reader);
        // A failed file read also moves the reader to its end. Without this test it would pass for
        // the normal end of input, and a cut-off stream would be finished as if complete.
        if (reader.HasError())
        {
            return LZWLocal::kStreamFailed;
        }
        // For 40,000 bytes the chunks are 16,384, 16,384 and 7,232, and only the third gets
        // Z_FINISH. An empty reader gets it at once with count 0, which still yields a valid empty
        // stream.
        flush = reader.IsAtEnd() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = chunks.input.get();
        stream.avail_in = count;
        do
        {
            stream.next_out = chunks.output.get();
            stream.avail_out = LZWLocal::kChunkSize;
            deflate(&stream, flush);
            // avail_out counts the bytes left unused, so the difference is what zlib produced.
            // Zero left means more output may be pending, hence another pass before the input is
            // replaced.
            WriteToStream(chunks.output.get(), LZWLocal::kChunkSize - stream.avail_out, writer);
            if (writer.HasError())
            {
                return LZWLocal::kStreamFailed;
            }
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    return Z_OK;
}

int LZW::Inflate(DataStreamReader& reader, DataStreamWriter& writer)
{
    z_stream stream = {};
    int result = inflateInit(&stream);
    if (result != Z_OK)
    {
        return result;
    }
    LZWLocal::ZStreamGuard guard(stream, inflateEnd);
    LZWLocal::Chunks chunks;

    do
    {
        u32 count = ReadFromStream(chunks.input.get(), LZWLocal::kChunkSize, reader);
        if (reader.HasError())
        {
            return LZWLocal::kStreamFailed;
        }
        if (count == 0)
        {
            // The input ended before the stream did.
            return Z_DATA_ERROR;
        }
        stream.next_in = chunks.input.get();
        stream.avail_in = count;
        do
        {
            stream.next_out = chunks.output.get();
            stream.avail_out = LZWLocal::kChunkSize;
            result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_NEED_DICT)
            {
                return Z_DATA_ERROR;
            }
            // Z_BUF_ERROR is let through on purpose: it appears when the previous pass filled the
            // output exactly and no input is left. Nothing is written then, and the outer loop
            // fetches more.
            if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
            {
                return result;
            }
            WriteToStream(chunks.output.get(), LZWLocal::kChunkSize - stream.avail_out, writer);
            if (writer.HasError())
            {
                return LZWLocal::kStreamFailed;
            }
        } while (stream.avail_out == 0 && result != Z_STREAM_END);
    } while (result != Z_STREAM_END);
    return Z_OK;
}

} // namespace Vantle
