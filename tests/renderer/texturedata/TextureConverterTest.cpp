/*
 * Converts small textures between pixel formats and checks the resulting bytes, the refusals and
 * the converter's behaviour as a texture source. BytesData plays the source block, and Convert
 * passes it through TryConvert, copies out the first level and releases the result through
 * TryConvertCleanup. Compressed pictures are also decoded directly and then converted, so that the
 * two routes can be compared. The texture limits are shared state, which the test that changes
 * them puts back.
 */
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureCompression.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureLimits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace TextureConverterTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
using Vantle::SmartPtr;
using Vantle::TextureConverter;
using Vantle::TextureSource;

const Channel R8(Channel::CHANNEL_R, 8), G8(Channel::CHANNEL_G, 8), B8(Channel::CHANNEL_B, 8), A8(Channel::CHANNEL_A, 8),
    L8(Channel::CHANNEL_L, 8);

TI::PixelFormat Raw(Channel c0, Channel c1 = {}, Channel c2 = {}, Channel c3 = {}, u8 groupByte = 0)
{
    // The compression is left empty, so the format is raw. The group byte says how bytes are
    // reversed in memory: 0x30 reverses each four, 0x10 each pair, and 0 leaves the listed order.
    return TI::PixelFormat({}, {0, groupByte}, c0, c1, c2, c3);
}

const TI::PixelFormat kRgb8 = Raw(R8, G8, B8);
const TI::PixelFormat kRgba8 = Raw(R8, G8, B8, A8);
// Listed from alpha to red but reversed in groups of four, so the bytes in memory run R, G, B, A.
const TI::PixelFormat kAbgr8Grouped = Raw(A8, B8, G8, R8, 0x30);
// By the same reversal the bytes in memory run B, G, R, A.
const TI::PixelFormat kArgb8Grouped = Raw(A8, R8, G8, B8, 0x30);
const TI::PixelFormat kL8 = Raw(L8);
// Red takes the top five bits of the 16-bit value, and the pair is stored low byte first: pure
// red, 0xF800, is the bytes 0x00, 0xF8.
const TI::PixelFormat kRgb565Grouped =
    Raw({Channel::CHANNEL_R, 5}, {Channel::CHANNEL_G, 6}, {Channel::CHANNEL_B, 5}, {}, 0x10);

/// A block over bytes the test owns, as a file reader would hand it out.
class BytesData : public TextureSource::Data
{
public:
    // Layers and mipmaps keep their defaults here. Tests that need other counts change info after
    // construction.
    BytesData(TI::PixelFormat format, u16 width, u16 height, std::vector<u8> bytes) : m_bytes(std::move(bytes))
    {
        info.pixelFormat = format;
        info.width = width;
        info.height = height;
    }
    // The same bytes are handed out for each layer and level in range, and the size is that of the
    // whole vector whatever the header claims. That lets a test declare a picture larger or
    // smaller than its data.
    u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override
    {
        if (layer >= info.layers || mip >= info.mipmaps)
        {
            size = 0;
            return nullptr;
        }
        size = unsigned(m_bytes.size());
        return m_bytes.data();
    }

private:
    // GetLayer lends pointers into this vector, so they are good only while the object lives and
    // the vector is unchanged.
    std::vector<u8> m_bytes;
};

std::vector<u8> Convert(TI::PixelFormat from, u16 width, u16 height, std::vector<u8> bytes, TI::PixelFormat to)
{
    BytesData source(from, width, height, std::move(bytes));
    // The block came from TryConvert, so the deleter is TryConvertCleanup rather than plain
    // delete. The result is declared after the source and is therefore destroyed before it.
    std::unique_ptr<TextureSource::Data const, void (*)(TextureSource::Data const*)> result(
        TextureConverter::TryConvert(&source, to), &TextureConverter::TryConvertCleanup);
    if (!result)
    {
        ADD_FAILURE() << "conversion refused";
        // After a refusal there is no block to read. The empty vector keeps the test running, with
        // the failure already recorded.
        return {};
    }
    EXPECT_EQ(0, TI::PixelFormat::Compare(to, result->info.pixelFormat));
    EXPECT_EQ(1, result->info.mipmaps);
    unsigned size = 0;
    u8 const* out = result->GetLayer(0, 0, size);
    // The bytes are copied because the converted block is released on return.
    return std::vector<u8>(out, out + size);
}

TEST(TextureConverterTest, ConvertsKnownPixels)
{
    struct Case
    {
        char const* name;
        TI::PixelFormat from;
        // Whole pixels of one row; the loop below derives the width from the byte count.
        std::vector<u8> input;
        TI::PixelFormat to;
        // Luminance is the colour channels' average with each share rounded down before adding:
        // 30, 60, 90 gives 10 + 20 + 30 = 60, but 1, 1, 1 gives 0. Luminance spreads into the
        // colours only when the source has no colour channel of its own; a missing alpha becomes
        // full and a missing colour zero.
        std::vector<u8> expected;
    };
    // Widening moves the value to the top and fills the low bits with ones, except that zero stays
    // zero. The bytes 0x10, 0x84 are 0x8410, so red is 16, green 32 and blue 16, giving 128 + 7 =
    // 135, 128 + 3 = 131 and 135. Narrowing keeps the top bits. Channels wider than a byte are
    // stored high byte first unless grouped, so 0xAB, 0xCD narrows to 0xAB.
    const Case cases[] = {
        {"rgb to grouped abgr (fast)", kRgb8, {10, 20, 30}, kAbgr8Grouped, {10, 20, 30, 255}},
        {"grouped abgr to argb (fast, reversed)", kAbgr8Grouped, {1, 2, 3, 4}, kArgb8Grouped, {3, 2, 1, 4}},
        {"grouped 565 red to rgb", kRgb565Grouped, {0x00, 0xF8}, kRgb8, {255, 0, 0}},
        {"grouped 565 to rgb widening", kRgb565Grouped, {0x10, 0x84}, kRgb8, {135, 131, 135}},
        {"luminance to rgba", kL8, {0x80}, kRgba8, {0x80, 0x80, 0x80, 0xFF}},
        {"rgb to luminance", kRgb8, {30, 60, 90, 1, 1, 1}, kL8, {60, 0}},
        {"rgb to grouped 565", kRgb8, {255, 0, 0}, kRgb565Grouped, {0x00, 0xF8}},
        {"alpha only to rgba: colours zero, alpha kept", Raw(A8), {77}, kRgba8, {0, 0, 0, 77}},
        {"rgb to rgba: opaque", kRgb8, {5, 6, 7}, kRgba8, {5, 6, 7, 255}},
        {"rgba to bgr drops alpha", kRgba8, {5, 6, 7, 8}, Raw(B8, G8, R8), {7, 6, 5}},
        {"luminance fills red and green", kL8, {40}, Raw(G8, R8), {40, 40}},
        {"no fill rule for red with luminance", Raw(R8, L8), {9, 40}, kRgb8, {9, 0, 0}},
        {"padding is zero", kRgb8, {1, 2, 3}, Raw(R8, {Channel::CHANNEL_X, 8}, B8), {1, 0, 3}},
        {"16-bit channel narrows", Raw({Channel::CHANNEL_R, 16}), {0xAB, 0xCD}, Raw(R8), {0xAB}},
        {"32-bit channels over nine bytes narrow", Raw({Channel::CHANNEL_R, 32}, {Channel::CHANNEL_G, 32}, B8),
         {0xAB, 0, 0, 1, 0xCD, 0xFF, 0xFF, 0xFF, 0x12}, kRgb8, {0xAB, 0xCD, 0x12}},
        {"8-bit channels widen to 32 over twelve bytes", Raw(R8), {0x80}, Raw({Channel::CHANNEL_R, 32}, {Channel::CHANNEL_A, 32}, {Channel::CHANNEL_G, 32}),
         {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"4-bit channels widen", Raw({Channel::CHANNEL_R, 4}, {Channel::CHANNEL_G, 4}), {0xF1}, Raw(R8, G8), {255, 31}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The source format must take whole bytes per pixel, or this division would be wrong or by
        // zero. Six bytes of RGB8 give two pixels.
        unsigned pixels = unsigned(c.input.size() / (c.from.GetBitsPerPixel() / 8));
        EXPECT_EQ(c.expected, Convert(c.from, u16(pixels), 1, c.input, c.to));
    }
}

TEST(TextureConverterTest, RoundTripsWithinFormatPrecision)
{
    // These cover a format without alpha, a one-bit alpha, full bytes, and channels wider than the
    // eight bits they are compared with.
    const TI::PixelFormat narrowFormats[] = {
        kRgb565Grouped,
        Raw({Channel::CHANNEL_R, 4}, {Channel::CHANNEL_G, 4}, {Channel::CHANNEL_B, 4}, {Channel::CHANNEL_A, 4}, 0x10),
        Raw({Channel::CHANNEL_R, 5}, {Channel::CHANNEL_G, 5}, {Channel::CHANNEL_B, 5}, {Channel::CHANNEL_A, 1}),
        kAbgr8Grouped,
        Raw({Channel::CHANNEL_B, 16}, {Channel::CHANNEL_G, 16}, {Channel::CHANNEL_R, 16}, {Channel::CHANNEL_A, 16}, 0x12),
    };
    std::vector<u8> rgba;
    for (unsigned i = 0; i < 256; ++i)
    {
        // The factors 7 and 13 are odd, so modulo 256 each of the four channels runs through all
        // 256 values once.
        rgba.insert(rgba.end(), {u8(i), u8(255 - i), u8(i * 7), u8(i * 13)});
    }
    for (TI::PixelFormat const& narrow : narrowFormats)
    {
        char name[64];
        narrow.GetChannelsString(name);
        SCOPED_TRACE(name);
        std::vector<u8> packed = Convert(kRgba8, 256, 1, rgba, narrow);
        std::vector<u8> back = Convert(narrow, 256, 1, packed, kRgba8);
        // The loop below indexes both vectors together, so a size mismatch must end the test here.
        ASSERT_EQ(rgba.size(), back.size());
        for (unsigned i = 0; i < rgba.size(); ++i)
        {
            unsigned bits = 0;
            for (Channel const& channel : narrow.channels)
            {
                // Byte i % 4 of an RGBA pixel is red, green, blue or alpha. The sum relies on the
                // red, green and blue type values being consecutive; alpha is matched by its own
                // name.
                if (channel.bits != 0 && channel.type == (i % 4 == 3 ? unsigned(Channel::CHANNEL_A) : Channel::CHANNEL_R + i % 4))
                {
                    // A 16-bit channel holds all eight bits, so it counts as 8 and must come back
                    // exactly.
                    bits = channel.bits < 8 ? channel.bits : 8;
                }
            }
            if (bits == 0)
            {
                // The narrow format has no such channel, as with alpha in 565, so the original
                // value cannot come back.
                continue;
            }
            // Top bits survive; the dropped low bits come back as all ones (or zero for zero).
            unsigned tolerance = (1u << (8 - bits)) - 1;
            // Five bits allow an error of 7, six bits 3, one bit 127 and eight bits 0. The bytes
            // are made signed first so that the difference can be negative.
            EXPECT_LE(unsigned(std::abs(int(rgba[i]) - int(back[i]))), tolerance) << "byte " << i;
        }
        // The narrow values themselves survive the trip through 8 bits exactly.
        EXPECT_EQ(packed, Convert(kRgba8, 256, 1, back, narrow));
    }
}

TEST(TextureConverterTest, RefusesWhatItCannotConvert)
{
    // One complete, valid pixel, so the refusals that use it come from the target format.
    BytesData rgb(kRgb8, 1, 1, {1, 2, 3});
    // A target equal to the source gives null as well, so null does not always mean failure. The
    // converter lends its base block in that case.
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&rgb, kRgb8));
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&rgb, TI::PixelFormat::PF_DXT1));
    // This target pixel would take only half a byte.
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&rgb, Raw({Channel::CHANNEL_R, 4})));
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&rgb, Raw({Channel::CHANNEL_R, 40})));
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(nullptr, kRgb8));
    // PVR blocks are refused as a source, even with the full 8 bytes that 4 x 4 pixels need at 4
    // bits each.
    BytesData pvr(TI::PixelFormat::PF_PVR4, 4, 4, std::vector<u8>(8));
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&pvr, kRgb8));
    // A format without channels has pixels of zero bits.
    BytesData empty(Raw({}), 1, 1, {1});
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&empty, kRgb8));
    // Cleanup has to accept null, because callers pass on whatever TryConvert returned.
    TextureConverter::TryConvertCleanup(nullptr);
}

TEST(TextureConverterTest, RefusesBlocksWithoutLevelsOrBeyondTheTextureLimits)
{
    BytesData noLevels(kRgb8, 2, 2, std::vector<u8>(12, 1));
    // The picture is otherwise valid, so only the missing level can cause the refusal.
    noLevels.info.mipmaps = 0;
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&noLevels, kRgba8));

    // A header over a few bytes declaring the largest picture: refused before any allocation.
    BytesData huge(kRgb8, 0xFFFF, 0xFFFF, std::vector<u8>(12, 1));
    // At four bytes a pixel the target would need 65535 * 65535 * 4 bytes, about 17 GB, a size
    // that no longer fits in 32 bits.
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&huge, kRgba8));

    // The limits outlive the test. Resetting them in a destructor restores the defaults however
    // the test is left, so later tests in the same process are not affected.
    struct RestoreLimits
    {
        ~RestoreLimits()
        {
            Vantle::TextureLimits::Set(Vantle::TextureLimits::kDefaultMaxSide,
                                       Vantle::TextureLimits::kDefaultMaxDecodedBytes);
        }
    } restore;
    // Two layers of 2 x 2 RGBA8: 32 bytes in all.
    BytesData layered(kRgb8, 2, 2, std::vector<u8>(12, 1));
    layered.info.layers = 2;
    // The byte limit is one below the 32 needed, while the side limit is met.
    Vantle::TextureLimits::Set(2, 31);
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&layered, kRgba8));
    // Now the bytes fit, but a side of 2 exceeds the limit of 1.
    Vantle::TextureLimits::Set(1, 32);
    EXPECT_EQ(nullptr, TextureConverter::TryConvert(&layered, kRgba8));
    // Both limits are met exactly, which must still be accepted.
    Vantle::TextureLimits::Set(2, 32);
    TextureSource::Data* converted = TextureConverter::TryConvert(&layered, kRgba8);
    EXPECT_NE(nullptr, converted);
    // If the expectation above failed, this passes null, which cleanup accepts.
    TextureConverter::TryConvertCleanup(converted);
}

TEST(TextureConverterTest, EmptyLayersConvertToZero)
{
    // The header declares 2 x 2 pixels but the levels hold no bytes. Conversion still succeeds,
    // since missing data is not a reason to refuse.
    BytesData empty(kRgb8, 2, 2, {});
    empty.info.layers = 3;
    std::unique_ptr<TextureSource::Data const, void (*)(TextureSource::Data const*)> result(
        TextureConverter::TryConvert(&empty, kRgba8), &TextureConverter::TryConvertCleanup);
    ASSERT_NE(nullptr, result);
    for (unsigned layer = 0; layer < 3; ++layer)
    {
        unsigned size = 0;
        u8 const* bytes = result->GetLayer(layer, 0, size);
        // Four pixels at four bytes. All of them are zero, alpha included: the full alpha for
        // formats without one goes only to pixels that were present.
        ASSERT_EQ(size, 16u);
        EXPECT_EQ(std::vector<u8>(bytes, bytes + size), std::vector<u8>(16, 0)) << layer;
    }
}

TEST(TextureConverterTest, NeverReadsOrWritesPastTheLevels)
{
    // Short: 2 of 4 pixels present (the rest stays zero). Long: 6 pixels for a 2 x 2 target.
    struct Case
    {
        std::vector<u8> input;
        TI::PixelFormat to;
        std::vector<u8> expected;
    };
    // In the second case the seventh byte starts a pixel that is not complete, so it is dropped.
    // The 18-byte inputs hold two pixels too many, which must not reach the 2 x 2 target. Both the
    // grouped target and the others are tried because they need not take the same path through the
    // converter.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, kAbgr8Grouped, {1, 2, 3, 255, 4, 5, 6, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{1, 2, 3, 4, 5, 6, 7}, kRgba8, {1, 2, 3, 255, 4, 5, 6, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
        {std::vector<u8>(18, 9), kL8, {9, 9, 9, 9}},
        {std::vector<u8>(18, 9), kAbgr8Grouped, {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255}},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.expected, Convert(kRgb8, 2, 2, c.input, c.to));
    }
}

TEST(TextureConverterTest, DecodesDxtAndEtcBlocks)
{
    // One DXT5 block: white colour, alpha 10 everywhere but pixel 0 (code 1 = 20).
    std::vector<u8> dxt5 = {10, 20, 0x01, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    // Only the first two of the block's sixteen pixels lie inside the 2 x 1 picture.
    std::vector<u8> rgba = Convert(TI::PixelFormat::PF_DXT5, 2, 1, dxt5, kRgba8);
    EXPECT_EQ((std::vector<u8>{248, 252, 248, 20, 248, 252, 248, 10}), rgba);
    // DXT1 decodes its fourth byte as padding, not alpha: the target comes out opaque.
    std::vector<u8> dxt1 = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    EXPECT_EQ((std::vector<u8>{248, 0, 0, 255}), Convert(TI::PixelFormat::PF_DXT1, 1, 1, dxt1, kRgba8));
    // ETC1 with an alpha plane after the blocks.
    std::vector<u8> etcA8 = {0x87, 0x03, 0xF8, 0x2B, 0, 0, 0, 0, 7, 8};
    // The alpha plane has one byte a pixel: 7 goes to the first pixel and 8 to the second.
    EXPECT_EQ((std::vector<u8>{137, 5, 255, 7, 137, 5, 255, 8}), Convert(TI::PixelFormat::PF_ETC1_A8, 2, 1, etcA8, kRgba8));
    std::vector<u8> etc = {0x87, 0x03, 0xF8, 0x2B, 0, 0, 0, 0};
    EXPECT_EQ((std::vector<u8>{137, 5, 255}), Convert(TI::PixelFormat::PF_ETC1, 1, 1, etc, kRgb8));
    // A header declaring a decoded pixel wider or narrower than the blocks decode to is refused:
    // the conversion would read past the decoded pixels.
    const Channel R16(Channel::CHANNEL_R, 16), G16(Channel::CHANNEL_G, 16), B16(Channel::CHANNEL_B, 16),
        A16(Channel::CHANNEL_A, 16);
    // The DXT decoders write four bytes a pixel, ETC1 three, and ETC1 with alpha ends up as four.
    // The entries declare eight, three, four and eight instead.
    const TI::PixelFormat misdeclared[] = {
        TI::PixelFormat(TI::PixelFormat::PF_DXT5.compression, {}, R16, G16, B16, A16),
        TI::PixelFormat(TI::PixelFormat::PF_DXT1.compression, {}, R8, G8, B8),
        TI::PixelFormat(TI::PixelFormat::PF_ETC1.compression, {}, R8, G8, B8, A8),
        TI::PixelFormat(TI::PixelFormat::PF_ETC1_A8.compression, {}, R16, G16, B16, A16),
    };
    for (TI::PixelFormat const& format : misdeclared)
    {
        // An 8 x 8 picture has four blocks, at most 64 bytes, so 256 bytes are plenty and the
        // refusal can come only from the declared pixel.
        BytesData blocks(format, 8, 8, std::vector<u8>(256, 0x5A));
        EXPECT_EQ(nullptr, TextureConverter::TryConvert(&blocks, kRgba8));
    }
    // A level shorter than its alpha plane is left zero.
    EXPECT_EQ((std::vector<u8>(8, 0)), Convert(TI::PixelFormat::PF_ETC1_A8, 2, 1, {1}, kRgba8));
}

TEST(TextureConverterTest, WideBlockPicturesConvertStripByStripAsAWhole)
{
    // 4096 x 10 decodes in several strips of block rows; the last strip is short, and a level
    // cut in the middle of a block row leaves the missing blocks zero.
    const u16 width = 4096;
    const u16 height = 10;
    // Block counts round up: 1024 across and (10 + 3) / 4 = 3 down make 3072. The last block row
    // covers only two pixel rows.
    unsigned const blocks = (width / 4) * ((height + 3) / 4);
    std::vector<u8> dxt1(size_t(blocks) * 8);
    u32 seed = 5;
    for (u8& byte : dxt1)
    {
        // A fixed seed and wrapping 32-bit arithmetic give the same bytes on each run. The top
        // byte is used because the low bits of such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        byte = u8(seed >> 24);
    }
    // Dropping 700 blocks leaves 2372, which is two full block rows and 324 blocks of the third.
    for (unsigned keep : {blocks, blocks - 700})
    {
        std::vector<u8> level(dxt1.begin(), dxt1.begin() + size_t(keep) * 8);
        std::vector<u8> decoded(size_t(width) * height * 4);
        Vantle::TextureCompression::DXTC::Decompress(level.data(), width, height, unsigned(level.size()), 1,
                                                     decoded.data());
        // The fourth decoded byte is declared as padding, so the expected alpha is 255 also where
        // a missing block left the pixel zero.
        std::vector<u8> expected = Convert(Raw(B8, G8, R8, {Channel::CHANNEL_X, 8}), width, height, decoded, kRgba8);
        EXPECT_EQ(expected, Convert(TI::PixelFormat::PF_DXT1, width, height, level, kRgba8)) << keep;
        // The general path (luminance from colours) decodes the level whole and agrees too.
        std::vector<u8> luminance = Convert(Raw(B8, G8, R8, {Channel::CHANNEL_X, 8}), width, height, decoded, kL8);
        EXPECT_EQ(luminance, Convert(TI::PixelFormat::PF_DXT1, width, height, level, kL8)) << keep;
        // ETC1 to its own decoded layout decodes straight into the target.
        std::vector<u8> rgb(size_t(width) * height * 3);
        // The same random bytes serve as ETC1 data, since a block of either kind takes eight
        // bytes.
        Vantle::TextureCompression::ETC::Decompress(level.data(), width, height, unsigned(level.size()), rgb.data());
        EXPECT_EQ(rgb, Convert(TI::PixelFormat::PF_ETC1, width, height, level, kRgb8)) << keep;
    }
}

TEST(TextureConverterTest, BlocksConvertedWhereTheyAreDecodedMatchDecodingThenConverting)
{
    // Targets of the decoded pixels' size are converted in the target itself, strip by strip;
    // they must give what decoding the whole level and converting it separately gives.
    struct Case
    {
        char const* name;
        TI::PixelFormat blocks;
        unsigned blockBytes;
        // The layout the decompressor writes, used to convert the separately decoded pixels.
        TI::PixelFormat decoded;
        TI::PixelFormat to;
    };
    // DXT1's fourth byte is padding and DXT5's is alpha, so the two need different descriptions of
    // the same byte order.
    const TI::PixelFormat kBgrx8 = Raw(B8, G8, R8, {Channel::CHANNEL_X, 8});
    const TI::PixelFormat kBgra8 = Raw(B8, G8, R8, A8);
    // In each case the decoded and the target pixel have the same size, four bytes for DXT and
    // three for ETC1. That is the condition for converting inside the target.
    const Case cases[] = {
        {"dxt1 to grouped abgr", TI::PixelFormat::PF_DXT1, 8, kBgrx8, kAbgr8Grouped},
        {"dxt5 to rgba", TI::PixelFormat::PF_DXT5, 16, kBgra8, kRgba8},
        {"dxt5 to grouped argb", TI::PixelFormat::PF_DXT5, 16, kBgra8, kArgb8Grouped},
        {"etc1 to bgr", TI::PixelFormat::PF_ETC1, 8, kRgb8, Raw(B8, G8, R8)},
    };
    const u16 width = 4096;
    const u16 height = 10;
    unsigned const blocks = (width / 4) * ((height + 3) / 4);
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<u8> level(size_t(blocks) * c.blockBytes);
        u32 seed = 11;
        for (u8& byte : level)
        {
            seed = seed * 1664525u + 1013904223u;
            byte = u8(seed >> 24);
        }
        // Decoded pixels take whole bytes, so dividing by eight loses nothing.
        unsigned const decodedBytes = c.decoded.GetBitsPerPixel() / 8;
        std::vector<u8> decoded(size_t(width) * height * decodedBytes);
        // The sub-kind is passed on as the DXT version, 1 or 5 here; ETC needs none.
        if (c.blocks.compression.kind == TI::Compression::CMP_DXT)
        {
            Vantle::TextureCompression::DXTC::Decompress(level.data(), width, height, unsigned(level.size()),
                                                         c.blocks.compression.subKind, decoded.data());
        }
        else
        {
            Vantle::TextureCompression::ETC::Decompress(level.data(), width, height, unsigned(level.size()),
                                                        decoded.data());
        }
        EXPECT_EQ(Convert(c.decoded, width, height, decoded, c.to), Convert(c.blocks, width, height, level, c.to));
    }
}

TEST(TextureConverterTest, SwapBetweenBigEndianReversesWholeUnits)
{
    const u8 input[7] = {1, 2, 3, 4, 5, 6, 7};
    struct Case
    {
        u8 packedByte;
        std::vector<u8> expected;
    };
    // Only whole units are handled. Seven bytes with 0x30 hold one unit of four, which is
    // reversed, and the other three output bytes keep their initial zero. With 0x12 the units are
    // pairs of 2-byte groups: the groups trade places but their bytes keep their order.
    const Case cases[] = {
        {0x30, {4, 3, 2, 1, 0, 0, 0}},    // 4 x 1: the tail of three is not copied
        {0x12, {3, 4, 1, 2, 0, 0, 0}},    // 2 x 2
        {0x10, {2, 1, 4, 3, 6, 5, 0}},    // 2 x 1
        {0x00, {1, 2, 3, 4, 5, 6, 7}},    // one group: a copy
        {0x70, {0, 0, 0, 0, 0, 0, 0}},    // 8 x 1: shorter than a unit
    };
    for (Case const& c : cases)
    {
        std::vector<u8> output(7, 0);
        Vantle::SwapBetweenBigEndian(output.data(), input, 7, TI::NumberFormat(0, c.packedByte));
        EXPECT_EQ(c.expected, output);
        std::vector<u8> inPlace(input, input + 7);
        // Source and destination may be the same memory. A second swap undoes the first, and bytes
        // outside whole units stay as they were because they are already in place.
        Vantle::SwapBetweenBigEndian(inPlace.data(), inPlace.data(), 6, TI::NumberFormat(0, c.packedByte));
        Vantle::SwapBetweenBigEndian(inPlace.data(), inPlace.data(), 6, TI::NumberFormat(0, c.packedByte));
        EXPECT_EQ(std::vector<u8>(input, input + 7), inPlace);
    }
}

TEST(TextureConverterTest, SourceLendsBaseBlockOrConvertedOne)
{
    // The source lends this very array, as the pointer comparison further down shows, so it is
    // declared first and outlives the source.
    u8 pixels[3] = {10, 20, 30};
    TI::DataInfo info;
    // Only the format is set. The default size is a single pixel: three bytes in, four out.
    info.pixelFormat = kRgb8;
    SmartPtr<Vantle::MemoryBlockTextureSource> base(
        new Vantle::MemoryBlockTextureSource(info, pixels, 3, false, "base"));
    SmartPtr<TextureConverter> converter(new TextureConverter(SmartPtr<TextureSource>(base), kAbgr8Grouped));
    EXPECT_STREQ("FormatConversion(<MemoryBlockTextureSource>)", converter->Debug_ToString()._GetPtr());
    {
        // The lock is released at the end of this scope, and the lent block must not be used after
        // that.
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(converter)};
        ASSERT_NE(nullptr, lock.GetData());
        unsigned size = 0;
        u8 const* bytes = lock.GetData()->GetLayer(0, 0, size);
        ASSERT_EQ(4u, size);
        EXPECT_EQ(255, bytes[3]);
        // The base is not held while a converted block is lent out.
        EXPECT_EQ(0, base->GetLockCount());
    }
    int formatCalls = 0;
    converter->GetFormatChangedListeners().Add([&formatCalls]() { ++formatCalls; });
    // The target now equals the base format, so there is nothing to convert and the base's own
    // block is lent. Listeners are told about the change once.
    converter->SetFormat(kRgb8);
    EXPECT_EQ(1, formatCalls);
    {
        TextureSource::AutoLock lock{SmartPtr<TextureSource>(converter)};
        // A block lent straight from the base needs the base locked for as long as it is in use.
        EXPECT_EQ(1, base->GetLockCount());
        unsigned size = 0;
        // The pointers are compared, not the bytes: no copy was made.
        EXPECT_EQ(pixels, lock.GetData()->GetLayer(0, 0, size));
    }
    EXPECT_EQ(0, base->GetLockCount());
    Vantle::VantleRectangleT<int> seen;
    converter->GetDataChangedListeners().Add([&seen](Vantle::VantleRectangleT<int> rect) { seen = rect; });
    // The rectangle is passed on unchanged, because converting the format does not move pixels.
    base->NotifyDataChanged(Vantle::VantleRectangleT<int>(1, 1, 2, 2));
    EXPECT_EQ(Vantle::VantleRectangleT<int>(1, 1, 2, 2), seen);
    // A format change in the base reaches the converter's own listeners.
    base->NotifyFormatChanged();
    EXPECT_EQ(2, formatCalls);
    // Replacing the base counts as a format change too.
    converter->SetBase(nullptr);
    EXPECT_EQ(3, formatCalls);
    // The converter must have stopped listening to its former base, so the count stays at 3.
    base->NotifyFormatChanged();
    EXPECT_EQ(3, formatCalls);
    EXPECT_EQ(nullptr, converter->LockLayers());
}

} // namespace TextureConverterTestLocal
