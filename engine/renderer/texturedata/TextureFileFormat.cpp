#include "renderer/texturedata/TextureFileFormat.h"

#include "core/base/Endian.h"
#include "core/streams/DataStreamReader.h"
#include "renderer/texturedata/DDSFormat.h"
#include "renderer/texturedata/FreeImageLib.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
namespace TextureFileFormatLocal
{
using Vantle::TextureSource;
using Channel = Vantle::TextureInfo::ChannelDescription;
using Vantle::TextureInfo::Compression;
using Vantle::TextureInfo::NumberFormat;
using Vantle::TextureInfo::PixelFormat;

// Sizes are stored as log2 in the older headers and the stored size is 16 bits wide.
const unsigned kMaxLog2Size = 15;

// Older generations' format word: family in bits 8-11, sub-format in bits 0-3.
const u32 kFamilyMask = 0xF00;
const u32 kSubFormatMask = 0xF;
const u32 kFamilyRaw = 0x100;
const u32 kFamilyPvr2 = 0x200;
const u32 kFamilyPvr4 = 0x300;
const unsigned kPvr2Bits = 2;
const unsigned kPvr4Bits = 4;
// Sub-formats without a table entry still count 2 bits per pixel in the size check.
const unsigned kUnlistedSubFormatBits = 2;

const unsigned kTex1CodeCount = 18;

const unsigned kByteBits = 8;
const unsigned kHalfByteBits = 4;
// DXT1 stores 8 bytes per 4 x 4 pixels, DXT3 and DXT5 16; ATITC likewise without and with alpha.
const u8 kDxt1Version = 1;
const u8 kAtitcRgb = 0;
// Each block's byte size in the generation-3 size table is a u32.
const unsigned kSizeEntryBytes = 4;

// Number format byte 1 in memory form: 4 groups of 1 byte, and 2 groups of 1 byte.
const u8 kGrouped4x1 = 0x30;
const u8 kGrouped2x1 = 0x10;

const u8 kPaletteIndexBits8 = 8;
const u8 kPaletteIndexBits4 = 4;

// Offsets in the generation-2 header.
const unsigned kTex2VersionOffset = 2;
const unsigned kTex2FormatOffset = 4;
const unsigned kTex2Log2WidthOffset = 8;
const unsigned kTex2Log2HeightOffset = 9;
const unsigned kTex2MipCountOffset = 11;
const unsigned kTex2OriginalWidthOffset = 12;
const unsigned kTex2OriginalHeightOffset = 14;

// Offsets in the generation-1 header.
const unsigned kTex1Log2WidthOffset = 0;
const unsigned kTex1Log2HeightOffset = 1;
const unsigned kTex1CodeOffset = 2;
const unsigned kTex1OriginalWidthOffset = 4;
const unsigned kTex1OriginalHeightOffset = 6;

constexpr Channel R(u8 bits) { return Channel(Channel::CHANNEL_R, bits); }
constexpr Channel G(u8 bits) { return Channel(Channel::CHANNEL_G, bits); }
constexpr Channel B(u8 bits) { return Channel(Channel::CHANNEL_B, bits); }
constexpr Channel A(u8 bits) { return Channel(Channel::CHANNEL_A, bits); }
constexpr Channel X(u8 bits) { return Channel(Channel::CHANNEL_X, bits); }

constexpr PixelFormat Raw(u8 numberFormatByte1, Channel c0, Channel c1, Channel c2, Channel c3 = Channel())
{
    return PixelFormat(Compression(Compression::CMP_RAW, 0), NumberFormat(0, numberFormatByte1), c0, c1, c2, c3);
}

constexpr PixelFormat Palette(u8 indexBits, Channel c0, Channel c1, Channel c2, Channel c3)
{
    return PixelFormat(Compression(Compression::CMP_PALETTE, indexBits), NumberFormat(), c0, c1, c2, c3);
}

struct Tex2SubFormat
{
    unsigned bitsPerPixel;
    PixelFormat format;
};

// Indexed by sub-format; entries 0 and 12-15 are the empty format at 2 bits per pixel.
const Tex2SubFormat kTex2SubFormats[16] = {
    {kUnlistedSubFormatBits, PixelFormat()},
    {24, Raw(0, R(8), G(8), B(8))},
    {32, Raw(kGrouped4x1, A(8), B(8), G(8), R(8))},
    {16, Raw(kGrouped2x1, R(5), G(5), B(5), A(1))},
    {16, Raw(kGrouped2x1, R(4), G(4), B(4), A(4))},
    {16, Raw(kGrouped2x1, R(5), G(6), B(5))},
    {24, Raw(0, B(8), G(8), R(8))},
    {16, Raw(kGrouped2x1, A(1), R(5), G(5), B(5))},
    {2, Raw(kGrouped4x1, A(8), R(8), G(8), B(8))},
    {32, Raw(kGrouped4x1, X(8), R(8), G(8), B(8))},
    {2, Raw(kGrouped2x1, R(5), G(5), B(5), X(1))},
    {16, Raw(kGrouped2x1, A(4), R(4), G(4), B(4))},
    {kUnlistedSubFormatBits, PixelFormat()},
    {kUnlistedSubFormatBits, PixelFormat()},
    {kUnlistedSubFormatBits, PixelFormat()},
    {kUnlistedSubFormatBits, PixelFormat()},
};

struct Tex1Code
{
    unsigned bitsPerPixel; // 0: not size-checked (PVR)
    PixelFormat format;
};

Tex1Code const* GetTex1Codes()
{
    static const Tex1Code s_codes[kTex1CodeCount] = {
        {24, Raw(0, R(8), G(8), B(8))},
        {32, Raw(kGrouped4x1, A(8), B(8), G(8), R(8))},
        {32, Raw(kGrouped4x1, A(8), B(8), G(8), R(8))},
        {16, Raw(kGrouped2x1, A(1), B(5), G(5), R(5))},
        {16, Raw(kGrouped2x1, A(4), B(4), G(4), R(4))},
        {8, Palette(kPaletteIndexBits8, A(8), B(8), G(8), R(8))},
        {4, Palette(kPaletteIndexBits4, A(8), B(8), G(8), R(8))},
        {8, Palette(kPaletteIndexBits8, A(1), B(5), G(5), R(5))},
        {4, Palette(kPaletteIndexBits4, A(1), B(5), G(5), R(5))},
        {8, Palette(kPaletteIndexBits8, A(4), B(4), G(4), R(4))},
        {4, Palette(kPaletteIndexBits4, A(4), B(4), G(4), R(4))},
        {0, PixelFormat::PF_PVR2_ALPHA},
        {0, PixelFormat::PF_PVR4_ALPHA},
        {0, PixelFormat::PF_PVR2},
        {0, PixelFormat::PF_PVR4},
        {16, Raw(kGrouped2x1, R(5), G(5), B(5), A(1))},
        {16, Raw(kGrouped2x1, R(4), G(4), B(4), A(4))},
        {16, Raw(kGrouped2x1, R(5), G(6), B(5))},
    };
    return s_codes;
}

// Generation 3: one pointer and size per stored block. Blocks past a size table
// that the file cut short have no entry: they are empty and lie at the end.
class Tex3Data : public TextureSource::Data
{
public:
    u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override
    {
        size = 0;
        if (layer >= info.layers || mip >= info.mipmaps)
        {
            return nullptr;
        }
        size_t index = size_t(mip) + size_t(layer) * info.mipmaps;
        if (index >= m_blocks.size())
        {
            return m_end;
        }
        size = m_sizes[index];
        return m_blocks[index];
    }

    std::vector<u8 const*> m_blocks;
    std::vector<u32> m_sizes;
    u8 const* m_end = nullptr;
};

// Generations 1 and 2: everything after the header, whatever layer and level is asked for.
class SingleBlockData : public TextureSource::Data
{
public:
    SingleBlockData(u8 const* bytes, unsigned size) : m_bytes(bytes), m_size(size) {}

    u8 const* GetLayer(unsigned, unsigned, unsigned& size) const override
    {
        size = m_size;
        return m_bytes;
    }

private:
    u8 const* m_bytes;
    unsigned m_size;
};

u16 ReadU16(u8 const* bytes, unsigned offset)
{
    return u16(bytes[offset] | (bytes[offset + 1] << 8));
}

u32 ReadU32(u8 const* bytes, unsigned offset)
{
    return u32(bytes[offset]) | (u32(bytes[offset + 1]) << 8) | (u32(bytes[offset + 2]) << 16) |
           (u32(bytes[offset + 3]) << 24);
}

// The auxiliary lists: a shortfall inside a list keeps its complete entries and never rejects the file.
void ReadAuxiliaryFields(Vantle::DataStreamReader& reader, TextureSource::Data& data)
{
    reader.Read(data.auxValue);
    u32 pairCount = 0;
    reader.Read(pairCount);
    // Every entry is read before it is stored, so the lists never grow beyond the file's bytes.
    for (u32 i = 0; i < pairCount; ++i)
    {
        TextureSource::AuxPair pair;
        if (!reader.Read(pair.first) || !reader.Read(pair.second))
        {
            break;
        }
        data.auxPairs.push_back(pair);
    }
    u32 indexCount = 0;
    reader.Read(indexCount);
    for (u32 i = 0; i < indexCount; ++i)
    {
        u16 index = 0;
        if (!reader.Read(index))
        {
            break;
        }
        data.auxIndices.push_back(index);
    }
}

// The fewest bits a pixel of `format` takes in a file: its channels when raw, the bits per pixel of
// the block-compressed and palette formats (a lower bound for the smallest levels, whose blocks
// hold more). Zero for kinds no consumer decodes, which then need no bytes.
unsigned GetLeastStoredBitsPerPixel(PixelFormat const& format)
{
    u8 const subKind = format.compression.subKind;
    switch (format.compression.kind)
    {
    case Compression::CMP_RAW:
        return format.GetBitsPerPixel();
    case Compression::CMP_DXT:
        return subKind == kDxt1Version ? kHalfByteBits : kByteBits;
    case Compression::CMP_ETC:
    case Compression::CMP_ETC1_A8:
        return kHalfByteBits;
    case Compression::CMP_PVR:
        return subKind == kPvr2Bits ? kPvr2Bits : kPvr4Bits;
    case Compression::CMP_PALETTE:
        return subKind == kPaletteIndexBits4 ? kPaletteIndexBits4 : kPaletteIndexBits8;
    case Compression::CMP_ATITC:
        return subKind == kAtitcRgb ? kHalfByteBits : kByteBits;
    default:
        return 0;
    }
}

// The fewest bytes level `mip` of the texture can be stored in.
u64 GetLeastLevelBytes(Vantle::TextureInfo::DataInfo const& info, unsigned mip)
{
    u64 const bits = u64(GetLeastStoredBitsPerPixel(info.pixelFormat)) * info.GetLevelWidth(mip) * info.GetLevelHeight(mip);
    return (bits + kByteBits - 1) / kByteBits;
}

std::unique_ptr<SingleBlockData> MakeSingleBlock(u8 const* bytes, unsigned size, unsigned headerSize,
                                                 PixelFormat const& format, unsigned log2Width, unsigned log2Height,
                                                 u16 originalWidth, u16 originalHeight)
{
    auto data = std::make_unique<SingleBlockData>(bytes + headerSize, size - headerSize);
    data->info.pixelFormat = format;
    data->info.type = Vantle::TextureInfo::TEXTURE_TYPE_2D;
    data->info.width = u16(1u << log2Width);
    data->info.height = u16(1u << log2Height);
    data->info.layers = 1;
    data->info.mipmaps = 1;
    data->info.originalWidth = originalWidth;
    data->info.originalHeight = originalHeight;
    return data;
}
} // namespace TextureFileFormatLocal
} // namespace

namespace Vantle
{
namespace TextureFileFormat
{

TextureSource::Data* Tex3Format::Read(void const* bytes, unsigned size)
{
    using namespace TextureFileFormatLocal;
    DataStreamReader reader(bytes, size, Endian::ENDIANNESS_LITTLE);
    u32 magic = 0;
    reader.Read(magic);
    if (magic != kMagic)
    {
        return nullptr;
    }
    auto data = std::make_unique<Tex3Data>();
    Vantle::Read(reader, data->info);
    if (reader.HasError())
    {
        return nullptr;
    }
    ReadAuxiliaryFields(reader, *data);

    // Each block must hold at least the bytes its level's pixels take, so a few bytes cannot
    // declare a picture that its users then spend seconds allocating and decoding. The size table
    // is checked against the bytes left before it is read: a table the file cuts short leaves
    // blocks empty, which only pixels that take no bytes can be.
    u64 const blockCount = u64(data->info.layers) * data->info.mipmaps;
    u64 const heldSizes = std::min<u64>(blockCount, reader.GetRemaining() / kSizeEntryBytes);
    if (heldSizes < blockCount && GetLeastLevelBytes(data->info, data->info.mipmaps - 1u) > 0)
    {
        return nullptr;
    }
    data->m_sizes.resize(size_t(heldSizes));
    for (u32& blockSize : data->m_sizes)
    {
        reader.Read(blockSize);
    }

    u8 const* base = static_cast<u8 const*>(bytes);
    u32 position = reader.GetPosition();
    data->m_blocks.reserve(data->m_sizes.size());
    for (size_t index = 0; index < data->m_sizes.size(); ++index)
    {
        u32 const blockSize = data->m_sizes[index];
        unsigned const mip = unsigned(index % data->info.mipmaps);
        if (blockSize > size - position || blockSize < GetLeastLevelBytes(data->info, mip))
        {
            return nullptr;
        }
        data->m_blocks.push_back(base + position);
        position += blockSize;
    }
    data->m_end = base + position;
    return data.release();
}

TextureSource::Data* Tex2Format::Read(void const* bytes, unsigned size)
{
    using namespace TextureFileFormatLocal;
    u8 const* file = static_cast<u8 const*>(bytes);
    if (!file || size <= kHeaderSize || ReadU16(file, kTex2VersionOffset) != kVersion)
    {
        return nullptr;
    }
    unsigned log2Width = file[kTex2Log2WidthOffset];
    unsigned log2Height = file[kTex2Log2HeightOffset];
    unsigned mipCount = file[kTex2MipCountOffset];
    // Sizes beyond 16 bits cannot be described and would overflow the size check.
    if (log2Width > kMaxLog2Size || log2Height > kMaxLog2Size)
    {
        return nullptr;
    }
    if (mipCount > (log2Width > log2Height ? log2Width : log2Height) + 1)
    {
        return nullptr;
    }
    u32 formatWord = ReadU32(file, kTex2FormatOffset);
    u32 family = formatWord & kFamilyMask;
    Tex2SubFormat const& subFormat = kTex2SubFormats[formatWord & kSubFormatMask];
    unsigned bitsPerPixel = 0;
    switch (family)
    {
    case kFamilyRaw:
        bitsPerPixel = subFormat.bitsPerPixel;
        break;
    case kFamilyPvr2:
        bitsPerPixel = kPvr2Bits;
        break;
    case kFamilyPvr4:
        bitsPerPixel = kPvr4Bits;
        break;
    default:
        return nullptr;
    }

    u64 expected = kHeaderSize;
    u64 width = u64(1) << log2Width;
    u64 height = u64(1) << log2Height;
    for (unsigned mip = 0; mip < mipCount; ++mip)
    {
        expected += (bitsPerPixel * width * height) / 8;
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    if (expected != size)
    {
        return nullptr;
    }

    PixelFormat format = subFormat.format;
    if (family == kFamilyPvr2)
    {
        format.compression = Compression(Compression::CMP_PVR, kPvr2Bits);
    }
    else if (family == kFamilyPvr4)
    {
        format.compression = Compression(Compression::CMP_PVR, kPvr4Bits);
    }
    return MakeSingleBlock(file, size, kHeaderSize, format, log2Width, log2Height,
                           ReadU16(file, kTex2OriginalWidthOffset), ReadU16(file, kTex2OriginalHeightOffset))
        .release();
}

TextureSource::Data* Tex1Format::Read(void const* bytes, unsigned size)
{
    using namespace TextureFileFormatLocal;
    u8 const* file = static_cast<u8 const*>(bytes);
    if (!file || size <= kHeaderSize)
    {
        return nullptr;
    }
    unsigned code = file[kTex1CodeOffset];
    unsigned log2Width = file[kTex1Log2WidthOffset];
    unsigned log2Height = file[kTex1Log2HeightOffset];
    if (code >= kTex1CodeCount || log2Width > kMaxLog2Size || log2Height > kMaxLog2Size)
    {
        return nullptr;
    }
    Tex1Code const& entry = GetTex1Codes()[code];
    if (entry.bitsPerPixel != 0)
    {
        u64 rowBytes = ((u64(entry.bitsPerPixel) << log2Width) + 7) >> 3;
        if (kHeaderSize + (rowBytes << log2Height) != size)
        {
            return nullptr;
        }
    }
    return MakeSingleBlock(file, size, kHeaderSize, entry.format, log2Width, log2Height,
                           ReadU16(file, kTex1OriginalWidthOffset), ReadU16(file, kTex1OriginalHeightOffset))
        .release();
}

namespace
{
// Loaders read textures on worker threads while the slot may still be written at start-up.
std::atomic<ReadFunction> s_vectorImageReader{nullptr};

TextureSource::Data* ReadVectorImage(void const* bytes, unsigned size)
{
    ReadFunction reader = s_vectorImageReader.load(std::memory_order_acquire);
    return reader != nullptr ? reader(bytes, size) : nullptr;
}
} // namespace

void RegisterVectorImageReader(ReadFunction reader)
{
    s_vectorImageReader.store(reader, std::memory_order_release);
}

ReadFunction const kReaders[] = {
    &Tex3Format::Read, &DDSFormat::Read, &ReadVectorImage, &Tex2Format::Read, &Tex1Format::Read, &FreeImageLib::Read,
};
unsigned const kReaderCount = sizeof(kReaders) / sizeof(kReaders[0]);

TextureSource::Data* ReadWithFirstReader(void const* bytes, unsigned size)
{
    for (unsigned i = 0; i < kReaderCount; ++i)
    {
        if (TextureSource::Data* data = kReaders[i](bytes, size))
        {
            return data;
        }
    }
    return nullptr;
}

} // namespace TextureFileFormat
} // namespace Vantle
