/*
 * Builds texture files of three .tex generations byte by byte and checks which ones the readers
 * accept and what they report. MakeTex3, MakeTex2 and MakeTex1 write the headers and pixels, and
 * each test then damages, shortens or mislabels the result. A reader returns null for a file it
 * does not claim or finds broken. An accepted block points into the bytes it was read from, so the
 * file buffer has to outlive the data read from it.
 */
#include "renderer/texturedata/TextureFileBytes.h"
#include "renderer/texturedata/TextureFileFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace TextureFileFormatTestLocal
{
namespace TI = Vantle::TextureInfo;
namespace TFF = Vantle::TextureFileFormat;
typedef TI::ChannelDescription Channel;
typedef std::vector<u8> Bytes;
// The readers return a raw pointer that the caller owns, and null for a refusal, so results are
// wrapped at once.
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

using Vantle::TextureFileBytes::PutU8;
using Vantle::TextureFileBytes::PutU16;
using Vantle::TextureFileBytes::PutU32;

// The defaults describe the smallest picture, 2 x 2 raw pixels. Nothing ties the number of blocks
// to layers times mipmaps, and tests use that to write files whose size table is too short.
struct Tex3Layout
{
    u16 width = 2;
    u16 height = 2;
    u16 layers = 1;
    u16 mipmaps = 1;
    u8 compressionKind = TI::Compression::CMP_RAW;
    u8 compressionSubKind = 0;
    std::vector<std::pair<u32, u32>> pairs;
    std::vector<u16> indices;
    std::vector<Bytes> blocks; // layer-major
};

// A generation-3 file of A8 B8 G8 R8 pixels grouped 4 x 1 (file byte 0x03), raw unless the layout
// names a compression.
Bytes MakeTex3(Tex3Layout const& layout)
{
    // With empty lists and one block, the header takes 52 bytes: 36 up to the original size, 4 for
    // the auxiliary value, two list counts of 4 each, and one block size of 4.
    Bytes bytes;
    PutU32(bytes, TFF::Tex3Format::kMagic);
    PutU8(bytes, layout.compressionKind);
    PutU8(bytes, layout.compressionSubKind);
    PutU8(bytes, 0);
    // The file stores the two half bytes in the opposite order from the packed byte in memory, so
    // 0x03 is read back as 0x30.
    PutU8(bytes, 0x03);
    // Each channel is a pair of bit count and type.
    u8 const channels[8] = {8, Channel::CHANNEL_A, 8, Channel::CHANNEL_B, 8, Channel::CHANNEL_G, 8, Channel::CHANNEL_R};
    bytes.insert(bytes.end(), channels, channels + 8);
    PutU32(bytes, TI::TEXTURE_TYPE_2D);
    PutU16(bytes, layout.width);
    PutU16(bytes, layout.height);
    PutU16(bytes, layout.layers);
    PutU16(bytes, layout.mipmaps);
    // The original size, 100 x 50, differs from the stored size so that the two cannot be mixed up
    // unnoticed.
    PutU32(bytes, 100);
    PutU32(bytes, 50);
    PutU32(bytes, 0x3F800000); // auxValue
    PutU32(bytes, u32(layout.pairs.size()));
    for (auto const& pair : layout.pairs)
    {
        PutU32(bytes, pair.first);
        PutU32(bytes, pair.second);
    }
    PutU32(bytes, u32(layout.indices.size()));
    for (u16 index : layout.indices)
    {
        PutU16(bytes, index);
    }
    // All sizes come before the first block. The file stores no offsets: a block starts where the
    // sizes before it add up to.
    for (Bytes const& block : layout.blocks)
    {
        PutU32(bytes, u32(block.size()));
    }
    for (Bytes const& block : layout.blocks)
    {
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
}

Bytes Filled(unsigned count, u8 first)
{
    Bytes bytes(count);
    for (unsigned i = 0; i < count; ++i)
    {
        // Values wrap past 255. Different start values make blocks recognisable by their first
        // byte.
        bytes[i] = u8(first + i);
    }
    return bytes;
}

Tex3Layout LayeredLayout()
{
    Tex3Layout layout;
    layout.width = 4;
    layout.height = 2;
    layout.layers = 2;
    layout.mipmaps = 2;
    layout.pairs = {{1, 2}, {3, 4}};
    layout.indices = {7, 8, 9};
    // Level 0 is 4 x 2 pixels at four bytes, 32 in all, and level 1 is 2 x 1, 8 bytes. The blocks
    // start with 0, 40, 60 and 100, so a mixed-up order would be noticed.
    layout.blocks = {Filled(32, 0), Filled(8, 40), Filled(32, 60), Filled(8, 100)};
    return layout;
}

// Every block a reader hands out must lie inside the file it was given.
void ExpectBlocksInside(Vantle::TextureSource::Data const& data, Bytes const& file)
{
    for (unsigned layer = 0; layer < data.info.layers; ++layer)
    {
        for (unsigned mip = 0; mip < data.info.mipmaps; ++mip)
        {
            unsigned size = 0;
            u8 const* block = data.GetLayer(layer, mip, size);
            // An empty block has no bytes to read, so its pointer is not checked.
            if (size == 0)
            {
                continue;
            }
            // A failure here leaves only this helper; the calling test goes on.
            ASSERT_NE(block, nullptr);
            EXPECT_GE(block, file.data());
            EXPECT_LE(block + size, file.data() + file.size());
        }
    }
}

TEST(Tex3FormatTest, SmallestFileGivesOneBlockOfItsPixels)
{
    Tex3Layout layout;
    layout.blocks = {Filled(16, 1)};
    Bytes file = MakeTex3(layout);
    // 52 header bytes and 2 * 2 * 4 pixel bytes.
    ASSERT_EQ(file.size(), 68u);

    DataPtr data(TFF::Tex3Format::Read(file.data(), unsigned(file.size())));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->info.width, 2);
    EXPECT_EQ(data->info.height, 2);
    EXPECT_EQ(data->info.originalWidth, 100u);
    EXPECT_EQ(data->info.originalHeight, 50u);
    EXPECT_EQ(data->info.pixelFormat.numberFormat.GetPackedByte(), 0x30);
    EXPECT_EQ(data->info.pixelFormat.channels[0].type, Channel::CHANNEL_A);
    EXPECT_EQ(data->info.pixelFormat.channels[3].type, Channel::CHANNEL_R);
    EXPECT_EQ(data->auxValue, 0x3F800000u);
    EXPECT_TRUE(data->auxPairs.empty());
    EXPECT_TRUE(data->auxIndices.empty());
    unsigned size = 0;
    u8 const* block = data->GetLayer(0, 0, size);
    // The pointer itself is compared: the block is lent from the file, not copied.
    EXPECT_EQ(block, file.data() + 52);
    EXPECT_EQ(size, 16u);
}

TEST(Tex3FormatTest, BlocksAreLayerMajorAndOutOfRangeIsNull)
{
    Bytes file = MakeTex3(LayeredLayout());
    DataPtr data(TFF::Tex3Format::Read(file.data(), unsigned(file.size())));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->auxPairs.size(), 2u);
    EXPECT_EQ(data->auxPairs[1].first, 3u);
    EXPECT_EQ(data->auxPairs[1].second, 4u);
    EXPECT_EQ(data->auxIndices, (std::vector<u16>{7, 8, 9}));

    struct Case
    {
        unsigned layer, mip, size;
        u8 first;
    };
    // Listed in file order: both levels of layer 0, then both of layer 1.
    Case const cases[] = {{0, 0, 32, 0}, {0, 1, 8, 40}, {1, 0, 32, 60}, {1, 1, 8, 100}};
    for (Case const& c : cases)
    {
        unsigned size = 0;
        u8 const* block = data->GetLayer(c.layer, c.mip, size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(block[0], c.first) << c.layer << "/" << c.mip;
    }
    // A nonzero start value shows that the reader clears the size when it returns null.
    unsigned size = 5;
    EXPECT_EQ(data->GetLayer(2, 0, size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data->GetLayer(0, 2, size), nullptr);
}

TEST(Tex3FormatTest, LastBlockOneByteShortIsRejectedAndTrailingByteIgnored)
{
    Bytes file = MakeTex3(LayeredLayout());
    Bytes shorter(file.begin(), file.end() - 1);
    EXPECT_EQ(TFF::Tex3Format::Read(shorter.data(), unsigned(shorter.size())), nullptr);

    Bytes longer = file;
    longer.push_back(0xEE);
    DataPtr data(TFF::Tex3Format::Read(longer.data(), unsigned(longer.size())));
    ASSERT_TRUE(data);
    unsigned size = 0;
    // The last block is 8 bytes long and one extra byte follows it, so it starts 9 bytes before
    // the end.
    EXPECT_EQ(data->GetLayer(1, 1, size), longer.data() + longer.size() - 9);
}

TEST(Tex3FormatTest, OtherFourthMagicByteIsNotClaimed)
{
    Bytes file = MakeTex3(LayeredLayout());
    // Only the last of the four magic bytes changes; the rest of the file stays valid.
    file[3] = 0x02;
    EXPECT_EQ(TFF::Tex3Format::Read(file.data(), unsigned(file.size())), nullptr);
    // Nor by any other reader: it is neither an older .tex nor a picture.
    EXPECT_EQ(TFF::ReadWithFirstReader(file.data(), unsigned(file.size())), nullptr);
    // Three bytes are fewer than the magic needs, so the length must be checked before it is
    // compared.
    EXPECT_EQ(TFF::Tex3Format::Read(file.data(), 3), nullptr);
    EXPECT_EQ(TFF::Tex3Format::Read(nullptr, 0), nullptr);
}

TEST(Tex3FormatTest, CutsLoadOnlyWhereTheFormatAllowsAndStayInsideTheFile)
{
    // Every block of this file holds pixels, so a cut anywhere leaves one short of its level.
    Bytes const file = MakeTex3(LayeredLayout());
    for (unsigned length = 0; length < file.size(); ++length)
    {
        Bytes cut(file.begin(), file.begin() + length);
        EXPECT_FALSE(DataPtr(TFF::Tex3Format::Read(cut.data(), length))) << length;
    }

    // Without blocks, a cut inside the auxiliary lists loads with the complete entries only.
    Tex3Layout blockless = LayeredLayout();
    // Without layers there are no blocks and no size table, so the file ends after the index list
    // and only the two lists can be cut.
    blockless.layers = 0;
    blockless.blocks.clear();
    Bytes const lists = MakeTex3(blockless);
    // Everything up to the original size must be there, which is 36 bytes. The auxiliary value and
    // the pair count follow, so the pairs start at 44.
    unsigned const dataInfoEnd = 36;
    unsigned const pairsStart = 44;
    // Two pairs of eight bytes and the 4-byte index count put the indices at 64.
    unsigned const indicesStart = pairsStart + 16 + 4;
    for (unsigned length = 0; length <= lists.size(); ++length)
    {
        // A fresh copy of exactly `length` bytes, so that ASan sees any read past it.
        Bytes cut(lists.begin(), lists.begin() + length);
        DataPtr data(TFF::Tex3Format::Read(cut.data(), length));
        if (length < dataInfoEnd)
        {
            EXPECT_FALSE(data) << length;
            continue;
        }
        ASSERT_TRUE(data) << length;
        // Only complete pairs count. At length 59 there are 15 bytes of pairs, which gives one
        // pair and drops the rest.
        unsigned pairsHeld = length < pairsStart ? 0 : (length - pairsStart) / 8;
        // Past the end of the pairs this division would also count index bytes, so the number is
        // capped at the two pairs declared.
        EXPECT_EQ(data->auxPairs.size(), pairsHeld > 2 ? 2u : pairsHeld) << length;
        // Indices take two bytes each, so length 67 holds one complete index.
        unsigned indicesHeld = length < indicesStart ? 0 : (length - indicesStart) / 2;
        EXPECT_EQ(data->auxIndices.size(), indicesHeld > 3 ? 3u : indicesHeld) << length;
    }
}

struct Tex3BlockCase
{
    char const* name;
    u16 width, height, mipmaps;
    u8 compressionKind, compressionSubKind;
    // Each entry becomes both a size in the table and that many bytes of data, so a case can be
    // wrong about the picture but not about its own blocks.
    std::vector<unsigned> blockSizes; // one layer; fewer than the levels leaves the size table cut
    bool accepted;
};

// A few bytes must not declare a picture that its users then spend seconds allocating and
// decoding: each block holds at least what its level's pixels take in the file's format.
TEST(Tex3FormatTest, BlocksMustHoldThePixelsOfTheirLevel)
{
    u8 const raw = TI::Compression::CMP_RAW;
    u8 const dxt = TI::Compression::CMP_DXT;
    // Raw 4 x 2 pixels take 32 bytes and the next level 8. For 8 x 8 DXT1 the levels take 4, 1, 1
    // and 1 blocks, because 2 x 2 and 1 x 1 still need a whole one: 32, 8, 8, 8. A 4 x 4 DXT5
    // picture needs 16 bytes, so 8 are refused. Raw 8192 x 8192 would need 256 MiB behind an empty
    // block.
    Tex3BlockCase const cases[] = {
        {"raw levels exactly held", 4, 2, 2, raw, 0, {32, 8}, true},
        {"raw level one byte short", 4, 2, 2, raw, 0, {32, 7}, false},
        {"size table cut short", 4, 2, 2, raw, 0, {32}, false},
        {"no size table at all", 4, 2, 2, raw, 0, {}, false},
        {"huge picture over an empty block", 8192, 8192, 1, raw, 0, {0}, false},
        {"DXT1 in whole 8-byte blocks", 8, 8, 4, dxt, 1, {32, 8, 8, 8}, true},
        {"DXT5 4 x 4 in a DXT1-sized block", 4, 4, 1, dxt, 5, {8}, false},
        {"levels far beyond the file", 4, 2, 0xFFFF, raw, 0, {32, 8}, false},
    };
    for (Tex3BlockCase const& c : cases)
    {
        Tex3Layout layout;
        layout.width = c.width;
        layout.height = c.height;
        layout.mipmaps = c.mipmaps;
        layout.compressionKind = c.compressionKind;
        layout.compressionSubKind = c.compressionSubKind;
        for (unsigned blockSize : c.blockSizes)
        {
            layout.blocks.push_back(Filled(blockSize, 1));
        }
        Bytes const file = MakeTex3(layout);
        DataPtr data(TFF::Tex3Format::Read(file.data(), unsigned(file.size())));
        EXPECT_EQ(data != nullptr, c.accepted) << c.name;
        if (data)
        {
            ExpectBlocksInside(*data, file);
        }
    }
}

// Small files the fuzzers found that a reader once accepted with a picture of hundreds of
// megabytes over a handful of bytes, stalling whoever converted it for seconds: no reader claims
// them now. The fuzz replay tests keep feeding them to the fuzz targets too.
TEST(TextureFileReadersTest, SmallFilesDeclaringHugeEmptyPicturesAreRefused)
{
    char const* const files[] = {
        "tex/regression-slow-empty-blocks.tex",
        "pictures/regression-slow-cut-size-table-1.tex",
        "pictures/regression-slow-cut-size-table-2.tex",
    };
    for (char const* name : files)
    {
        std::ifstream in(std::string(VANTLE_FUZZ_CORPUS_DIR) + "/" + name, std::ios::binary);
        // A missing corpus file has to stop the test. Read as empty it would be refused as well,
        // and the test would pass without checking anything.
        ASSERT_TRUE(in) << name;
        // The parentheses around the first iterator keep this from being parsed as a function
        // declaration.
        Bytes const file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Confirms that the sample is small, as the test assumes, so a refusal is not due to a
        // large input.
        ASSERT_LT(file.size(), 1024u) << name;
        EXPECT_FALSE(DataPtr(TFF::ReadWithFirstReader(file.data(), unsigned(file.size())))) << name;
    }
}

TEST(Tex3FormatTest, CorruptedBytesNeverReachPastTheFile)
{
    Bytes const file = MakeTex3(LayeredLayout());
    // These flip the lowest bit, the highest bit, and all bits of a byte, so sizes and counts
    // change by a little and by a lot.
    u8 const flips[] = {0x01, 0x80, 0xFF};
    for (size_t offset = 0; offset < file.size(); ++offset)
    {
        for (u8 flip : flips)
        {
            Bytes corrupted = file;
            corrupted[offset] ^= flip;
            DataPtr data(TFF::Tex3Format::Read(corrupted.data(), unsigned(corrupted.size())));
            // Either outcome is allowed, since a changed pixel byte is still a valid file. Only
            // the blocks that are handed out must stay in bounds.
            if (data)
            {
                ExpectBlocksInside(*data, corrupted);
            }
        }
    }
}

TEST(Tex3FormatTest, HugeCountsInASmallFileAreRefused)
{
    Tex3Layout layout;
    // Each of these is the largest value its 16-bit field can hold, while the file contains no
    // block at all.
    layout.width = 0xFFFF;
    layout.height = 0xFFFF;
    layout.layers = 0xFFFF;
    layout.mipmaps = 0xFFFF;
    Bytes file = MakeTex3(layout);
    // List counts far beyond the file: the lists end with the file, and so does the size table.
    file[40] = file[41] = file[42] = file[43] = 0xFF;
    EXPECT_FALSE(DataPtr(TFF::Tex3Format::Read(file.data(), unsigned(file.size()))));
}

struct Tex2Case
{
    char const* name;
    // The hundreds digit in hex selects the format family and the low byte the format within it:
    // 0x105 is R5 G6 B5, and 0x301 is PVR at 4 bits.
    u32 formatWord;
    unsigned log2Width, log2Height, mipCount;
    int sizeDelta; // added to the size the header implies
    u16 version;
    bool accepted;
};

Bytes MakeTex2(Tex2Case const& c, unsigned pixelBytes)
{
    Bytes bytes;
    PutU16(bytes, 0);
    PutU16(bytes, c.version);
    PutU32(bytes, c.formatWord);
    // The sides are stored as powers of two, so 3 means 8 pixels.
    PutU8(bytes, c.log2Width);
    PutU8(bytes, c.log2Height);
    PutU8(bytes, 0);
    PutU8(bytes, c.mipCount);
    PutU16(bytes, 300);
    PutU16(bytes, 200);
    // The header is 16 bytes. The sum is made in signed numbers so that a delta of -1 shortens the
    // file; the new bytes are filled with 0x5A.
    bytes.resize(size_t(16 + int(pixelBytes) + c.sizeDelta), 0x5A);
    return bytes;
}

TEST(Tex2FormatTest, SizeVersionFamilyAndLevelsAreChecked)
{
    // 8 x 8 R5 G6 B5 with 4 levels: 128 + 32 + 8 + 2 pixel bytes.
    unsigned const rgb565Bytes = 170;
    // The total size has to match exactly, with neither a missing nor an extra byte. An 8 x 8
    // picture has only four levels (8, 4, 2, 1), so five are refused, and a side of 2 to the power
    // 16 is 65536, one more than 16 bits hold.
    Tex2Case const cases[] = {
        {"exact", 0x105, 3, 3, 4, 0, 4, true},
        {"one short", 0x105, 3, 3, 4, -1, 4, false},
        {"one long", 0x105, 3, 3, 4, 1, 4, false},
        {"version 3", 0x105, 3, 3, 4, 0, 3, false},
        {"family 0x400", 0x405, 3, 3, 4, 0, 4, false},
        {"too many levels", 0x105, 3, 3, 5, 0, 4, false},
        {"size beyond 16 bits", 0x105, 16, 0, 1, 0, 4, false},
    };
    for (Tex2Case const& c : cases)
    {
        Bytes file = MakeTex2(c, rgb565Bytes);
        DataPtr data(TFF::Tex2Format::Read(file.data(), unsigned(file.size())));
        EXPECT_EQ(bool(data), c.accepted) << c.name;
    }
    Bytes file = MakeTex2(cases[0], rgb565Bytes);
    // 16 header bytes and 170 pixel bytes.
    EXPECT_EQ(file.size(), 186u);
}

TEST(Tex2FormatTest, BlockDescribesTheHeaderAndHoldsEveryLevel)
{
    Bytes file = MakeTex2({"", 0x105, 3, 3, 4, 0, 4, true}, 170);
    DataPtr data(TFF::Tex2Format::Read(file.data(), unsigned(file.size())));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->info.width, 8);
    EXPECT_EQ(data->info.height, 8);
    // The header says four levels, but the reader reports one: all levels are handed out together
    // as a single block.
    EXPECT_EQ(data->info.mipmaps, 1);
    EXPECT_EQ(data->info.originalWidth, 300u);
    EXPECT_EQ(data->info.originalHeight, 200u);
    EXPECT_EQ(data->info.pixelFormat.numberFormat.GetPackedByte(), 0x10);
    EXPECT_EQ(data->info.pixelFormat.channels[1].bits, 6);
    unsigned size = 0;
    // Layer 3 and mip 9 lie outside the reported counts and still return that block, unlike the
    // newer format, which returns null.
    EXPECT_EQ(data->GetLayer(3, 9, size), file.data() + 16);
    EXPECT_EQ(size, 170u);

    // PVR at 4 bits per pixel: 4 x 4 with one level is 8 bytes; channels still from the sub-format.
    Bytes pvr = MakeTex2({"", 0x301, 2, 2, 1, 0, 4, true}, 8);
    DataPtr pvrData(TFF::Tex2Format::Read(pvr.data(), unsigned(pvr.size())));
    ASSERT_TRUE(pvrData);
    EXPECT_EQ(pvrData->info.pixelFormat.compression.kind, TI::Compression::CMP_PVR);
    EXPECT_EQ(pvrData->info.pixelFormat.compression.subKind, 4);
    // This counts the channels, 24 bits, and not the 4 bits a compressed pixel takes in the file,
    // so it must not be used to compute the size of PVR data.
    EXPECT_EQ(pvrData->info.pixelFormat.GetBitsPerPixel(), 24u);
}

Bytes MakeTex1(unsigned code, unsigned log2Width, unsigned log2Height, unsigned pixelBytes)
{
    Bytes bytes;
    PutU8(bytes, log2Width);
    PutU8(bytes, log2Height);
    PutU8(bytes, code);
    PutU8(bytes, 0);
    PutU16(bytes, 3);
    PutU16(bytes, 2);
    PutU32(bytes, 0);
    // The header is 12 bytes, and the pixels are filled with 0x11.
    bytes.resize(12 + pixelBytes, 0x11);
    return bytes;
}

TEST(Tex1FormatTest, SizeIsCheckedExceptForPvrCodes)
{
    struct Case
    {
        unsigned code, log2Width, log2Height, pixelBytes;
        bool accepted;
    };
    // Code 0 takes three bytes a pixel, so 4 x 2 needs exactly 24. Code 6 takes half a byte: 8 x 2
    // needs 8 bytes, and a single pixel rounds up to one. For code 13 the length is not compared
    // with the size, so one byte for 32 x 32 passes. Code 18 and a side of 65536 are refused.
    Case const cases[] = {
        {0, 2, 1, 24, true},  {0, 2, 1, 23, false}, {0, 2, 1, 25, false}, {6, 0, 0, 1, true},
        {6, 3, 1, 8, true},   {13, 5, 5, 1, true},  {13, 0, 0, 999, true}, {18, 0, 0, 3, false},
        {0, 16, 0, 1, false}, {0, 0, 0, 0, false},
    };
    for (Case const& c : cases)
    {
        Bytes file = MakeTex1(c.code, c.log2Width, c.log2Height, c.pixelBytes);
        DataPtr data(TFF::Tex1Format::Read(file.data(), unsigned(file.size())));
        EXPECT_EQ(bool(data), c.accepted) << c.code << " " << c.pixelBytes;
    }
}

TEST(Tex1FormatTest, FormatsComeFromTheCodeTable)
{
    Bytes file = MakeTex1(0, 2, 1, 24);
    // 12 header bytes and 24 pixel bytes.
    ASSERT_EQ(file.size(), 36u);
    DataPtr data(TFF::Tex1Format::Read(file.data(), unsigned(file.size())));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->info.width, 4);
    EXPECT_EQ(data->info.height, 2);
    // The original width, 3, is kept next to the stored width, 4, which is a power of two.
    EXPECT_EQ(data->info.originalWidth, 3u);
    EXPECT_EQ(data->info.pixelFormat.channels[0].type, Channel::CHANNEL_R);

    // Code 7 stores one byte a pixel, so 2 x 2 takes 4 bytes. The channel bits checked below are
    // narrower than that and do not describe the stored bytes.
    Bytes palette = MakeTex1(7, 1, 1, 4);
    DataPtr paletteData(TFF::Tex1Format::Read(palette.data(), unsigned(palette.size())));
    ASSERT_TRUE(paletteData);
    EXPECT_EQ(paletteData->info.pixelFormat.compression.kind, TI::Compression::CMP_PALETTE);
    EXPECT_EQ(paletteData->info.pixelFormat.compression.subKind, 8);
    EXPECT_EQ(paletteData->info.pixelFormat.channels[1].bits, 5);

    Bytes pvr = MakeTex1(13, 3, 3, 7);
    DataPtr pvrData(TFF::Tex1Format::Read(pvr.data(), unsigned(pvr.size())));
    ASSERT_TRUE(pvrData);
    EXPECT_TRUE(pvrData->info.pixelFormat == TI::PixelFormat::PF_PVR2);
    unsigned size = 0;
    EXPECT_EQ(pvrData->GetLayer(0, 0, size), pvr.data() + 12);
    // The block is simply all that follows the header, even when, as here, 7 bytes are an odd
    // amount for 8 x 8 pixels.
    EXPECT_EQ(size, 7u);
}

TEST(TextureFileReadersTest, FirstReaderThatClaimsTheFileWins)
{
    // A valid older .tex is not claimed by the newer reader and falls through to its own.
    Bytes tex1 = MakeTex1(0, 2, 1, 24);
    DataPtr data(TFF::ReadWithFirstReader(tex1.data(), unsigned(tex1.size())));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->info.width, 4);

    Bytes tex3 = MakeTex3(LayeredLayout());
    DataPtr data3(TFF::ReadWithFirstReader(tex3.data(), unsigned(tex3.size())));
    ASSERT_TRUE(data3);
    EXPECT_EQ(data3->info.layers, 2);

    // Read as the oldest header, the zeros would mean one pixel of code 0, a file of 12 + 3 = 15
    // bytes, so the length of 64 rules that out. The second generation requires version 4 and
    // finds 0.
    Bytes junk(64, 0);
    EXPECT_EQ(TFF::ReadWithFirstReader(junk.data(), unsigned(junk.size())), nullptr);
}

} // namespace TextureFileFormatTestLocal
