/*
 * Shrinks the first level of the first layer of a picture by averaging each square of factor by
 * factor pixels into one. The constructor asks CanDownScale, lets DownScale fill a new buffer, and
 * falls back to a plain copy of the pixels when either refuses. DownScale picks one of two
 * filters: byte by byte when each channel in use has 8 bits, otherwise by unpacking every pixel
 * into an integer and averaging its bit fields. Either way the object owns its pixels and does not
 * depend on the source's lock afterwards.
 */
#include "renderer/texturecache/DownscaledData.h"

#include <cstring>

namespace Vantle
{

namespace DownscaledDataLocal
{
// Pictures narrower or lower than this are used at full size.
const unsigned kMinDownscaleSide = 5;
// Widest pixel the packed-channel path assembles into one integer.
const unsigned kMaxPackedPixelBits = 64;
const unsigned kBitsPerByte = 8;

typedef TextureInfo::PixelFormat PixelFormat;

// A width of 0 marks an unused channel and is accepted, so 8-8-8-8 and a single 8-bit channel pass
// while 5-6-5 does not.
bool IsByteChannelFormat(PixelFormat const& format)
{
    for (TextureInfo::ChannelDescription const& channel : format.channels)
    {
        if (channel.bits != 0 && channel.bits != kBitsPerByte)
        {
            return false;
        }
    }
    return true;
}

// Whether the filter can split this format's pixels into channels.
bool IsFilterable(PixelFormat const& format)
{
    // Pixels must fill whole bytes, since the filters step through the picture by bytes. Byte
    // channels have no upper limit here, but four 32-bit channels make 128 bits, too wide for the
    // packed path.
    unsigned const bits = format.GetBitsPerPixel();
    if (format.compression.kind != TextureInfo::Compression::CMP_RAW || bits == 0 || bits % kBitsPerByte != 0)
    {
        return false;
    }
    return IsByteChannelFormat(format) || bits <= kMaxPackedPixelBits;
}

// The pixel's bytes in the order of its big-endian bit string: a format stored as several
// little-endian groups keeps its most significant group last.
u64 ReadPackedPixel(u8 const* pixel, unsigned bytesPerPixel, TextureInfo::NumberFormat const& number)
{
    unsigned const groupSize = number.GetGroupSize();
    unsigned const groupCount = number.GetGroupCount();
    // Regrouping applies only if the groups cover the pixel exactly, which also keeps groupSize
    // above zero for the division below. Otherwise the bytes are taken as stored.
    bool const grouped = groupCount > 1 && groupSize * groupCount == bytesPerPixel;
    u64 value = 0;
    for (unsigned i = 0; i < bytesPerPixel; ++i)
    {
        // With two groups of one byte, the stored bytes 1F F8 are read in the order 1, 0 and give
        // 0xF81F. With two groups of two bytes the order is 2, 3, 0, 1.
        unsigned const stored = grouped ? (groupCount - 1 - i / groupSize) * groupSize + i % groupSize : i;
        value = (value << kBitsPerByte) | pixel[stored];
    }
    return value;
}

// Exact inverse of ReadPackedPixel: the index formula must stay the same in both, or channels
// would land in the wrong bytes.
void WritePackedPixel(u64 value, u8* pixel, unsigned bytesPerPixel, TextureInfo::NumberFormat const& number)
{
    unsigned const groupSize = number.GetGroupSize();
    unsigned const groupCount = number.GetGroupCount();
    bool const grouped = groupCount > 1 && groupSize * groupCount == bytesPerPixel;
    // Runs backwards because the lowest byte of the value belongs to the last position of the bit
    // string.
    for (unsigned i = bytesPerPixel; i-- > 0;)
    {
        unsigned const stored = grouped ? (groupCount - 1 - i / groupSize) * groupSize + i % groupSize : i;
        pixel[stored] = static_cast<u8>(value & 0xFF);
        value >>= kBitsPerByte;
    }
}

// Every byte of an 8-bit-channel pixel is a channel of its own, wherever grouping puts it.
void DownScaleBytes(u8 const* source, unsigned sourceWidth, unsigned bytesPerPixel, unsigned factor,
                    unsigned outWidth, unsigned outHeight, u8* out)
{
    // The factor must not be 0; DownScale checks that before it calls either filter.
    u64 const divisor = u64(factor) * factor;
    // Only whole squares are read. At width 1023 and factor 4 the 255 output pixels use columns 0
    // to 1019, and the last three columns have no influence; leftover rows at the bottom are
    // dropped likewise.
    for (unsigned y = 0; y < outHeight; ++y)
    {
        for (unsigned x = 0; x < outWidth; ++x)
        {
            for (unsigned b = 0; b < bytesPerPixel; ++b)
            {
                u64 sum = 0;
                for (unsigned j = 0; j < factor; ++j)
                {
                    u8 const* row = source + (u64(y) * factor + j) * sourceWidth * bytesPerPixel;
                    for (unsigned i = 0; i < factor; ++i)
                    {
                        sum += row[(u64(x) * factor + i) * bytesPerPixel + b];
                    }
                }
                // The division rounds down: at factor 2 the bytes 10, 20, 30 and 41 add up to 101
                // and yield 25.
                out[(u64(y) * outWidth + x) * bytesPerPixel + b] = static_cast<u8>(sum / divisor);
            }
        }
    }
}

// Packed channels (such as 5-6-5) are averaged field by field, the fields taken in the format's
// own order from the most significant end of the pixel.
void DownScalePacked(u8 const* source, unsigned sourceWidth, PixelFormat const& format, unsigned factor,
                     unsigned outWidth, unsigned outHeight, u8* out)
{
    unsigned const bits = format.GetBitsPerPixel();
    unsigned const bytesPerPixel = bits / kBitsPerByte;
    u64 const divisor = u64(factor) * factor;
    for (unsigned y = 0; y < outHeight; ++y)
    {
        for (unsigned x = 0; x < outWidth; ++x)
        {
            u64 sums[4] = {0, 0, 0, 0};
            for (unsigned j = 0; j < factor; ++j)
            {
                for (unsigned i = 0; i < factor; ++i)
                {
                    u64 const offset = ((u64(y) * factor + j) * sourceWidth + u64(x) * factor + i) * bytesPerPixel;
                    u64 const pixel = ReadPackedPixel(source + offset, bytesPerPixel, format.numberFormat);
                    // The shift starts at the full pixel width and drops by each channel's width.
                    // For 5-6-5 it becomes 11, 5 and 0, so 0xF81F splits into 31, 0 and 31.
                    unsigned shift = bits;
                    for (unsigned c = 0; c < 4 && format.channels[c].bits != 0; ++c)
                    {
                        unsigned const width = format.channels[c].bits;
                        shift -= width;
                        // Shifting a 64-bit value by 64 is undefined in C++, so a channel that
                        // wide gets its full mask directly.
                        u64 const mask = width >= 64 ? ~u64(0) : (u64(1) << width) - 1;
                        sums[c] += (pixel >> shift) & mask;
                    }
                }
            }
            u64 result = 0;
            unsigned shift = bits;
            for (unsigned c = 0; c < 4 && format.channels[c].bits != 0; ++c)
            {
                shift -= format.channels[c].bits;
                // An average always fits its field, so no mask is needed before merging. Bits
                // outside the listed channels are written as zero.
                result |= (sums[c] / divisor) << shift;
            }
            WritePackedPixel(result, out + (u64(y) * outWidth + x) * bytesPerPixel, bytesPerPixel, format.numberFormat);
        }
    }
}
} // namespace DownscaledDataLocal

bool DownscaledData::CanDownScale(TextureInfo::DataInfo const& info, unsigned factor)
{
    unsigned const minSide = DownscaledDataLocal::kMinDownscaleSide;
    // The factor is tested first because the divisions at the end rely on it. An 8x8 picture
    // passes the minimum side, but at factor 16 it would shrink to 0 and is refused.
    return factor != 0 && info.width >= minSide && info.height >= minSide &&
           DownscaledDataLocal::IsFilterable(info.pixelFormat) && info.width / factor != 0 && info.height / factor != 0;
}

// `out` must have room for the shrunken width times height times bytes per pixel; the buffer is
// not checked here. False means nothing was written.
bool DownscaledData::DownScale(TextureSource::Data const* source, unsigned factor, unsigned char* out)
{
    if (source == nullptr || factor == 0)
    {
        return false;
    }
    TextureInfo::DataInfo const& info = source->info;
    unsigned const minSide = DownscaledDataLocal::kMinDownscaleSide;
    if (info.width < minSide || info.height < minSide || !DownscaledDataLocal::IsFilterable(info.pixelFormat))
    {
        return false;
    }
    unsigned const outWidth = info.width / factor;
    unsigned const outHeight = info.height / factor;
    // An empty result counts as success with `out` untouched. The constructor does not get this
    // far in that case, since CanDownScale has already said no.
    if (outWidth == 0 || outHeight == 0)
    {
        return true;
    }
    unsigned size = 0;
    u8 const* bytes = source->GetLayer(0, 0, size);
    unsigned const bytesPerPixel = info.pixelFormat.GetBitsPerPixel() / DownscaledDataLocal::kBitsPerByte;
    // The filters do no bounds checks of their own, so the layer must hold the whole picture. The
    // product is formed in 64 bits so that it cannot wrap and let a short layer through.
    if (bytes == nullptr || size < u64(info.width) * info.height * bytesPerPixel)
    {
        return false;
    }
    if (DownscaledDataLocal::IsByteChannelFormat(info.pixelFormat))
    {
        DownscaledDataLocal::DownScaleBytes(bytes, info.width, bytesPerPixel, factor, outWidth, outHeight, out);
    }
    else
    {
        DownscaledDataLocal::DownScalePacked(bytes, info.width, info.pixelFormat, factor, outWidth, outHeight, out);
    }
    return true;
}

DownscaledData::DownscaledData(TextureSource::Data const* source, unsigned factor)
{
    if (source == nullptr)
    {
        return;
    }
    info = source->info;
    auxPairs = source->auxPairs;
    auxIndices = source->auxIndices;
    auxValue = source->auxValue;
    // Only layer 0, level 0 is kept, so the copied counts have to be lowered to match what
    // GetLayer can deliver.
    info.layers = 1;
    info.mipmaps = 1;

    // A picture that would shrink to nothing keeps its full size rather than become empty.
    if (CanDownScale(source->info, factor))
    {
        unsigned const width = source->info.width / factor;
        unsigned const height = source->info.height / factor;
        unsigned const bytesPerPixel = source->info.pixelFormat.GetBitsPerPixel() / DownscaledDataLocal::kBitsPerByte;
        unsigned const size = width * height * bytesPerPixel;
        m_bytes.reset(new u8[size]);
        if (DownScale(source, factor, m_bytes.get()))
        {
            // The size and dimensions change only after the filter succeeds. If it fails, info
            // still describes the full-size picture that the copy below provides.
            m_size = size;
            info.width = static_cast<u16>(width);
            info.height = static_cast<u16>(height);
            m_downscaled = true;
            return;
        }
    }
    unsigned sourceSize = 0;
    u8 const* bytes = source->GetLayer(0, 0, sourceSize);
    // At least one byte is allocated, so the pointer is not null even for an empty picture; m_size
    // is what tells that there are no pixels.
    m_bytes.reset(new u8[sourceSize == 0 ? 1 : sourceSize]);
    if (bytes != nullptr && sourceSize != 0)
    {
        std::memcpy(m_bytes.get(), bytes, sourceSize);
    }
    m_size = bytes != nullptr ? sourceSize : 0;
}

// Both indices are ignored, as there is just one layer and one level. The pointer stays owned by
// this object and is valid only as long as it lives.
u8 const* DownscaledData::GetLayer(unsigned, unsigned, unsigned& size) const
{
    size = m_size;
    return m_bytes.get();
}

} // namespace Vantle
