/*
 * Checks how a pixel format and the texture description around it are packed, compared, named,
 * ranked, printed and read from a stream. The formats come from Raw or from the named constants,
 * and results are held against values worked out by hand. The stream tests feed byte lists through
 * the reader in both byte orders, and once with too few bytes. A channel slot with zero bits
 * counts as empty, and two tests leave a type in such a slot to show that it is ignored.
 */
#include "core/streams/DataStreamReader.h"
#include "renderer/texturedata/TextureInfo.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstring>
#include <vector>

namespace TextureInfoTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;

/// A little-endian stream over bytes the reader borrows.
struct ByteStream
{
    explicit ByteStream(std::vector<u8> data)
        : bytes(std::move(data)), reader(bytes.data(), u32(bytes.size()), Vantle::Endian::ENDIANNESS_LITTLE)
    {
    }
    // Declared before the reader because members are initialised in declaration order: the reader
    // takes its pointer and size from this vector after the move.
    std::vector<u8> bytes;
    Vantle::DataStreamReader reader;
};

// groupByte is in packed order, not file order: 0x30 reads back as a group count of 4 and a group
// size of 1. Channels left out have zero bits.
TI::PixelFormat Raw(Channel c0, Channel c1 = {}, Channel c2 = {}, Channel c3 = {}, u8 groupByte = 0)
{
    return TI::PixelFormat({}, {0, groupByte}, c0, c1, c2, c3);
}

TEST(TextureInfoTest, NumberFormatFileByteRoundTrips)
{
    // The file keeps the count in the low bits and the flag in the top bit; packing swaps them
    // round. 0x87 holds flag 1, size 0 and count 7, which becomes 0x71. Counts are stored less
    // one, so 7 means 8 groups.
    EXPECT_EQ(0x71, TI::NumberFormat::PackedByteFromFile(0x87));
    TI::NumberFormat format;
    format.SetPackedByte(0x71);
    EXPECT_EQ(8u, format.GetGroupCount());
    EXPECT_EQ(1u, format.GetGroupSize());
    EXPECT_EQ(1, format.groupFlag);
    // The counter is unsigned because a u8 would wrap from 255 to 0 and the loop would not end.
    for (unsigned byte = 0; byte < 256; ++byte)
    {
        EXPECT_EQ(byte, TI::NumberFormat::FileByteFromPacked(TI::NumberFormat::PackedByteFromFile(u8(byte))));
    }
}

TEST(TextureInfoTest, CompareIgnoresEmptyChannelTypeButNotSFlag)
{
    TI::PixelFormat a = Raw({Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8});
    TI::PixelFormat b = a;
    b.channels[3].type = Channel::CHANNEL_L;
    EXPECT_EQ(0, TI::PixelFormat::Compare(a, b));
    b = a;
    b.channels[1].sFlag = 1;
    EXPECT_NE(0, TI::PixelFormat::Compare(a, b));
    EXPECT_LT(TI::PixelFormat::Compare(a, b), 0);
}

TEST(TextureInfoTest, CompareOrdersByCompressionThenBitsThenChannelsThenNumberFormat)
{
    struct Case
    {
        TI::PixelFormat smaller;
        TI::PixelFormat larger;
    };
    // An earlier criterion wins even where later ones point the other way. PVR4_ALPHA (kind 2,
    // subKind 4, 32 bits) precedes ETC1 (kind 3, subKind 1, 24 bits) by kind alone. R16 precedes
    // R8G8B8 because 16 total bits are fewer than 24, although its first channel is wider.
    const Case cases[] = {
        {TI::PixelFormat::PF_PVR4_ALPHA, TI::PixelFormat::PF_ETC1},
        {TI::PixelFormat::PF_DXT1, TI::PixelFormat::PF_DXT3},
        {TI::PixelFormat::PF_PVR2, TI::PixelFormat::PF_PVR2_ALPHA},
        {Raw({Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8}), Raw({Channel::CHANNEL_G, 8}, {Channel::CHANNEL_R, 8})},
        {Raw({Channel::CHANNEL_R, 16}), Raw({Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_B, 8})},
        {Raw({Channel::CHANNEL_R, 16}), Raw({Channel::CHANNEL_R, 16}, {}, {}, {}, 0x10)},
    };
    for (Case const& c : cases)
    {
        EXPECT_LT(TI::PixelFormat::Compare(c.smaller, c.larger), 0);
        EXPECT_GT(TI::PixelFormat::Compare(c.larger, c.smaller), 0);
        EXPECT_EQ(0, TI::PixelFormat::Compare(c.larger, c.larger));
    }
}

TEST(TextureInfoTest, NamedFormatsMatchTheirTable)
{
    struct Row
    {
        TI::PixelFormat const* format;
        u8 kind;
        u8 subKind;
        char const* channels;
        char const* kindName;
    };
    const Row rows[] = {
        {&TI::PixelFormat::PF_DXT1, 1, 1, "B8G8R8X8", "DXT"},
        {&TI::PixelFormat::PF_DXT3, 1, 3, "B8G8R8A8", "DXT"},
        {&TI::PixelFormat::PF_DXT5, 1, 5, "B8G8R8A8", "DXT"},
        {&TI::PixelFormat::PF_PVR2, 2, 2, "R8G8B8", "PVR"},
        {&TI::PixelFormat::PF_PVR2_ALPHA, 2, 2, "R8G8B8A8", "PVR"},
        {&TI::PixelFormat::PF_PVR4, 2, 4, "R8G8B8", "PVR"},
        {&TI::PixelFormat::PF_PVR4_ALPHA, 2, 4, "R8G8B8A8", "PVR"},
        {&TI::PixelFormat::PF_ETC1, 3, 1, "R8G8B8", "ETC"},
        {&TI::PixelFormat::PF_ETC1_A8, 6, 0, "R8G8B8A8", "ETC1_A8"},
        {&TI::PixelFormat::PF_ATITC_RGB, 5, 0, "R8G8B8", "ATI TC"},
        {&TI::PixelFormat::PF_ATITC_RGBA_EXPL, 5, 1, "R8G8B8A8", "ATI TC"},
        {&TI::PixelFormat::PF_ATITC_RGBA_INTERP, 5, 2, "R8G8B8A8", "ATI TC"},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.channels);
        EXPECT_EQ(row.kind, row.format->compression.kind);
        EXPECT_EQ(row.subKind, row.format->compression.subKind);
        EXPECT_EQ(0, row.format->numberFormat.GetPackedByte());
        char text[64];
        row.format->GetChannelsString(text);
        EXPECT_STREQ(row.channels, text);
        EXPECT_STREQ(row.kindName, row.format->compression.GetKindName());
        // Each channel prints as a letter and one digit, so half the string length is the channel
        // count: "B8G8R8X8" gives 8 / 2 * 8 = 32. Padding counts too.
        EXPECT_EQ(std::strlen(row.channels) / 2 * 8, row.format->GetBitsPerPixel());
    }
    EXPECT_STREQ("Raw", TI::Compression(0, 0).GetKindName());
    EXPECT_STREQ("Palette", TI::Compression(4, 8).GetKindName());
    EXPECT_STREQ("<Invalid>", TI::Compression(7, 0).GetKindName());
}

TEST(TextureInfoTest, HasChannelSkipsEmptySlots)
{
    TI::PixelFormat format = Raw({Channel::CHANNEL_L, 8});
    format.channels[1].type = Channel::CHANNEL_A;
    EXPECT_TRUE(format.HasChannel(Channel::CHANNEL_L));
    EXPECT_FALSE(format.HasChannel(Channel::CHANNEL_A));
    EXPECT_TRUE(TI::PixelFormat::PF_DXT1.HasChannel(Channel::CHANNEL_X));
    EXPECT_FALSE(TI::PixelFormat::PF_DXT1.HasChannel(Channel::CHANNEL_A));
}

TEST(TextureInfoTest, ConversionRankingFollowsItsCostRule)
{
    struct Case
    {
        Channel from;
        Channel to;
        unsigned expected;
    };
    // The division drops the remainder, so 8 / 16 gives 0 and (0x20000 + 8) / 16 gives 0x2000.
    const Case cases[] = {
        // Same type, same width: 2^3 / 16 = 0.
        {{Channel::CHANNEL_R, 8}, {Channel::CHANNEL_R, 8}, 0},
        // Wider target: 2^(4 + 1 + 3) / 16 = 16.
        {{Channel::CHANNEL_R, 4}, {Channel::CHANNEL_R, 8}, 16},
        // Narrower target: 2^(4 + 3) / 16 = 8.
        {{Channel::CHANNEL_R, 8}, {Channel::CHANNEL_R, 4}, 8},
        // Colour to luminance: (0x20000 + 8) / 16.
        {{Channel::CHANNEL_G, 8}, {Channel::CHANNEL_L, 8}, 0x2000},
        {{Channel::CHANNEL_L, 8}, {Channel::CHANNEL_B, 8}, 0x2000},
        // Alpha to red: (0x8000000 + 8) / 16.
        {{Channel::CHANNEL_A, 8}, {Channel::CHANNEL_R, 8}, 0x800000},
        // Padding costs nothing whatever it meets.
        {{Channel::CHANNEL_X, 8}, {Channel::CHANNEL_A, 2}, 0},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.expected, TI::PixelFormat::GetConversionRanking(&c.from, &c.to, 1));
    }
    // The best partner's index adds 8 per step: R pairs best with the second target channel.
    const Channel from[2] = {{Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8}};
    const Channel to[2] = {{Channel::CHANNEL_G, 8}, {Channel::CHANNEL_R, 8}};
    EXPECT_EQ(8u, TI::PixelFormat::GetConversionRanking(from, to, 2));
    const Channel wide[1] = {{Channel::CHANNEL_R, 255}};
    const Channel narrow[1] = {{Channel::CHANNEL_R, 1}};
    // Going from 255 bits to 1 would need an exponent of at least 254, far beyond an unsigned. The
    // cost must still not come out as zero, or this lossy conversion would look free.
    EXPECT_GT(TI::PixelFormat::GetConversionRanking(wide, narrow, 1), 0u);
}

TEST(TextureInfoTest, WritesDebugInfo)
{
    TI::DataInfo info;
    info.pixelFormat = Raw({Channel::CHANNEL_A, 8}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8},
                           {Channel::CHANNEL_B, 8}, 0x30);
    info.pixelFormat.channels[0].sFlag = 1;
    info.width = 5;
    info.height = 3;
    Json::Value value;
    info.WriteDebugInfo(value);
    EXPECT_EQ("sA8R8G8B8", value["PixelFormat"]["Channels"].asString());
    EXPECT_EQ("Raw", value["PixelFormat"]["Compression"][0].asString());
    EXPECT_EQ(0u, value["PixelFormat"]["Compression"][1].asUInt());
    EXPECT_EQ(4u, value["PixelFormat"]["EndianGroupCount"].asUInt());
    EXPECT_EQ(1u, value["PixelFormat"]["EndianGroupSize"].asUInt());
    EXPECT_EQ(5u, value["width"].asUInt());
    EXPECT_EQ(3u, value["height"].asUInt());
    EXPECT_EQ(1u, value["layers"].asUInt());
    EXPECT_EQ(1u, value["mipmaps"].asUInt());
}

TEST(TextureInfoTest, ReadsDataInfo)
{
    // The layout is kind, subKind, two number format bytes, four pairs of width and type, a 32-bit
    // texture type, 16-bit width, height, layers and mipmaps, then two 32-bit original sizes: 32
    // bytes in all. The last type byte, 0x81, is alpha (1) with the sFlag in its top bit.
    ByteStream stream({1, 5, 0, 0x87, 8, 4, 8, 3, 8, 2, 8, 0x81, 2, 0, 0, 0, 16, 0, 8, 0, 1, 0, 5, 0, 40, 0, 0, 0, 20,
                       0, 0, 0});
    Vantle::DataStreamReader& reader = stream.reader;
    TI::DataInfo info;
    // The stream holds no valid region, so the read must leave this value as it was.
    info.validRegion = Vantle::VantleRectangleT<int>(1, 2, 3, 4);
    Vantle::Read(reader, info);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(1, info.pixelFormat.compression.kind);
    EXPECT_EQ(5, info.pixelFormat.compression.subKind);
    EXPECT_EQ(0x71, info.pixelFormat.numberFormat.GetPackedByte());
    EXPECT_EQ(Channel::CHANNEL_A, info.pixelFormat.channels[3].type);
    EXPECT_EQ(1, info.pixelFormat.channels[3].sFlag);
    EXPECT_EQ(TI::TEXTURE_TYPE_CUBE, info.type);
    EXPECT_EQ(16, info.width);
    EXPECT_EQ(8, info.height);
    EXPECT_EQ(1, info.layers);
    EXPECT_EQ(5, info.mipmaps);
    EXPECT_EQ(40u, info.originalWidth);
    EXPECT_EQ(20u, info.originalHeight);
    EXPECT_EQ(Vantle::VantleRectangleT<int>(1, 2, 3, 4), info.validRegion);
}

TEST(TextureInfoTest, BigEndianStreamSwapsMultiByteFields)
{
    // The same 32-byte layout with the high byte first: 0, 16 is a width of 16, where
    // little-endian order would give 4096.
    std::vector<u8> bytes = {0, 0, 0, 0, 8, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 16, 0, 8, 0, 1, 0, 1, 0, 0, 0, 16, 0, 0, 0, 8};
    Vantle::DataStreamReader reader(bytes.data(), u32(bytes.size()), Vantle::Endian::ENDIANNESS_BIG);
    TI::DataInfo info;
    Vantle::Read(reader, info);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(TI::TEXTURE_TYPE_VOLUME, info.type);
    EXPECT_EQ(16, info.width);
    EXPECT_EQ(8, info.height);
    EXPECT_EQ(16u, info.originalWidth);
    EXPECT_EQ(8u, info.originalHeight);
    EXPECT_EQ(Channel::CHANNEL_L, info.pixelFormat.channels[0].type);
}

TEST(TextureInfoTest, ShortPixelFormatLeavesLaterChannelsEmpty)
{
    ByteStream stream({1, 1, 0, 0x10, 8, 4});
    Vantle::DataStreamReader& reader = stream.reader;
    // Starting from a format with four filled channels shows that the read itself empties the
    // slots it has no bytes for.
    TI::PixelFormat format = TI::PixelFormat::PF_DXT5;
    Vantle::Read(reader, format);
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(1, format.compression.kind);
    EXPECT_EQ(1, format.compression.subKind);
    EXPECT_EQ(2u, format.numberFormat.GetGroupSize());
    EXPECT_EQ(1u, format.numberFormat.GetGroupCount());
    EXPECT_EQ(8, format.channels[0].bits);
    EXPECT_EQ(Channel::CHANNEL_B, format.channels[0].type);
    for (unsigned i = 1; i < 4; ++i)
    {
        EXPECT_EQ(0, format.channels[i].bits);
        EXPECT_EQ(0, format.channels[i].GetTypeByte());
    }
}

TEST(TextureInfoTest, LevelSizesNeverDropBelowOnePixel)
{
    TI::DataInfo info;
    info.pixelFormat = Raw({Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_B, 8}, {Channel::CHANNEL_A, 8});
    info.width = 5;
    info.height = 3;
    // At 4 bytes per pixel, 5 x 3 gives 60. Level 1 halves to 2 x 1, or 8 bytes; level 2 would be
    // 1 x 0, so the height is held at 1 and 4 bytes remain.
    EXPECT_EQ(60u, info.GetLevelByteSize(0));
    EXPECT_EQ(8u, info.GetLevelByteSize(1));
    EXPECT_EQ(4u, info.GetLevelByteSize(2));
    // C++ leaves a 32-bit shift by 40 undefined, so a level this deep cannot rest on a plain shift
    // of the width.
    EXPECT_EQ(4u, info.GetLevelByteSize(40));
    info.width = 0xFFFF;
    info.height = 0xFFFF;
    // The product, 17179344900, needs 64 bits; the cast comes first so that the multiplication is
    // not done in int.
    EXPECT_EQ(u64(0xFFFF) * 0xFFFF * 4, info.GetLevelByteSize(0));
}

} // namespace TextureInfoTestLocal
