/*
 * Pins down how the stream reader handles byte order, short reads, length-prefixed strings, raw
 * bytes and sub-readers over a memory block. A read that needs more bytes than remain gives zero,
 * moves to the end and sets an error flag that later reads do not clear. ReadUpTo is the exception
 * and accepts fewer bytes. Values start out different from the expected result in many tests, so
 * an output left unwritten shows up.
 */
#include "core/streams/Boolean.h"
#include "core/streams/DataStreamReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DataStreamReaderTestLocal
{

using Vantle::DataStreamReader;
namespace Endian = Vantle::Endian;

// Reads as 1 with the low byte first and as 0x01000000 with the high byte first, so a missing or
// needless swap is visible.
const u8 kOne[] = {0x01, 0x00, 0x00, 0x00};

TEST(DataStreamReader, ByteOrderWordDecidesSwapping)
{
    struct Case
    {
        Endian::Endianness endianness;
        u32 expected;
    };
    const Case cases[] = {
        {Endian::ENDIANNESS_LITTLE, 1u},
        {Endian::ENDIANNESS_BIG, 0x01000000u},
        // Any word other than the little-endian one swaps.
        {static_cast<Endian::Endianness>(0u), 0x01000000u},
    };
    for (Case const& c : cases)
    {
        DataStreamReader reader(kOne, sizeof(kOne), c.endianness);
        u32 value = 7;
        EXPECT_TRUE(reader.Read(value));
        EXPECT_EQ(value, c.expected);
        EXPECT_FALSE(reader.HasError());
        EXPECT_TRUE(reader.IsAtEnd());
    }
}

// The 15 bytes are used up as 1 + 2 + 4 + 8. The wider values start at offsets 1, 3 and 7, so the
// reads must also work at addresses that are not multiples of their size.
TEST(DataStreamReader, ValuesOfEveryWidthFollowTheByteOrder)
{
    const u8 bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    u8 a = 0;
    u16 b = 0;
    i32 c = 0;
    u64 d = 0;
    EXPECT_TRUE(Vantle::Read(reader, a));
    EXPECT_TRUE(Vantle::Read(reader, b));
    EXPECT_TRUE(Vantle::Read(reader, c));
    EXPECT_TRUE(Vantle::Read(reader, d));
    EXPECT_EQ(a, 0x12u);
    EXPECT_EQ(b, 0x3456u);
    EXPECT_EQ(c, static_cast<i32>(0x789ABCDEu));
    EXPECT_EQ(d, 0xF011223344556677ull);
    EXPECT_TRUE(reader.IsAtEnd());
}

// The bytes are put in order as the integer 0x3FC00000 and then taken as a float, which is 1.5.
// Converting the integer's value instead would give a number above one billion.
TEST(DataStreamReader, FloatIsReadFromItsBitsInStreamOrder)
{
    const u8 bigOnePointFive[] = {0x3F, 0xC0, 0x00, 0x00};
    DataStreamReader reader(bigOnePointFive, sizeof(bigOnePointFive), Endian::ENDIANNESS_BIG);
    f32 value = 0.0f;
    EXPECT_TRUE(reader.Read(value));
    EXPECT_EQ(value, 1.5f);
}

// Three bytes cannot fill a four-byte value. The result is 0 and not a partial value made of the
// bytes present, and these bytes count as consumed. The next read therefore fails even though it
// wants a single byte.
TEST(DataStreamReader, ShortReadYieldsZeroEndsAtTheEndAndStaysFailed)
{
    const u8 bytes[] = {0xAA, 0xBB, 0xCC};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_LITTLE);
    u32 value = 99;
    EXPECT_FALSE(reader.Read(value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.HasError());
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_EQ(reader.GetPosition(), 3u);

    u8 byte = 5;
    EXPECT_FALSE(reader.Read(byte));
    EXPECT_EQ(byte, 0u);
    EXPECT_TRUE(reader.HasError());
}

// The flag only records that something failed and does not block reading. Callers can thus read a
// whole record and check once at the end, but must not take a successful read as proof that the
// earlier ones worked.
TEST(DataStreamReader, ErrorStaysSetAfterLaterSuccessfulReads)
{
    const u8 bytes[] = {1, 2, 3, 4, 5};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_LITTLE);
    reader.SetError();
    u8 byte = 0;
    EXPECT_TRUE(reader.Read(byte));
    EXPECT_EQ(byte, 1u);
    EXPECT_TRUE(reader.HasError());
}

// A null block overrides the stated size of 100, so the first read fails as on an empty stream and
// no null address is read.
TEST(DataStreamReader, NullBlockReadsAsEmpty)
{
    DataStreamReader reader(nullptr, 100, Endian::ENDIANNESS_LITTLE);
    EXPECT_EQ(reader.GetSize(), 0u);
    u16 value = 3;
    EXPECT_FALSE(reader.Read(value));
    EXPECT_EQ(value, 0u);
}

// A string is a four-byte length followed by that many bytes. The first case reads "ab", stops at
// 4 + 2 = 6 and leaves 'z' for the next read. The failing cases all end at the end of the data.
TEST(DataStreamReader, StringRecordsRoundTheLengthRules)
{
    struct Case
    {
        std::vector<u8> bytes;
        bool succeeds;
        std::string expected;
        u32 endPosition;
    };
    const Case cases[] = {
        {{2, 0, 0, 0, 'a', 'b', 'z'}, true, "ab", 6},
        {{0, 0, 0, 0}, true, "", 4},
        // Body shorter than announced: the string keeps its old text.
        {{10, 0, 0, 0, 'w', 'x', 'y', 'z'}, false, "before", 8},
        // Length itself missing: the string is emptied.
        {{1, 0}, false, "", 2},
        // A huge announced length must be rejected without allocating it.
        {{0xFF, 0xFF, 0xFF, 0xFF, 'q'}, false, "before", 5},
    };
    for (Case const& c : cases)
    {
        DataStreamReader reader(c.bytes.data(), static_cast<u32>(c.bytes.size()), Endian::ENDIANNESS_LITTLE);
        // Set anew for each case, so that "before" afterwards means the read left the string
        // untouched.
        std::string text = "before";
        EXPECT_EQ(Vantle::Read(reader, text), c.succeeds);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(reader.HasError(), !c.succeeds);
        EXPECT_EQ(reader.GetPosition(), c.endPosition);
    }
}

TEST(DataStreamReader, StringKeepsEmbeddedZeroBytes)
{
    const u8 bytes[] = {0, 0, 0, 3, 'a', 0, 'b'};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    std::string text;
    EXPECT_TRUE(reader.Read(text));
    // The length argument is needed because building the expected string from the literal alone
    // would stop at the zero byte.
    EXPECT_EQ(text, std::string("a\0b", 3));
}

TEST(DataStreamReader, SubReaderCoversAtMostTheRemainingBytes)
{
    const u8 bytes[] = {1, 2, 3, 4, 5, 6};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    u16 skipped = 0;
    reader.Read(skipped);

    // Two of six bytes are used, so a request for 100 is cut to the remaining 4 without an error.
    // The byte order is taken over from the parent, as the value 0x03040506 shows.
    DataStreamReader whole = reader.MakeSubReader(100);
    EXPECT_EQ(whole.GetSize(), 4u);
    EXPECT_EQ(whole.GetEndianness(), Endian::ENDIANNESS_BIG);
    u32 value = 0;
    EXPECT_TRUE(whole.Read(value));
    EXPECT_EQ(value, 0x03040506u);

    // Starts at the same place as the previous sub-reader, because making one does not advance the
    // parent. Its one byte cannot fill a two-byte value, so the failure is caught at the
    // sub-reader's own end although the parent has more data.
    DataStreamReader part = reader.MakeSubReader(1);
    EXPECT_EQ(part.GetSize(), 1u);
    EXPECT_FALSE(part.Read(skipped));
    EXPECT_TRUE(part.HasError());

    // The parent neither moved nor caught the sub-readers' errors.
    EXPECT_EQ(reader.GetPosition(), 2u);
    EXPECT_FALSE(reader.HasError());
}

// The error flag is not passed on, so code handing out sub-readers must check the parent
// separately.
TEST(DataStreamReader, SubReaderOfAFailedReaderStartsClear)
{
    const u8 bytes[] = {1, 2};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_LITTLE);
    reader.SetError();
    DataStreamReader sub = reader.MakeSubReader(2);
    EXPECT_FALSE(sub.HasError());
    EXPECT_EQ(sub.GetSize(), 2u);
}

// Three bytes are present and four are wanted. The three are not copied: the whole output is
// zeroed, so no caller can mistake it for partly valid data.
TEST(DataStreamReader, RawBytesFailWholeAndZeroTheOutput)
{
    const u8 bytes[] = {9, 8, 7};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    u8 out[4] = {1, 1, 1, 1};
    EXPECT_FALSE(reader.ReadBytes(out, sizeof(out)));
    for (u8 b : out)
    {
        EXPECT_EQ(b, 0u);
    }
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_TRUE(reader.HasError());
}

TEST(DataStreamReader, ZeroLengthReadsIntoNoBufferSucceedAnywhere)
{
    // An empty vector's data() is null: a zero-length read into it must neither fail nor copy.
    const u8 bytes[] = {9, 8, 7};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    std::vector<u8> empty;
    EXPECT_TRUE(reader.ReadBytes(empty.data(), 0));
    EXPECT_EQ(reader.ReadUpTo(empty.data(), 0), 0u);
    u8 out[3] = {};
    // Uses up the stream, so that the next zero-length read happens exactly at the end, where a
    // read of even one byte would fail.
    ASSERT_TRUE(reader.ReadBytes(out, sizeof(out)));
    EXPECT_TRUE(reader.ReadBytes(empty.data(), 0));
    EXPECT_FALSE(reader.HasError());
    // A reader without any block must accept a zero-length read as well, here with both source and
    // destination null.
    DataStreamReader none(nullptr, 0, Endian::ENDIANNESS_BIG);
    EXPECT_TRUE(none.ReadBytes(empty.data(), 0));
    EXPECT_FALSE(none.HasError());
}

// The calls return 2, 1 and 0 for three bytes, so the caller has to use the returned count. The
// second call writes from the start of the buffer again, which is why out[0] holds the last byte,
// 7.
TEST(DataStreamReader, ReadUpToTakesWhatRemainsWithoutFailing)
{
    const u8 bytes[] = {9, 8, 7};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    u8 out[8] = {};
    EXPECT_EQ(reader.ReadUpTo(out, 2), 2u);
    EXPECT_EQ(reader.ReadUpTo(out, 8), 1u);
    EXPECT_EQ(out[0], 7u);
    EXPECT_EQ(reader.ReadUpTo(out, 8), 0u);
    EXPECT_FALSE(reader.HasError());
}

// Each value takes four bytes: the first word is 0 and gives false, the second is 5 and gives
// true. The two bytes left over are too few for a third, so that read fails and gives false, which
// only the return value or the error flag tells from a stored false.
TEST(DataStreamReader, BooleanIsAWordAndNonZeroMeansTrue)
{
    const u8 bytes[] = {0, 0, 0, 0, 5, 0, 0, 0, 1, 0};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_LITTLE);
    Vantle::Boolean value = true;
    EXPECT_TRUE(Vantle::Boolean::Read(reader, value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(Vantle::Read(reader, value));
    EXPECT_TRUE(value);
    EXPECT_FALSE(Vantle::Read(reader, value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(reader.HasError());
}

} // namespace DataStreamReaderTestLocal
