/*
 * Implements the texture description types: ordering and ranking of pixel formats, packing of the
 * byte-order field, level sizes, debug output and reading from a stream. The comparisons and the
 * Read functions are built in layers, a pixel format calling those of its channels, number format
 * and compression, and the data info calling that of the pixel format. Formats are told apart by
 * the fields Compare visits, so a new field has to be added there as well as to the reader. The
 * stream functions depend on the exact order of their reads and leave error checking mostly to the
 * caller.
 */
#include "renderer/texturedata/TextureInfo.h"

#include "core/streams/DataStreamReader.h"

#include <json/value.h>

#include <cstdio>

namespace Vantle
{

namespace
{
namespace TextureInfoLocal
{
typedef TextureInfo::ChannelDescription Channel;

// Has to equal the number of letters in ChannelTypeCharID. The stored type has 7 bits, so larger
// values can occur; they print as '?' and carry no type penalty as a source.
const unsigned kChannelTypeCount = 6;
// Indexed by Compression::Kind, so the order must follow that enum.
const char* const kCompressionNames[] = {"Raw", "DXT", "PVR", "ETC", "Palette", "ATI TC", "ETC1_A8"};
const unsigned kCompressionNameCount = sizeof(kCompressionNames) / sizeof(kCompressionNames[0]);

// Ranking penalties: a colour channel standing in for luminance (or the reverse) is a
// mild mismatch; any other change of meaning is a severe one.
const u64 kRankColourLuminance = 0x20000;
const u64 kRankOtherType = 0x8000000;
// Equal widths cost 1 << 3 = 8, which the division by 16 in GetConversionRanking turns into 0, so
// a perfect match costs only its position.
const unsigned kRankWidthShiftBase = 3;
const unsigned kRankMaxShift = 40;

bool IsColourOrLuminance(unsigned type)
{
    return type == Channel::CHANNEL_R || type == Channel::CHANNEL_G || type == Channel::CHANNEL_B ||
           type == Channel::CHANNEL_L;
}

// Cost of putting one source channel into one target channel. With equal types, 8 to 5 bits costs
// 1 << (3 + 3) = 64, while 5 to 8 bits costs 1 << (3 + 1 + 3) = 128.
u64 PairCost(Channel const& from, Channel const& to)
{
    // Padding holds nothing worth keeping, so any other target type takes it for free. Padding to
    // padding goes on and pays for its width.
    if (from.type != to.type && from.type == Channel::CHANNEL_X)
    {
        return 0;
    }
    u64 typeCost = 0;
    if (from.type != to.type && from.type < kChannelTypeCount)
    {
        // True when exactly one side is luminance and the other is a colour. R to L is mild, while
        // R to G and A to L are severe.
        bool luminancePair = (from.type == Channel::CHANNEL_L) != (to.type == Channel::CHANNEL_L) &&
                             IsColourOrLuminance(from.type) && IsColourOrLuminance(to.type);
        typeCost = luminancePair ? kRankColourLuminance : kRankOtherType;
    }
    // The extra step for a narrower source makes widening cost twice as much as narrowing by the
    // same number of bits.
    unsigned difference = from.bits > to.bits ? from.bits - to.bits : to.bits - from.bits;
    unsigned shift = difference + (from.bits < to.bits ? 1u : 0u) + kRankWidthShiftBase;
    // Widths reach 255 bits; cap the exponent so that the cost stays a defined, huge number.
    if (shift > kRankMaxShift)
    {
        shift = kRankMaxShift;
    }
    return typeCost + (u64(1) << shift);
}
} // namespace TextureInfoLocal
} // namespace

const char TextureInfo::ChannelDescription::ChannelTypeCharID[] = "XARGBL";

// For the compressed formats the channels describe the decoded pixel, not the stored blocks. The
// X8 channel keeps this one at 32 bits per pixel, and its type is not alpha, so HasChannel reports
// no alpha.
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_DXT1(
    {Compression::CMP_DXT, 1}, {}, {ChannelDescription::CHANNEL_B, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_R, 8},
    {ChannelDescription::CHANNEL_X, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_DXT3(
    {Compression::CMP_DXT, 3}, {}, {ChannelDescription::CHANNEL_B, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_R, 8},
    {ChannelDescription::CHANNEL_A, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_DXT5(
    {Compression::CMP_DXT, 5}, {}, {ChannelDescription::CHANNEL_B, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_R, 8},
    {ChannelDescription::CHANNEL_A, 8});
// Three channels leave the fourth slot empty, giving 24 bits. The alpha variant has the same
// compression pair, so Compare separates the two by their bit totals, 24 and 32.
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_PVR2(
    {Compression::CMP_PVR, 2}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_PVR2_ALPHA(
    {Compression::CMP_PVR, 2}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8},
    {ChannelDescription::CHANNEL_A, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_PVR4(
    {Compression::CMP_PVR, 4}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_PVR4_ALPHA(
    {Compression::CMP_PVR, 4}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8},
    {ChannelDescription::CHANNEL_A, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_ETC1(
    {Compression::CMP_ETC, 1}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_ETC1_A8(
    {Compression::CMP_ETC1_A8, 0}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8},
    {ChannelDescription::CHANNEL_A, 8});
// The three formats of this kind differ in sub-kind, which alone separates the two alpha variants,
// as their channels are identical.
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_ATITC_RGB(
    {Compression::CMP_ATITC, 0}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_ATITC_RGBA_EXPL(
    {Compression::CMP_ATITC, 1}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8},
    {ChannelDescription::CHANNEL_A, 8});
const TextureInfo::PixelFormat TextureInfo::PixelFormat::PF_ATITC_RGBA_INTERP(
    {Compression::CMP_ATITC, 2}, {}, {ChannelDescription::CHANNEL_R, 8}, {ChannelDescription::CHANNEL_G, 8}, {ChannelDescription::CHANNEL_B, 8},
    {ChannelDescription::CHANNEL_A, 8});

// The result is a difference of small unsigned fields taken as int, so it cannot overflow; only
// its sign and zero carry meaning.
int TextureInfo::ChannelDescription::Compare(ChannelDescription const& a, ChannelDescription const& b)
{
    if (a.bits != b.bits)
    {
        return int(a.bits) - int(b.bits);
    }
    // The type of an empty slot means nothing.
    if (a.bits == 0)
    {
        return 0;
    }
    if (a.type != b.type)
    {
        return int(a.type) - int(b.type);
    }
    return int(a.sFlag) - int(b.sFlag);
}

// The inverse of GetPackedByte. 0x36 gives flag 0, size field 3 and count field 3, that is four
// groups of 4 bytes.
void TextureInfo::NumberFormat::SetPackedByte(u8 value)
{
    groupFlag = value & 1;
    endianGroupSize = (value >> 1) & 7;
    endianGroupCount = value >> 4;
}

u8 TextureInfo::NumberFormat::PackedByteFromFile(u8 fileByte)
{
    unsigned d = fileByte;
    // The cast drops what the left shift pushes past bit 7. File byte 0x91 has flag 1, size field
    // 1 and count field 1, and becomes 0x01 | 0x02 | 0x10 = 0x13.
    return static_cast<u8>((d >> 7) | ((d >> 3) & 0x0E) | (d << 4));
}

u8 TextureInfo::NumberFormat::FileByteFromPacked(u8 packedByte)
{
    unsigned p = packedByte;
    // Undoes PackedByteFromFile for every byte value: 0x13 gives 0x80 | 0x10 | 0x01 = 0x91 again.
    return static_cast<u8>(((p & 1) << 7) | (((p >> 1) & 7) << 4) | (p >> 4));
}

int TextureInfo::NumberFormat::Compare(NumberFormat const& a, NumberFormat const& b)
{
    if (a.numberKind != b.numberKind)
    {
        return int(a.numberKind) - int(b.numberKind);
    }
    if (a.groupFlag != b.groupFlag)
    {
        return int(a.groupFlag) - int(b.groupFlag);
    }
    if (a.endianGroupSize != b.endianGroupSize)
    {
        return int(a.endianGroupSize) - int(b.endianGroupSize);
    }
    return int(a.endianGroupCount) - int(b.endianGroupCount);
}

char const* TextureInfo::Compression::GetKindName() const
{
    // The kind may come straight from a stream, so it is checked against the table before it is
    // used as an index.
    return kind < TextureInfoLocal::kCompressionNameCount ? TextureInfoLocal::kCompressionNames[kind] : "<Invalid>";
}

unsigned TextureInfo::PixelFormat::GetBitsPerPixel() const
{
    // Added as unsigned, not in 8 bits: the total can reach 4 x 255 = 1020.
    return unsigned(channels[0].bits) + channels[1].bits + channels[2].bits + channels[3].bits;
}

bool TextureInfo::PixelFormat::HasChannel(ChannelDescription::ChannelType type) const
{
    for (ChannelDescription const& channel : channels)
    {
        // An empty slot has type 0 by default, which is CHANNEL_X, so without the width test
        // unused slots would count as padding.
        if (channel.bits != 0 && channel.type == type)
        {
            return true;
        }
    }
    return false;
}

// Order of precedence: compression kind, sub-kind, total bits, the channels from first to last,
// then the number format. Formats with the same channels but another byte order are therefore
// different.
int TextureInfo::PixelFormat::Compare(PixelFormat const& a, PixelFormat const& b)
{
    if (a.compression.kind != b.compression.kind)
    {
        return int(a.compression.kind) - int(b.compression.kind);
    }
    if (a.compression.subKind != b.compression.subKind)
    {
        return int(a.compression.subKind) - int(b.compression.subKind);
    }
    unsigned bitsA = a.GetBitsPerPixel();
    unsigned bitsB = b.GetBitsPerPixel();
    if (bitsA != bitsB)
    {
        return int(bitsA) - int(bitsB);
    }
    for (unsigned i = 0; i < 4; ++i)
    {
        int result = ChannelDescription::Compare(a.channels[i], b.channels[i]);
        if (result != 0)
        {
            return result;
        }
    }
    return NumberFormat::Compare(a.numberFormat, b.numberFormat);
}

// Each source channel chooses its cheapest target on its own, so two may choose the same one. The
// score serves only for comparing candidates: B8G8R8A8 to itself gives 0 + 8 + 16 + 24 = 48, not
// 0.
unsigned TextureInfo::PixelFormat::GetConversionRanking(ChannelDescription const* from, ChannelDescription const* to,
                                                        unsigned count)
{
    u64 total = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        u64 bestCost = 0;
        unsigned bestIndex = 0;
        for (unsigned j = 0; j < count; ++j)
        {
            u64 cost = TextureInfoLocal::PairCost(from[i], to[j]);
            // The first target seeds the minimum, and the strict comparison lets the lowest index
            // win a tie, which also gives the lowest position cost.
            if (j == 0 || cost < bestCost)
            {
                bestCost = cost;
                bestIndex = j;
            }
        }
        // Position adds 8 for each place the chosen target lies from the front, whatever the
        // source's own index.
        total += bestIndex * 8u + bestCost / 16u;
    }
    // Summed in 64 bits and then clamped, so that a very bad match cannot wrap round and look like
    // a good one.
    return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(total);
}

void TextureInfo::PixelFormat::GetChannelsString(char (&text)[64]) const
{
    unsigned length = 0;
    // Leaves a valid empty string when all four slots are empty.
    text[0] = '\0';
    for (ChannelDescription const& channel : channels)
    {
        if (channel.bits == 0)
        {
            continue;
        }
        char typeChar = channel.type < TextureInfoLocal::kChannelTypeCount ? ChannelDescription::ChannelTypeCharID[channel.type] : '?';
        // A channel takes at most 5 characters ('s', the letter, three digits), so four need 20
        // plus the terminator and the remaining size cannot run out. A 5-6-5 format gives
        // "R5G6B5".
        int written = std::snprintf(text + length, sizeof(text) - length, "%s%c%u", channel.sFlag ? "s" : "", typeChar,
                                    unsigned(channel.bits));
        if (written > 0)
        {
            length += unsigned(written);
        }
    }
}

void TextureInfo::PixelFormat::WriteDebugInfo(Json::Value& value) const
{
    char channelText[64];
    GetChannelsString(channelText);
    // Json::Value copies the characters, so the local buffer may go out of scope.
    value["Channels"] = channelText;
    Json::Value compressionValue(Json::arrayValue);
    compressionValue.append(compression.GetKindName());
    compressionValue.append(Json::UInt(compression.subKind));
    value["Compression"] = compressionValue;
    value["EndianGroupCount"] = Json::UInt(numberFormat.GetGroupCount());
    value["EndianGroupSize"] = Json::UInt(numberFormat.GetGroupSize());
}

unsigned TextureInfo::DataInfo::GetLevelWidth(unsigned mip) const
{
    // The size has 16 bits, so 16 or more shifts leave nothing; the test also keeps the shift
    // count below the width of the type, where it is defined. A width of 5 gives 5, 2, 1, 1.
    unsigned size = mip < 16 ? unsigned(width) >> mip : 0u;
    return size > 0 ? size : 1u;
}

unsigned TextureInfo::DataInfo::GetLevelHeight(unsigned mip) const
{
    // Clamped separately from the width, so a 64 x 16 image has 2 x 1 pixels at level 5.
    unsigned size = mip < 16 ? unsigned(height) >> mip : 0u;
    return size > 0 ? size : 1u;
}

u64 TextureInfo::DataInfo::GetLevelByteSize(unsigned mip) const
{
    // The leading u64 makes the whole product 64 bits wide. At 32 bits per pixel, level 2 of a 256
    // x 64 image takes 4 x 64 x 16 = 4096 bytes. For compressed formats this is the decoded size.
    return u64(pixelFormat.GetBitsPerPixel() / 8u) * GetLevelWidth(mip) * GetLevelHeight(mip);
}

void TextureInfo::DataInfo::WriteDebugInfo(Json::Value& value) const
{
    // Indexing creates the member and returns a reference, so the pixel format fills its object in
    // place.
    pixelFormat.WriteDebugInfo(value["PixelFormat"]);
    value["width"] = Json::UInt(width);
    value["height"] = Json::UInt(height);
    value["layers"] = Json::UInt(layers);
    value["mipmaps"] = Json::UInt(mipmaps);
}

void Read(DataStreamReader& reader, TextureInfo::Compression& compression)
{
    reader.Read(compression.kind);
    reader.Read(compression.subKind);
}

void Read(DataStreamReader& reader, TextureInfo::NumberFormat& format)
{
    // A bit-field cannot be bound to the reader's reference parameter, so the byte is read whole
    // and then split.
    u8 fileByte = 0;
    reader.Read(format.numberKind);
    reader.Read(fileByte);
    format.SetPackedByte(TextureInfo::NumberFormat::PackedByteFromFile(fileByte));
}

void Read(DataStreamReader& reader, TextureInfo::ChannelDescription& channel)
{
    u8 typeByte = 0;
    reader.Read(channel.bits);
    reader.Read(typeByte);
    // Splits the byte into type and sFlag. The type is not checked here, so values beyond the
    // named ones are kept.
    channel.SetTypeByte(typeByte);
}

void Read(DataStreamReader& reader, TextureInfo::TextureType& type)
{
    u32 value = 0;
    reader.Read(value);
    // A number outside the named types is kept as read, so code that switches on the type must
    // allow for others.
    type = static_cast<TextureInfo::TextureType>(value);
}

void Read(DataStreamReader& reader, TextureInfo::PixelFormat& format)
{
    Read(reader, format.compression);
    Read(reader, format.numberFormat);
    for (unsigned i = 0; i < 4; ++i)
    {
        Read(reader, format.channels[i]);
        // Tested after each channel, because the error flag stays set: if the stream already ended
        // in the fields before, the first pass clears all four channels.
        if (reader.HasError())
        {
            // A cut-off channel list must not leave half-read channels behind.
            for (unsigned j = i; j < 4; ++j)
            {
                format.channels[j] = TextureInfo::ChannelDescription();
            }
            return;
        }
    }
}

// The read order is the stream layout and must not change. Reading goes on after an error and
// yields zeros, so sizes and counts may be 0, and the caller has to check HasError before using
// them.
void Read(DataStreamReader& reader, TextureInfo::DataInfo& info)
{
    Read(reader, info.pixelFormat);
    Read(reader, info.type);
    reader.Read(info.width);
    reader.Read(info.height);
    reader.Read(info.layers);
    reader.Read(info.mipmaps);
    reader.Read(info.originalWidth);
    reader.Read(info.originalHeight);
}

} // namespace Vantle
