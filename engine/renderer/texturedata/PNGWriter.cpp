#include "renderer/texturedata/PNGWriter.h"

#include "core/io/File.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureSource.h"

#include <FreeImage.h>

namespace
{
namespace PNGWriterLocal
{

const unsigned kBitsPerPixel = 32;
const unsigned kBytesPerPixel = 4;
const unsigned kRedMask = 0xFF0000;
const unsigned kGreenMask = 0x00FF00;
const unsigned kBlueMask = 0x0000FF;
// A8 R8 G8 B8 grouped 4 x 1: bytes blue, green, red, alpha in memory.
const u8 kGrouped4x1 = 0x30;

Vantle::File* AsFile(fi_handle handle)
{
    return static_cast<Vantle::File*>(handle);
}

unsigned DLL_CALLCONV FileRead(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    u64 total = u64(size) * count;
    if (total > 0xFFFFFFFFu)
    {
        return 0;
    }
    return AsFile(handle)->Read(buffer, unsigned(total)) ? count : 0;
}

unsigned DLL_CALLCONV FileWrite(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    u64 total = u64(size) * count;
    if (total > 0xFFFFFFFFu)
    {
        return 0;
    }
    return AsFile(handle)->Write(buffer, unsigned(total)) ? count : 0;
}

int DLL_CALLCONV FileSeek(fi_handle handle, long offset, int origin)
{
    if (origin < Vantle::FILESEEKMODE_BEGIN || origin > Vantle::FILESEEKMODE_END)
    {
        return -1;
    }
    return AsFile(handle)->Seek(Vantle::FileSeekMode(origin), int(offset)) ? 0 : -1;
}

long DLL_CALLCONV FileTell(fi_handle handle)
{
    return long(AsFile(handle)->GetPosition());
}

Vantle::TextureInfo::PixelFormat MakeTargetFormat()
{
    using Channel = Vantle::TextureInfo::ChannelDescription;
    return Vantle::TextureInfo::PixelFormat(Vantle::TextureInfo::Compression(),
                                            Vantle::TextureInfo::NumberFormat(0, kGrouped4x1),
                                            Channel(Channel::CHANNEL_A, 8), Channel(Channel::CHANNEL_R, 8),
                                            Channel(Channel::CHANNEL_G, 8), Channel(Channel::CHANNEL_B, 8));
}
} // namespace PNGWriterLocal
} // namespace

namespace Vantle
{

bool WritePNGFile(unsigned char* bits, int width, int height, File& file, bool topDown)
{
    using namespace PNGWriterLocal;
    if (!file.IsOpen() || !file.CanWrite() || !bits || width <= 0 || height <= 0)
    {
        return false;
    }
    TextureFileFormat::FreeImageLib::Initialise();
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(bits, width, height, int(kBytesPerPixel) * width, kBitsPerPixel,
                                                    kRedMask, kGreenMask, kBlueMask, topDown ? TRUE : FALSE);
    if (!bitmap)
    {
        return false;
    }
    FreeImageIO io;
    io.read_proc = &FileRead;
    io.write_proc = &FileWrite;
    io.seek_proc = &FileSeek;
    io.tell_proc = &FileTell;
    FreeImage_SaveToHandle(FIF_PNG, bitmap, &io, &file, 0);
    FreeImage_Unload(bitmap);
    return true;
}

bool WritePNGFile(SmartPtr<TextureSource> const& source, File& file)
{
    using namespace PNGWriterLocal;
    if (!source)
    {
        return false;
    }
    SmartPtr<TextureSource> converter(new TextureConverter(source, MakeTargetFormat()));
    TextureSource::AutoLock lock(converter);
    TextureSource::Data const* data = lock.GetData();
    if (!data)
    {
        return false;
    }
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    unsigned width = data->info.GetLevelWidth(0);
    unsigned height = data->info.GetLevelHeight(0);
    // FreeImage reads a whole picture's worth of bytes; a shorter block must not be handed to it.
    if (!bytes || size == 0 || u64(size) < u64(width) * height * kBytesPerPixel)
    {
        return false;
    }
    // FreeImage copies the pixels and does not write to them.
    return WritePNGFile(const_cast<u8*>(bytes), int(width), int(height), file, false);
}

bool TextureSource::SaveAsPNG(File& file)
{
    // The caller holds a reference to this source; the temporary adds one for the write's locks.
    return WritePNGFile(SmartPtr<TextureSource>(this), file);
}

} // namespace Vantle
