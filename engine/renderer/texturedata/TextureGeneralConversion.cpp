/*
 * Converts raw pixels between layouts: stored bytes are put in big-endian order, the source
 * channels are cut out as integers, the recipe turns them into target values, and these are packed
 * in the target's byte order. The constructor works out both byte orders once and Run only reads
 * them, so one object can serve many runs. Where endian groups span pixels, Run swaps the whole
 * buffer instead, before the loop for the source and after it for the target.
 */
#include "renderer/texturedata/TextureGeneralConversion.h"

#include "renderer/texturedata/TextureConverter.h"

#include <cstring>
#include <vector>

namespace Vantle
{

namespace
{
namespace TextureGeneralConversionLocal
{
typedef TextureConversionRecipe Recipe;

// Channels of different widths are scaled to this common width before they are averaged, so full
// precision is kept until the final rescale.
const unsigned kLuminanceFractionBits = 64;
/// Pixels of at most eight bytes are handled as one big-endian word.
const unsigned kWordPixelBytes = 8;
/// The widest pixel: four channels of 32 bits.
const unsigned kMaxPixelBytes = 16;

// Bits are numbered from the top of byte 0. Reading 6 bits at offset 5 takes the low 3 bits of
// byte 0, then the top 3 of byte 1. A count of 0 gives 0.
u64 ReadBits(u8 const* pixel, unsigned offset, unsigned count)
{
    u64 value = 0;
    while (count > 0)
    {
        unsigned inByte = offset & 7;
        unsigned take = 8 - inByte < count ? 8 - inByte : count;
        unsigned bits = (pixel[offset >> 3] >> (8 - inByte - take)) & ((1u << take) - 1);
        value = (value << take) | bits;
        offset += take;
        count -= take;
    }
    return value;
}

/// ORs `count` bits of `value` in at `offset`; the output starts zeroed.
void WriteBits(u8* pixel, unsigned offset, unsigned count, u64 value)
{
    while (count > 0)
    {
        unsigned inByte = offset & 7;
        unsigned take = 8 - inByte < count ? 8 - inByte : count;
        // The highest remaining bits go out first, mirroring ReadBits; bits of the value above the
        // count are masked off.
        unsigned bits = unsigned(value >> (count - take)) & ((1u << take) - 1);
        pixel[offset >> 3] |= static_cast<u8>(bits << (8 - inByte - take));
        offset += take;
        count -= take;
    }
}

u64 LowMask(unsigned bits)
{
    // Shifting a 64-bit value by 64 is undefined, so the full mask is a case of its own.
    return bits >= 64 ? ~u64(0) : (u64(1) << bits) - 1;
}

/// A channel value widened to the top of 64 bits.
u64 ToFraction(u64 value, unsigned bits)
{
    // An empty channel would need a shift by 64, which is undefined. An 8-bit 0xFF becomes
    // 0xFF00000000000000.
    return bits == 0 ? 0 : value << (kLuminanceFractionBits - bits);
}

// Byte order[0] ends up most significant. More than eight bytes would push the first ones out of
// the word.
u64 LoadWord(u8 const* pixel, unsigned bytes, unsigned const (&order)[16])
{
    u64 word = 0;
    for (unsigned k = 0; k < bytes; ++k)
    {
        word = (word << 8) | pixel[order[k]];
    }
    return word;
}

// The inverse of LoadWord: it peels bytes off the low end, so it fills the big-endian places from
// last to first.
void StoreWord(u8* pixel, unsigned bytes, u64 word, unsigned const (&order)[16])
{
    for (unsigned k = bytes; k-- > 0;)
    {
        pixel[order[k]] = static_cast<u8>(word);
        word >>= 8;
    }
}
} // namespace TextureGeneralConversionLocal
} // namespace

bool TextureGeneralConversion::GetPixelByteOrder(TextureInfo::PixelFormat const& format, unsigned (&order)[16])
{
    unsigned const pixelBytes = format.GetBitsPerPixel() / 8;
    unsigned const count = format.numberFormat.GetGroupCount();
    unsigned const groupSize = format.numberFormat.GetGroupSize();
    unsigned const unit = count * groupSize;
    // A per-pixel order exists only if whole units fill the pixel: 2-byte pixels in units of four
    // 1-byte groups give 2 % 4 != 0 and fail. The order array also has just 16 places.
    if (pixelBytes > TextureGeneralConversionLocal::kMaxPixelBytes || (count > 1 && pixelBytes % unit != 0))
    {
        return false;
    }
    for (unsigned k = 0; k < pixelBytes; ++k)
    {
        // One group alone has nothing to be reversed with, so its bytes already stand in
        // big-endian order whatever the group size.
        if (count == 1)
        {
            order[k] = k;
            continue;
        }
        // Within each unit the groups are stored in reverse order, their bytes in order.
        unsigned const start = k - k % unit;
        unsigned const group = (k % unit) / groupSize;
        // Two groups of 2 bytes in a 4-byte pixel give the order 2, 3, 0, 1; four groups of 1 byte
        // give 3, 2, 1, 0.
        order[k] = start + (count - 1 - group) * groupSize + k % groupSize;
    }
    return true;
}

TextureGeneralConversion::TextureGeneralConversion(TextureInfo::PixelFormat const& from,
                                                   TextureInfo::PixelFormat const& to)
    : m_fromFormat(from), m_toFormat(to), m_recipe(from, to), m_sourceBits(from.GetBitsPerPixel()),
      m_targetBits(to.GetBitsPerPixel())
{
    // On false the order array is left unfilled, so the flag must be tested before the array is
    // used.
    m_sourceOrdered = GetPixelByteOrder(from, m_sourceOrder);
    m_targetOrdered = GetPixelByteOrder(to, m_targetOrder);
}

void TextureGeneralConversion::Run(u8 const* source, unsigned sourceSize, unsigned pixelCount, u8* target,
                                   unsigned targetSize) const
{
    using namespace TextureGeneralConversionLocal;
    // An empty run may come with no buffers at all, and no library call takes a null buffer.
    if (targetSize == 0)
    {
        return;
    }
    unsigned const sourcePixelBytes = m_sourceBits / 8;
    unsigned const targetPixelBytes = m_targetBits / 8;
    // Formats whose endian units span pixels are swapped as a whole first (the source) or
    // afterwards (the target), as big-endian bit strings.
    std::vector<u8> swappedSource;
    if (!m_sourceOrdered)
    {
        swappedSource.assign(sourceSize, 0);
        // The whole source is swapped, not pixel by pixel, because one unit may hold bytes of two
        // pixels. The loop below then reads the copy in plain order.
        SwapBetweenBigEndian(swappedSource.data(), source, sourceSize, m_fromFormat.numberFormat);
        source = swappedSource.data();
    }
    std::vector<u8> bigEndian;
    u8* out = target;
    if (!m_targetOrdered)
    {
        // Zeroed so that bytes past the last converted pixel are still 0 when the swap mixes them
        // into a unit.
        bigEndian.assign(targetSize, 0);
        out = bigEndian.data();
    }
    for (unsigned i = 0; i < pixelCount; ++i)
    {
        // Widening the index first keeps the byte offset of a large image from wrapping at 32
        // bits.
        ConvertPixel(source + size_t(i) * sourcePixelBytes, out + size_t(i) * targetPixelBytes);
    }
    if (!m_targetOrdered)
    {
        // The swap writes whole units only: the bytes after the last one stay zero.
        std::memset(target, 0, targetSize);
        SwapBetweenBigEndian(target, bigEndian.data(), targetSize, m_toFormat.numberFormat);
        return;
    }
    size_t const written = size_t(pixelCount) * targetPixelBytes;
    // The target must have room for all the pixels, or this unsigned difference would wrap to a
    // huge length.
    std::memset(target + written, 0, targetSize - written);
}

void TextureGeneralConversion::ConvertPixel(u8 const* in, u8* out) const
{
    using namespace TextureGeneralConversionLocal;
    static const unsigned kInOrder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    unsigned const sourcePixelBytes = m_sourceBits / 8;
    unsigned const targetPixelBytes = m_targetBits / 8;
    // Without a per-pixel order the bytes here are already big-endian, or will be swapped by Run
    // afterwards, so they are taken as they lie.
    unsigned const(&sourceOrder)[16] = m_sourceOrdered ? m_sourceOrder : kInOrder;
    unsigned const(&targetOrder)[16] = m_targetOrdered ? m_targetOrder : kInOrder;
    u64 values[4];
    u64 results[4];
    // Both pixels must fit in 64 bits; if either is wider, the byte-wise path below handles the
    // pair.
    if (sourcePixelBytes <= kWordPixelBytes && targetPixelBytes <= kWordPixelBytes)
    {
        u64 word = LoadWord(in, sourcePixelBytes, sourceOrder);
        for (unsigned c = 0; c < 4; ++c)
        {
            Recipe::ChannelPlan const& channel = m_recipe.GetSource(c);
            // Offsets count from the top of the pixel: in a 16-bit 5-6-5 pixel the middle channel
            // has offset 5, so the shift is 16 - 5 - 6 = 5 and the mask 0x3F. The zero-width test
            // also avoids a shift by 64.
            values[c] =
                channel.bits == 0 ? 0 : (word >> (m_sourceBits - channel.offset - channel.bits)) & LowMask(channel.bits);
        }
        ComputeTargets(values, results);
        u64 packed = 0;
        for (unsigned c = 0; c < 4; ++c)
        {
            Recipe::ChannelPlan const& channel = m_recipe.GetTarget(c);
            if (channel.bits != 0)
            {
                // No mask is applied, so a result wider than its channel would spill into its
                // neighbour.
                packed |= results[c] << (m_targetBits - channel.offset - channel.bits);
            }
        }
        StoreWord(out, targetPixelBytes, packed, targetOrder);
        return;
    }
    // Wider pixels go through big-endian copies of themselves.
    u8 pixelIn[kMaxPixelBytes];
    // Must start zeroed, since WriteBits only ORs bits in.
    u8 pixelOut[kMaxPixelBytes] = {};
    for (unsigned k = 0; k < sourcePixelBytes; ++k)
    {
        pixelIn[k] = in[sourceOrder[k]];
    }
    for (unsigned c = 0; c < 4; ++c)
    {
        values[c] = ReadBits(pixelIn, m_recipe.GetSource(c).offset, m_recipe.GetSource(c).bits);
    }
    ComputeTargets(values, results);
    for (unsigned c = 0; c < 4; ++c)
    {
        WriteBits(pixelOut, m_recipe.GetTarget(c).offset, m_recipe.GetTarget(c).bits, results[c]);
    }
    for (unsigned k = 0; k < targetPixelBytes; ++k)
    {
        out[targetOrder[k]] = pixelOut[k];
    }
}

// Runs over target channels, each picking its own source. Separate arrays are needed because one
// source may feed several targets, or two may change places.
void TextureGeneralConversion::ComputeTargets(u64 const (&values)[4], u64 (&results)[4]) const
{
    using namespace TextureGeneralConversionLocal;
    for (unsigned c = 0; c < 4; ++c)
    {
        Recipe::Recipe const& recipe = m_recipe.GetRecipe(c);
        unsigned bits = m_recipe.GetTarget(c).bits;
        switch (recipe.kind)
        {
        case Recipe::RECIPE_CHANNEL:
            results[c] = Recipe::Rescale(values[recipe.channel], m_recipe.GetSource(recipe.channel).bits, bits);
            break;
        case Recipe::RECIPE_OPAQUE:
            results[c] = m_recipe.GetOpaque(c);
            break;
        case Recipe::RECIPE_LUMINANCE:
            // The average is already a 64-bit fraction, so it is rescaled as if it were a 64-bit
            // channel.
            results[c] = Recipe::Rescale(Luminance(values), kLuminanceFractionBits, bits);
            break;
        default:
            results[c] = 0;
            break;
        }
    }
}

/// R/3 + G/3 + B/3, each third taken of the value widened to a 64-bit fraction.
u64 TextureGeneralConversion::Luminance(u64 const (&values)[4]) const
{
    using namespace TextureGeneralConversionLocal;
    // The sum cannot overflow, as each term is at most a third of the 64-bit maximum. Three 8-bit
    // values of 255 give 0x55 in the top byte each and 0xFF together.
    u64 sum = 0;
    for (unsigned colour = 0; colour < 3; ++colour)
    {
        int const source = m_recipe.GetLuminanceSource(colour);
        // A negative index means the colour has no source. It adds nothing and the divisor stays
        // 3, so a lone full red gives a third of full brightness.
        if (source >= 0)
        {
            sum += ToFraction(values[source], m_recipe.GetSource(source).bits) / 3;
        }
    }
    return sum;
}

} // namespace Vantle
