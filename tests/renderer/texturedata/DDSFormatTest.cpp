/*
 * Builds small DDS files in memory, passes them to DDSFormat::Read and checks the description and
 * layers that come back. A test fills a Header, or takes one from Dxt; MakeDDS lays it out as 128
 * header bytes followed by counting pixel bytes, and ReadAll hands the result to the reader and
 * owns what it returns. As pixel byte i holds i modulo 256, one byte of a layer tells which part
 * of the file it came from. Other tests cut files short or declare sizes far beyond the bytes
 * present, and expect just the levels and layers that the file can back.
 */
#include "renderer/texturedata/DDSFormat.h"

#include "renderer/texturedata/TextureConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace DDSFormatTestLocal
{
namespace TI = Vantle::TextureInfo;
namespace TFF = Vantle::TextureFileFormat;
typedef TI::ChannelDescription Channel;
typedef std::vector<u8> Bytes;
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

// The defaults describe a 4 x 4 picture of 32-bit pixels, 64 bytes in all, so a test sets just the
// fields it is about. The order here is not the file order; MakeDDS gives each field its offset.
struct Header
{
    u32 flags = 0x1007;
    u32 width = 4;
    u32 height = 4;
    u32 pitch = 0;
    u32 depth = 0;
    u32 mipCount = 0;
    u32 pixelFlags = 0x40; // RGB
    u32 fourCC = 0;
    u32 bitCount = 32;
    u32 masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; // R, G, B, A
    u32 caps2 = 0;
};

// Writes in the machine's own byte order, which matches the little-endian fields of DDS on a
// little-endian machine. Nothing checks the range: offset + 4 must not pass the end of bytes.
void Put(Bytes& bytes, unsigned offset, u32 value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// pixelBytes is independent of the size the header declares, which is how tests get files that are
// too short for their header. Offsets count from the start of the file, magic included.
Bytes MakeDDS(Header const& header, unsigned pixelBytes)
{
    Bytes bytes(128 + pixelBytes, 0);
    Put(bytes, 0, TFF::DDSFormat::kMagic);
    // The header's own size leaves out the four magic bytes: 4 + 124 = 128, where the pixels
    // start.
    Put(bytes, 4, 124);
    Put(bytes, 8, header.flags);
    Put(bytes, 12, header.height);
    Put(bytes, 16, header.width);
    Put(bytes, 20, header.pitch);
    Put(bytes, 24, header.depth);
    Put(bytes, 28, header.mipCount);
    Put(bytes, 80, header.pixelFlags);
    Put(bytes, 84, header.fourCC);
    Put(bytes, 88, header.bitCount);
    for (unsigned i = 0; i < 4; ++i)
    {
        Put(bytes, 92 + 4 * i, header.masks[i]);
    }
    Put(bytes, 112, header.caps2);
    for (unsigned i = 0; i < pixelBytes; ++i)
    {
        bytes[128 + i] = u8(i);
    }
    return bytes;
}

// The pointer is null when the reader does not claim the file.
DataPtr ReadAll(Bytes const& file)
{
    return DataPtr(TFF::DDSFormat::Read(file.data(), unsigned(file.size())));
}

Header Dxt(char digit, u32 size, u32 mipCount)
{
    Header header;
    header.width = header.height = size;
    header.mipCount = mipCount;
    header.pixelFlags = 0x4;
    // In little-endian order the constant is the bytes D, X, T and 0; the digit goes into the
    // empty top byte, so '1' gives "DXT1".
    header.fourCC = 0x00545844u | (u32(u8(digit)) << 24);
    return header;
}

TEST(DDSFormatTest, ShortWrongOrUnsupportedFilesAreNotClaimed)
{
    Bytes valid = MakeDDS(Header(), 64);
    // One byte short of a whole header. The uncut file is read at the end of the test, which shows
    // that the refusals come from the changes made here.
    Bytes header127(valid.begin(), valid.begin() + 127);
    EXPECT_FALSE(ReadAll(header127));
    Bytes wrongMagic = valid;
    wrongMagic[3] = 'X';
    EXPECT_FALSE(ReadAll(wrongMagic));
    // Eight bytes are a whole 4 x 4 block of the smallest DXT kind, so it is the digit and not
    // missing data that gets this file refused.
    EXPECT_FALSE(ReadAll(MakeDDS(Dxt('9', 4, 0), 8)));
    EXPECT_TRUE(ReadAll(valid));
}

TEST(DDSFormatTest, DxtLevelSizesCountWholeBlocks)
{
    // DXT1 stores a 4 x 4 block in 8 bytes. 64 x 64 is 16 * 16 blocks, so 2048 bytes; 4 x 4 is one
    // block, and the 2 x 2 and 1 x 1 levels still take a whole one.
    Bytes file = MakeDDS(Dxt('1', 64, 7), 2048 + 512 + 128 + 32 + 8 + 8 + 8);
    DataPtr data = ReadAll(file);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->info.pixelFormat == TI::PixelFormat::PF_DXT1);
    ASSERT_EQ(data->info.mipmaps, 7);
    unsigned const expected[] = {2048, 512, 128, 32, 8, 8, 8};
    for (unsigned mip = 0; mip < 7; ++mip)
    {
        unsigned size = 0;
        ASSERT_NE(data->GetLayer(0, mip, size), nullptr);
        EXPECT_EQ(size, expected[mip]) << mip;
    }
    unsigned size = 0;
    // Byte 5 of the pixels holds 5, so level 0 starts right behind the header.
    EXPECT_EQ(data->GetLayer(0, 0, size)[5], 5);

    struct Case
    {
        char digit;
        TI::PixelFormat format;
    };
    // DXT2 and DXT4 lay out their blocks as DXT3 and DXT5 do, so each pair shares a pixel format.
    Case const cases[] = {{'2', TI::PixelFormat::PF_DXT3}, {'3', TI::PixelFormat::PF_DXT3},
                          {'4', TI::PixelFormat::PF_DXT5}, {'5', TI::PixelFormat::PF_DXT5}};
    for (Case const& c : cases)
    {
        // 8 x 8 pixels are four blocks of 16 bytes, 64 in all. A mip count of 0 still gives level
        // 0.
        DataPtr dxt = ReadAll(MakeDDS(Dxt(c.digit, 8, 0), 64));
        ASSERT_TRUE(dxt) << c.digit;
        EXPECT_TRUE(dxt->info.pixelFormat == c.format) << c.digit;
        dxt->GetLayer(0, 0, size);
        EXPECT_EQ(size, 64u) << c.digit;
    }
}

// The channel text runs from the highest bits to the lowest: alpha at 0xFF000000 comes before red
// at 0x00FF0000, hence A8R8G8B8. Bits that no mask covers become X: 32 - 24 = 8 gives X8. In
// RGB565 the masks are 5, 6 and 5 bits wide and leave nothing over.
TEST(DDSFormatTest, MasksBecomeChannelsLargestFirst)
{
    struct Case
    {
        char const* name;
        u32 bitCount;
        u32 masks[4];
        char const* channels;
        u8 numberFormat;
    };
    Case const cases[] = {
        {"ARGB", 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, "A8R8G8B8", 0x30},
        {"XRGB", 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, "X8R8G8B8", 0x30},
        {"RGB", 24, {0xFF0000, 0xFF00, 0xFF, 0}, "R8G8B8", 0x20},
        {"RGB565", 16, {0xF800, 0x07E0, 0x001F, 0}, "R5G6B5", 0x10},
        {"ABGR", 32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, "A8B8G8R8", 0x30},
    };
    for (Case const& c : cases)
    {
        Header header;
        header.bitCount = c.bitCount;
        std::memcpy(header.masks, c.masks, sizeof(header.masks));
        DataPtr data = ReadAll(MakeDDS(header, 16 * c.bitCount / 8));
        ASSERT_TRUE(data) << c.name;
        char text[64];
        data->info.pixelFormat.GetChannelsString(text);
        EXPECT_STREQ(text, c.channels) << c.name;
        EXPECT_EQ(data->info.pixelFormat.numberFormat.GetPackedByte(), c.numberFormat) << c.name;
        EXPECT_EQ(data->info.pixelFormat.compression.kind, TI::Compression::CMP_RAW) << c.name;
        if (c.bitCount < 32)
        {
            // The fourth slot is empty, and typed X even though its candidate was the alpha mask.
            EXPECT_EQ(data->info.pixelFormat.channels[3].bits, 0) << c.name;
            EXPECT_EQ(data->info.pixelFormat.channels[3].type, Channel::CHANNEL_X) << c.name;
        }
    }
}

// The source has no alpha, so the converter must supply 255, and it must swap the order too: 0x10,
// 0x20, 0x30 in memory becomes 0x30, 0x20, 0x10, 255.
TEST(DDSFormatTest, TwentyFourBitPixelsConvertWithOpaqueAlpha)
{
    Header header;
    header.width = 2;
    header.height = 1;
    header.bitCount = 24;
    header.masks[3] = 0;
    Bytes file = MakeDDS(header, 6);
    // Memory bytes b, g, r for each pixel.
    u8 const pixels[6] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    std::memcpy(file.data() + 128, pixels, 6);
    DataPtr data = ReadAll(file);
    ASSERT_TRUE(data);
    TI::PixelFormat rgba(TI::Compression(), TI::NumberFormat(), {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8},
                         {Channel::CHANNEL_B, 8}, {Channel::CHANNEL_A, 8});
    Vantle::TextureSource::Data* converted = Vantle::TextureConverter::TryConvert(data.get(), rgba);
    ASSERT_NE(converted, nullptr);
    unsigned size = 0;
    u8 const* bytes = converted->GetLayer(0, 0, size);
    ASSERT_EQ(size, 8u);
    u8 const expected[8] = {0x30, 0x20, 0x10, 255, 0x60, 0x50, 0x40, 255};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 8));
    // The converted data goes back through the converter's own cleanup, while the unique_ptr still
    // owns the source data.
    Vantle::TextureConverter::TryConvertCleanup(converted);
}

TEST(DDSFormatTest, TypeLayersAndPitchComeFromTheHeader)
{
    Header volume;
    volume.depth = 4;
    volume.caps2 = 0x200000;
    DataPtr data = ReadAll(MakeDDS(volume, 4 * 64));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->info.type, TI::TEXTURE_TYPE_VOLUME);
    EXPECT_EQ(data->info.layers, 4);
    unsigned size = 0;
    // A slice is 4 * 4 * 4 = 64 bytes, so slice 3 starts at pixel byte 192.
    EXPECT_EQ(data->GetLayer(3, 0, size)[0], u8(192));

    Header cube = volume;
    // With both bits set, the cube bit decides the type.
    cube.caps2 = 0x200 | 0x200000;
    EXPECT_EQ(ReadAll(MakeDDS(cube, 4 * 64))->info.type, TI::TEXTURE_TYPE_CUBE);

    Header pitched;
    // This flag makes the reader take the row length from pitch: level 0 is 4 rows of 20 bytes, 80
    // in all, where unpadded rows would make 64.
    pitched.flags = 0x8;
    pitched.pitch = 20; // rows padded to 20 bytes
    pitched.mipCount = 2;
    DataPtr pitchedData = ReadAll(MakeDDS(pitched, 80 + 20));
    ASSERT_TRUE(pitchedData);
    ASSERT_EQ(pitchedData->info.mipmaps, 2);
    pitchedData->GetLayer(0, 0, size);
    EXPECT_EQ(size, 80u);
    pitchedData->GetLayer(0, 1, size);
    EXPECT_EQ(size, 20u); // 2 rows of 10 bytes
}

TEST(DDSFormatTest, CutFilesKeepTheLayersAndLevelsTheyHold)
{
    Header header;
    header.depth = 4;
    header.mipCount = 3;
    // Level 0 is 64 bytes per slice: two slices of four.
    DataPtr twoSlices = ReadAll(MakeDDS(header, 2 * 64 + 10));
    ASSERT_TRUE(twoSlices);
    // The 10 bytes left over are no whole slice and are dropped. As level 0 is already incomplete,
    // the chain ends there.
    EXPECT_EQ(twoSlices->info.layers, 2);
    EXPECT_EQ(twoSlices->info.mipmaps, 1);

    DataPtr headerOnly = ReadAll(MakeDDS(header, 0));
    // A header without pixels is still claimed, as one layer with no levels; GetLayer then returns
    // null.
    ASSERT_TRUE(headerOnly);
    EXPECT_EQ(headerOnly->info.layers, 1);
    EXPECT_EQ(headerOnly->info.mipmaps, 0);
    unsigned size = 1;
    EXPECT_EQ(headerOnly->GetLayer(0, 0, size), nullptr);

    // Level 0 of all four slices, then level 1 (16 bytes) of one slice only.
    DataPtr partLevel = ReadAll(MakeDDS(header, 4 * 64 + 16));
    ASSERT_TRUE(partLevel);
    // One layer count serves all levels, so keeping level 1 means going down to the one slice that
    // has it, though level 0 is there for four.
    EXPECT_EQ(partLevel->info.layers, 1);
    EXPECT_EQ(partLevel->info.mipmaps, 2);
}

TEST(DDSFormatTest, HeadersDescribingHugeImagesNeverOverreachTheFile)
{
    // Pitch times height, 0xFFFFFFFF * 0xFFFF, does not fit in 32 bits, and depth multiplies it
    // again. The sizes must be worked out without wrapping before they are compared with the 32
    // bytes present.
    Header huge;
    huge.width = huge.height = 0xFFFF;
    huge.depth = 0xFFFF;
    huge.mipCount = 0xFFFFFFFF;
    huge.flags = 0x8;
    huge.pitch = 0xFFFFFFFF;
    DataPtr data = ReadAll(MakeDDS(huge, 32));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->info.mipmaps, 0);

    // Zero-sized levels cost nothing to copy, and the chain stops at 1 x 1.
    huge.pitch = 0;
    DataPtr empty = ReadAll(MakeDDS(huge, 0));
    ASSERT_TRUE(empty);
    // 65535 halves down to 1 at the sixteenth level, so the chain stays within the bound although
    // the header asks for 0xFFFFFFFF levels.
    EXPECT_LE(empty->info.mipmaps, 17);

    Bytes const file = MakeDDS(Dxt('5', 16, 5), 256 + 64 + 16 + 16 + 16);
    // Steps of 3 cut inside the header, inside blocks and between levels. Lengths below 128 give
    // null and are skipped.
    for (size_t length = 0; length <= file.size(); length += 3)
    {
        Bytes cut(file.begin(), file.begin() + length);
        DataPtr cutData = ReadAll(cut);
        if (!cutData)
        {
            continue;
        }
        std::vector<u8> sink;
        for (unsigned layer = 0; layer < cutData->info.layers; ++layer)
        {
            for (unsigned mip = 0; mip < cutData->info.mipmaps; ++mip)
            {
                unsigned size = 0;
                u8 const* bytes = cutData->GetLayer(layer, mip, size);
                // Touch every byte reported so that ASan checks the buffers.
                sink.insert(sink.end(), bytes, bytes + size);
            }
        }
        // Levels do not share file bytes, so together they cannot hold more than the file did.
        EXPECT_LE(sink.size(), length);
    }
}

TEST(DDSFormatTest, ZeroBitPixelsWithMasksAreRefused)
{
    // 128 bytes, no pixels, 65535 layers: once accepted with empty levels, so that converting
    // it asked for a gigabyte.
    Header header;
    header.width = header.height = 0xFFFF;
    header.depth = 0xFFFF;
    header.bitCount = 0;
    EXPECT_FALSE(ReadAll(MakeDDS(header, 0)));
    EXPECT_FALSE(ReadAll(MakeDDS(header, 64)));
    // A 4 x 4 picture with plenty of bytes is refused as well: the bit count decides, not the
    // size.
    header.width = header.height = 4;
    EXPECT_FALSE(ReadAll(MakeDDS(header, 4 * 64)));
}

TEST(DDSFormatTest, LevelsHoldingLessThanAByteAPixelOrBlockEndTheChain)
{
    struct Case
    {
        char const* what;
        Header header;
        unsigned pixelBytes;
        unsigned levels;
        unsigned layers;
    };
    // A bad pitch is not refused as zero bits are; it leaves a picture with no levels and one
    // layer, whatever depth says. The later headers are copies, so they inherit the flag and the
    // depth unless they set their own.
    Header pitchZero;
    pitchZero.flags = 0x8;
    pitchZero.depth = 0xFFFF;
    Header pitchShort = pitchZero;
    pitchShort.pitch = 3; // 4 pixels a row need at least 4 bytes
    Header pitchOfAByteAPixel = pitchShort;
    pitchOfAByteAPixel.pitch = 4;
    pitchOfAByteAPixel.depth = 0;
    // Levels of 4 x 4, 2 x 2 and 1 x 1 pixels in rows of 4, 2 and 1 bytes: just enough.
    pitchOfAByteAPixel.mipCount = 3;
    Case const cases[] = {
        {"pitch 0", pitchZero, 4096, 0, 1},
        {"pitch below a row", pitchShort, 4096, 0, 1},
        {"pitch of a byte a pixel", pitchOfAByteAPixel, 16 + 4 + 1, 3, 1},
    };
    for (Case const& c : cases)
    {
        DataPtr data = ReadAll(MakeDDS(c.header, c.pixelBytes));
        ASSERT_TRUE(data) << c.what;
        EXPECT_EQ(data->info.mipmaps, c.levels) << c.what;
        EXPECT_EQ(data->info.layers, c.layers) << c.what;
    }
}

} // namespace DDSFormatTestLocal
