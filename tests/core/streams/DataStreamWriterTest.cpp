/*
 * Pins down the exact byte layout, growth and ownership rules of the stream writer by comparing
 * its raw bytes with hand-written lists. Values then go back through a reader placed directly over
 * the writer's own block, so the writer has to stay alive and unchanged while that reader is in
 * use. Writer and reader must be given the same byte order, and the reads must follow the order of
 * the writes, because the stream holds no type information. Short inputs are covered too: a failed
 * read leaves an empty or zero value rather than the old one.
 */
#include "core/streams/Boolean.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamVectors.h"
#include "core/streams/DataStreamWriter.h"
#include "core/text/AsciiString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DataStreamWriterTestLocal
{

using Vantle::AsciiString;
using Vantle::DataStreamReader;
using Vantle::DataStreamWriter;
namespace Endian = Vantle::Endian;

std::vector<u8> BytesOf(DataStreamWriter const& writer)
{
    // The range stops at the size, not the capacity, so unused room at the end of the block never
    // takes part in a comparison.
    return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
}

TEST(DataStreamWriter, StringsAreLengthThenCharactersInStreamOrder)
{
    DataStreamWriter writer(16, Endian::ENDIANNESS_BIG);
    Vantle::Write(writer, std::string());
    writer.Write(std::string("ab"));
    // The empty string still writes its four-byte length, which gives the first four zeros. Then
    // comes 0, 0, 0, 2 as the big-endian length of "ab" and the two characters, with no
    // terminator.
    const std::vector<u8> expected = {0, 0, 0, 0, 0, 0, 0, 2, 'a', 'b'};
    EXPECT_EQ(BytesOf(writer), expected);
    EXPECT_FALSE(writer.HasError());
}

TEST(DataStreamWriter, GrowsByDoublingUntilTheValueFits)
{
    struct Case
    {
        u32 initial;
        std::vector<u32> writeSizes;
        u32 expectedCapacity;
    };
    // In the row {3, {2, 9}, 12} the first two bytes fit, then 11 are needed and the capacity goes
    // 3, 6, 12. An exact fit such as 4 in 4 must not grow. Doubling 0 would stay at 0, so the last
    // row expects the result of doubling from 1: 1, 2, 4, 8.
    const Case cases[] = {
        {4, {4, 1}, 8},
        {4, {4}, 4},
        {1, {8}, 8},
        {3, {2, 9}, 12},
        {0, {5}, 8},
    };
    for (Case const& c : cases)
    {
        DataStreamWriter writer(c.initial, Endian::ENDIANNESS_LITTLE);
        EXPECT_EQ(writer.GetCapacity(), c.initial);
        u32 total = 0;
        // Runs on across the chunks, so byte i of the stream holds the value i. The totals stay
        // far below 256, so the counter does not wrap.
        u8 fill = 0;
        for (u32 size : c.writeSizes)
        {
            std::vector<u8> chunk(size);
            for (u8& b : chunk)
            {
                b = fill++;
            }
            writer.WriteBytes(chunk.data(), size);
            total += size;
        }
        EXPECT_EQ(writer.GetCapacity(), c.expectedCapacity);
        // Must stop the test on a mismatch, because the loop below reads that many bytes from the
        // block.
        ASSERT_EQ(writer.GetSize(), total);
        // Growing must keep everything written before.
        for (u32 i = 0; i < total; ++i)
        {
            EXPECT_EQ(writer.GetData()[i], static_cast<u8>(i));
        }
    }
}

TEST(DataStreamWriter, U32ThenOneByteDoublesCapacityFourToEight)
{
    DataStreamWriter writer(4, Endian::ENDIANNESS_LITTLE);
    writer.Write(u32(0x01020304));
    writer.Write(u8(0xFF));
    EXPECT_EQ(writer.GetCapacity(), 8u);
    const std::vector<u8> expected = {4, 3, 2, 1, 0xFF};
    EXPECT_EQ(BytesOf(writer), expected);
}

TEST(DataStreamWriter, ValuesRoundTripThroughAReaderOfTheSameOrder)
{
    for (Endian::Endianness order : {Endian::ENDIANNESS_LITTLE, Endian::ENDIANNESS_BIG})
    {
        // With room for one byte, the very first value already forces a new block, so the round
        // trip also covers data moved by growth.
        DataStreamWriter writer(1, order);
        Vantle::Write(writer, u16(0xBEEF));
        Vantle::Write(writer, i64(-42));
        Vantle::Write(writer, f32(-0.25f));
        Vantle::Write(writer, f64(3.5));
        Vantle::Write(writer, Vantle::Boolean(true));
        Vantle::Write(writer, std::string("text"));

        DataStreamReader reader(writer.GetData(), writer.GetSize(), order);
        u16 a = 0;
        i64 b = 0;
        f32 c = 0;
        f64 d = 0;
        Vantle::Boolean e;
        std::string f;
        reader.Read(a);
        reader.Read(b);
        reader.Read(c);
        reader.Read(d);
        Vantle::Read(reader, e);
        reader.Read(f);
        EXPECT_FALSE(reader.HasError());
        // Proves that both sides agree on the width of every value; a wrong width would leave
        // bytes over or run short.
        EXPECT_TRUE(reader.IsAtEnd());
        EXPECT_EQ(a, 0xBEEFu);
        EXPECT_EQ(b, -42);
        // Exact comparison works here because -0.25 and 3.5 have exact binary forms.
        EXPECT_EQ(c, -0.25f);
        EXPECT_EQ(d, 3.5);
        EXPECT_TRUE(e);
        EXPECT_EQ(f, "text");
    }
}

TEST(DataStreamWriter, TakeDataHandsOverTheBlockAndLeavesTheWriterEmpty)
{
    DataStreamWriter writer(2, Endian::ENDIANNESS_LITTLE);
    writer.Write(u16(0x0102));
    // Has to be read before TakeData, which resets the size to 0 and would leave no record of the
    // block's length.
    u32 size = writer.GetSize();
    std::unique_ptr<u8[]> block = writer.TakeData();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 2u);
    // Little-endian order puts the low byte of 0x0102 first.
    EXPECT_EQ(block[0], 2u);
    EXPECT_EQ(writer.GetSize(), 0u);
    EXPECT_EQ(writer.GetData(), nullptr);

    // The writer stays usable afterwards.
    writer.Write(u8(7));
    EXPECT_EQ(writer.GetSize(), 1u);
    EXPECT_EQ(writer.GetData()[0], 7u);
    EXPECT_FALSE(writer.HasError());
}

TEST(DataStreamWriter, AsciiStringsRoundTripWithTheirLengthWord)
{
    DataStreamWriter writer(4, Endian::ENDIANNESS_BIG);
    Vantle::Write(writer, AsciiString());
    writer.Write(AsciiString("ab"));
    const std::vector<u8> expected = {0, 0, 0, 0, 0, 0, 0, 2, 'a', 'b'};
    EXPECT_EQ(std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize()), expected);

    DataStreamReader reader(writer.GetData(), writer.GetSize(), Endian::ENDIANNESS_BIG);
    // Starts with text so that the empty result shows the read replaced it.
    AsciiString first("x");
    AsciiString second;
    EXPECT_TRUE(Vantle::Read(reader, first));
    EXPECT_TRUE(Vantle::Read(reader, second));
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_TRUE(second.Equals(AsciiString("ab")));
    EXPECT_EQ(second.Hash(), AsciiString("ab").Hash());

    // With the length word missing the text becomes empty.
    const u8 stub[] = {1, 0};
    // Two bytes cannot hold the four-byte length. The target still contains "ab" from the read
    // above, so the check for empty shows that a failed read clears it.
    DataStreamReader cut(stub, sizeof(stub), Endian::ENDIANNESS_BIG);
    EXPECT_FALSE(Vantle::Read(cut, second));
    EXPECT_TRUE(second.IsEmpty());
}

TEST(DataStreamWriter, VectorsAreTheirFloatComponentsInOrder)
{
    DataStreamWriter writer(4, Endian::ENDIANNESS_BIG);
    Vantle::Write(writer, _Vector2<float>(1.0f, -2.0f));
    Vantle::Write(writer, _Vector3<float>(0.5f, 0.25f, 8.0f));
    Vantle::Write(writer, _Vector4<float>(1.0f, 2.0f, 3.0f, 4.0f));
    // Two, three and four floats make nine, at four bytes each. There is no count or padding
    // between the vectors.
    ASSERT_EQ(writer.GetSize(), 36u);
    // 1.0f big-endian, then -2.0f.
    const std::vector<u8> head = {0x3F, 0x80, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<u8>(writer.GetData(), writer.GetData() + 8), head);

    DataStreamReader reader(writer.GetData(), writer.GetSize(), Endian::ENDIANNESS_BIG);
    _Vector2<float> a;
    _Vector3<float> b;
    _Vector4<float> c;
    EXPECT_TRUE(Vantle::Read(reader, a));
    EXPECT_TRUE(Vantle::Read(reader, b));
    EXPECT_TRUE(Vantle::Read(reader, c));
    EXPECT_EQ(a, _Vector2<float>(1.0f, -2.0f));
    EXPECT_EQ(b, _Vector3<float>(0.5f, 0.25f, 8.0f));
    EXPECT_EQ(c, _Vector4<float>(1.0f, 2.0f, 3.0f, 4.0f));

    // Six bytes: x arrives, y is cut short and becomes 0.
    DataStreamReader cut(writer.GetData(), 6, Endian::ENDIANNESS_BIG);
    // Both components start at 9 so that neither expected value can be a leftover.
    _Vector2<float> d(9.0f, 9.0f);
    EXPECT_FALSE(Vantle::Read(cut, d));
    EXPECT_EQ(d, _Vector2<float>(1.0f, 0.0f));
    EXPECT_TRUE(cut.HasError());
}

} // namespace DataStreamWriterTestLocal
