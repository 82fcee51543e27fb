/*
 * Turns DXT and ETC1 blocks, each covering 4 x 4 pixels, into plain byte images. The two
 * Decompress functions walk the blocks row by row, stop at the first block the input does not
 * fully hold, and crop blocks that overhang the right or bottom edge. For DXT a decoder chosen by
 * version fills a 16-pixel scratch array, which is then copied into the image; the ETC path writes
 * its pixels straight into the image. Both clear the target first when the input is too short, so
 * early exits leave zeros. The code keeps no state between calls.
 */
#include "renderer/texturedata/TextureCompression.h"

#include <cstring>

namespace Vantle
{

namespace
{
namespace TextureCompressionLocal
{
const unsigned kBlockSize = 4;
const unsigned kPixelsPerBlock = 16;
const unsigned kDxt1BlockBytes = 8;
const unsigned kDxt35BlockBytes = 16;
const unsigned kDxtPixelBytes = 4;
const unsigned kEtcBlockBytes = 8;
const unsigned kEtcPixelBytes = 3;

// Intensity modifiers of the eight ETC1 tables: the small and the large step.
const int kEtcModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// Nothing is masked here, so each argument must be at most 255 or it spills into the next channel.
unsigned PackBgra(unsigned blue, unsigned green, unsigned red, unsigned fourth)
{
    return blue | (green << 8) | (red << 16) | (fourth << 24);
}

void WriteBgra(unsigned char* out, unsigned pixel)
{
    out[0] = static_cast<unsigned char>(pixel);
    out[1] = static_cast<unsigned char>(pixel >> 8);
    out[2] = static_cast<unsigned char>(pixel >> 16);
    out[3] = static_cast<unsigned char>(pixel >> 24);
}

void DecodeColourBlock(unsigned char const* block, unsigned (&pixels)[16])
{
    // Endpoints are little-endian 5-6-5 words, red on top: 0xF800 gives red 31 << 3 = 248, with
    // green and blue 0.
    unsigned c0 = block[0] | (unsigned(block[1]) << 8);
    unsigned c1 = block[2] | (unsigned(block[3]) << 8);
    // Endpoints widen by shifting alone, without replicating the high bits.
    unsigned r0 = (c0 >> 11) << 3, g0 = ((c0 >> 5) & 0x3F) << 2, b0 = (c0 & 0x1F) << 3;
    unsigned r1 = (c1 >> 11) << 3, g1 = ((c1 >> 5) & 0x3F) << 2, b1 = (c1 & 0x1F) << 3;
    unsigned palette[4];
    palette[0] = PackBgra(b0, g0, r0, 0);
    palette[1] = PackBgra(b1, g1, r1, 0);
    // The order of the endpoints selects the palette. With blues 248 and 0, c0 < c1 gives the
    // midpoint 124 and a zero entry; otherwise the two thirds are 165 and 82.
    if (c0 < c1)
    {
        palette[2] = PackBgra((b0 + b1) / 2, (g0 + g1) / 2, (r0 + r1) / 2, 0);
        palette[3] = 0;
    }
    else
    {
        palette[2] = PackBgra((2 * b0 + b1) / 3, (2 * g0 + g1) / 3, (2 * r0 + r1) / 3, 0);
        palette[3] = PackBgra((b0 + 2 * b1) / 3, (g0 + 2 * g1) / 3, (r0 + 2 * r1) / 3, 0);
    }
    for (unsigned i = 0; i < kPixelsPerBlock; ++i)
    {
        // Each index byte holds one row, two bits per pixel, leftmost pixel lowest: pixel 6 reads
        // bits 4 and 5 of block[5].
        unsigned index = (block[4 + i / 4] >> ((i % 4) * 2)) & 3;
        pixels[i] = palette[index];
    }
}

// Replaces only the top byte, so the colour has to be in the pixel before this is called; decoding
// colour afterwards would wipe the alpha.
void SetAlpha(unsigned& pixel, unsigned alpha)
{
    pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
}

// The three block decoders share this signature, which lets DXTC::Decompress choose one before its
// loop instead of testing the version per block.
typedef void (*BlockDecoder)(unsigned char const*, unsigned (&)[16]);

int Clamp255(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// Repeats the nibble so that 0 stays 0 and 15 becomes 255: 0xA gives 0xAA. The value must be below
// 16.
int Extend4(unsigned value)
{
    return int((value << 4) | value);
}

// Refills the low three bits from the top ones, so 31 reaches 255 and 16 becomes 128 + 4 = 132.
// The value must be below 32.
int Extend5(unsigned value)
{
    return int((value << 3) | (value >> 2));
}

// Reads three bits as two's complement: 0 to 3 stay, 4 to 7 become -4 to -1.
int SignExtend3(unsigned value)
{
    return (value & 4) ? int(value) - 8 : int(value);
}

unsigned ReadBigEndian32(unsigned char const* bytes)
{
    return (unsigned(bytes[0]) << 24) | (unsigned(bytes[1]) << 16) | (unsigned(bytes[2]) << 8) | bytes[3];
}
} // namespace TextureCompressionLocal
} // namespace

void TextureCompression::DecodeDXT1Block(unsigned char const* block, unsigned (&pixels)[16])
{
    TextureCompressionLocal::DecodeColourBlock(block, pixels);
}

void TextureCompression::DecodeDXT3Block(unsigned char const* block, unsigned (&pixels)[16])
{
    TextureCompressionLocal::DecodeColourBlock(block + 8, pixels);
    for (unsigned i = 0; i < 8; ++i)
    {
        // The low nibble belongs to the left pixel of each pair.
        unsigned nibbles[2] = {block[i] & 0x0Fu, unsigned(block[i]) >> 4};
        for (unsigned half = 0; half < 2; ++half)
        {
            unsigned n = nibbles[half];
            // Maps 1 to 31 and 15 to 255; zero is kept apart because the formula would turn it
            // into 15.
            TextureCompressionLocal::SetAlpha(pixels[2 * i + half], n > 0 ? n * 16 + 15 : 0);
        }
    }
}

void TextureCompression::DecodeDXT5Block(unsigned char const* block, unsigned (&pixels)[16])
{
    TextureCompressionLocal::DecodeColourBlock(block + 8, pixels);
    unsigned a0 = block[0];
    unsigned a1 = block[1];
    // Sixteen 3-bit codes take 48 bits, more than a 32-bit word holds. Bytes are joined lowest
    // first, so pixel i owns bits 3i to 3i + 2.
    u64 codes = 0;
    for (unsigned i = 0; i < 6; ++i)
    {
        codes |= u64(block[2 + i]) << (8 * i);
    }
    unsigned alphas[8];
    alphas[0] = a0;
    alphas[1] = a1;
    // With a0 = 0 and a1 = 255, codes 2 to 5 give 51, 102, 153, 204, and codes 6 and 7 are fixed
    // at 0 and 255. In the other order, 255 and 0, codes 2 to 7 step down from 218 to 36.
    if (a0 < a1)
    {
        for (unsigned code = 2; code <= 5; ++code)
        {
            alphas[code] = ((6 - code) * a0 + (code - 1) * a1) / 5;
        }
        alphas[6] = 0;
        alphas[7] = 255;
    }
    else
    {
        for (unsigned code = 2; code <= 7; ++code)
        {
            alphas[code] = ((8 - code) * a0 + (code - 1) * a1) / 7;
        }
    }
    for (unsigned i = 0; i < 16; ++i)
    {
        TextureCompressionLocal::SetAlpha(pixels[i], alphas[(codes >> (3 * i)) & 7]);
    }
}

void TextureCompression::DXTC::Decompress(void const* src, unsigned width, unsigned height, unsigned size,
                                          unsigned char version, void* dst)
{
    using namespace TextureCompressionLocal;
    unsigned char* out = static_cast<unsigned char*>(dst);
    unsigned rowBytes = width * kDxtPixelBytes;
    // Stays null for an unsupported version, which the check below turns into an all-zero image.
    BlockDecoder decoder = nullptr;
    unsigned blockBytes = kDxt35BlockBytes;
    if (version == 1)
    {
        decoder = &DecodeDXT1Block;
        blockBytes = kDxt1BlockBytes;
    }
    else if (version == 2 || version == 3)
    {
        decoder = &DecodeDXT3Block;
    }
    else if (version == 4 || version == 5)
    {
        decoder = &DecodeDXT5Block;
    }
    // Rounds up so that a partial block at the edge counts: width 5 needs 2 blocks.
    unsigned blocksX = (width + kBlockSize - 1) / kBlockSize;
    unsigned blocksY = (height + kBlockSize - 1) / kBlockSize;
    // The product is formed in 64 bits so that large dimensions cannot wrap and make a short input
    // look sufficient.
    if (decoder == nullptr || src == nullptr || u64(size) < u64(blocksX) * blocksY * blockBytes)
    {
        // Whatever is not decoded reads as zero pixels.
        std::memset(out, 0, size_t(rowBytes) * height);
        if (decoder == nullptr || src == nullptr)
        {
            return;
        }
    }
    unsigned char const* in = static_cast<unsigned char const*>(src);
    // A trailing partial block is dropped: 20 bytes of DXT1 data hold 2 blocks.
    unsigned blocksAvailable = size / blockBytes;
    unsigned pixels[16];
    for (unsigned by = 0; by < blocksY; ++by)
    {
        for (unsigned bx = 0; bx < blocksX; ++bx)
        {
            unsigned blockIndex = by * blocksX + bx;
            if (blockIndex >= blocksAvailable)
            {
                return;
            }
            decoder(in + size_t(blockIndex) * blockBytes, pixels);
            // The decoder fills all 16 scratch pixels; these bounds keep those beyond the image
            // out of `dst`, whose rows have no padding.
            for (unsigned y = 0; y < kBlockSize && by * kBlockSize + y < height; ++y)
            {
                unsigned char* row = out + size_t(by * kBlockSize + y) * rowBytes;
                for (unsigned x = 0; x < kBlockSize && bx * kBlockSize + x < width; ++x)
                {
                    WriteBgra(row + (bx * kBlockSize + x) * kDxtPixelBytes, pixels[y * kBlockSize + x]);
                }
            }
        }
    }
}

void TextureCompression::ETC::decompressBlockDiffFlip(unsigned word1, unsigned word2, unsigned char* img, int width,
                                                      int height, int startX, int startY)
{
    using namespace TextureCompressionLocal;
    int base[2][3];
    if (word1 & 2)
    {
        // Differential mode: a 5-bit base and a 3-bit signed offset per channel. An offset
        // that leaves the 5-bit range wraps, as a 5-bit adder would.
        for (unsigned c = 0; c < 3; ++c)
        {
            // The bases start at bits 27, 19 and 11, each with its offset in the three bits below.
            // A base of 30 with offset 3 gives 33, which wraps to 1.
            unsigned shift = 27 - 8 * c;
            unsigned first = (word1 >> shift) & 0x1F;
            unsigned second = unsigned(int(first) + SignExtend3((word1 >> (shift - 3)) & 7)) & 0x1F;
            base[0][c] = Extend5(first);
            base[1][c] = Extend5(second);
        }
    }
    else
    {
        for (unsigned c = 0; c < 3; ++c)
        {
            // Individual mode: each channel byte holds two independent 4-bit bases, the first
            // half's in the high nibble.
            unsigned shift = 28 - 8 * c;
            base[0][c] = Extend4((word1 >> shift) & 0xF);
            base[1][c] = Extend4((word1 >> (shift - 4)) & 0xF);
        }
    }
    unsigned tables[2] = {(word1 >> 5) & 7, (word1 >> 2) & 7};
    bool flip = (word1 & 1) != 0;
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
        {
            int px = startX + x;
            int py = startY + y;
            if (px < 0 || py < 0 || px >= width || py >= height)
            {
                continue;
            }
            // The flip bit splits the block into top and bottom halves; without it the halves are
            // left and right. Each half has its own base colour and modifier table.
            unsigned sub = flip ? (y >= 2 ? 1u : 0u) : (x >= 2 ? 1u : 0u);
            // Pixel bits run down the columns, unlike DXT: x = 2, y = 1 is bit 9, with its sign
            // bit at 25.
            unsigned bit = unsigned(x * 4 + y);
            unsigned msb = (word2 >> (bit + 16)) & 1;
            unsigned lsb = (word2 >> bit) & 1;
            // The low bit picks the small or large step and the high bit negates it, so table 0
            // offers 2, 8, -2 and -8.
            int modifier = kEtcModifiers[tables[sub]][lsb];
            if (msb)
            {
                modifier = -modifier;
            }
            unsigned char* out = img + (size_t(py) * unsigned(width) + unsigned(px)) * kEtcPixelBytes;
            for (unsigned c = 0; c < 3; ++c)
            {
                // The same modifier goes to all three channels, and a sum such as 255 + 183 must
                // be clamped before the narrowing cast would wrap it.
                out[c] = static_cast<unsigned char>(Clamp255(base[sub][c] + modifier));
            }
        }
    }
}

void TextureCompression::ETC::Decompress(void const* src, unsigned width, unsigned height, unsigned size, void* dst)
{
    using namespace TextureCompressionLocal;
    unsigned char* out = static_cast<unsigned char*>(dst);
    unsigned blocksX = (width + kBlockSize - 1) / kBlockSize;
    unsigned blocksY = (height + kBlockSize - 1) / kBlockSize;
    // Clearing is needed only for short input, since a complete one overwrites every pixel.
    if (src == nullptr || u64(size) < u64(blocksX) * blocksY * kEtcBlockBytes)
    {
        std::memset(out, 0, size_t(width) * height * kEtcPixelBytes);
        if (src == nullptr)
        {
            return;
        }
    }
    unsigned char const* in = static_cast<unsigned char const*>(src);
    unsigned blocksAvailable = size / kEtcBlockBytes;
    for (unsigned by = 0; by < blocksY; ++by)
    {
        for (unsigned bx = 0; bx < blocksX; ++bx)
        {
            unsigned blockIndex = by * blocksX + bx;
            if (blockIndex >= blocksAvailable)
            {
                return;
            }
            unsigned char const* block = in + size_t(blockIndex) * kEtcBlockBytes;
            decompressBlockDiffFlip(ReadBigEndian32(block), ReadBigEndian32(block + 4), out, int(width), int(height),
                                    int(bx * kBlockSize), int(by * kBlockSize));
        }
    }
}

} // namespace Vantle
