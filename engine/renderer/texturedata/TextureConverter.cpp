#include "renderer/texturedata/TextureConverter.h"

#include "renderer/texturedata/TextureByteShuffle.h"
#include "renderer/texturedata/TextureChannelKernel.h"
#include "renderer/texturedata/TextureCompression.h"
#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureGeneralConversion.h"
#include "renderer/texturedata/TextureLimits.h"
#include "renderer/texturedata/TexturePixelLoops.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace Vantle
{

namespace
{
namespace TextureConverterLocal
{
namespace TI = TextureInfo;
typedef TI::ChannelDescription Channel;
typedef void (*FastConvertFunction)(void const*, void*, int);

const unsigned kMaxChannelBits = 32;
const unsigned kMaxGroupUnitBytes = 16 * 8;
const unsigned kDecodedDxtPixelBytes = 4;
const unsigned kDecodedEtcPixelBytes = 3;
const unsigned kBlockSize = 4;
const unsigned kDxt1BlockBytes = 8;
const unsigned kDxtBlockBytes = 16;
const unsigned kEtcBlockBytes = 8;
/// Decoded blocks are converted a strip of block rows at a time, so that the decoded pixels
/// are still in the cache when they are converted; a strip holds about this many pixels.
const unsigned kStripPixels = 16 * 1024;
/// Pixels the fast-path loops take per pass of their fixed-length inner loop.
const unsigned kFastBlockPixels = 16;

struct FastConversion
{
    FastConvertFunction function;
    bool reversible;
    TI::PixelFormat source;
    TI::PixelFormat target;
};

const TI::NumberFormat kGrouped4x1(0, 0x30);

const FastConversion kFastConversions[] = {
    {&FastConvertRGB8toARGB8, false,
     TI::PixelFormat({}, {}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_B, 8}),
     TI::PixelFormat({}, kGrouped4x1, {Channel::CHANNEL_A, 8}, {Channel::CHANNEL_B, 8}, {Channel::CHANNEL_G, 8},
                     {Channel::CHANNEL_R, 8})},
    {&FastConvertARGB8toABGR8, true,
     TI::PixelFormat({}, kGrouped4x1, {Channel::CHANNEL_A, 8}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8},
                     {Channel::CHANNEL_B, 8}),
     TI::PixelFormat({}, kGrouped4x1, {Channel::CHANNEL_A, 8}, {Channel::CHANNEL_B, 8}, {Channel::CHANNEL_G, 8},
                     {Channel::CHANNEL_R, 8})},
};

bool ChannelsFit(TI::PixelFormat const& format)
{
    for (Channel const& channel : format.channels)
    {
        if (channel.bits > kMaxChannelBits)
        {
            return false;
        }
    }
    return true;
}

bool IsWholeBytes(unsigned bitsPerPixel)
{
    return bitsPerPixel != 0 && bitsPerPixel % 8 == 0;
}

FastConvertFunction FindFastConversion(TI::PixelFormat const& from, TI::PixelFormat const& to)
{
    for (FastConversion const& entry : kFastConversions)
    {
        if (TI::PixelFormat::Compare(entry.source, from) == 0 && TI::PixelFormat::Compare(entry.target, to) == 0)
        {
            return entry.function;
        }
        if (entry.reversible && TI::PixelFormat::Compare(entry.source, to) == 0 &&
            TI::PixelFormat::Compare(entry.target, from) == 0)
        {
            return entry.function;
        }
    }
    return nullptr;
}

/// Converts raw pixels by the fastest means the pair allows, chosen once: the fast table (for
/// raw sources), a dedicated kernel, or the general path.
class PixelConversion
{
public:
    PixelConversion(TI::PixelFormat const& from, TI::PixelFormat const& to, bool allowFast)
        : m_fast(allowFast ? FindFastConversion(from, to) : nullptr),
          m_kernel(TextureChannelKernel::Select(from, to)), m_targetPixelBytes(to.GetBitsPerPixel() / 8)
    {
        if (m_fast == nullptr && !m_kernel.IsAvailable())
        {
            m_general.reset(new TextureGeneralConversion(from, to));
        }
    }

    /// True when pixels convert one by one in their stored order, so that any run of whole
    /// pixels converts on its own.
    bool ConvertsByPixel() const { return m_general == nullptr; }
    /// True when pixels convert where they lie: source and target pixels have one size.
    bool ConvertsInPlace() const { return m_fast == nullptr && m_general == nullptr && m_kernel.ConvertsInPlace(); }
    /// Converts `pixelCount` pixels where they lie (ConvertsInPlace must be true).
    void RunInPlace(u8* pixels, unsigned pixelCount) const { m_kernel.RunInPlace(pixels, pixelCount); }

    /// Converts `pixelCount` pixels and writes every byte of the target: the rest is zero.
    void Run(u8 const* source, unsigned sourceSize, unsigned pixelCount, u8* target, unsigned targetSize) const
    {
        if (m_general)
        {
            m_general->Run(source, sourceSize, pixelCount, target, targetSize);
            return;
        }
        size_t const written = size_t(pixelCount) * m_targetPixelBytes;
        if (m_fast != nullptr)
        {
            m_fast(source, target, int(written));
        }
        else
        {
            m_kernel.Run(source, pixelCount, target);
        }
        std::memset(target + written, 0, targetSize - written);
    }

private:
    FastConvertFunction m_fast;
    TextureChannelKernel m_kernel;
    std::unique_ptr<TextureGeneralConversion> m_general;
    unsigned m_targetPixelBytes;
};

/// Decodes the pixel rows [firstRow, firstRow + rowCount) of a DXT or ETC1 level (`firstRow` a
/// multiple of the block size) into `out`, rows of `width` pixels. Blocks the level does not
/// hold decode as zero pixels, as they do when the whole level is decoded at once.
void DecodeRows(TI::Compression compression, u8 const* bytes, unsigned size, unsigned width, unsigned firstRow,
                unsigned rowCount, u8* out)
{
    unsigned const blocksX = (width + kBlockSize - 1) / kBlockSize;
    bool const dxt = compression.kind == TI::Compression::CMP_DXT;
    unsigned const blockBytes = !dxt ? kEtcBlockBytes : compression.subKind == 1 ? kDxt1BlockBytes : kDxtBlockBytes;
    u64 const offset = u64(firstRow / kBlockSize) * blocksX * blockBytes;
    unsigned const stripSize = offset < size ? unsigned(size - offset) : 0;
    u8 const* const strip = stripSize > 0 ? bytes + offset : bytes;
    if (dxt)
    {
        TextureCompression::DXTC::Decompress(strip, width, rowCount, stripSize, compression.subKind, out);
    }
    else
    {
        TextureCompression::ETC::Decompress(strip, width, rowCount, stripSize, out);
    }
}

/// Decodes one DXT, ETC1 or ETC1-with-alpha level a strip at a time and converts each strip.
/// A level shorter than its alpha plane is left zero.
void ConvertBlockLayer(TI::PixelFormat const& from, u8 const* bytes, unsigned size, unsigned width, unsigned height,
                       PixelConversion const& conversion, unsigned targetPixelBytes, u8* target, unsigned targetSize)
{
    unsigned const n = width * height;
    bool const withAlpha = from.compression.kind == TI::Compression::CMP_ETC1_A8;
    TI::Compression blocks = from.compression;
    unsigned blockSize = size;
    if (withAlpha)
    {
        if (size < n)
        {
            std::memset(target, 0, targetSize);
            return;
        }
        blocks = TI::Compression(TI::Compression::CMP_ETC, 1);
        blockSize = size - n;
    }
    unsigned const decodedPixelBytes =
        blocks.kind == TI::Compression::CMP_ETC && !withAlpha ? kDecodedEtcPixelBytes : kDecodedDxtPixelBytes;
    unsigned stripRows = kBlockSize * std::max(1u, kStripPixels / (width * kBlockSize));
    stripRows = std::min(stripRows, (height + kBlockSize - 1) / kBlockSize * kBlockSize);
    std::unique_ptr<u8[]> decoded(new u8[size_t(width) * stripRows * decodedPixelBytes]);
    std::unique_ptr<u8[]> rgb(withAlpha ? new u8[size_t(width) * stripRows * kDecodedEtcPixelBytes] : nullptr);
    for (unsigned row = 0; row < height; row += stripRows)
    {
        unsigned const rows = std::min(stripRows, height - row);
        unsigned const pixels = width * rows;
        if (!withAlpha && conversion.ConvertsInPlace())
        {
            // The decoded pixels have the target's size: decoded straight into the target and
            // converted there while the strip is still in the cache (a copy needs nothing more).
            u8* const strip = target + size_t(row) * width * targetPixelBytes;
            DecodeRows(blocks, bytes, blockSize, width, row, rows, strip);
            conversion.RunInPlace(strip, pixels);
            continue;
        }
        if (!withAlpha)
        {
            DecodeRows(blocks, bytes, blockSize, width, row, rows, decoded.get());
        }
        else
        {
            DecodeRows(blocks, bytes, blockSize, width, row, rows, rgb.get());
            u8 const* alpha = bytes + blockSize + size_t(row) * width;
            for (unsigned i = 0; i < pixels; ++i)
            {
                std::memcpy(&decoded[size_t(i) * 4], &rgb[size_t(i) * 3], 3);
                decoded[size_t(i) * 4 + 3] = alpha[i];
            }
        }
        unsigned const stripTargetSize = pixels * targetPixelBytes;
        conversion.Run(decoded.get(), pixels * decodedPixelBytes, pixels, target + size_t(row) * width * targetPixelBytes,
                       stripTargetSize);
    }
    size_t const written = size_t(n) * targetPixelBytes;
    std::memset(target + written, 0, targetSize - written);
}

/// The same for a conversion that cannot run strip by strip: the whole level decoded first.
void ConvertBlockLayerWhole(TI::PixelFormat const& from, u8 const* bytes, unsigned size, unsigned width,
                            unsigned height, PixelConversion const& conversion, u8* target, unsigned targetSize)
{
    unsigned const n = width * height;
    bool const withAlpha = from.compression.kind == TI::Compression::CMP_ETC1_A8;
    unsigned const decodedPixelBytes =
        from.compression.kind == TI::Compression::CMP_ETC ? kDecodedEtcPixelBytes : kDecodedDxtPixelBytes;
    if (withAlpha && size < n)
    {
        std::memset(target, 0, targetSize);
        return;
    }
    std::unique_ptr<u8[]> decoded(new u8[size_t(n) * decodedPixelBytes]);
    if (!withAlpha)
    {
        DecodeRows(from.compression, bytes, size, width, 0, height, decoded.get());
    }
    else
    {
        unsigned const etcSize = size - n;
        std::unique_ptr<u8[]> rgb(new u8[size_t(n) * kDecodedEtcPixelBytes]);
        DecodeRows(TI::Compression(TI::Compression::CMP_ETC, 1), bytes, etcSize, width, 0, height, rgb.get());
        for (unsigned i = 0; i < n; ++i)
        {
            std::memcpy(&decoded[size_t(i) * 4], &rgb[size_t(i) * 3], 3);
            decoded[size_t(i) * 4 + 3] = bytes[etcSize + i];
        }
    }
    conversion.Run(decoded.get(), n * decodedPixelBytes, n, target, targetSize);
}
} // namespace TextureConverterLocal
} // namespace

void SwapBetweenBigEndian(void* dst, void const* src, unsigned size, TextureInfo::NumberFormat format)
{
    unsigned count = format.GetGroupCount();
    unsigned groupSize = format.GetGroupSize();
    if (count == 1)
    {
        if (dst != src)
        {
            std::memmove(dst, src, size);
        }
        return;
    }
    unsigned unit = count * groupSize;
    u8* out = static_cast<u8*>(dst);
    u8 const* in = static_cast<u8 const*>(src);
    u8 scratch[TextureConverterLocal::kMaxGroupUnitBytes];
    for (unsigned start = 0; unit <= size - start && start < size; start += unit)
    {
        // Through a scratch unit, so that the swap may run in place.
        std::memcpy(scratch, in + start, unit);
        for (unsigned group = 0; group < count; ++group)
        {
            std::memcpy(out + start + group * groupSize, scratch + (count - 1 - group) * groupSize, groupSize);
        }
    }
}

namespace
{
namespace TextureConverterLocal
{
VANTLE_PIXEL_LOOP_CLONES
void AddOpaqueAlpha(u8 const* __restrict in, u8* __restrict out, unsigned pixels)
{
    unsigned const blocks = pixels / kFastBlockPixels;
    for (unsigned block = 0; block < blocks; ++block)
    {
        u8 const* __restrict from = in + size_t(block) * 3 * kFastBlockPixels;
        u8* __restrict to = out + size_t(block) * 4 * kFastBlockPixels;
        if constexpr (std::endian::native == std::endian::little)
        {
            // Four pixels at a time out of three whole words: byte moves at a stride of three
            // would cost more than the copy.
            for (unsigned k = 0; k < kFastBlockPixels; k += 4)
            {
                u32 packed[3];
                std::memcpy(packed, from + 3 * k, sizeof(packed));
                u32 const words[4] = {
                    packed[0] | 0xFF000000u,
                    (packed[0] >> 24) | ((packed[1] & 0xFFFFu) << 8) | 0xFF000000u,
                    (packed[1] >> 16) | ((packed[2] & 0xFFu) << 16) | 0xFF000000u,
                    (packed[2] >> 8) | 0xFF000000u,
                };
                std::memcpy(to + 4 * k, words, sizeof(words));
            }
        }
        else
        {
            for (unsigned k = 0; k < kFastBlockPixels; ++k)
            {
                to[4 * k] = from[3 * k];
                to[4 * k + 1] = from[3 * k + 1];
                to[4 * k + 2] = from[3 * k + 2];
                to[4 * k + 3] = 0xFF;
            }
        }
    }
    for (unsigned i = blocks * kFastBlockPixels; i < pixels; ++i)
    {
        out[4 * size_t(i)] = in[3 * size_t(i)];
        out[4 * size_t(i) + 1] = in[3 * size_t(i) + 1];
        out[4 * size_t(i) + 2] = in[3 * size_t(i) + 2];
        out[4 * size_t(i) + 3] = 0xFF;
    }
}

/// R, G, B to R, G, B, opaque alpha, where the processor shuffles bytes.
TextureByteShuffle const& OpaqueAlphaShuffle()
{
    static int const sources[] = {0, 1, 2, TextureByteShuffle::kConstantByte};
    static u8 const constants[] = {0, 0, 0, 0xFF};
    static TextureByteShuffle const s_shuffle(3, 4, sources, constants);
    return s_shuffle;
}

/// The swap of the first and third bytes of four-byte pixels, where the processor shuffles bytes.
TextureByteShuffle const& FirstThirdSwapShuffle()
{
    static int const sources[] = {2, 1, 0, 3};
    static u8 const constants[] = {0, 0, 0, 0};
    static TextureByteShuffle const s_shuffle(4, 4, sources, constants);
    return s_shuffle;
}

/// As words, so that the swap of bytes 0 and 2 is a few vector shifts and masks.
inline u32 SwapRedBlue(u32 word)
{
    return (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

VANTLE_PIXEL_LOOP_CLONES
void SwapFirstAndThird(u8 const* __restrict in, u8* __restrict out, unsigned pixels)
{
    unsigned const blocks = pixels / kFastBlockPixels;
    for (unsigned block = 0; block < blocks; ++block)
    {
        u8 const* __restrict from = in + size_t(block) * 4 * kFastBlockPixels;
        u8* __restrict to = out + size_t(block) * 4 * kFastBlockPixels;
        for (unsigned k = 0; k < kFastBlockPixels; ++k)
        {
            u32 word;
            std::memcpy(&word, from + 4 * k, 4);
            word = SwapRedBlue(word);
            std::memcpy(to + 4 * k, &word, 4);
        }
    }
    for (unsigned i = blocks * kFastBlockPixels; i < pixels; ++i)
    {
        u8 const* pixel = in + 4 * size_t(i);
        u8* result = out + 4 * size_t(i);
        u8 const first = pixel[0];
        result[0] = pixel[2];
        result[1] = pixel[1];
        result[2] = first;
        result[3] = pixel[3];
    }
}
} // namespace TextureConverterLocal
} // namespace

void FastConvertRGB8toARGB8(void const* src, void* dst, int targetByteCount)
{
    unsigned const pixels = targetByteCount > 0 ? unsigned(targetByteCount) / 4 : 0;
    u8 const* in = static_cast<u8 const*>(src);
    u8* out = static_cast<u8*>(dst);
    unsigned const shuffled = TextureConverterLocal::OpaqueAlphaShuffle().Run(in, pixels, out);
    TextureConverterLocal::AddOpaqueAlpha(in + size_t(shuffled) * 3, out + size_t(shuffled) * 4, pixels - shuffled);
}

void FastConvertARGB8toABGR8(void const* src, void* dst, int targetByteCount)
{
    unsigned const pixels = targetByteCount > 0 ? unsigned(targetByteCount) / 4 : 0;
    // In place is allowed: each pixel is read whole before it is written.
    if (src == dst)
    {
        u8* pixel = static_cast<u8*>(dst);
        for (unsigned i = 0; i < pixels; ++i, pixel += 4)
        {
            u8 const first = pixel[0];
            pixel[0] = pixel[2];
            pixel[2] = first;
        }
        return;
    }
    u8 const* in = static_cast<u8 const*>(src);
    u8* out = static_cast<u8*>(dst);
    unsigned const shuffled = TextureConverterLocal::FirstThirdSwapShuffle().Run(in, pixels, out);
    TextureConverterLocal::SwapFirstAndThird(in + size_t(shuffled) * 4, out + size_t(shuffled) * 4, pixels - shuffled);
}

TextureSource::Data* TextureConverter::TryConvert(TextureSource::Data const* source, TextureInfo::PixelFormat target)
{
    using namespace TextureConverterLocal;
    if (source == nullptr)
    {
        return nullptr;
    }
    TI::PixelFormat const& from = source->info.pixelFormat;
    if (TI::PixelFormat::Compare(from, target) == 0)
    {
        return nullptr;
    }
    u8 kind = from.compression.kind;
    if (kind != TI::Compression::CMP_RAW && kind != TI::Compression::CMP_DXT && kind != TI::Compression::CMP_ETC &&
        kind != TI::Compression::CMP_ETC1_A8)
    {
        return nullptr;
    }
    if (target.compression.kind != TI::Compression::CMP_RAW || !IsWholeBytes(from.GetBitsPerPixel()) ||
        !IsWholeBytes(target.GetBitsPerPixel()) || !ChannelsFit(from) || !ChannelsFit(target))
    {
        return nullptr;
    }
    // A block without levels (a file cut short before its first) has no pixels to convert.
    if (source->info.mipmaps == 0)
    {
        return nullptr;
    }
    TI::DataInfo info = source->info;
    info.pixelFormat = target;
    info.mipmaps = 1;
    unsigned width = info.GetLevelWidth(0);
    unsigned height = info.GetLevelHeight(0);
    u64 pixelCount = u64(width) * height;
    // Converting is decoding: the picture it makes is held to what a texture may be, so a header
    // declaring a huge picture over a few bytes is refused before anything is allocated.
    u64 const layers = info.layers > 0 ? info.layers : 1;
    if (!TextureLimits::Allow(width, height, pixelCount * layers * (target.GetBitsPerPixel() / 8)))
    {
        return nullptr;
    }
    bool decodes = kind != TI::Compression::CMP_RAW;
    // Blocks decode to 8-bit RGB (ETC) or RGBA (the rest), which the pixel conversion then reads
    // in the channel layout the header declares: a header declaring any other pixel size would
    // have it read past the decoded pixels.
    unsigned const decodedBits = 8 * (kind == TI::Compression::CMP_ETC ? kDecodedEtcPixelBytes : kDecodedDxtPixelBytes);
    if (decodes && from.GetBitsPerPixel() != decodedBits)
    {
        return nullptr;
    }
    TextureDataBuffer* result = new TextureDataBuffer(info);
    // Every byte of every level is written below: no need to clear them first.
    if (!result->GenerateLayers(false) ||
        (decodes && pixelCount * kDecodedDxtPixelBytes > TextureDataBuffer::kMaxBufferBytes))
    {
        delete result;
        return nullptr;
    }
    unsigned n = unsigned(pixelCount);
    TI::PixelFormat rawFrom = from;
    rawFrom.compression = TI::Compression();
    unsigned const sourcePixelBytes = rawFrom.GetBitsPerPixel() / 8;
    unsigned const targetPixelBytes = target.GetBitsPerPixel() / 8;
    PixelConversion const conversion(rawFrom, target, !decodes);
    for (unsigned layer = 0; layer < info.layers; ++layer)
    {
        unsigned size = 0;
        u8 const* bytes = source->GetLayer(layer, 0, size);
        unsigned targetSize = 0;
        u8* targetBytes = result->GetLayerWritable(layer, 0, targetSize);
        if (targetBytes == nullptr)
        {
            continue;
        }
        if (bytes == nullptr)
        {
            std::memset(targetBytes, 0, targetSize);
            continue;
        }
        if (decodes)
        {
            if (conversion.ConvertsByPixel())
            {
                ConvertBlockLayer(from, bytes, size, width, height, conversion, targetPixelBytes, targetBytes,
                                  targetSize);
            }
            else
            {
                ConvertBlockLayerWhole(from, bytes, size, width, height, conversion, targetBytes, targetSize);
            }
            continue;
        }
        // Never more pixels than the source level holds or the target level takes.
        unsigned const pixels = std::min(size / sourcePixelBytes, n);
        conversion.Run(bytes, size, pixels, targetBytes, targetSize);
    }
    return result;
}

void TextureConverter::TryConvertCleanup(TextureSource::Data const* data)
{
    delete data;
}

TextureConverter::TextureConverter(SmartPtr<TextureSource> const& base, TextureInfo::PixelFormat target)
{
    SetFormat(target);
    SetBase(base);
}

TextureConverter::~TextureConverter()
{
    SetBase(nullptr);
}

void TextureConverter::SetBase(SmartPtr<TextureSource> const& base)
{
    if (base.Get() == m_base.Get())
    {
        return;
    }
    if (m_base)
    {
        m_base->GetDataChangedListeners().Remove(TextureSource::DataChangedListeners::DelegateType(this, &TextureConverter::BaseDataChanged));
        m_base->GetFormatChangedListeners().Remove(TextureSource::FormatChangedListeners::DelegateType(this, &TextureConverter::BaseFormatChanged));
    }
    m_base = base;
    if (m_base)
    {
        m_base->GetDataChangedListeners().Add(TextureSource::DataChangedListeners::DelegateType(this, &TextureConverter::BaseDataChanged));
        m_base->GetFormatChangedListeners().Add(TextureSource::FormatChangedListeners::DelegateType(this, &TextureConverter::BaseFormatChanged));
    }
    NotifyFormatChanged();
}

void TextureConverter::SetFormat(TextureInfo::PixelFormat target)
{
    m_targetFormat = target;
    if (TextureInfo::PixelFormat::Compare(GetTargetFormat(m_lastBaseFormat), m_lastTargetFormat) != 0)
    {
        NotifyFormatChanged();
    }
}

TextureInfo::PixelFormat TextureConverter::GetTargetFormat(TextureInfo::PixelFormat const&) const
{
    return m_targetFormat;
}

void TextureConverter::BaseDataChanged(VantleRectangleT<int> rect)
{
    NotifyDataChanged(rect);
}

void TextureConverter::BaseFormatChanged()
{
    NotifyFormatChanged();
}

AsciiString TextureConverter::Debug_ToString()
{
    AsciiString text("FormatConversion(");
    if (m_base)
    {
        text.Append(m_base->Debug_ToString());
    }
    text.Append(")");
    return text;
}

TextureSource::Data const* TextureConverter::GenerateData()
{
    AutoLock lock(m_base);
    Data const* baseData = lock.GetData();
    if (baseData == nullptr)
    {
        return nullptr;
    }
    m_lastBaseFormat = baseData->info.pixelFormat;
    m_lastTargetFormat = GetTargetFormat(m_lastBaseFormat);
    if (TextureInfo::PixelFormat::Compare(m_lastTargetFormat, m_lastBaseFormat) == 0)
    {
        m_convertedData = nullptr;
        return lock.ReleaseControl();
    }
    m_convertedData = TryConvert(baseData, m_lastTargetFormat);
    return m_convertedData;
}

void TextureConverter::DestroyData(Data const* data)
{
    if (data != nullptr && data == m_convertedData)
    {
        TryConvertCleanup(data);
        m_convertedData = nullptr;
        return;
    }
    if (m_base)
    {
        m_base->UnlockLayers(data);
    }
}

} // namespace Vantle
