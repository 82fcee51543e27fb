#pragma once

#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"

namespace Json
{
class Value;
}

namespace Vantle
{

class DataStreamReader;

/// Description of texture pixels: channel layout, byte order, compression and image size.
namespace TextureInfo
{
    /// One channel of a pixel: its width and what it holds.
    struct ChannelDescription
    {
        enum ChannelType : u8
        {
            CHANNEL_X = 0, ///< bits present but unused (padding)
            CHANNEL_A = 1,
            CHANNEL_R = 2,
            CHANNEL_G = 3,
            CHANNEL_B = 4,
            CHANNEL_L = 5,
        };

        /// Characters of the channel types in debug text, indexed by type.
        static const char ChannelTypeCharID[];

        /// Bit width; 0 marks an empty slot.
        u8 bits = 0;
        /// ChannelType (bits 0-6 of the stored type byte).
        u8 type : 7 = 0;
        /// Stored, compared and printed only.
        u8 sFlag : 1 = 0;

        constexpr ChannelDescription() = default;
        constexpr ChannelDescription(ChannelType channelType, u8 bitCount) : bits(bitCount), type(channelType), sFlag(0) {}

        /// The type byte as stored: type in bits 0-6, sFlag in bit 7.
        u8 GetTypeByte() const { return static_cast<u8>(type | (sFlag << 7)); }
        void SetTypeByte(u8 value)
        {
            type = value & 0x7F;
            sFlag = value >> 7;
        }

        /// Orders by bits, then (for non-empty channels) type, then sFlag.
        static int Compare(ChannelDescription const& a, ChannelDescription const& b);
    };

    /// Byte order of a pixel: how many little-endian groups of how many bytes it is stored as.
    struct NumberFormat
    {
        /// Stored and compared only.
        u8 numberKind = 0;
        /// Stored and compared only.
        u8 groupFlag : 1 = 0;
        /// Group size in bytes, minus one.
        u8 endianGroupSize : 3 = 0;
        /// Group count, minus one.
        u8 endianGroupCount : 4 = 0;

        constexpr NumberFormat() = default;
        constexpr NumberFormat(u8 kind, u8 packedByte1)
            : numberKind(kind), groupFlag(packedByte1 & 1), endianGroupSize((packedByte1 >> 1) & 7),
              endianGroupCount(packedByte1 >> 4)
        {
        }

        /// Byte 1 as held in memory: groupFlag bit 0, size field bits 1-3, count field bits 4-7.
        u8 GetPackedByte() const { return static_cast<u8>(groupFlag | (endianGroupSize << 1) | (endianGroupCount << 4)); }
        void SetPackedByte(u8 value);
        unsigned GetGroupCount() const { return endianGroupCount + 1u; }
        unsigned GetGroupSize() const { return endianGroupSize + 1u; }

        /// Byte 1 of the file form (groupFlag bit 7, size bits 4-6, count bits 0-3) to the memory form.
        static u8 PackedByteFromFile(u8 fileByte);
        /// The memory form of byte 1 back to the file form.
        static u8 FileByteFromPacked(u8 packedByte);

        static int Compare(NumberFormat const& a, NumberFormat const& b);
    };

    struct Compression
    {
        enum Kind : u8
        {
            CMP_RAW = 0,
            CMP_DXT = 1,     ///< sub-kind: DXT version 1, 3 or 5
            CMP_PVR = 2,     ///< sub-kind: bits per pixel, 2 or 4
            CMP_ETC = 3,     ///< sub-kind: 1
            CMP_PALETTE = 4, ///< sub-kind: index bits, 4 or 8
            CMP_ATITC = 5,   ///< sub-kind: 0 RGB, 1 explicit alpha, 2 interpolated alpha
            CMP_ETC1_A8 = 6,
        };

        u8 kind = CMP_RAW;
        u8 subKind = 0;

        constexpr Compression() = default;
        constexpr Compression(u8 compressionKind, u8 compressionSubKind) : kind(compressionKind), subKind(compressionSubKind) {}

        /// "Raw", "DXT", ..., or "<Invalid>" for an unknown kind.
        char const* GetKindName() const;
    };

    struct PixelFormat
    {
        Compression compression;
        NumberFormat numberFormat;
        /// From the most significant end of the big-endian pixel; empty slots last.
        ChannelDescription channels[4];

        static const PixelFormat PF_DXT1;
        static const PixelFormat PF_DXT3;
        static const PixelFormat PF_DXT5;
        static const PixelFormat PF_PVR2;
        static const PixelFormat PF_PVR2_ALPHA;
        static const PixelFormat PF_PVR4;
        static const PixelFormat PF_PVR4_ALPHA;
        static const PixelFormat PF_ETC1;
        static const PixelFormat PF_ETC1_A8;
        static const PixelFormat PF_ATITC_RGB;
        static const PixelFormat PF_ATITC_RGBA_EXPL;
        static const PixelFormat PF_ATITC_RGBA_INTERP;

        constexpr PixelFormat() = default;
        constexpr PixelFormat(Compression compressionValue, NumberFormat numberFormatValue, ChannelDescription c0,
                              ChannelDescription c1 = {}, ChannelDescription c2 = {}, ChannelDescription c3 = {})
            : compression(compressionValue), numberFormat(numberFormatValue), channels{c0, c1, c2, c3}
        {
        }

        /// Sum of the four channel widths (of the decoded pixel for compressed formats).
        unsigned GetBitsPerPixel() const;
        /// True when a non-empty channel has this type.
        bool HasChannel(ChannelDescription::ChannelType type) const;

        /// Zero when identical; else the sign of the first difference (see the .cpp for the order).
        static int Compare(PixelFormat const& a, PixelFormat const& b);
        /// Cost of converting channels `from` to `to` (smaller is closer).
        static unsigned GetConversionRanking(ChannelDescription const* from, ChannelDescription const* to, unsigned count);

        /// Text such as "A8R8G8B8".
        void GetChannelsString(char (&text)[64]) const;
        /// "Channels", "Compression" ([name, sub-kind]), "EndianGroupCount", "EndianGroupSize".
        void WriteDebugInfo(Json::Value& value) const;

        bool operator==(PixelFormat const& other) const { return Compare(*this, other) == 0; }
    };

    /// How a picture is laid over what lies beneath it.
    enum TextureBlendMode : u32
    {
        TB_None = 0,
        TB_Blended = 1,
        TB_Additive = 2,
        TB_Premultiplied = 3,
    };

    enum TextureType : u32
    {
        TEXTURE_TYPE_2D = 0,
        TEXTURE_TYPE_VOLUME = 1,
        TEXTURE_TYPE_CUBE = 2,
    };

    /// Size and format of every layer and level of a texture.
    struct DataInfo
    {
        PixelFormat pixelFormat;
        TextureType type = TEXTURE_TYPE_2D;
        /// Size of level 0 in pixels.
        u16 width = 1;
        u16 height = 1;
        u16 layers = 1;
        /// Levels per layer.
        u16 mipmaps = 1;
        /// Part holding picture content; all zero means the whole image.
        VantleRectangleT<int> validRegion;
        /// Size of the picture before padding or rescaling.
        u32 originalWidth = 1;
        u32 originalHeight = 1;

        /// max(width >> mip, 1); 1 for levels beyond the width's bits.
        unsigned GetLevelWidth(unsigned mip) const;
        unsigned GetLevelHeight(unsigned mip) const;
        /// (bits per pixel / 8) x level width x level height, without overflow.
        u64 GetLevelByteSize(unsigned mip) const;

        /// "PixelFormat", "width", "height", "layers", "mipmaps".
        void WriteDebugInfo(Json::Value& value) const;
    };
} // namespace TextureInfo

/// Serialised forms. A read past the end of the stream yields zeros and leaves the
/// reader's error flag set.
void Read(DataStreamReader& reader, TextureInfo::Compression& compression);
/// Byte 1 is stored in its file form (see NumberFormat::PackedByteFromFile).
void Read(DataStreamReader& reader, TextureInfo::NumberFormat& format);
void Read(DataStreamReader& reader, TextureInfo::ChannelDescription& channel);
void Read(DataStreamReader& reader, TextureInfo::TextureType& type);
/// Channels from the first one the stream could not supply on are left empty.
void Read(DataStreamReader& reader, TextureInfo::PixelFormat& format);
/// validRegion is not part of the serialised form and is left as it is.
void Read(DataStreamReader& reader, TextureInfo::DataInfo& info);

} // namespace Vantle
