/*
 * Encodes small pictures with FreeImage, or writes PNG, GIF and Targa bytes by hand, and checks
 * what FreeImageLib::Read makes of them. MakeBitmap draws a fixed 3 x 2 picture, Encode saves a
 * bitmap to bytes and frees it, and ReadAll turns the bytes into owned texture data, or null when
 * the file is refused. The texture limits and the text of the last refusal are global, so a test
 * that changes the limits holds a DefaultLimits to put them back, and the text must be read before
 * the next picture is.
 */
#include "renderer/texturedata/FreeImageLib.h"

#include "renderer/texturedata/TextureFileFormat.h"
#include "renderer/texturedata/TextureLimits.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace FreeImageLibTestLocal
{
namespace TI = Vantle::TextureInfo;
namespace TFF = Vantle::TextureFileFormat;
typedef std::vector<u8> Bytes;
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

// Channels in reading order. FreeImage stores them in another order, which MakeBitmap takes care
// of.
struct Rgba
{
    u8 r, g, b, a;
};

// 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
Rgba const kTop[3] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}};
Rgba const kBottom[3] = {{255, 255, 255, 255}, {0, 0, 0, 0}, {128, 128, 128, 255}};

// Works for 24 and 32 bits a pixel; at 24 the alpha values of the picture are left out. The caller
// owns the bitmap and normally passes it straight to Encode, which frees it.
FIBITMAP* MakeBitmap(unsigned bitsPerPixel)
{
    TFF::FreeImageLib::Initialise();
    FIBITMAP* bitmap = FreeImage_Allocate(3, 2, int(bitsPerPixel));
    unsigned bytesPerPixel = bitsPerPixel / 8;
    // FreeImage keeps the bottom row as scan line 0.
    Rgba const* rows[2] = {kBottom, kTop};
    for (unsigned row = 0; row < 2; ++row)
    {
        u8* line = FreeImage_GetScanLine(bitmap, int(row));
        for (unsigned x = 0; x < 3; ++x)
        {
            u8* pixel = line + x * bytesPerPixel;
            // The FI_RGBA constants are byte offsets within a pixel and depend on the platform; on
            // a little-endian machine blue comes first.
            pixel[FI_RGBA_RED] = rows[row][x].r;
            pixel[FI_RGBA_GREEN] = rows[row][x].g;
            pixel[FI_RGBA_BLUE] = rows[row][x].b;
            if (bytesPerPixel == 4)
            {
                pixel[FI_RGBA_ALPHA] = rows[row][x].a;
            }
        }
    }
    return bitmap;
}

// Takes over the bitmap and unloads it even when saving fails, so a caller must not use it
// afterwards. A failed save gives an empty vector.
Bytes Encode(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags = 0)
{
    FIMEMORY* memory = FreeImage_OpenMemory();
    Bytes bytes;
    if (FreeImage_SaveToMemory(format, bitmap, memory, flags))
    {
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        // The acquired buffer belongs to the memory stream and goes away when that is closed, so
        // the bytes are copied first.
        bytes.assign(data, data + size);
    }
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return bytes;
}

// For an empty vector data() may be null, so Read has to cope with a null pointer and size 0; the
// cutting test starts at length 0.
DataPtr ReadAll(Bytes const& file)
{
    return DataPtr(TFF::FreeImageLib::Read(file.data(), unsigned(file.size())));
}

// The text names the highest bits first, so R8G8B8 stands for the bytes blue, green, red in
// memory.
std::string Channels(TI::PixelFormat const& format)
{
    char text[64];
    format.GetChannelsString(text);
    return text;
}

TEST(FreeImageLibTest, TwentyFourBitRowsArePackedTopRowFirst)
{
    DataPtr data = ReadAll(Encode(MakeBitmap(24), FIF_PNG));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->info.width, 3);
    EXPECT_EQ(data->info.height, 2);
    EXPECT_EQ(data->info.originalWidth, 3u);
    EXPECT_EQ(Channels(data->info.pixelFormat), "R8G8B8");
    EXPECT_EQ(data->info.pixelFormat.numberFormat.GetPackedByte(), 0x20);
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    // 9 bytes a row; FreeImage pads its rows to 12.
    ASSERT_EQ(size, 18u);
    // Grouped 3 x 1: bytes blue, green, red.
    u8 const expected[18] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 18));
    // A picture has one image, and asking for layer 5, level 5 gives that same buffer rather than
    // null.
    EXPECT_EQ(data->GetLayer(5, 5, size), bytes);
}

TEST(FreeImageLibTest, PicturesBecomeThirtyTwoOrTwentyFourBitFormats)
{
    struct Case
    {
        char const* name;
        FREE_IMAGE_FORMAT format;
        unsigned bitsPerPixel;
        char const* channels;
        u8 numberFormat;
        // JPEG does not give back the exact colours, so for it just the format and the size are
        // checked.
        bool lossy;
    };
    Case const cases[] = {
        {"png rgba", FIF_PNG, 32, "A8R8G8B8", 0x30, false},
        {"targa rgba", FIF_TARGA, 32, "A8R8G8B8", 0x30, false},
        {"targa rgb", FIF_TARGA, 24, "R8G8B8", 0x20, false},
        {"jpeg", FIF_JPEG, 24, "R8G8B8", 0x20, true},
    };
    for (Case const& c : cases)
    {
        DataPtr data = ReadAll(Encode(MakeBitmap(c.bitsPerPixel), c.format));
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(Channels(data->info.pixelFormat), c.channels) << c.name;
        EXPECT_EQ(data->info.pixelFormat.numberFormat.GetPackedByte(), c.numberFormat) << c.name;
        EXPECT_EQ(data->info.width, 3) << c.name;
        unsigned size = 0;
        u8 const* bytes = data->GetLayer(0, 0, size);
        // Six pixels make 24 bytes at 32 bits and 18 at 24 bits, which also shows that no row
        // padding is left.
        EXPECT_EQ(size, 3u * 2u * c.bitsPerPixel / 8) << c.name;
        if (!c.lossy)
        {
            // Top-left pixel is red, stored blue, green, red.
            EXPECT_EQ(bytes[0], 0) << c.name;
            EXPECT_EQ(bytes[2], 255) << c.name;
        }
    }
}

TEST(FreeImageLibTest, PaletteAndGreyPicturesAreWidenedToThirtyTwoBits)
{
    // The pixels hold the palette indices 1 and 2. The reader has to look the colours up: entry 1
    // is red 200, green 100, blue 50 and comes out as 50, 100, 200 with an opaque alpha of 255.
    FIBITMAP* palette = FreeImage_Allocate(2, 1, 8);
    RGBQUAD* colours = FreeImage_GetPalette(palette);
    colours[1].rgbRed = 200;
    colours[1].rgbGreen = 100;
    colours[1].rgbBlue = 50;
    colours[2].rgbRed = 0;
    colours[2].rgbGreen = 0;
    colours[2].rgbBlue = 255;
    FreeImage_GetScanLine(palette, 0)[0] = 1;
    FreeImage_GetScanLine(palette, 0)[1] = 2;
    DataPtr data = ReadAll(Encode(palette, FIF_PNG));
    ASSERT_TRUE(data);
    EXPECT_EQ(Channels(data->info.pixelFormat), "A8R8G8B8");
    EXPECT_EQ(data->info.pixelFormat.numberFormat.GetPackedByte(), 0x30);
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    ASSERT_EQ(size, 8u);
    u8 const expected[8] = {50, 100, 200, 255, 255, 0, 0, 255};
    EXPECT_EQ(Bytes(bytes, bytes + 8), Bytes(expected, expected + 8));

    FIBITMAP* grey = FreeImage_Allocate(2, 2, 8);
    RGBQUAD* ramp = FreeImage_GetPalette(grey);
    // Entry i being grey level i makes this a greyscale bitmap. It comes back as 32 bits too,
    // although one channel would hold it.
    for (unsigned i = 0; i < 256; ++i)
    {
        ramp[i].rgbRed = ramp[i].rgbGreen = ramp[i].rgbBlue = u8(i);
    }
    DataPtr greyData = ReadAll(Encode(grey, FIF_JPEG));
    ASSERT_TRUE(greyData);
    EXPECT_EQ(Channels(greyData->info.pixelFormat), "A8R8G8B8");

    FIBITMAP* gif = FreeImage_Allocate(4, 4, 8);
    DataPtr gifData = ReadAll(Encode(gif, FIF_GIF));
    ASSERT_TRUE(gifData);
    EXPECT_EQ(gifData->info.width, 4);
}

TEST(FreeImageLibTest, SixteenBitChannelsKeepTheirDepth)
{
    // Four channels of 2 bytes make 8 bytes a pixel, so 2 x 2 pixels take 32 bytes. Reducing them
    // to 8 bits a channel would give 16.
    FIBITMAP* deep = FreeImage_AllocateT(FIT_RGBA16, 2, 2);
    DataPtr data = ReadAll(Encode(deep, FIF_PNG));
    ASSERT_TRUE(data);
    EXPECT_EQ(Channels(data->info.pixelFormat), "R16G16B16A16");
    unsigned size = 0;
    data->GetLayer(0, 0, size);
    EXPECT_EQ(size, 32u);
}

TEST(FreeImageLibTest, OtherFilesAreNotClaimed)
{
    // This is a well-formed picture that FreeImage can write, yet the reader leaves BMP files
    // alone.
    EXPECT_FALSE(ReadAll(Encode(MakeBitmap(24), FIF_BMP)));
    Bytes text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(ReadAll(text));
    EXPECT_EQ(TFF::FreeImageLib::Read(nullptr, 0), nullptr);
}

// Appends one PNG chunk: length, type, body and CRC, with numbers high byte first. The length
// counts the body alone, while the CRC covers type and body. type must have at least four
// characters.
void PutChunk(Bytes& file, char const* type, Bytes const& body)
{
    u32 length = u32(body.size());
    u8 const lengthBytes[4] = {u8(length >> 24), u8(length >> 16), u8(length >> 8), u8(length)};
    file.insert(file.end(), lengthBytes, lengthBytes + 4);
    Bytes crcInput(type, type + 4);
    crcInput.insert(crcInput.end(), body.begin(), body.end());
    file.insert(file.end(), crcInput.begin(), crcInput.end());
    uLong crc = crc32(0, crcInput.data(), uInt(crcInput.size()));
    u8 const crcBytes[4] = {u8(crc >> 24), u8(crc >> 16), u8(crc >> 8), u8(crc)};
    file.insert(file.end(), crcBytes, crcBytes + 4);
}

TEST(FreeImageLibTest, SmallFileDeclaringAHugePictureIsRefused)
{
    // The signature comes first, then the chunks. 0xEA60 is 60000, and at 4 bytes a pixel the
    // declared picture would need 14.4 billion bytes.
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 60000 x 60000 RGBA, 8 bits a channel: far beyond the decoding limit.
    PutChunk(file, "IHDR", {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 8, 6, 0, 0, 0});
    PutChunk(file, "IEND", {});
    EXPECT_FALSE(ReadAll(file));
}

TEST(FreeImageLibTest, GifDeclaringAHugeScreenOrImageIsRefused)
{
    // Signature, 4 x 4 screen with a 2-entry colour table, a comment extension,
    // then an image descriptor of 65535 x 65535 and a minimal image.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                 0x21, 0xFE, 2, 'h', 'i', 0,
                 0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
    // The screen is a harmless 4 x 4, so checking it is not enough: the reader has to get past the
    // colour table and the comment to reach the size in the image descriptor.
    EXPECT_FALSE(ReadAll(gif));

    Bytes hugeScreen = Encode(FreeImage_Allocate(4, 4, 8), FIF_GIF);
    ASSERT_TRUE(ReadAll(hugeScreen));
    // Bytes 6 to 9 are the screen's width and height, two bytes each. The same file was read just
    // before, so the refusal comes from this change.
    hugeScreen[6] = hugeScreen[7] = hugeScreen[8] = hugeScreen[9] = 0xFF;
    EXPECT_FALSE(ReadAll(hugeScreen));
}

// Tries each shorter length of four encoded files, then each file with one byte inverted. Refusing
// is fine, and so is a picture, as long as its buffer matches what it reports.
TEST(FreeImageLibTest, CutAndCorruptedPicturesFailCleanly)
{
    Bytes const files[] = {Encode(MakeBitmap(32), FIF_PNG), Encode(MakeBitmap(24), FIF_JPEG),
                           Encode(MakeBitmap(32), FIF_TARGA), Encode(FreeImage_Allocate(3, 2, 8), FIF_GIF)};
    for (Bytes const& file : files)
    {
        for (size_t length = 0; length < file.size(); ++length)
        {
            Bytes cut(file.begin(), file.begin() + length);
            DataPtr data = ReadAll(cut);
            if (data)
            {
                // Whatever a damaged file yields is a whole picture of its declared size.
                unsigned size = 0;
                u8 const* bytes = data->GetLayer(0, 0, size);
                // Widened to 64 bits so that the expected size cannot wrap when a damaged header
                // declares large sides.
                EXPECT_EQ(u64(size), u64(data->info.width) * data->info.height *
                                         data->info.pixelFormat.GetBitsPerPixel() / 8);
                // Copying reads each reported byte, which lets a memory checker notice a size
                // larger than the buffer.
                Bytes copy(bytes, bytes + size);
            }
        }
        for (size_t offset = 0; offset < file.size(); ++offset)
        {
            Bytes corrupted = file;
            // Inverting can hit the header as well, so another width, height or format may come
            // out here.
            corrupted[offset] ^= 0xFF;
            DataPtr data = ReadAll(corrupted);
            if (data)
            {
                unsigned size = 0;
                u8 const* bytes = data->GetLayer(0, 0, size);
                Bytes copy(bytes, bytes + size);
                EXPECT_EQ(copy.size(), size);
            }
        }
    }
}

TEST(FreeImageLibTest, LoaderOrderReachesPicturesLast)
{
    Bytes png = Encode(MakeBitmap(24), FIF_PNG);
    // Goes through the common list of readers instead of FreeImageLib directly, so it fails if a
    // reader tried earlier claims PNG bytes.
    DataPtr data(TFF::ReadWithFirstReader(png.data(), unsigned(png.size())));
    ASSERT_TRUE(data);
    EXPECT_EQ(Channels(data->info.pixelFormat), "R8G8B8");
}

// A run-length Targa header for a width x height 24-bit picture, then one packet repeating a
// pixel 128 times.
Bytes MakeTarga(u16 width, u16 height)
{
    // Width and height are stored low byte first: 8234 is 0x202A, written as 0x2A, 0x20.
    Bytes file = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, u8(width), u8(width >> 8), u8(height), u8(height >> 8), 24, 0};
    // The top bit of 0xFF marks a repeat and the low seven bits hold the count less one, 127 + 1 =
    // 128; one pixel of three bytes follows.
    Bytes const packet = {0xFF, 1, 2, 3};
    file.insert(file.end(), packet.begin(), packet.end());
    return file;
}

// Restores the default limits when a test that changes them ends.
struct DefaultLimits
{
    // Being a destructor, it also runs when a failed ASSERT leaves the test early, so later tests
    // still see the defaults.
    ~DefaultLimits()
    {
        Vantle::TextureLimits::Set(Vantle::TextureLimits::kDefaultMaxSide, Vantle::TextureLimits::kDefaultMaxDecodedBytes);
    }
};

TEST(FreeImageLibTest, PicturesLargerThanATextureAreRefusedWithTheReason)
{
    // The table and the message below rely on these defaults; 256 << 20 is the 268435456 in the
    // text.
    EXPECT_EQ(Vantle::TextureLimits::GetMaxSide(), 8192u);
    EXPECT_EQ(Vantle::TextureLimits::GetMaxDecodedBytes(), u64(256) << 20);
    struct Case
    {
        char const* what;
        Bytes file;
        bool read;
    };
    // A picture of 8193 x 1 needs few bytes, so it is refused for its side alone, and 8192 x 1
    // shows that the limit itself is allowed.
    Case const cases[] = {
        // A tiny file that once decoded to 677 MB.
        {"Targa 8234 x 20568", MakeTarga(8234, 20568), false},
        {"Targa 8193 x 1", MakeTarga(8193, 1), false},
        {"PNG 8193 x 1", Encode(FreeImage_Allocate(8193, 1, 24), FIF_PNG), false},
        {"PNG 8192 x 1", Encode(FreeImage_Allocate(8192, 1, 24), FIF_PNG), true},
    };
    for (Case const& c : cases)
    {
        DataPtr data = ReadAll(c.file);
        EXPECT_EQ(bool(data), c.read) << c.what;
        // The text describes the latest read: filled by a refusal, cleared by a success.
        EXPECT_EQ(TFF::FreeImageLib::GetLastRefusal().empty(), c.read) << c.what;
    }
    // The last case in the table succeeded and cleared the text, so the large picture is read
    // again to bring it back.
    ReadAll(MakeTarga(8234, 20568));
    EXPECT_EQ(TFF::FreeImageLib::GetLastRefusal(),
              "8234 x 20568 picture is larger than a texture may be (8192 a side, 268435456 bytes decoded)");
}

TEST(FreeImageLibTest, PictureLimitsFollowTheTextureLimits)
{
    // Declared before the limits change, so that they are restored however the test ends.
    DefaultLimits restore;
    // 3 x 2; pictures of fewer than 32 bits a pixel count as 4 bytes a pixel.
    Bytes const png = Encode(MakeBitmap(24), FIF_PNG);
    ASSERT_TRUE(ReadAll(png));
    Vantle::TextureLimits::Set(2, Vantle::TextureLimits::kDefaultMaxDecodedBytes);
    EXPECT_FALSE(ReadAll(png));
    EXPECT_FALSE(TFF::FreeImageLib::GetLastRefusal().empty());
    // The picture counts as 3 * 2 * 4 = 24 bytes, though its 24-bit pixels take 18. A limit of 23
    // therefore refuses it and 24 lets it through.
    Vantle::TextureLimits::Set(3, 3 * 2 * 4 - 1);
    EXPECT_FALSE(ReadAll(png));
    Vantle::TextureLimits::Set(3, 3 * 2 * 4);
    EXPECT_TRUE(ReadAll(png));
    EXPECT_TRUE(TFF::FreeImageLib::GetLastRefusal().empty());
}

} // namespace FreeImageLibTestLocal
