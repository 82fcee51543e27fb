/*
 * Resamples a layer of pixels by treating each channel as a masked run of big-endian bytes, held
 * as a 32-bit value. Prepare must succeed first: it stores the sizes, works out the masks and
 * sizes the row buffers that the other methods share. Rescale then picks a path by height alone.
 * When the height stays or grows, source rows pass through ScaleRow into channel values and
 * WriteRow packs them back; when it shrinks, whole pixels are copied without masks or row buffers.
 */
#include "renderer/texturedata/TextureLayerScaler.h"

#include "renderer/texturedata/TextureConverter.h"

#include <cstring>

namespace Vantle
{

namespace
{
namespace TextureLayerScalerLocal
{
const unsigned kMaxChannelBytes = 4;
const unsigned kFixedOne = 65536;
const unsigned kFixedShift = 16;
const unsigned kFixedHalf = 0x8000;
const unsigned kFractionMask = 0xFFFF;
const unsigned kValueRows = 3;

// Moves a run of byteCount bytes to the top of 32 bits: 24 for one byte, 0 for four. Callers leave
// out a count of 0, because a shift by 32 is undefined.
unsigned AlignShift(unsigned byteCount)
{
    return 32 - 8 * byteCount;
}

/// (size x 65536) / target, truncated: the 16.16 step between target pixels.
u64 Step(unsigned sourceSize, unsigned targetSize)
{
    // Truncation keeps target x step at or below source x 65536, so positions stay within the
    // source. Sizes 3 to 2 give 98304, which is 1.5.
    return (u64(sourceSize) << kFixedShift) / targetSize;
}
} // namespace TextureLayerScalerLocal
} // namespace

// Lays the channels out as consecutive bit runs from the top of the pixel. Bits 5-6-5 give offset
// 0 with mask F8, offset 0 with masks 07 E0, and offset 1 with mask 1F.
bool TextureLayerScaler::ChannelManipInfo::FillManipInfo(TextureInfo::ChannelDescription const (&channels)[4],
                                                         ChannelManipInfo (&info)[4])
{
    unsigned bit = 0;
    bool fits = true;
    for (unsigned c = 0; c < 4; ++c)
    {
        ChannelManipInfo& manip = info[c];
        manip = ChannelManipInfo();
        unsigned end = bit + channels[c].bits;
        unsigned byteOffset = bit / 8;
        unsigned byteCount = (end + 7) / 8 - byteOffset;
        if (byteCount > TextureLayerScalerLocal::kMaxChannelBytes)
        {
            // Such a channel cannot be held in 32 bits; the job is refused.
            fits = false;
            bit = end;
            continue;
        }
        manip.byteOffset = static_cast<u8>(byteOffset);
        manip.byteCount = static_cast<u8>(byteCount);
        // Zero only for a channel without bits on a byte boundary, so bit needs no advance. An
        // empty channel starting inside a byte gets one byte with mask 0, which reads as 0 and
        // writes nothing.
        if (byteCount == 0)
        {
            continue;
        }
        for (unsigned k = 0; k < byteCount; ++k)
        {
            manip.mask[k] = 0xFF;
        }
        // The channel's own bits from its start bit on: the complement of the previous
        // channel's mask alone would let a third channel in the same byte read the first's bits.
        manip.mask[0] = static_cast<u8>(0xFF >> (bit % 8));
        if (end % 8 != 0)
        {
            // Combined with the mask already there, since a channel within one byte has both its
            // ends cut in that byte.
            manip.mask[byteCount - 1] &= static_cast<u8>(0xFF << (8 - end % 8));
        }
        bit = end;
    }
    return fits;
}

bool TextureLayerScaler::Prepare(TextureInfo::DataInfo const& source, unsigned srcWidth, unsigned srcHeight,
                                 unsigned dstWidth, unsigned dstHeight)
{
    m_info = source;
    m_srcWidth = srcWidth;
    m_srcHeight = srcHeight;
    m_dstWidth = dstWidth;
    m_dstHeight = dstHeight;
    unsigned bits = source.pixelFormat.GetBitsPerPixel();
    m_bytesPerPixel = bits / 8;
    // Pixels are addressed in whole bytes, and a zero target size would divide by zero in Step.
    // The new sizes are already stored here, so Rescale may follow only a true return.
    if (bits == 0 || bits % 8 != 0 || srcWidth == 0 || dstWidth == 0 || srcHeight == 0 || dstHeight == 0)
    {
        return false;
    }
    if (!ChannelManipInfo::FillManipInfo(source.pixelFormat.channels, m_channels))
    {
        return false;
    }
    AllocBuffers();
    return true;
}

void TextureLayerScaler::AllocBuffers()
{
    size_t values = size_t(m_dstWidth) * TextureLayerScalerLocal::kValueRows;
    // The buffers grow but never shrink, so later jobs of the same or a smaller size reuse them.
    if (m_rowValues.size() < values)
    {
        m_rowValues.resize(values);
    }
    size_t rowBytes = size_t(m_srcWidth) * m_bytesPerPixel;
    if (m_rowBytes.size() < rowBytes)
    {
        m_rowBytes.resize(rowBytes);
    }
}

unsigned TextureLayerScaler::ReadChannel(u8 const* pixel, unsigned channel) const
{
    ChannelManipInfo const& manip = m_channels[channel];
    unsigned value = 0;
    for (unsigned k = 0; k < manip.byteCount; ++k)
    {
        // Bytes join most significant first. The 6-bit channel of 5-6-5 gives at most 0x07E0,
        // shifted to 0x07E00000; the free bits below hold fractions while values are blended.
        value = (value << 8) | (pixel[manip.byteOffset + k] & manip.mask[k]);
    }
    return manip.byteCount == 0 ? 0 : value << TextureLayerScalerLocal::AlignShift(manip.byteCount);
}

void TextureLayerScaler::ScaleChannel(u8 const* row, unsigned channel, unsigned (*values)[4]) const
{
    using namespace TextureLayerScalerLocal;
    unsigned bpp = m_bytesPerPixel;
    auto pixelValue = [&](unsigned i) { return u64(ReadChannel(row + size_t(i) * bpp, channel)); };
    if (m_srcWidth == m_dstWidth)
    {
        for (unsigned x = 0; x < m_dstWidth; ++x)
        {
            values[x][channel] = unsigned(pixelValue(x));
        }
        return;
    }
    u64 step = Step(m_srcWidth, m_dstWidth);
    // Enlarging blends the pixels on both sides of the position: from 2 to 4 the step is 32768 and
    // the targets fall at 0, 0.5, 1 and 1.5. The last pixel has no right neighbour and blends with
    // itself.
    if (m_srcWidth < m_dstWidth)
    {
        for (unsigned x = 0; x < m_dstWidth; ++x)
        {
            u64 position = x * step;
            unsigned i = unsigned(position >> kFixedShift);
            u64 fraction = position & kFractionMask;
            u64 here = pixelValue(i);
            u64 next = i + 1 < m_srcWidth ? pixelValue(i + 1) : here;
            values[x][channel] = unsigned((here * (kFixedOne - fraction) + next * fraction + kFixedHalf) >> kFixedShift);
        }
        return;
    }
    // Narrowing averages the span each target covers, with partial pixels weighted. From 3 to 2
    // the targets are (p0 + p1/2) / 1.5 and (p1/2 + p2) / 1.5. The step is at least 65536 here, so
    // a span never starts and ends inside one pixel.
    for (unsigned x = 0; x < m_dstWidth; ++x)
    {
        u64 start = x * step;
        u64 end = (x + 1) * step;
        unsigned first = unsigned(start >> kFixedShift);
        u64 startFraction = start & kFractionMask;
        unsigned last = unsigned(end >> kFixedShift);
        u64 endFraction = end & kFractionMask;
        u64 sum = 0;
        unsigned whole = first;
        if (startFraction != 0)
        {
            sum += (pixelValue(first) * (kFixedOne - startFraction)) >> kFixedShift;
            whole = first + 1;
        }
        for (unsigned i = whole; i < last && i < m_srcWidth; ++i)
        {
            sum += pixelValue(i);
        }
        if (endFraction != 0 && last < m_srcWidth)
        {
            sum += (pixelValue(last) * endFraction) >> kFixedShift;
        }
        // The sum of up to 65535 pixels shifted by 16 bits needs more than 64.
        unsigned __int128 scaled = (static_cast<unsigned __int128>(sum) << kFixedShift) + kFixedHalf;
        values[x][channel] = unsigned(scaled / step);
    }
}

void TextureLayerScaler::ScaleRow(void const* srcRow, unsigned (*values)[4])
{
    u8 const* row = static_cast<u8 const*>(srcRow);
    // The masks describe big-endian bytes, so grouped pixels are first swapped into m_rowBytes,
    // which leaves the source untouched.
    if (m_info.pixelFormat.numberFormat.GetGroupCount() > 1)
    {
        SwapBetweenBigEndian(m_rowBytes.data(), row, m_srcWidth * m_bytesPerPixel, m_info.pixelFormat.numberFormat);
        row = m_rowBytes.data();
    }
    for (unsigned channel = 0; channel < 4; ++channel)
    {
        if (m_channels[channel].byteCount == 0)
        {
            for (unsigned x = 0; x < m_dstWidth; ++x)
            {
                // RescaleTaller blends all four channels, and the buffer may still hold values
                // from an earlier job.
                values[x][channel] = 0;
            }
            continue;
        }
        ScaleChannel(row, channel, values);
    }
}

void TextureLayerScaler::WriteRow(void* dstRow, unsigned const (*values)[4])
{
    u8* row = static_cast<u8*>(dstRow);
    for (unsigned x = 0; x < m_dstWidth; ++x)
    {
        u8* pixel = row + size_t(x) * m_bytesPerPixel;
        for (unsigned channel = 0; channel < 4; ++channel)
        {
            ChannelManipInfo const& manip = m_channels[channel];
            if (manip.byteCount == 0)
            {
                continue;
            }
            unsigned value = values[x][channel] >> TextureLayerScalerLocal::AlignShift(manip.byteCount);
            for (unsigned k = 0; k < manip.byteCount; ++k)
            {
                u8 byte = static_cast<u8>(value >> (8 * (manip.byteCount - 1 - k)));
                u8& target = pixel[manip.byteOffset + k];
                // Replaces the channel's own bits only, so channels sharing a byte can be written
                // in turn. Bits that belong to no channel keep what the target held.
                target = static_cast<u8>((target & ~manip.mask[k]) | (byte & manip.mask[k]));
            }
        }
    }
}

void TextureLayerScaler::Rescale(void const* src, void* dst)
{
    u8 const* in = static_cast<u8 const*>(src);
    u8* out = static_cast<u8*>(dst);
    // Tested first because this path copies pixels in their stored order and must not reach the
    // swap at the end.
    if (m_srcHeight > m_dstHeight)
    {
        RescaleShorter(in, out);
        return;
    }
    if (m_srcHeight == 0)
    {
        return;
    }
    if (m_srcHeight == m_dstHeight)
    {
        RescaleSameHeight(in, out);
    }
    else
    {
        RescaleTaller(in, out);
    }
    // Rows made from channel values are big-endian; grouped pixels go back to their stored order.
    if (m_info.pixelFormat.numberFormat.GetGroupCount() > 1)
    {
        unsigned size = m_dstWidth * m_dstHeight * m_bytesPerPixel;
        SwapBetweenBigEndian(out, out, size, m_info.pixelFormat.numberFormat);
    }
}

void TextureLayerScaler::RescaleSameHeight(u8 const* src, u8* dst)
{
    size_t srcRowBytes = size_t(m_srcWidth) * m_bytesPerPixel;
    size_t dstRowBytes = size_t(m_dstWidth) * m_bytesPerPixel;
    unsigned (*values)[4] = reinterpret_cast<unsigned (*)[4]>(m_rowValues.data());
    for (unsigned y = 0; y < m_srcHeight; ++y)
    {
        ScaleRow(src + y * srcRowBytes, values);
        WriteRow(dst + y * dstRowBytes, values);
    }
}

void TextureLayerScaler::RescaleTaller(u8 const* src, u8* dst)
{
    using namespace TextureLayerScalerLocal;
    size_t srcRowBytes = size_t(m_srcWidth) * m_bytesPerPixel;
    size_t dstRowBytes = size_t(m_dstWidth) * m_bytesPerPixel;
    // The three rows lie one after another in m_rowValues; swapping upper and lower later
    // exchanges pointers, not values.
    unsigned (*upper)[4] = reinterpret_cast<unsigned (*)[4]>(m_rowValues.data());
    unsigned (*lower)[4] = upper + m_dstWidth;
    unsigned (*blend)[4] = lower + m_dstWidth;
    u64 step = Step(m_srcHeight, m_dstHeight);
    unsigned loaded = ~0u;
    for (unsigned y = 0; y < m_dstHeight; ++y)
    {
        u64 position = y * step;
        unsigned j = unsigned(position >> kFixedShift);
        u64 fraction = position & kFractionMask;
        if (j != loaded)
        {
            // Each source row is scaled once: the lower row of one step is the upper of the next.
            if (loaded != ~0u && j == loaded + 1)
            {
                std::swap(upper, lower);
            }
            else
            {
                // Reached for the first target row only: the step is below 65536, so j rises by at
                // most one at a time.
                ScaleRow(src + j * srcRowBytes, upper);
            }
            // The last source row serves as its own lower row: from 2 rows to 4, target row 3 lies
            // at 1.5 and blends row 1 with itself.
            unsigned next = j + 1 < m_srcHeight ? j + 1 : j;
            ScaleRow(src + next * srcRowBytes, lower);
            loaded = j;
        }
        for (unsigned x = 0; x < m_dstWidth; ++x)
        {
            for (unsigned channel = 0; channel < 4; ++channel)
            {
                u64 a = upper[x][channel];
                u64 b = lower[x][channel];
                blend[x][channel] = unsigned((fraction * b + (kFixedOne - fraction) * a + kFixedHalf) >> kFixedShift);
            }
        }
        WriteRow(dst + y * dstRowBytes, blend);
    }
}

// Takes the pixel at the truncated position on both axes, so the width may shrink or grow. From 5
// rows to 2 the step is 2.5, and rows 0 and 2 are used.
void TextureLayerScaler::RescaleShorter(u8 const* src, u8* dst) const
{
    using namespace TextureLayerScalerLocal;
    size_t srcRowBytes = size_t(m_srcWidth) * m_bytesPerPixel;
    u64 stepX = Step(m_srcWidth, m_dstWidth);
    u64 stepY = Step(m_srcHeight, m_dstHeight);
    for (unsigned y = 0; y < m_dstHeight; ++y)
    {
        u8 const* row = src + size_t((y * stepY) >> kFixedShift) * srcRowBytes;
        for (unsigned x = 0; x < m_dstWidth; ++x)
        {
            std::memcpy(dst, row + size_t((x * stepX) >> kFixedShift) * m_bytesPerPixel, m_bytesPerPixel);
            dst += m_bytesPerPixel;
        }
    }
}

} // namespace Vantle
