#include "renderer/texturedata/PNGWriter.h"

#include "core/io/File.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureSource.h"

#include <FreeImage.h>

#include <memory>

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

/// What FreeImage's callbacks write through. FreeImage's PNG saver does not stop on a short
/// write, so the callbacks remember one and the writer answers it.
struct WriteTarget
{
    Vantle::File* m_file;
    bool m_failed;
};

WriteTarget* AsTarget(fi_handle handle)
{
    return static_cast<WriteTarget*>(handle);
}

unsigned DLL_CALLCONV FileRead(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    u64 total = u64(size) * count;
    if (total > 0xFFFFFFFFu)
    {
        return 0;
    }
    return AsTarget(handle)->m_file->Read(buffer, unsigned(total)) ? count : 0;
}

unsigned DLL_CALLCONV FileWrite(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    WriteTarget* target = AsTarget(handle);
    u64 total = u64(size) * count;
    if (total > 0xFFFFFFFFu || !target->m_file->Write(buffer, unsigned(total)))
    {
        target->m_failed = true;
        return 0;
    }
    return count;
}

int DLL_CALLCONV FileSeek(fi_handle handle, long offset, int origin)
{
    if (origin < Vantle::FILESEEKMODE_BEGIN || origin > Vantle::FILESEEKMODE_END)
    {
        return -1;
    }
    return AsTarget(handle)->m_file->Seek(Vantle::FileSeekMode(origin), int(offset)) ? 0 : -1;
}

long DLL_CALLCONV FileTell(fi_handle handle)
{
    return long(AsTarget(handle)->m_file->GetPosition());
}

Vantle::TextureInfo::PixelFormat MakeTargetFormat()
{
    using Channel = Vantle::TextureInfo::ChannelDescription;
    return Vantle::TextureInfo::PixelFormat(Vantle::TextureInfo::Compression(),
                                            Vantle::TextureInfo::NumberFormat(0, kGrouped4x1),
                                            Channel(Channel::CHANNEL_A, 8), Channel(Channel::CHANNEL_R, 8),
                                            Channel(Channel::CHANNEL_G, 8), Channel(Channel::CHANNEL_B, 8));
}

struct BitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
typedef std::unique_ptr<FIBITMAP, BitmapDeleter> BitmapPtr;

struct MemoryDeleter
{
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
typedef std::unique_ptr<FIMEMORY, MemoryDeleter> MemoryPtr;

// A FreeImage bitmap holding a copy of the pixels; null for a non-positive size.
BitmapPtr MakeBitmap(unsigned char* bits, int width, int height, bool topDown)
{
    if (!bits || width <= 0 || height <= 0)
    {
        return BitmapPtr();
    }
    Vantle::TextureFileFormat::FreeImageLib::Initialise();
    return BitmapPtr(FreeImage_ConvertFromRawBits(bits, width, height, int(kBytesPerPixel) * width, kBitsPerPixel,
                                                  kRedMask, kGreenMask, kBlueMask, topDown ? TRUE : FALSE));
}

// Locks the source converted to the writer's layout into `lock`; its level 0 pixels and size,
// or false when it yields none or fewer bytes than its size needs.
bool LockConverted(Vantle::SmartPtr<Vantle::TextureSource> const& source, Vantle::TextureSource::AutoLock& lock,
                   u8 const*& bytes, unsigned& width, unsigned& height)
{
    if (!source)
    {
        return false;
    }
    lock.Set(Vantle::SmartPtr<Vantle::TextureSource>(new Vantle::TextureConverter(source, MakeTargetFormat())));
    Vantle::TextureSource::Data const* data = lock.GetData();
    if (!data)
    {
        return false;
    }
    unsigned size = 0;
    bytes = data->GetLayer(0, 0, size);
    width = data->info.GetLevelWidth(0);
    height = data->info.GetLevelHeight(0);
    // FreeImage reads a whole picture's worth of bytes; a shorter block must not be handed to it.
    return bytes && size != 0 && u64(size) >= u64(width) * height * kBytesPerPixel;
}
} // namespace PNGWriterLocal
} // namespace

namespace Vantle
{

bool WritePNGFile(unsigned char* bits, int width, int height, File& file, bool topDown)
{
    using namespace PNGWriterLocal;
    if (!file.IsOpen() || !file.CanWrite())
    {
        return false;
    }
    BitmapPtr bitmap = MakeBitmap(bits, width, height, topDown);
    if (!bitmap)
    {
        return false;
    }
    FreeImageIO io;
    io.read_proc = &FileRead;
    io.write_proc = &FileWrite;
    io.seek_proc = &FileSeek;
    io.tell_proc = &FileTell;
    WriteTarget target{&file, false};
    // A write that fails part-way (a full disk) makes the save fail; the caller must hear of it.
    const bool saved = FreeImage_SaveToHandle(FIF_PNG, bitmap.get(), &io, &target, 0) == TRUE;
    return saved && !target.m_failed;
}

bool WritePNGFile(SmartPtr<TextureSource> const& source, File& file)
{
    TextureSource::AutoLock lock;
    u8 const* bytes = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    if (!PNGWriterLocal::LockConverted(source, lock, bytes, width, height))
    {
        return false;
    }
    // FreeImage copies the pixels and does not write to them.
    return WritePNGFile(const_cast<u8*>(bytes), int(width), int(height), file, false);
}

bool EncodePNG(unsigned char* bits, int width, int height, bool topDown, std::vector<u8>& png)
{
    using namespace PNGWriterLocal;
    png.clear();
    BitmapPtr bitmap = MakeBitmap(bits, width, height, topDown);
    MemoryPtr memory(bitmap ? FreeImage_OpenMemory(nullptr, 0) : nullptr);
    if (!memory || !FreeImage_SaveToMemory(FIF_PNG, bitmap.get(), memory.get(), 0))
    {
        return false;
    }
    BYTE* encoded = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.get(), &encoded, &size) || !encoded)
    {
        return false;
    }
    png.assign(encoded, encoded + size);
    return !png.empty();
}

bool EncodePNG(SmartPtr<TextureSource> const& source, std::vector<u8>& png)
{
    png.clear();
    TextureSource::AutoLock lock;
    u8 const* bytes = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    if (!PNGWriterLocal::LockConverted(source, lock, bytes, width, height))
    {
        return false;
    }
    // FreeImage copies the pixels and does not write to them.
    return EncodePNG(const_cast<u8*>(bytes), int(width), int(height), false, png);
}

bool TextureSource::SaveAsPNG(File& file)
{
    // The caller holds a reference to this source; the temporary adds one for the write's locks.
    return WritePNGFile(SmartPtr<TextureSource>(this), file);
}

} // namespace Vantle
