#include "renderer/texturedata/DDSFormat.h"

#include "renderer/texturedata/TextureChannelMasks.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
namespace DDSFormatLocal
{
using Vantle::TextureSource;
using Vantle::TextureInfo::PixelFormat;

// Header field offsets.
const unsigned kFlagsOffset = 8;
const unsigned kHeightOffset = 12;
const unsigned kWidthOffset = 16;
const unsigned kPitchOffset = 20;
const unsigned kDepthOffset = 24;
const unsigned kMipCountOffset = 28;
const unsigned kPixelFlagsOffset = 80;
const unsigned kFourCCOffset = 84;
const unsigned kRGBBitCountOffset = 88;
const unsigned kRedMaskOffset = 92;
const unsigned kGreenMaskOffset = 96;
const unsigned kBlueMaskOffset = 100;
const unsigned kAlphaMaskOffset = 104;
const unsigned kCaps2Offset = 112;

const u32 kFlagPitch = 0x8;
const u32 kFlagLinearSize = 0x80000;
const u32 kPixelFlagFourCC = 0x4;
const u32 kCaps2CubeMap = 0x200;
const u32 kCaps2Volume = 0x200000;

const u32 kFourCCDXT1 = 0x31545844; // "DXT1"
const u32 kFourCCDXT2 = 0x32545844;
const u32 kFourCCDXT3 = 0x33545844;
const u32 kFourCCDXT4 = 0x34545844;
const u32 kFourCCDXT5 = 0x35545844;

const u64 kDXT1BlockBytes = 8;
const u64 kDXTBlockBytes = 16;
const u32 kDXTBlockSide = 4;
// A level's width and height are 16 bits, so no chain has more levels than this.
const unsigned kMaxLevels = 17;

// Per level, one buffer with all layers back to back; the indices are not checked.
class DDSData : public TextureSource::Data
{
public:
    u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override
    {
        // Out-of-range indices get nothing rather than memory past the buffers.
        if (mip >= m_levels.size() || layer >= info.layers)
        {
            size = 0;
            return nullptr;
        }
        size = m_levelSizes[mip];
        return m_levels[mip].get() + size_t(layer) * size;
    }

    std::vector<std::unique_ptr<u8[]>> m_levels;
    std::vector<u32> m_levelSizes;
};

u32 ReadU32(u8 const* bytes, unsigned offset)
{
    return u32(bytes[offset]) | (u32(bytes[offset + 1]) << 8) | (u32(bytes[offset + 2]) << 16) |
           (u32(bytes[offset + 3]) << 24);
}

u64 ShiftDown(u64 value, unsigned shift)
{
    return shift < 64 ? value >> shift : 0;
}

u64 BlockCount(u64 pixels)
{
    u64 blocks = (pixels + kDXTBlockSide - 1) / kDXTBlockSide;
    return blocks > 0 ? blocks : 1;
}

unsigned LevelsForSize(unsigned width, unsigned height)
{
    unsigned largest = width > height ? width : height;
    unsigned levels = 1;
    while (largest > 1 && levels < kMaxLevels)
    {
        largest >>= 1;
        ++levels;
    }
    return levels;
}
} // namespace DDSFormatLocal
} // namespace

namespace Vantle
{
namespace TextureFileFormat
{

TextureSource::Data* DDSFormat::Read(void const* bytes, unsigned size)
{
    using namespace DDSFormatLocal;
    u8 const* file = static_cast<u8 const*>(bytes);
    if (!file || size < kHeaderSize || ReadU32(file, 0) != kMagic)
    {
        return nullptr;
    }
    u32 flags = ReadU32(file, kFlagsOffset);
    u32 pixelFlags = ReadU32(file, kPixelFlagsOffset);
    u32 fourCC = ReadU32(file, kFourCCOffset);
    u32 rgbBitCount = ReadU32(file, kRGBBitCountOffset);
    bool compressed = (pixelFlags & kPixelFlagFourCC) != 0;

    auto data = std::make_unique<DDSData>();
    TextureInfo::DataInfo& info = data->info;
    u64 blockBytes = 0;
    if (compressed)
    {
        switch (fourCC)
        {
        case kFourCCDXT1:
            info.pixelFormat = PixelFormat::PF_DXT1;
            blockBytes = kDXT1BlockBytes;
            break;
        case kFourCCDXT2:
        case kFourCCDXT3:
            info.pixelFormat = PixelFormat::PF_DXT3;
            blockBytes = kDXTBlockBytes;
            break;
        case kFourCCDXT4:
        case kFourCCDXT5:
            info.pixelFormat = PixelFormat::PF_DXT5;
            blockBytes = kDXTBlockBytes;
            break;
        default:
            return nullptr;
        }
    }
    else
    {
        u32 red = ReadU32(file, kRedMaskOffset);
        u32 green = ReadU32(file, kGreenMaskOffset);
        u32 blue = ReadU32(file, kBlueMaskOffset);
        u32 alpha = ReadU32(file, kAlphaMaskOffset);
        u32 pixelBits = rgbBitCount >= 32 ? 0xFFFFFFFFu : (1u << rgbBitCount) - 1;
        TextureChannelMasks::Candidate candidates[5] = {
            {red, TextureInfo::ChannelDescription::CHANNEL_R},
            {green, TextureInfo::ChannelDescription::CHANNEL_G},
            {blue, TextureInfo::ChannelDescription::CHANNEL_B},
            {alpha, TextureInfo::ChannelDescription::CHANNEL_A},
            {pixelBits & ~(red | green | blue | alpha), TextureInfo::ChannelDescription::CHANNEL_X},
        };
        info.pixelFormat = TextureChannelMasks::MakeRawFormat(candidates, 5);
        // Pixels of no bytes would make every level empty, and an empty level "fits" any number
        // of times in any file.
        if (rgbBitCount == 0)
        {
            return nullptr;
        }
    }

    u32 caps2 = ReadU32(file, kCaps2Offset);
    if (caps2 & kCaps2CubeMap)
    {
        info.type = TextureInfo::TEXTURE_TYPE_CUBE;
    }
    else if (caps2 & kCaps2Volume)
    {
        info.type = TextureInfo::TEXTURE_TYPE_VOLUME;
    }
    else
    {
        info.type = TextureInfo::TEXTURE_TYPE_2D;
    }
    info.width = u16(ReadU32(file, kWidthOffset));
    info.height = u16(ReadU32(file, kHeightOffset));
    info.originalWidth = info.width;
    info.originalHeight = info.height;
    u16 depth = u16(ReadU32(file, kDepthOffset));
    unsigned layers = depth >= 2 ? depth : 1;
    u32 mipCount = ReadU32(file, kMipCountOffset);
    // Levels below 1 x 1 hold nothing a texture can use; counting them would only
    // let a header make the reader loop over levels that do not exist.
    unsigned levelLimit = LevelsForSize(info.width, info.height);
    unsigned mipmaps = mipCount >= 2 ? (mipCount < levelLimit ? mipCount : levelLimit) : 1;

    u64 pitch = ReadU32(file, kPitchOffset);
    bool usePitch = (flags & kFlagPitch) && !(flags & kFlagLinearSize);
    u64 bytesPerPixel = (u64(rgbBitCount) + 7) / 8;

    u32 position = kHeaderSize;
    unsigned completeLevels = 0;
    for (unsigned mip = 0; mip < mipmaps; ++mip)
    {
        u64 width = ShiftDown(info.width, mip);
        u64 height = ShiftDown(info.height, mip);
        u64 levelSize = 0;
        // Pixels for raw data, 4 x 4 blocks for DXT: a level holds at least one byte for each.
        u64 minimumSize = 0;
        if (compressed)
        {
            minimumSize = BlockCount(width) * BlockCount(height);
        }
        else
        {
            minimumSize = (width > 0 ? width : 1) * (height > 0 ? height : 1);
        }
        if (usePitch)
        {
            levelSize = height * ShiftDown(pitch, mip);
        }
        else if (compressed)
        {
            levelSize = minimumSize * blockBytes;
        }
        else
        {
            levelSize = minimumSize * bytesPerPixel;
        }

        // A level smaller than that is not one the file can hold: the chain ends before it, as
        // it does where the file is cut short.
        u64 remaining = size - position;
        // Only the layers the file holds are allocated, so a header cannot ask for more memory
        // than the file has.
        u64 layersPresent = levelSize < minimumSize ? 0 : remaining / levelSize;
        unsigned copied = layersPresent < layers ? unsigned(layersPresent) : layers;
        u64 copyBytes = u64(copied) * levelSize;
        std::unique_ptr<u8[]> buffer(new u8[copyBytes > 0 ? copyBytes : 1]);
        if (copyBytes > 0)
        {
            std::memcpy(buffer.get(), file + position, copyBytes);
        }
        position += u32(copyBytes);

        if (copied < layers)
        {
            if (copied > 0)
            {
                data->m_levels.push_back(std::move(buffer));
                data->m_levelSizes.push_back(u32(levelSize));
                layers = copied;
                completeLevels = mip + 1;
            }
            else
            {
                layers = 1;
            }
            break;
        }
        data->m_levels.push_back(std::move(buffer));
        data->m_levelSizes.push_back(u32(levelSize));
        completeLevels = mip + 1;
    }
    // A level dropped for lack of bytes must not stay reachable.
    data->m_levels.resize(completeLevels);
    data->m_levelSizes.resize(completeLevels);
    info.layers = u16(layers);
    info.mipmaps = u16(completeLevels);
    return data.release();
}

} // namespace TextureFileFormat
} // namespace Vantle
