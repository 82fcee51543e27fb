#include "renderer/texturedata/TextureConverter.h"

#include "renderer/texturedata/TextureCompression.h"
#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureLimits.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace Vantle
{

namespace
{
namespace TextureConverterLocal
{
namespace TI = TextureInfo;
typedef TI::ChannelDescription Channel;
typedef void (*FastConvertFunction)(void const*, void*, int);

const unsigned kSlotCount = 6;
const unsigned kMaxChannelBits = 32;
const unsigned kMaxGroupUnitBytes = 16 * 8;
const u64 kOpaqueAlpha = 0xFFFFFFFFu;
const unsigned kOpaqueAlphaBits = 32;
const unsigned kLuminanceFractionBits = 64;
const unsigned kDecodedDxtPixelBytes = 4;
const unsigned kDecodedEtcPixelBytes = 3;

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

enum FillKind : u8
{
    FILL_NONE = 0,
    FILL_L_FROM_RGB = 1,
    FILL_FROM_L = 2,
};

/// Colour-type bit of a channel type among R, G, B, L; 0 for the others.
unsigned ColourBit(unsigned type)
{
    switch (type)
    {
    case Channel::CHANNEL_R:
        return 1;
    case Channel::CHANNEL_G:
        return 2;
    case Channel::CHANNEL_B:
        return 4;
    case Channel::CHANNEL_L:
        return 8;
    default:
        return 0;
    }
}

const unsigned kRgbBits = 1 | 2 | 4;
const unsigned kLBit = 8;

/// Fill rules keyed by (source colour bits, missing target colour bits), built once.
std::array<FillKind, 256> const& GetFillRules()
{
    static const std::array<FillKind, 256> rules = []() {
        std::array<FillKind, 256> table{};
        table[kRgbBits | (kLBit << 4)] = FILL_L_FROM_RGB;
        // Luminance fills any non-empty set of missing colour channels.
        for (unsigned missing = 1; missing <= kRgbBits; ++missing)
        {
            table[kLBit | (missing << 4)] = FILL_FROM_L;
        }
        return table;
    }();
    return rules;
}

unsigned ColourSet(TI::PixelFormat const& format)
{
    unsigned set = 0;
    for (Channel const& channel : format.channels)
    {
        if (channel.bits != 0)
        {
            set |= ColourBit(channel.type);
        }
    }
    return set;
}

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

bool HasGroups(TI::NumberFormat const& format)
{
    return format.GetGroupCount() > 1;
}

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
        unsigned bits = unsigned(value >> (count - take)) & ((1u << take) - 1);
        pixel[offset >> 3] |= static_cast<u8>(bits << (8 - inByte - take));
        offset += take;
        count -= take;
    }
}

/// A narrower target keeps the top bits; a wider one shifts up and fills the new low bits
/// with ones unless the value is zero, so full scale stays full scale.
u64 Rescale(u64 value, unsigned fromBits, unsigned toBits)
{
    if (value == 0 || toBits == 0)
    {
        return 0;
    }
    if (toBits <= fromBits)
    {
        return value >> (fromBits - toBits);
    }
    unsigned shift = toBits - fromBits;
    return (value << shift) | ((u64(1) << shift) - 1);
}

/// Where one channel lies in a pixel, from the most significant bit.
struct ChannelPlan
{
    unsigned offset;
    unsigned bits;
    unsigned type;
};

void PlanChannels(TI::PixelFormat const& format, ChannelPlan (&plan)[4])
{
    unsigned offset = 0;
    for (unsigned c = 0; c < 4; ++c)
    {
        plan[c] = ChannelPlan{offset, format.channels[c].bits, format.channels[c].type};
        offset += format.channels[c].bits;
    }
}

/// The source channel that fills a type's slot: the last one of that type; -1 for none.
int LastChannelOfType(ChannelPlan const (&plan)[4], unsigned type)
{
    int found = -1;
    for (int c = 0; c < 4; ++c)
    {
        if (plan[c].type == type)
        {
            found = c;
        }
    }
    return found;
}

enum RecipeKind : u8
{
    RECIPE_ZERO = 0,   ///< a slot never written
    RECIPE_OPAQUE = 1, ///< the alpha slot of a source without alpha
    RECIPE_CHANNEL = 2,
    RECIPE_LUMINANCE = 3,
};

/// Where one target channel takes its value from. Decided once per conversion from
/// the slot rules: a type's slot holds the last source channel of that type, alpha
/// starts opaque, and a fill rule overrides the slots of the types it fills.
struct Recipe
{
    RecipeKind kind;
    int channel;
};

Recipe MakeRecipe(unsigned type, ChannelPlan const (&from)[4], FillKind fill, unsigned missing)
{
    if (type >= kSlotCount)
    {
        return Recipe{RECIPE_ZERO, -1};
    }
    if (fill == FILL_L_FROM_RGB && type == Channel::CHANNEL_L)
    {
        return Recipe{RECIPE_LUMINANCE, -1};
    }
    if (fill == FILL_FROM_L && (missing & ColourBit(type)) != 0)
    {
        int luminance = LastChannelOfType(from, Channel::CHANNEL_L);
        return Recipe{luminance < 0 ? RECIPE_ZERO : RECIPE_CHANNEL, luminance};
    }
    int channel = LastChannelOfType(from, type);
    if (channel >= 0)
    {
        return Recipe{RECIPE_CHANNEL, channel};
    }
    return Recipe{type == Channel::CHANNEL_A ? RECIPE_OPAQUE : RECIPE_ZERO, -1};
}

u64 LowMask(unsigned bits)
{
    return bits >= 64 ? ~u64(0) : (u64(1) << bits) - 1;
}

/// A channel value widened to the top of 64 bits.
u64 ToFraction(u64 value, unsigned bits)
{
    return bits == 0 ? 0 : value << (kLuminanceFractionBits - bits);
}

/// Pixels of at most eight bytes are handled as one big-endian word.
const unsigned kWordPixelBytes = 8;

u64 LoadWord(u8 const* pixel, unsigned bytes)
{
    u64 word = 0;
    for (unsigned k = 0; k < bytes; ++k)
    {
        word = (word << 8) | pixel[k];
    }
    return word;
}

void StoreWord(u8* pixel, unsigned bytes, u64 word)
{
    for (unsigned k = bytes; k-- > 0;)
    {
        pixel[k] = static_cast<u8>(word);
        word >>= 8;
    }
}

/// The general path: any layout of up to four channels to any other.
class GeneralConversion
{
public:
    GeneralConversion(TI::PixelFormat const& from, TI::PixelFormat const& to)
        : m_sourceBits(from.GetBitsPerPixel()), m_targetBits(to.GetBitsPerPixel())
    {
        PlanChannels(from, m_from);
        PlanChannels(to, m_to);
        unsigned sourceColours = ColourSet(from);
        unsigned missing = ColourSet(to) & ~sourceColours;
        FillKind fill = GetFillRules()[sourceColours | (missing << 4)];
        for (unsigned c = 0; c < 4; ++c)
        {
            m_recipes[c] = MakeRecipe(m_to[c].type, m_from, fill, missing);
            m_opaque[c] = Rescale(kOpaqueAlpha, kOpaqueAlphaBits, m_to[c].bits);
        }
        m_luminanceSources[0] = LastChannelOfType(m_from, Channel::CHANNEL_R);
        m_luminanceSources[1] = LastChannelOfType(m_from, Channel::CHANNEL_G);
        m_luminanceSources[2] = LastChannelOfType(m_from, Channel::CHANNEL_B);
    }

    void Run(u8 const* source, unsigned pixelCount, u8* target) const
    {
        unsigned sourcePixelBytes = m_sourceBits / 8;
        unsigned targetPixelBytes = m_targetBits / 8;
        bool wordPixels = sourcePixelBytes <= kWordPixelBytes && targetPixelBytes <= kWordPixelBytes;
        u64 values[4];
        u64 results[4];
        for (unsigned i = 0; i < pixelCount; ++i)
        {
            u8 const* in = source + size_t(i) * sourcePixelBytes;
            u8* out = target + size_t(i) * targetPixelBytes;
            if (wordPixels)
            {
                u64 word = LoadWord(in, sourcePixelBytes);
                for (unsigned c = 0; c < 4; ++c)
                {
                    ChannelPlan const& channel = m_from[c];
                    values[c] = channel.bits == 0
                                    ? 0
                                    : (word >> (m_sourceBits - channel.offset - channel.bits)) & LowMask(channel.bits);
                }
                ComputeTargets(values, results);
                u64 packed = 0;
                for (unsigned c = 0; c < 4; ++c)
                {
                    ChannelPlan const& channel = m_to[c];
                    if (channel.bits != 0)
                    {
                        packed |= results[c] << (m_targetBits - channel.offset - channel.bits);
                    }
                }
                StoreWord(out, targetPixelBytes, packed);
                continue;
            }
            for (unsigned c = 0; c < 4; ++c)
            {
                values[c] = ReadBits(in, m_from[c].offset, m_from[c].bits);
            }
            ComputeTargets(values, results);
            for (unsigned c = 0; c < 4; ++c)
            {
                WriteBits(out, m_to[c].offset, m_to[c].bits, results[c]);
            }
        }
    }

private:
    void ComputeTargets(u64 const (&values)[4], u64 (&results)[4]) const
    {
        for (unsigned c = 0; c < 4; ++c)
        {
            Recipe const& recipe = m_recipes[c];
            unsigned bits = m_to[c].bits;
            switch (recipe.kind)
            {
            case RECIPE_CHANNEL:
                results[c] = Rescale(values[recipe.channel], m_from[recipe.channel].bits, bits);
                break;
            case RECIPE_OPAQUE:
                results[c] = m_opaque[c];
                break;
            case RECIPE_LUMINANCE:
                results[c] = Rescale(Luminance(values), kLuminanceFractionBits, bits);
                break;
            default:
                results[c] = 0;
                break;
            }
        }
    }

    /// R/3 + G/3 + B/3, each third taken of the value widened to a 64-bit fraction.
    u64 Luminance(u64 const (&values)[4]) const
    {
        u64 sum = 0;
        for (int source : m_luminanceSources)
        {
            if (source >= 0)
            {
                sum += ToFraction(values[source], m_from[source].bits) / 3;
            }
        }
        return sum;
    }

    unsigned m_sourceBits;
    unsigned m_targetBits;
    ChannelPlan m_from[4];
    ChannelPlan m_to[4];
    Recipe m_recipes[4];
    u64 m_opaque[4];
    int m_luminanceSources[3];
};

void ConvertGeneral(u8 const* source, unsigned pixelCount, TI::PixelFormat const& from, u8* target,
                    TI::PixelFormat const& to)
{
    GeneralConversion(from, to).Run(source, pixelCount, target);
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

/// Raw pixels of a raw layer: converted by the fast table or the general path.
void ConvertRawLayer(u8 const* bytes, unsigned size, TI::PixelFormat const& from, u8* target, unsigned targetSize,
                     TI::PixelFormat const& to, unsigned pixelLimit, bool allowFast)
{
    unsigned sourcePixelBytes = from.GetBitsPerPixel() / 8;
    unsigned targetPixelBytes = to.GetBitsPerPixel() / 8;
    // Never more pixels than the source level holds or the target level takes.
    unsigned pixelCount = size / sourcePixelBytes;
    if (pixelCount > pixelLimit)
    {
        pixelCount = pixelLimit;
    }
    if (allowFast)
    {
        if (FastConvertFunction function = FindFastConversion(from, to))
        {
            function(bytes, target, int(pixelCount * targetPixelBytes));
            return;
        }
    }
    std::vector<u8> swappedSource;
    if (HasGroups(from.numberFormat))
    {
        swappedSource.assign(size, 0);
        SwapBetweenBigEndian(swappedSource.data(), bytes, size, from.numberFormat);
        bytes = swappedSource.data();
    }
    if (!HasGroups(to.numberFormat))
    {
        ConvertGeneral(bytes, pixelCount, from, target, to);
        return;
    }
    std::vector<u8> bigEndian(targetSize, 0);
    ConvertGeneral(bytes, pixelCount, from, bigEndian.data(), to);
    SwapBetweenBigEndian(target, bigEndian.data(), targetSize, to.numberFormat);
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

void FastConvertRGB8toARGB8(void const* src, void* dst, int targetByteCount)
{
    u8 const* in = static_cast<u8 const*>(src);
    u8* out = static_cast<u8*>(dst);
    int pixels = targetByteCount / 4;
    for (int i = 0; i < pixels; ++i, in += 3, out += 4)
    {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 0xFF;
    }
}

void FastConvertARGB8toABGR8(void const* src, void* dst, int targetByteCount)
{
    u8 const* in = static_cast<u8 const*>(src);
    u8* out = static_cast<u8*>(dst);
    int pixels = targetByteCount / 4;
    for (int i = 0; i < pixels; ++i, in += 4, out += 4)
    {
        u8 first = in[0];
        out[0] = in[2];
        out[1] = in[1];
        out[2] = first;
        out[3] = in[3];
    }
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
    TextureDataBuffer* result = new TextureDataBuffer(info);
    bool decodes = kind != TI::Compression::CMP_RAW;
    if (!result->GenerateLayers() ||
        (decodes && pixelCount * kDecodedDxtPixelBytes > TextureDataBuffer::kMaxBufferBytes))
    {
        delete result;
        return nullptr;
    }
    unsigned n = unsigned(pixelCount);
    TI::PixelFormat rawFrom = from;
    rawFrom.compression = TI::Compression();
    // The decoders write every pixel (zero where blocks are missing): no need to clear it first.
    std::unique_ptr<u8[]> decoded(decodes ? new u8[size_t(n) * kDecodedDxtPixelBytes] : nullptr);
    size_t decodedSize = 0;
    for (unsigned layer = 0; layer < info.layers; ++layer)
    {
        unsigned size = 0;
        u8 const* bytes = source->GetLayer(layer, 0, size);
        unsigned targetSize = 0;
        u8* targetBytes = result->GetLayerWritable(layer, 0, targetSize);
        // An empty layer stays zero, as the missing pixels of a short one do, without a pass over
        // its whole level: a header can declare thousands of layers the file does not hold.
        if (bytes == nullptr || size == 0 || targetBytes == nullptr)
        {
            continue;
        }
        if (kind == TI::Compression::CMP_DXT)
        {
            decodedSize = size_t(n) * kDecodedDxtPixelBytes;
            TextureCompression::DXTC::Decompress(bytes, width, height, size, from.compression.subKind, decoded.get());
        }
        else if (kind == TI::Compression::CMP_ETC)
        {
            decodedSize = size_t(n) * kDecodedEtcPixelBytes;
            TextureCompression::ETC::Decompress(bytes, width, height, size, decoded.get());
        }
        else if (kind == TI::Compression::CMP_ETC1_A8)
        {
            // A level shorter than its alpha plane is left zero.
            if (size < n)
            {
                continue;
            }
            unsigned etcSize = size - n;
            std::unique_ptr<u8[]> rgb(new u8[size_t(n) * kDecodedEtcPixelBytes]);
            TextureCompression::ETC::Decompress(bytes, width, height, etcSize, rgb.get());
            decodedSize = size_t(n) * kDecodedDxtPixelBytes;
            for (unsigned i = 0; i < n; ++i)
            {
                std::memcpy(&decoded[size_t(i) * 4], &rgb[size_t(i) * 3], 3);
                decoded[size_t(i) * 4 + 3] = bytes[etcSize + i];
            }
        }
        if (decodes)
        {
            bytes = decoded.get();
            size = unsigned(decodedSize);
        }
        ConvertRawLayer(bytes, size, rawFrom, targetBytes, targetSize, target, n, !decodes);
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
