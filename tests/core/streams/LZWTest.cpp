/*
 * Runs data through zlib-format compression and back, and checks the result code for good, damaged
 * and unreadable input. The helpers wrap byte vectors in a reader and a writer, so a test can
 * compress, alter the bytes and inflate them again. Inflating returns 0 for a complete stream, -3
 * for data that is missing or damaged, and -1 when the reader was already in error. Input is taken
 * from the reader's current position, and output is appended to a writer that grows as needed.
 */
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/streams/LZW.h"

#include <gtest/gtest.h>

#include <vector>

namespace LZWTestLocal
{

using Vantle::DataStreamReader;
using Vantle::DataStreamWriter;
using Vantle::LZW;
namespace Endian = Vantle::Endian;

const LZW::CompressionLevel::Type kBest = LZW::CompressionLevel::COMPRESSIONLEVEL_BEST;

std::vector<u8> Compress(std::vector<u8> const& input)
{
    DataStreamReader reader(input.data(), static_cast<u32>(input.size()), Endian::ENDIANNESS_LITTLE);
    DataStreamWriter writer(64, Endian::ENDIANNESS_LITTLE);
    // These checks record a failure but do not stop the helper, so the caller still gets whatever
    // was written.
    EXPECT_EQ(LZW::Deflate(reader, writer, kBest), 0);
    EXPECT_TRUE(reader.IsAtEnd());
    return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
}

// Hands the result code back instead of checking it, so that tests of damaged input can use it
// too. The output is copied even after a failure and replaces what the vector held.
int Decompress(std::vector<u8> const& input, std::vector<u8>& output)
{
    DataStreamReader reader(input.data(), static_cast<u32>(input.size()), Endian::ENDIANNESS_LITTLE);
    DataStreamWriter writer(64, Endian::ENDIANNESS_LITTLE);
    int result = LZW::Inflate(reader, writer);
    output.assign(writer.GetData(), writer.GetData() + writer.GetSize());
    return result;
}

// Sizes around the chunk size exercise the chunk loops on both sides.
std::vector<u8> Pattern(size_t size)
{
    std::vector<u8> bytes(size);
    // A fixed seed gives the same bytes on each run, so a failing size can be reproduced.
    u32 state = 12345;
    // Bytes 0 to 63 are noise, 64 to 127 all hold 1, 128 to 191 are noise again, and 192 to 255
    // all hold 3.
    for (size_t i = 0; i < size; ++i)
    {
        // The unsigned product wraps at 32 bits, as this kind of generator needs. The top byte is
        // used below because the low bits repeat after short periods.
        state = state * 1103515245u + 12345u;
        // Half noise, half runs: neither trivially compressible nor incompressible.
        bytes[i] = (i / 64) % 2 == 0 ? static_cast<u8>(state >> 24) : static_cast<u8>(i / 64);
    }
    return bytes;
}

TEST(LZW, EmptyInputMakesACompleteStreamThatInflatesToNothing)
{
    std::vector<u8> compressed = Compress({});
    ASSERT_FALSE(compressed.empty());
    EXPECT_EQ(compressed[0] & 0x0F, 8); // zlib header: deflate method
    // Holds a byte beforehand so that the empty result cannot pass by accident.
    std::vector<u8> output = {1};
    EXPECT_EQ(Decompress(compressed, output), 0);
    EXPECT_TRUE(output.empty());
}

TEST(LZW, InflateOfAnEmptyReaderIsADataError)
{
    std::vector<u8> output;
    // No bytes at all is not the same as a compressed empty input: without a header and an end
    // marker the stream is incomplete.
    EXPECT_EQ(Decompress({}, output), -3);
}

TEST(LZW, RoundTripsAcrossChunkBoundaries)
{
    // 16384 is tested with both neighbours to catch off-by-one errors at a chunk's end. 100000
    // takes six such chunks and 1696 bytes more.
    for (size_t size : {size_t(1), size_t(16383), size_t(16384), size_t(16385), size_t(100000)})
    {
        std::vector<u8> input = Pattern(size);
        std::vector<u8> output;
        EXPECT_EQ(Decompress(Compress(input), output), 0) << size;
        EXPECT_EQ(output, input) << size;
    }
}

TEST(LZW, HighlyCompressibleDataInflatesPastOneOutputChunk)
{
    std::vector<u8> input(200000, 0x5A);
    std::vector<u8> compressed = Compress(input);
    // The whole compressed input is this small while the output is 200000 bytes, so inflating has
    // to keep emptying its output chunk without any new input arriving.
    EXPECT_LT(compressed.size(), size_t(1000));
    std::vector<u8> output;
    EXPECT_EQ(Decompress(compressed, output), 0);
    EXPECT_EQ(output, input);
}

TEST(LZW, DeflateTakesOnlyWhatRemainsInTheReader)
{
    std::vector<u8> input = {0xFF, 0xFF, 'k', 'e', 'p', 't'};
    DataStreamReader reader(input.data(), static_cast<u32>(input.size()), Endian::ENDIANNESS_LITTLE);
    u16 skipped = 0;
    // Moves the reader past the two 0xFF bytes; they must not turn up in the inflated result.
    reader.Read(skipped);
    DataStreamWriter writer(8, Endian::ENDIANNESS_LITTLE);
    ASSERT_EQ(LZW::Deflate(reader, writer, kBest), 0);
    std::vector<u8> output;
    EXPECT_EQ(Decompress(std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize()), output), 0);
    EXPECT_EQ(output, std::vector<u8>({'k', 'e', 'p', 't'}));
}

TEST(LZW, TruncatedStreamsAreDataErrors)
{
    std::vector<u8> compressed = Compress(Pattern(40000));
    // These cuts leave half a header, a header without a body, part of the body, and everything
    // but the last checksum byte. In the last case all the data can be decoded, yet the stream
    // must still be refused.
    for (size_t keep : {size_t(1), size_t(2), compressed.size() / 2, compressed.size() - 1})
    {
        std::vector<u8> truncated(compressed.begin(), compressed.begin() + keep);
        std::vector<u8> output;
        EXPECT_EQ(Decompress(truncated, output), -3) << keep;
    }
}

TEST(LZW, CorruptStreamsNeverSucceedSilently)
{
    std::vector<u8> input = Pattern(5000);
    std::vector<u8> compressed = Compress(input);
    // Flip one bit at a spread of places: header, body and checksum.
    for (size_t at = 0; at < compressed.size(); at += 97)
    {
        std::vector<u8> corrupt = compressed;
        corrupt[at] ^= 0x10;
        std::vector<u8> output;
        int result = Decompress(corrupt, output);
        // A changed bit may be harmless, so success is accepted if the output is still identical.
        // Success with different bytes is what must not happen.
        EXPECT_TRUE(result == -3 || (result == 0 && output == input)) << at << " gave " << result;
    }
    std::vector<u8> checksumBroken = compressed;
    // The last byte belongs to the checksum, so the body decodes correctly and only the final
    // comparison can fail.
    checksumBroken.back() ^= 0x01;
    std::vector<u8> output;
    EXPECT_EQ(Decompress(checksumBroken, output), -3);
}

TEST(LZW, StreamWithPresetDictionaryIsRejected)
{
    // zlib header with the preset-dictionary flag, then a dictionary id.
    const std::vector<u8> needsDictionary = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00};
    std::vector<u8> output;
    // zlib reports a needed dictionary with a positive code of its own; callers are to see it as
    // an ordinary data error.
    EXPECT_EQ(Decompress(needsDictionary, output), -3);
}

TEST(LZW, ReaderAlreadyFailedGivesMinusOne)
{
    std::vector<u8> input = Compress(Pattern(10));
    DataStreamReader reader(input.data(), static_cast<u32>(input.size()), Endian::ENDIANNESS_LITTLE);
    // The bytes themselves are valid, so the -1 can come only from the error flag.
    reader.SetError();
    DataStreamWriter writer(8, Endian::ENDIANNESS_LITTLE);
    EXPECT_EQ(LZW::Inflate(reader, writer), -1);
    DataStreamReader plain(input.data(), static_cast<u32>(input.size()), Endian::ENDIANNESS_LITTLE);
    plain.SetError();
    EXPECT_EQ(LZW::Deflate(plain, writer, kBest), -1);
}

TEST(LZW, ReadFromStreamAndWriteToStreamMoveRawBytes)
{
    const u8 bytes[] = {1, 2, 3};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    u8 out[5] = {};
    // Asking for more than is left returns the short count and does not put the reader into error,
    // unlike a typed read that runs short.
    EXPECT_EQ(LZW::ReadFromStream(out, 5, reader), 3u);
    EXPECT_FALSE(reader.HasError());
    DataStreamWriter writer(1, Endian::ENDIANNESS_BIG);
    EXPECT_EQ(LZW::WriteToStream(out, 3, writer), 3u);
    EXPECT_EQ(writer.GetSize(), 3u);
    EXPECT_EQ(writer.GetData()[2], 3u);
}

} // namespace LZWTestLocal
