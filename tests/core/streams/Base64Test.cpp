/*
 * Checks Base64 encoding and decoding against known text pairs, round trips, exact buffer limits
 * and malformed input. The two helpers size and fill a buffer, call the codec and hand back a
 * std::string, so that most tests compare plain strings. Filler bytes set beforehand show whether
 * the codec wrote where it should not. Tests of refused or terminator-only encode buffers call the
 * codec directly, because they need control of the exact size passed.
 */
#include "core/streams/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Base64TestLocal
{

// The buffer has exactly the size the codec asks for, so the returned text ends at the terminator
// in its last slot. A failed encode records a failure and yields an empty string rather than
// reading a buffer that may have no terminator.
std::string EncodeText(const std::string& plain)
{
    const unsigned long size = Vantle::Base64::GetRequiredEncodeBufferSize(plain.size());
    std::vector<char> buffer(size, '#');
    const bool ok = Vantle::Base64::Encode(reinterpret_cast<const unsigned char*>(plain.data()),
                                           plain.size(), buffer.data(), size);
    EXPECT_TRUE(ok);
    return ok ? std::string(buffer.data()) : std::string();
}

struct DecodeResult
{
    unsigned long count;
    std::string bytes;
};

// One guard byte sits behind the capacity given to the decoder: it must still be 0xEE afterwards,
// which catches an overrun of a single byte.
DecodeResult DecodeText(const char* text, unsigned long capacity = 64)
{
    std::vector<unsigned char> buffer(capacity + 1, 0xEE);
    const unsigned long count = Vantle::Base64::Decode(text, buffer.data(), capacity);
    EXPECT_EQ(buffer[capacity], 0xEE) << "wrote past the capacity";
    // The too-small result is a marker and not a length, so it must be tested before the count is
    // used to build a string from the buffer.
    if (count == Vantle::Base64::kDecodeOutputTooSmall)
        return {count, std::string()};
    return {count, std::string(reinterpret_cast<const char*>(buffer.data()), count)};
}

struct Rfc4648Case
{
    const char* plain;
    const char* encoded;
};

// RFC 4648 section 10 test vectors.
const Rfc4648Case kRfc4648Cases[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
    {"a", "YQ=="},    {"ab", "YWI="},
};

} // namespace Base64TestLocal

TEST(Base64, RequiredEncodeBufferSizeCountsGroupsAndTerminator)
{
    const unsigned long lengths[] = {0, 1, 2, 3, 4, 6, 7};
    // Each started group of three bytes takes four characters, plus one for the terminator: 4
    // bytes make two groups, 2 * 4 + 1 = 9, and 7 bytes make three, 3 * 4 + 1 = 13. Empty input
    // still needs 1.
    const unsigned long sizes[] = {1, 5, 5, 5, 9, 9, 13};
    for (size_t i = 0; i < sizeof(lengths) / sizeof(lengths[0]); ++i)
        EXPECT_EQ(Vantle::Base64::GetRequiredEncodeBufferSize(lengths[i]), sizes[i]) << lengths[i];
}

TEST(Base64, EncodesRfc4648Vectors)
{
    for (const auto& c : Base64TestLocal::kRfc4648Cases)
        EXPECT_EQ(Base64TestLocal::EncodeText(c.plain), c.encoded) << c.plain;
}

TEST(Base64, DecodesRfc4648Vectors)
{
    for (const auto& c : Base64TestLocal::kRfc4648Cases)
    {
        const auto result = Base64TestLocal::DecodeText(c.encoded);
        EXPECT_EQ(result.count, std::strlen(c.plain)) << c.encoded;
        EXPECT_EQ(result.bytes, c.plain) << c.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValue)
{
    std::vector<unsigned char> bytes(256 + 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    // Lengths run 0, 37, 74 and so on up to 222. As 37 leaves 1 when divided by 3, they cycle
    // through the remainders 0, 1 and 2, and so through endings with no, two and one padding
    // characters.
    for (unsigned long length = 0; length <= bytes.size(); length += 37)
    {
        const unsigned long size = Vantle::Base64::GetRequiredEncodeBufferSize(length);
        std::vector<char> text(size);
        ASSERT_TRUE(Vantle::Base64::Encode(bytes.data(), length, text.data(), size));
        // The terminator must be in the last slot, with no zero byte before it.
        ASSERT_EQ(std::strlen(text.data()), size - 1);
        // The spare byte keeps data() usable when length is 0, while the decoder is still told the
        // exact length as its capacity.
        std::vector<unsigned char> decoded(length + 1);
        ASSERT_EQ(Vantle::Base64::Decode(text.data(), decoded.data(), length), length);
        EXPECT_EQ(0, std::memcmp(decoded.data(), bytes.data(), length));
    }
}

// Four bytes need 9 characters with the terminator, so 8 is refused, and the untouched filler
// proves that the size is checked before the first write. Empty input needs 1, so a size of 0 is
// refused as well.
TEST(Base64, EncodeRefusesBufferOneByteTooSmallAndWritesNothing)
{
    const unsigned char abcd[] = {'a', 'b', 'c', 'd'};
    char buffer[9];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_FALSE(Vantle::Base64::Encode(abcd, 4, buffer, 8));
    for (char c : buffer)
        EXPECT_EQ(c, '#');
    EXPECT_FALSE(Vantle::Base64::Encode(abcd, 0, buffer, 0));
    EXPECT_EQ(buffer[0], '#');

    ASSERT_TRUE(Vantle::Base64::Encode(abcd, 4, buffer, 9));
    EXPECT_STREQ(buffer, "YWJjZA==");
}

TEST(Base64, EncodesNothingIntoTerminatorOnlyBuffer)
{
    char buffer = '#';
    EXPECT_TRUE(Vantle::Base64::Encode(nullptr, 0, &buffer, 1));
    EXPECT_EQ(buffer, '\0');
}

// Characters outside the alphabet, including '-', are dropped before grouping, even between two
// padding signs. Groups therefore form from what is left: "YW Jj" reads as "YWJj". A final group
// of two or three characters yields one or two bytes without its padding.
TEST(Base64, DecodeHandlesMissingPaddingAndSkipsNonAlphabetCharacters)
{
    struct Case
    {
        const char* text;
        const char* plain;
    };
    const Case cases[] = {
        {"YQ", "a"},
        {"YWI", "ab"},
        {"Zm9vYmE", "fooba"},
        {"YW Jj", "abc"},
        {"Zm9v\r\nYmFy\n", "foobar"},
        {"\tZ*m-9v.Y!g=\n=", "foob"},
        // A lone character cannot form a byte.
        {"YWJjZ", "abc"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        const auto result = Base64TestLocal::DecodeText(c.text);
        EXPECT_EQ(result.bytes, c.plain) << c.text;
        EXPECT_EQ(result.count, std::strlen(c.plain)) << c.text;
    }
}

// Bytes of complete groups before the bad one are kept and counted, and the stop is no error. In
// "YWJj=WJjYWJj" the first group gives "abc", "=WJj" ends the decoding, and the valid group after
// it is never reached.
TEST(Base64, DecodeStopsBeforeGroupWithPaddingInTheMiddle)
{
    struct Case
    {
        const char* text;
        const char* plain;
    };
    const Case cases[] = {
        {"YWJjY=Jj", "abc"},
        {"Y=Jj", ""},
        {"YWJj=WJjYWJj", "abc"},
        // Padding ends the data: what follows a short group is not read.
        {"YQ==YWJj", "a"},
    };
    for (const auto& c : cases)
    {
        const auto result = Base64TestLocal::DecodeText(c.text);
        EXPECT_EQ(result.bytes, c.plain) << c.text;
        EXPECT_EQ(result.count, std::strlen(c.plain)) << c.text;
    }
}

TEST(Base64, DecodeReportsOutputTooSmallWithoutWritingPastCapacity)
{
    EXPECT_EQ(Base64TestLocal::DecodeText("YQ==", 0).count, Vantle::Base64::kDecodeOutputTooSmall);
    EXPECT_EQ(Base64TestLocal::DecodeText("YWJjYWJj", 5).count, Vantle::Base64::kDecodeOutputTooSmall);
    // Capacity is held against the bytes really produced, not three per group: "YWJjYWI=" gives 3
    // + 2 = 5 bytes, so 4 fails and 5 is enough.
    EXPECT_EQ(Base64TestLocal::DecodeText("YWJjYWI=", 4).count, Vantle::Base64::kDecodeOutputTooSmall);
    EXPECT_EQ(Base64TestLocal::DecodeText("YWJjYWI=", 5).count, 5u);
}
