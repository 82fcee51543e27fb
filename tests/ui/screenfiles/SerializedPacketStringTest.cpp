/*
 * Exercises SerializedPacketString on its own, apart from a whole screen file. Written turns a
 * packet into bytes for the write test, while the read tests go the other way, from byte arrays
 * laid out by hand through a DataStreamReader. All streams are big-endian, so the arrays can be
 * read from left to right.
 */
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "ui/screenfiles/SerializedPacketString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Vantle;
using namespace Vantle::QuoinUI::Serialization;

namespace
{

std::vector<u8> Written(SerializedPacketString const& packet)
{
    DataStreamWriter writer(16, Endian::ENDIANNESS_BIG);
    Write(writer, packet);
    return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
}

TEST(SerializedPacketStringTest, SetKeepsShortTextsInlineAndPadsLongOnesToWords)
{
    // The length counts the terminator: "abcdef" gives 6 + 1 = 7 and stays unpadded. Past eight
    // bytes it is rounded up to a multiple of four, so nine letters need 10 and take 12, and
    // twelve need 13 and take 16. The empty text counts 0.
    struct Case
    {
        char const* text;
        u32 length;
    } const cases[] = {{"", 0}, {"abc", 4}, {"abcdef", 7}, {"abcdefg", 8}, {"abcdefghi", 12}, {"abcdefghijkl", 16}};
    for (Case const& c : cases)
    {
        SerializedPacketString packet;
        packet = c.text;
        EXPECT_EQ(c.length, packet.GetByteCount()) << c.text;
        EXPECT_EQ(std::strlen(c.text), packet.Length()) << c.text;
    }
}

TEST(SerializedPacketStringTest, WritesOwnTextAndTableReferencesAsTheFormatGivesThem)
{
    SerializedPacketString text;
    text = "abc";
    EXPECT_EQ((std::vector<u8>{0, 0, 0, 4, 'a', 'b', 'c', 0}), Written(text));

    SerializedPacketString reference;
    reference.SetTableReference(StringTableId::STRINGTABLEID_PROPERTY_NAME, 7);
    std::vector<u8> bytes = Written(reference);
    ASSERT_EQ(16u, bytes.size());
    // A marker word stands where the byte count would be, followed by kind 2, table 2 and entry 7.
    EXPECT_EQ((std::vector<u8>{0x54, 0x41, 0x42, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 7}), bytes);
    EXPECT_EQ(nullptr, reference.c_str());

    SerializedPacketString empty;
    EXPECT_EQ((std::vector<u8>{0, 0, 0, 0}), Written(empty));
}

TEST(SerializedPacketStringTest, ReadsInlineTextsReferencesAndEmptyPackets)
{
    u8 const bytes[] = {0, 0, 0, 5, 'a', 'b', 0, 0, 0,                 // "ab" in five bytes
                        0, 0, 0, 0,                                    // empty
                        0x54, 0x41, 0x42, 0, 0, 0, 0, 1, 0, 0, 0, 9,   // kind 1: an index, no table
                        0, 0, 0, 3, 'x', 'y', 'z'};                   // three bytes without a terminator
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    // One packet takes all four reads, so Read must also clear what the one before left, such as
    // "ab" before the empty packet.
    SerializedPacketString packet;
    ASSERT_TRUE(Read(reader, packet));
    EXPECT_STREQ("ab", packet.c_str());
    EXPECT_EQ(5u, packet.GetByteCount());
    ASSERT_TRUE(Read(reader, packet));
    EXPECT_EQ(nullptr, packet.c_str());
    ASSERT_TRUE(Read(reader, packet));
    EXPECT_EQ(0u, packet.GetTableId());
    EXPECT_EQ(9u, packet.GetEntryIndex());
    EXPECT_EQ(nullptr, packet.c_str());
    ASSERT_TRUE(Read(reader, packet));
    EXPECT_STREQ("xyz", packet.c_str());
    EXPECT_FALSE(reader.HasError());
}

TEST(SerializedPacketStringTest, LongTextWithoutTerminatorStaysTerminated)
{
    // No zero follows the "i", so Read must supply the terminator itself, here for a text past the
    // eight bytes that go unpadded.
    u8 const bytes[] = {0, 0, 0, 9, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    SerializedPacketString packet;
    ASSERT_TRUE(Read(reader, packet));
    EXPECT_STREQ("abcdefghi", packet.c_str());
}

TEST(SerializedPacketStringTest, CountBeyondTheDataFailsWithoutAllocating)
{
    // The count claims 0x7FFFFFF0 bytes but two follow. The failed read leaves the stream at its
    // end, so nothing later can take the 'a' for a new packet.
    u8 const bytes[] = {0x7F, 0xFF, 0xFF, 0xF0, 'a', 'b'};
    DataStreamReader reader(bytes, sizeof(bytes), Endian::ENDIANNESS_BIG);
    SerializedPacketString packet;
    EXPECT_FALSE(Read(reader, packet));
    EXPECT_TRUE(reader.HasError());
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_EQ(nullptr, packet.c_str());
}

TEST(SerializedPacketStringTest, CopyDropsResolutionAndMoveEmptiesTheSource)
{
    SerializedPacketString source;
    source = "a longer text";
    SerializedPacketString copy(source);
    EXPECT_STREQ("a longer text", copy.c_str());
    SerializedPacketString moved;
    // The cast to an rvalue picks the move assignment. The two-letter text below goes through the
    // move constructor instead and covers the inline storage.
    moved = static_cast<SerializedPacketString&&>(source);
    EXPECT_STREQ("a longer text", moved.c_str());
    EXPECT_EQ(nullptr, source.c_str());
    SerializedPacketString shortText;
    shortText = "ab";
    SerializedPacketString movedShort(static_cast<SerializedPacketString&&>(shortText));
    EXPECT_STREQ("ab", movedShort.c_str());
}

} // namespace
