/*
 * Decodes a picture held in memory into a texture block of one layer and one level. ReadFormat
 * drives the work: it detects the format, checks the declared size against TextureLimits, decodes,
 * widens to 32 bits where needed, flips the rows and hands the bitmap to a FreeImageData, which
 * owns it from then on. FreeImage reads the bytes through callbacks over a MemoryHandle, whose
 * position has to be back at 0 before each load. IsWithinLimits leaves the reason for a refusal in
 * a per-thread string that ReadFormat clears at its start.
 */
#include "renderer/texturedata/FreeImageLib.h"

#include "renderer/texturedata/TextureChannelMasks.h"
#include "renderer/texturedata/TextureLimits.h"

#include <FreeImage.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace
{
namespace FreeImageLibLocal
{
using Vantle::TextureSource;
using Channel = Vantle::TextureInfo::ChannelDescription;

// Per thread: pictures may be read on worker threads.
thread_local std::string s_lastRefusal;
const u8 kChannelBits16 = 16;
const unsigned kBitsPerByte = 8;

// GIF layout: logical screen after the 6-byte signature, then an optional colour
// table, extensions (0x21) and the first image descriptor (0x2C).
const unsigned kGifScreenWidthOffset = 6;
const unsigned kGifScreenHeightOffset = 8;
const unsigned kGifScreenFlagsOffset = 10;
// Six signature bytes and the seven of the logical screen; the colour table, if there is one,
// starts here.
const unsigned kGifScreenEnd = 13;
const u8 kGifColourTableFlag = 0x80;
// These three bits hold n for a table of 2^(n+1) entries of three bytes.
const u8 kGifColourTableSizeMask = 0x07;
const u8 kGifExtension = 0x21;
const u8 kGifImageDescriptor = 0x2C;
// Counted from the introducer byte, as are the two offsets below.
const unsigned kGifDescriptorSize = 10;
const unsigned kGifDescriptorWidthOffset = 5;
const unsigned kGifDescriptorHeightOffset = 7;
/// The Targa header: its length and the places of the fields that size what a reader allocates
/// (both formats store 16-bit numbers low byte first).
const unsigned kTargaHeaderSize = 18;
const unsigned kTargaColourMapTypeOffset = 1;
const unsigned kTargaImageTypeOffset = 2;
const unsigned kTargaColourMapEntryBitsOffset = 7;
const unsigned kTargaWidthOffset = 12;
const unsigned kTargaHeightOffset = 14;
const unsigned kTargaPixelBitsOffset = 16;

// The formats this engine's FreeImage configuration registers, in registration order.
const FREE_IMAGE_FORMAT kSupportedFormats[] = {FIF_JPEG, FIF_PNG, FIF_TARGA, FIF_GIF};

std::once_flag s_initialiseOnce;

void DeInitialiseAtExit()
{
    FreeImage_DeInitialise();
}

// The whole file in memory, read through FreeImage's I/O callbacks.
struct MemoryHandle
{
    u8 const* bytes;
    unsigned size;
    // Stays between 0 and size. MemoryRead subtracts it from size unsigned, so a position past the
    // end would turn into a huge remaining count.
    unsigned position;
};

// Works like fread: only whole items are copied and their number is returned. With 10 bytes left,
// size 4 and count 5, it copies 2 items, moves 8 bytes on and leaves the last 2 unread.
unsigned DLL_CALLCONV MemoryRead(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    MemoryHandle* memory = static_cast<MemoryHandle*>(handle);
    // Keeps the division below from dividing by zero.
    if (size == 0)
    {
        return 0;
    }
    unsigned remaining = memory->size - memory->position;
    unsigned items = remaining / size < count ? remaining / size : count;
    if (items == 0)
    {
        return 0;
    }
    std::memcpy(buffer, memory->bytes + memory->position, size_t(items) * size);
    memory->position += items * size;
    return items;
}

unsigned DLL_CALLCONV MemoryWrite(void*, unsigned size, unsigned, fi_handle)
{
    return size;
}

// Returns 0 on success and 1 on failure, as fseek callers expect, but a failed seek still moves
// the position to the nearest end. In a 100-byte file, -20 from SEEK_END lands on 80, while +5
// from SEEK_END stops at 100 and returns 1. Landing exactly on the size is allowed; the next read
// then gives no items.
int DLL_CALLCONV MemorySeek(fi_handle handle, long offset, int origin)
{
    MemoryHandle* memory = static_cast<MemoryHandle*>(handle);
    long long base = 0;
    switch (origin)
    {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = memory->position;
        break;
    case SEEK_END:
        base = memory->size;
        break;
    default:
        return 1;
    }
    // Summed in 64 bits so that a large offset cannot wrap round into the valid range.
    long long target = base + offset;
    if (target < 0)
    {
        memory->position = 0;
        return 1;
    }
    if (target > (long long)memory->size)
    {
        memory->position = memory->size;
        return 1;
    }
    memory->position = unsigned(target);
    return 0;
}

long DLL_CALLCONV MemoryTell(fi_handle handle)
{
    return long(static_cast<MemoryHandle*>(handle)->position);
}

FreeImageIO MakeMemoryIO()
{
    FreeImageIO io;
    io.read_proc = &MemoryRead;
    io.write_proc = &MemoryWrite;
    io.seek_proc = &MemorySeek;
    io.tell_proc = &MemoryTell;
    return io;
}

struct BitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
typedef std::unique_ptr<FIBITMAP, BitmapDeleter> BitmapPtr;

// Owns the bitmap; when its rows are padded, also a packed copy made at creation.
class FreeImageData : public TextureSource::Data
{
public:
    // FreeImage pads each row to a multiple of four bytes: the pitch is the padded length, the
    // line the used one. A 24-bit picture 5 pixels wide has a line of 15 and a pitch of 16, so one
    // byte per row is left out of the packed copy. When both are equal the bitmap's own bits serve
    // as they are. Rows are taken in their stored order, so any flip must be done before this.
    explicit FreeImageData(BitmapPtr bitmap) : m_bitmap(std::move(bitmap))
    {
        unsigned line = FreeImage_GetLine(m_bitmap.get());
        unsigned pitch = FreeImage_GetPitch(m_bitmap.get());
        unsigned height = FreeImage_GetHeight(m_bitmap.get());
        m_size = line * height;
        if (line == pitch)
        {
            m_pixels = FreeImage_GetBits(m_bitmap.get());
            return;
        }
        m_packed.reset(new u8[m_size > 0 ? m_size : 1]);
        for (unsigned row = 0; row < height; ++row)
        {
            std::memcpy(m_packed.get() + size_t(row) * line, FreeImage_GetScanLine(m_bitmap.get(), int(row)), line);
        }
        m_pixels = m_packed.get();
    }

    // Layer and level are ignored, as there is just one of each. The pointer belongs to the block
    // and ends with it.
    u8 const* GetLayer(unsigned, unsigned, unsigned& size) const override
    {
        size = m_size;
        return m_pixels;
    }

private:
    BitmapPtr m_bitmap;
    std::unique_ptr<u8[]> m_packed;
    // Points into m_bitmap or m_packed, whichever holds the packed rows, and owns nothing itself.
    u8 const* m_pixels = nullptr;
    unsigned m_size = 0;
};

bool IsSupportedFormat(FREE_IMAGE_FORMAT format)
{
    for (FREE_IMAGE_FORMAT supported : kSupportedFormats)
    {
        if (supported == format)
        {
            return true;
        }
    }
    return false;
}

// Judges the size the picture will have once decoded, and on refusal leaves the text for
// GetLastRefusal. An 8-bit picture of 1000 x 1000 counts as 4,000,000 bytes and a 24-bit one as
// much, while a 48-bit one counts 6 bytes per pixel. The product is made in 64 bits so that large
// sides cannot wrap to a small number.
bool IsWithinLimits(unsigned width, unsigned height, unsigned bitsPerPixel)
{
    using Vantle::TextureLimits;
    // Palette and grey pictures are widened to 32 bits per pixel.
    u64 bytesPerPixel = bitsPerPixel < 32 ? 4 : bitsPerPixel / kBitsPerByte;
    if (TextureLimits::Allow(width, height, u64(width) * height * bytesPerPixel))
    {
        return true;
    }
    s_lastRefusal = std::to_string(width) + " x " + std::to_string(height) +
                    " picture is larger than a texture may be (" + std::to_string(TextureLimits::GetMaxSide()) +
                    " a side, " + std::to_string(TextureLimits::GetMaxDecodedBytes()) + " bytes decoded)";
    return false;
}

// Low byte first: 0x40, 0x01 gives 0x0140, or 320. There is no bounds check here, so callers make
// sure both bytes exist.
u16 ReadGifU16(u8 const* bytes, unsigned offset)
{
    return u16(bytes[offset] | (bytes[offset + 1] << 8));
}

// FreeImage cannot read only a GIF's header, so the logical screen and the first
// image's descriptor, which give the sizes it allocates, are checked here.
bool GifIsWithinLimits(u8 const* bytes, unsigned size)
{
    if (size < kGifScreenEnd)
    {
        return false;
    }
    // The canvas can be larger than the first image, so it is checked separately. GIF pixels are
    // palette indices, hence 8 bits, which IsWithinLimits counts as 4 bytes.
    if (!IsWithinLimits(ReadGifU16(bytes, kGifScreenWidthOffset), ReadGifU16(bytes, kGifScreenHeightOffset), 8))
    {
        return false;
    }
    u8 packed = bytes[kGifScreenFlagsOffset];
    u64 position = kGifScreenEnd;
    if (packed & kGifColourTableFlag)
    {
        // Skips the table: size bits of 7 give 3 << 8 = 768 bytes, which is 256 entries.
        position += 3u << ((packed & kGifColourTableSizeMask) + 1);
    }
    while (position < size)
    {
        u8 introducer = bytes[position];
        if (introducer == kGifImageDescriptor)
        {
            // The whole descriptor must be in the file before its width and height are read.
            if (position + kGifDescriptorSize > size)
            {
                return false;
            }
            return IsWithinLimits(ReadGifU16(bytes, unsigned(position) + kGifDescriptorWidthOffset),
                                  ReadGifU16(bytes, unsigned(position) + kGifDescriptorHeightOffset), 8);
        }
        // Only extensions may stand before the first image; the end marker or a stray byte here
        // means there is no picture to size. Such a refusal leaves the refusal text empty.
        if (introducer != kGifExtension)
        {
            return false;
        }
        // Introducer and label, then sub-blocks up to an empty one.
        position += 2;
        // Each sub-block is a length byte followed by that many bytes. A length running past the
        // end of the file pushes the position beyond size, which ends both loops and refuses the
        // file.
        while (position < size && bytes[position] != 0)
        {
            position += 1u + bytes[position];
        }
        // Steps over the empty sub-block that closes the extension.
        position += 1;
    }
    return false;
}

// FreeImage's reading of a Targa header trusts its colour map and pixel sizes, and takes a file
// as Targa by its footer alone: a damaged header makes it ask for absurd amounts of memory. The
// header is checked against what the format allows first.
bool TargaHeaderIsValid(u8 const* bytes, unsigned size)
{
    if (size < kTargaHeaderSize)
    {
        return false;
    }
    u8 const mapType = bytes[kTargaColourMapTypeOffset];
    u8 const imageType = bytes[kTargaImageTypeOffset];
    u8 const mapEntryBits = bytes[kTargaColourMapEntryBitsOffset];
    u8 const pixelBits = bytes[kTargaPixelBitsOffset];
    // Types 1 and 9 index a colour map, 2 and 10 hold true colour, 3 and 11 grey; 9 to 11 are the
    // run-length coded forms.
    bool const mapped = imageType == 1 || imageType == 9;
    bool const knownType = mapped || imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11;
    bool const knownPixel = pixelBits == 8 || pixelBits == 15 || pixelBits == 16 || pixelBits == 24 || pixelBits == 32;
    // Without a colour map the image must not be a mapped type. With one, the entry size has to be
    // valid even when the image does not use the map.
    bool const knownMap = mapType == 0 ? !mapped
                                       : mapType == 1 && (mapEntryBits == 15 || mapEntryBits == 16 ||
                                                          mapEntryBits == 24 || mapEntryBits == 32);
    // The size check comes last, so a refusal text is left only for a header that is otherwise
    // acceptable.
    return knownType && knownPixel && knownMap &&
           IsWithinLimits(ReadGifU16(bytes, kTargaWidthOffset), ReadGifU16(bytes, kTargaHeightOffset), pixelBits);
}

// Reads only the header where the format can, to refuse huge pictures before decoding them.
bool HeaderIsWithinLimits(FREE_IMAGE_FORMAT format, FreeImageIO& io, MemoryHandle& memory)
{
    if (format == FIF_GIF)
    {
        return GifIsWithinLimits(memory.bytes, memory.size);
    }
    // A Targa file that passes still goes through the header-only load below.
    if (format == FIF_TARGA && !TargaHeaderIsValid(memory.bytes, memory.size))
    {
        return false;
    }
    // Lets the file through unmeasured; ReadFormat checks the size again after decoding.
    if (!FreeImage_FIFSupportsNoPixels(format))
    {
        return true;
    }
    // Format detection may have moved the position, and the loader starts reading wherever it
    // stands.
    memory.position = 0;
    BitmapPtr header(FreeImage_LoadFromHandle(format, &io, &memory, FIF_LOAD_NOPIXELS));
    memory.position = 0;
    if (!header)
    {
        return false;
    }
    return IsWithinLimits(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()),
                          FreeImage_GetBPP(header.get()));
}

// Describes the pixel by its channel masks. FreeImage gives no alpha mask, so alpha is whatever
// part of the pixel the colours leave free: with 32 bits and colours covering 0x00FFFFFF it is
// 0xFF000000, with 24 bits it is 0.
Vantle::TextureInfo::PixelFormat MakeBitmapFormat(FIBITMAP* bitmap)
{
    using Vantle::TextureChannelMasks::Candidate;
    unsigned bitsPerPixel = FreeImage_GetBPP(bitmap);
    // Shifting a 32-bit value by 32 is undefined, so full-width pixels get their mask directly.
    u32 pixelBits = bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bitsPerPixel) - 1;
    u32 red = FreeImage_GetRedMask(bitmap);
    u32 green = FreeImage_GetGreenMask(bitmap);
    u32 blue = FreeImage_GetBlueMask(bitmap);
    u32 colour = red | green | blue;
    Candidate candidates[5] = {
        {red, Channel::CHANNEL_R},
        {green, Channel::CHANNEL_G},
        {blue, Channel::CHANNEL_B},
        {pixelBits & ~colour, Channel::CHANNEL_A},
        {colour & ~pixelBits, Channel::CHANNEL_X},
    };
    return Vantle::TextureChannelMasks::MakeRawFormat(candidates, 5);
}
} // namespace FreeImageLibLocal
} // namespace

namespace Vantle
{
namespace TextureFileFormat
{

// May be called from several threads at once: call_once runs the body a single time and makes the
// others wait until it is done. TRUE limits FreeImage to its built-in plugins.
void FreeImageLib::Initialise()
{
    std::call_once(FreeImageLibLocal::s_initialiseOnce, [] {
        FreeImage_Initialise(TRUE);
        std::atexit(&FreeImageLibLocal::DeInitialiseAtExit);
    });
}

std::string const& FreeImageLib::GetLastRefusal()
{
    return FreeImageLibLocal::s_lastRefusal;
}

TextureSource::Data* FreeImageLib::Read(void const* bytes, unsigned size)
{
    return ReadFormat(bytes, size);
}

// A failed step returns null, and BitmapPtr frees whatever was decoded by then. On success the
// caller owns the returned block.
TextureSource::Data* FreeImageLib::ReadFormat(void const* bytes, unsigned size)
{
    using namespace FreeImageLibLocal;
    // Otherwise a refusal from an earlier picture on this thread would seem to belong to this one.
    s_lastRefusal.clear();
    if (!bytes || size == 0)
    {
        return nullptr;
    }
    Initialise();
    MemoryHandle memory{static_cast<u8 const*>(bytes), size, 0};
    FreeImageIO io = MakeMemoryIO();
    FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, &memory, 0);
    if (format == FIF_UNKNOWN || !IsSupportedFormat(format) || !FreeImage_FIFSupportsReading(format))
    {
        return nullptr;
    }
    // Has to come before the full load, which is where memory for the pixels is allocated.
    if (!HeaderIsWithinLimits(format, io, memory))
    {
        return nullptr;
    }
    memory.position = 0;
    BitmapPtr bitmap(FreeImage_LoadFromHandle(format, &io, &memory, 0));
    if (!bitmap || !FreeImage_HasPixels(bitmap.get()))
    {
        return nullptr;
    }

    FREE_IMAGE_COLOR_TYPE colourType = FreeImage_GetColorType(bitmap.get());
    // FIC_CMYK is the highest colour type handled; larger values are refused.
    if (colourType > FIC_CMYK)
    {
        return nullptr;
    }
    // Grey, palette and CMYK pixels cannot be described as red, green and blue masks, so they
    // become 32-bit colour. RGB and RGBA pictures keep their layout.
    if (colourType == FIC_MINISWHITE || colourType == FIC_MINISBLACK || colourType == FIC_PALETTE ||
        colourType == FIC_CMYK)
    {
        // The new bitmap is made before reset frees the old one, so the source is still alive
        // during the conversion.
        bitmap.reset(FreeImage_ConvertTo32Bits(bitmap.get()));
        if (!bitmap)
        {
            return nullptr;
        }
    }

    // Asked after the conversion, which may have changed the type. Bitmaps of floats and other
    // sample types stop here.
    FREE_IMAGE_TYPE imageType = FreeImage_GetImageType(bitmap.get());
    if (imageType != FIT_BITMAP && imageType != FIT_RGB16 && imageType != FIT_RGBA16)
    {
        return nullptr;
    }
    BITMAPINFO const* bitmapInfo = FreeImage_GetInfo(bitmap.get());
    unsigned width = FreeImage_GetWidth(bitmap.get());
    unsigned height = FreeImage_GetHeight(bitmap.get());
    // Formats that cannot read only their header are checked once decoded.
    if (!bitmapInfo || !IsWithinLimits(width, height, FreeImage_GetBPP(bitmap.get())))
    {
        return nullptr;
    }
    // FreeImage keeps the bottom row first; the engine wants the top row first.
    FreeImage_FlipVertical(bitmap.get());

    TextureInfo::DataInfo info;
    info.type = TextureInfo::TEXTURE_TYPE_2D;
    info.width = u16(bitmapInfo->bmiHeader.biWidth);
    info.height = u16(bitmapInfo->bmiHeader.biHeight);
    info.originalWidth = width;
    info.originalHeight = height;
    // A 32-bit mask cannot describe pixels of 48 or 64 bits, so the two 16-bit types list their
    // channels directly instead of going through MakeBitmapFormat.
    if (imageType == FIT_RGB16)
    {
        info.pixelFormat = TextureInfo::PixelFormat(
            TextureInfo::Compression(), TextureInfo::NumberFormat(), Channel(Channel::CHANNEL_R, kChannelBits16),
            Channel(Channel::CHANNEL_G, kChannelBits16), Channel(Channel::CHANNEL_B, kChannelBits16));
    }
    else if (imageType == FIT_RGBA16)
    {
        info.pixelFormat = TextureInfo::PixelFormat(
            TextureInfo::Compression(), TextureInfo::NumberFormat(), Channel(Channel::CHANNEL_R, kChannelBits16),
            Channel(Channel::CHANNEL_G, kChannelBits16), Channel(Channel::CHANNEL_B, kChannelBits16),
            Channel(Channel::CHANNEL_A, kChannelBits16));
    }
    else
    {
        info.pixelFormat = MakeBitmapFormat(bitmap.get());
    }

    // Ownership moves here, after the flip and after the last use of the local bitmap; the
    // constructor packs the rows in their final order.
    auto data = std::make_unique<FreeImageData>(std::move(bitmap));
    data->info = info;
    return data.release();
}

} // namespace TextureFileFormat
} // namespace Vantle
