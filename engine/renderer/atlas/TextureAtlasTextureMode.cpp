/*
 * Gives, for an atlas texture mode, the pixel format of the pages and the bytes one pixel takes in
 * the page buffer. Both functions are stateless switches over the same enum, so the two answers
 * for a mode have to be kept in step by hand. A value outside the enum is taken as RGBA8 in both.
 */
#include "renderer/atlas/TextureAtlasTextureMode.h"

namespace Vantle
{

namespace
{
using TextureInfo::ChannelDescription;
using TextureInfo::Compression;
using TextureInfo::NumberFormat;
using TextureInfo::PixelFormat;

// Byte 1 of the number format: pixels stored as two or four little-endian one-byte groups.
const u8 kGroupsOfTwo = 0x10;
const u8 kGroupsOfFour = 0x30;
const ChannelDescription::ChannelType A = ChannelDescription::CHANNEL_A;
const ChannelDescription::ChannelType R = ChannelDescription::CHANNEL_R;
const ChannelDescription::ChannelType G = ChannelDescription::CHANNEL_G;
const ChannelDescription::ChannelType B = ChannelDescription::CHANNEL_B;
const ChannelDescription::ChannelType L = ChannelDescription::CHANNEL_L;
} // namespace

TextureInfo::PixelFormat GetAtlasPixelFormat(TextureAtlasTextureMode mode)
{
    switch (mode)
    {
    case ATLAS_TEXTURE_MODE_A8:
        return PixelFormat(Compression(), NumberFormat(0, 0), {A, 8});
    case ATLAS_TEXTURE_MODE_LA8:
        // The channel bits add up to the pixel width: 8 + 8 is 16 bits, the 2 bytes
        // GetAtlasBytesPerPixel gives for this mode.
        return PixelFormat(Compression(), NumberFormat(0, kGroupsOfTwo), {A, 8}, {L, 8});
    case ATLAS_TEXTURE_MODE_RGBA4:
        return PixelFormat(Compression(), NumberFormat(0, kGroupsOfTwo), {R, 4}, {G, 4}, {B, 4}, {A, 4});
    case ATLAS_TEXTURE_MODE_RGB8:
        return PixelFormat(Compression(), NumberFormat(0, 0), {R, 8}, {G, 8}, {B, 8});
    case ATLAS_TEXTURE_MODE_PVR4:
        return PixelFormat::PF_PVR4_ALPHA;
    case ATLAS_TEXTURE_MODE_RGB5A1:
        return PixelFormat(Compression(), NumberFormat(0, kGroupsOfTwo), {R, 5}, {G, 5}, {B, 5}, {A, 1});
    case ATLAS_TEXTURE_MODE_ETC1A8:
        return PixelFormat::PF_ETC1_A8;
    case ATLAS_TEXTURE_MODE_RGBA8:
    default:
        return PixelFormat(Compression(), NumberFormat(0, kGroupsOfFour), {A, 8}, {B, 8}, {G, 8}, {R, 8});
    }
}

u32 GetAtlasBytesPerPixel(TextureAtlasTextureMode mode)
{
    switch (mode)
    {
    case ATLAS_TEXTURE_MODE_A8:
        return 1;
    case ATLAS_TEXTURE_MODE_LA8:
    case ATLAS_TEXTURE_MODE_RGBA4:
    case ATLAS_TEXTURE_MODE_RGB5A1:
        // 4+4+4+4 and 5+5+5+1 also come to 16 bits.
        return 2;
    case ATLAS_TEXTURE_MODE_RGB8:
        return 3;
    // RGBA8 has no case of its own here, so a new mode of another width needs one.
    default:
        return 4;
    }
}

} // namespace Vantle
