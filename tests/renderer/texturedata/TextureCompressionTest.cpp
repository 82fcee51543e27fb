/*
 * Decodes hand-made DXT and ETC1 blocks and compares the pixels with values worked out by hand.
 * Single DXT blocks go through the block decoders into sixteen packed 32-bit pixels, which
 * ExpectPixel splits into channels. Whole pictures go through the two Decompress calls into byte
 * arrays, with four bytes a pixel for DXT and three for ETC. Those tests also cover block
 * placement, pictures whose sides are not multiples of four, and sources that end early.
 */
#include "renderer/texturedata/TextureCompression.h"

#include <gtest/gtest.h>

#include <vector>

namespace TextureCompressionTestLocal
{
namespace TC = Vantle::TextureCompression;

struct Bgra
{
    // The order matters: expected pixels are written as braced lists, so {0, 0, 248, 0} means red.
    unsigned b, g, r, a;
};

Bgra Split(unsigned pixel)
{
    // Blue sits in the lowest byte and alpha in the highest, so 0x00F80000 splits into {0, 0, 248,
    // 0}.
    return Bgra{pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF, pixel >> 24};
}

void ExpectPixel(unsigned pixel, Bgra expected)
{
    Bgra got = Split(pixel);
    EXPECT_EQ(expected.b, got.b);
    EXPECT_EQ(expected.g, got.g);
    EXPECT_EQ(expected.r, got.r);
    EXPECT_EQ(expected.a, got.a);
}

void ExpectRgb(std::vector<unsigned char> const& image, unsigned width, unsigned x, unsigned y, unsigned r, unsigned g,
               unsigned b)
{
    SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
    // Rows are tightly packed at three bytes a pixel. There is no bounds check, so x and y must
    // lie inside the picture.
    unsigned char const* p = &image[(y * width + x) * 3];
    EXPECT_EQ(r, p[0]);
    EXPECT_EQ(g, p[1]);
    EXPECT_EQ(b, p[2]);
}

// Individual mode, no flip: bases (136,136,136) left and (68,68,68) right, tables 0 and 7.
const unsigned char kEtcIndividual[8] = {0x84, 0x84, 0x84, 0x1C, 0x90, 0x06, 0x81, 0x14};
// Differential mode, flipped: bases (132,0,255) top and (123,24,255) bottom, tables 1 and 2.
const unsigned char kEtcDifferential[8] = {0x87, 0x03, 0xF8, 0x2B, 0, 0, 0, 0};

TEST(TextureCompressionTest, Dxt1EqualEndpointsUseFourColours)
{
    // Both endpoints are 0xFFFF and each index is 3. In three-colour mode index 3 would be black,
    // so white output shows that equal endpoints select four colours. Five and six bit channels
    // are only shifted up: 31 gives 248 and 63 gives 252.
    const unsigned char block[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    unsigned pixels[16];
    TC::DecodeDXT1Block(block, pixels);
    for (unsigned pixel : pixels)
    {
        ExpectPixel(pixel, {248, 252, 248, 0});
    }
}

TEST(TextureCompressionTest, Dxt1FourColourPalette)
{
    // c0 pure red, c1 pure blue; row 0 uses indices 0, 1, 2, 3.
    const unsigned char block[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    unsigned pixels[16];
    TC::DecodeDXT1Block(block, pixels);
    ExpectPixel(pixels[0], {0, 0, 248, 0});
    ExpectPixel(pixels[1], {248, 0, 0, 0});
    // Index 2 is two thirds red and one third blue, rounded down: 2 * 248 / 3 = 165 and 248 / 3 =
    // 82. Index 3 swaps the weights.
    ExpectPixel(pixels[2], {82, 0, 165, 0});
    ExpectPixel(pixels[3], {165, 0, 82, 0});
    ExpectPixel(pixels[15], {0, 0, 248, 0});
}

TEST(TextureCompressionTest, Dxt1ThreeColourModeWhenFirstEndpointIsSmaller)
{
    // c0 pure blue < c1 pure red; pixel 0 index 2 (midpoint), pixel 1 index 3 (black, zero).
    const unsigned char block[8] = {0x1F, 0x00, 0x00, 0xF8, 0x0E, 0x00, 0x00, 0x00};
    unsigned pixels[16];
    TC::DecodeDXT1Block(block, pixels);
    // The index byte 0x0E holds 2, 3, 0, 0 from its lowest bits up. The midpoint is 248 / 2 = 124
    // in both red and blue.
    ExpectPixel(pixels[0], {124, 0, 124, 0});
    EXPECT_EQ(0u, pixels[1]);
    ExpectPixel(pixels[2], {248, 0, 0, 0});
}

TEST(TextureCompressionTest, Dxt3AlphaNibbles)
{
    unsigned char block[16] = {0xF1, 0x00, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    unsigned pixels[16];
    TC::DecodeDXT3Block(block, pixels);
    // The low nibble comes first. A nonzero nibble moves to the top four bits and the low bits
    // become ones, so 1 gives 0x1F = 31 and 8 gives 0x8F = 143, while 0 stays 0.
    const unsigned expectedAlpha[16] = {31, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 143};
    for (unsigned i = 0; i < 16; ++i)
    {
        ExpectPixel(pixels[i], {248, 252, 248, expectedAlpha[i]});
    }
}

TEST(TextureCompressionTest, Dxt5AlphaModes)
{
    struct Case
    {
        unsigned char a0, a1;
        unsigned expected[4]; // codes 6, 7, 2, 1 on pixels 0..3
        unsigned rest;        // code 0
    };
    // With a0 < a1, codes 6 and 7 are the constants 0 and 255, and code 2 is (4 * 10 + 20) / 5 =
    // 12. With a0 > a1 they are blends in sevenths: code 6 is (2 * 20 + 5 * 10) / 7 = 12, code 7
    // is 80 / 7 = 11 and code 2 is 130 / 7 = 18. Equal endpoints must blend too, or codes 6 and 7
    // would not give 50.
    const Case cases[] = {
        {10, 20, {0, 255, 12, 20}, 10},
        {20, 10, {12, 11, 18, 10}, 20},
        {50, 50, {50, 50, 50, 50}, 50},
    };
    for (Case const& c : cases)
    {
        // Codes 6, 7, 2, 1 packed three bits each from the lowest bit: 0x2BE.
        unsigned char block[16] = {c.a0, c.a1, 0xBE, 0x02, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
        unsigned pixels[16];
        TC::DecodeDXT5Block(block, pixels);
        for (unsigned i = 0; i < 16; ++i)
        {
            ExpectPixel(pixels[i], {248, 252, 248, i < 4 ? c.expected[i] : c.rest});
        }
    }
}

TEST(TextureCompressionTest, DxtDecompressPlacesBlocksAndClipsEdges)
{
    // A 6 x 5 image: 2 x 2 blocks, each of one colour, the right and bottom ones cut.
    const unsigned short colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    std::vector<unsigned char> source;
    for (unsigned short colour : colours)
    {
        const unsigned char block[8] = {static_cast<unsigned char>(colour), static_cast<unsigned char>(colour >> 8),
                                        static_cast<unsigned char>(colour), static_cast<unsigned char>(colour >> 8),
                                        0, 0, 0, 0};
        source.insert(source.end(), block, block + 8);
    }
    // The filler 0xAA matches no expected byte, so a pixel the decoder skipped would show up.
    std::vector<unsigned char> image(6 * 5 * 4, 0xAA);
    TC::DXTC::Decompress(source.data(), 6, 5, unsigned(source.size()), 1, image.data());
    auto at = [&](unsigned x, unsigned y) { return &image[(y * 6 + x) * 4]; };
    // One probe for each block: red at (3,3), green at (4,0), blue at (0,4) and white at (5,4),
    // the last pixel of the cut corner block.
    EXPECT_EQ(248, at(3, 3)[2]);
    EXPECT_EQ(252, at(4, 0)[1]);
    EXPECT_EQ(248, at(0, 4)[0]);
    EXPECT_EQ(248, at(5, 4)[0]);
    EXPECT_EQ(252, at(5, 4)[1]);
    for (unsigned i = 0; i < image.size(); i += 4)
    {
        EXPECT_EQ(0, image[i + 3]);
    }
    // Short input: only whole blocks within `size` are read, the rest is zero.
    std::vector<unsigned char> partial(6 * 5 * 4, 0xAA);
    // Twelve bytes hold one 8-byte block and half of the next, so the red block is decoded and the
    // green one is not.
    TC::DXTC::Decompress(source.data(), 6, 5, 12, 1, partial.data());
    EXPECT_EQ(248, partial[2]);
    EXPECT_EQ(0, partial[(0 * 6 + 4) * 4 + 1]);
    // An unknown version gives zero pixels.
    std::vector<unsigned char> unknown(6 * 5 * 4, 0xAA);
    TC::DXTC::Decompress(source.data(), 6, 5, unsigned(source.size()), 7, unknown.data());
    for (unsigned char byte : unknown)
    {
        EXPECT_EQ(0, byte);
    }
}

TEST(TextureCompressionTest, EtcIndividualModeWithModifiers)
{
    std::vector<unsigned char> image(4 * 4 * 3, 0);
    TC::ETC::Decompress(kEtcIndividual, 4, 4, 8, image.data());
    struct Expected
    {
        unsigned x, y, value;
    };
    // The pixel bits run down the columns. The left half has base 136 and table 0 (2 and 8): 138,
    // 144, 134 and 128. The right half has base 68 and table 7 (47 and 183): 68 + 183 = 251, and
    // 68 - 183 is clamped to 0.
    const Expected expected[] = {
        {0, 0, 138}, {1, 0, 144}, {0, 1, 134}, {0, 2, 128}, {1, 3, 138},
        {2, 0, 251}, {3, 3, 0},   {2, 1, 115}, {3, 0, 21},  {2, 3, 115},
    };
    for (Expected const& e : expected)
    {
        ExpectRgb(image, 4, e.x, e.y, e.value, e.value, e.value);
    }
}

TEST(TextureCompressionTest, EtcDifferentialModeWithFlip)
{
    std::vector<unsigned char> image(4 * 4 * 3, 0);
    TC::ETC::Decompress(kEtcDifferential, 4, 4, 8, image.data());
    for (unsigned y = 0; y < 4; ++y)
    {
        for (unsigned x = 0; x < 4; ++x)
        {
            // The flip bit splits the block into upper and lower halves. All pixel indices are 0,
            // which adds the table's small step: 132 + 5 = 137 above and 123 + 9 = 132 below, with
            // blue clamped at 255.
            if (y < 2)
            {
                ExpectRgb(image, 4, x, y, 137, 5, 255);
            }
            else
            {
                ExpectRgb(image, 4, x, y, 132, 33, 255);
            }
        }
    }
}

TEST(TextureCompressionTest, EtcSixBySixReadsFourBlocks)
{
    std::vector<unsigned char> source;
    source.insert(source.end(), kEtcDifferential, kEtcDifferential + 8);
    source.insert(source.end(), kEtcIndividual, kEtcIndividual + 8);
    source.insert(source.end(), kEtcIndividual, kEtcIndividual + 8);
    source.insert(source.end(), kEtcDifferential, kEtcDifferential + 8);
    // The three extra bytes are a guard that must keep its 0x55.
    std::vector<unsigned char> image(6 * 6 * 3 + 3, 0x55);
    TC::ETC::Decompress(source.data(), 6, 6, unsigned(source.size()), image.data());
    ExpectRgb(image, 6, 0, 0, 137, 5, 255);
    ExpectRgb(image, 6, 4, 0, 138, 138, 138);
    // Pixel (5,0) is local pixel (1,0) of the second block, hence 144 as in the single-block test.
    ExpectRgb(image, 6, 5, 0, 144, 144, 144);
    ExpectRgb(image, 6, 0, 4, 138, 138, 138);
    ExpectRgb(image, 6, 5, 5, 137, 5, 255);
    // Nothing is written past the 36 pixels.
    EXPECT_EQ(0x55, image[6 * 6 * 3]);
    // A short source leaves the unread blocks zero.
    std::vector<unsigned char> partial(6 * 6 * 3, 0x55);
    // Fifteen bytes are one whole block and seven bytes of the second, which must not be decoded.
    TC::ETC::Decompress(source.data(), 6, 6, 15, partial.data());
    ExpectRgb(partial, 6, 0, 0, 137, 5, 255);
    ExpectRgb(partial, 6, 4, 0, 0, 0, 0);
}

} // namespace TextureCompressionTestLocal
