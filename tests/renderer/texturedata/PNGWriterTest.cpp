/*
 * Writes small pictures through WritePNGFile, SaveAsPNG and EncodePNG, reads the PNG back with
 * FreeImageLib and compares the bytes. The fixture gives a test its own temporary folder with a
 * file system set up on it; a test creates a File there, writes it, lets it go out of scope and
 * then reads the name back. Row order is the main rule checked: a texture source holds its bottom
 * row first, while raw bits follow the flag passed with them. Other tests cover refusals, such as
 * closed files, empty or short sources and a device that fails part way.
 */
#include "renderer/texturedata/PNGWriter.h"

#include "core/io/File.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace PNGWriterTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
typedef std::vector<u8> Bytes;
// Owns the picture that the reader returns. Null means that the bytes could not be read, so it is
// asserted before the pixels are looked at.
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

class PNGWriterTest : public ::testing::Test
{
protected:
    void SetUp() override { m_fileSystem.Initialise(m_folder.Path().c_str(), false); }

    // The written file read back through the engine's picture reader (top row first, bytes b, g, r, a).
    DataPtr ReadBack(char const* name)
    {
        // Kept in a member so that the bytes outlive the picture read from them, which the test
        // body destroys before the fixture goes. A second call replaces them.
        m_lastFile = VantleTestSupport::ReadFile(m_folder / name);
        return DataPtr(Vantle::TextureFileFormat::FreeImageLib::Read(m_lastFile.data(), unsigned(m_lastFile.size())));
    }

    // Declared before the file system, so it is built first and destroyed last: the folder
    // outlives the file system that works in it.
    VantleTestSupport::TemporaryFolder m_folder;
    Vantle::FileSystem_Direct m_fileSystem;
    std::string m_lastFile;
};

TI::DataInfo Rgba8Info(u16 width, u16 height)
{
    TI::DataInfo info;
    info.pixelFormat = TI::PixelFormat({}, {}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8},
                                       {Channel::CHANNEL_B, 8}, {Channel::CHANNEL_A, 8});
    info.width = width;
    info.height = height;
    return info;
}

// A source starts with its bottom row and ReadBack returns the top row first, so the rows come
// back exchanged: the second memory row, blue, arrives as row 0 and the first, red, as row 1.
TEST_F(PNGWriterTest, SourceFirstMemoryRowBecomesTheBottomRow)
{
    // R8 G8 B8 A8: first row red, second row blue.
    u8 const pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    Vantle::SmartPtr<Vantle::TextureSource> source(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(2, 2), pixels, sizeof(pixels), "pixels"));
    {
        // The block destroys the File before ReadBack opens the same name, so the picture is read
        // only after the writer has let go of it.
        Vantle::File file("shot.png", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        ASSERT_TRUE(file.Open(&m_fileSystem));
        EXPECT_TRUE(Vantle::WritePNGFile(source, file));
    }
    DataPtr data = ReadBack("shot.png");
    ASSERT_TRUE(data);
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    // FreeImage may hand an opaque picture back without its alpha channel.
    unsigned pixelBytes = data->info.pixelFormat.GetBitsPerPixel() / 8;
    // Four pixels without row padding: 12 bytes if the alpha was dropped, 16 if it was kept. Row 1
    // therefore starts at byte 6 or 8.
    ASSERT_EQ(size, 4u * pixelBytes);
    u8 const blue[3] = {255, 0, 0};
    u8 const red[3] = {0, 0, 255};
    EXPECT_EQ(Bytes(bytes, bytes + 3), Bytes(blue, blue + 3));
    EXPECT_EQ(Bytes(bytes + 2 * pixelBytes, bytes + 2 * pixelBytes + 3), Bytes(red, red + 3));
}

TEST_F(PNGWriterTest, SaveAsPNGWritesTheSourceItself)
{
    u8 const pixels[4] = {10, 20, 30, 255};
    Vantle::SmartPtr<Vantle::TextureSource> source(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(1, 1), pixels, sizeof(pixels), "pixel"));
    {
        Vantle::File file("saved.png", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        ASSERT_TRUE(file.Open(&m_fileSystem));
        EXPECT_TRUE(source->SaveAsPNG(file));
    }
    DataPtr data = ReadBack("saved.png");
    ASSERT_TRUE(data);
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    ASSERT_GE(size, 3u);
    u8 const bgr[3] = {30, 20, 10};
    EXPECT_EQ(Bytes(bytes, bytes + 3), Bytes(bgr, bgr + 3));
}

// With true as the last argument the first row given is the top one, so the bytes come back in the
// order in which they went in.
TEST_F(PNGWriterTest, RawBitsTopDownKeepTheirRowOrder)
{
    // Bytes b, g, r, a: top row green, bottom row half-transparent white.
    u8 pixels[8] = {0, 255, 0, 255, 255, 255, 255, 128};
    {
        Vantle::File file("raw.png", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        ASSERT_TRUE(file.Open(&m_fileSystem));
        EXPECT_TRUE(Vantle::WritePNGFile(pixels, 1, 2, file, true));
    }
    DataPtr data = ReadBack("raw.png");
    ASSERT_TRUE(data);
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    // 1 x 2 pixels at 4 bytes. The half-transparent pixel makes the alpha count, so all four
    // channels are compared here.
    ASSERT_EQ(size, 8u);
    EXPECT_EQ(Bytes(bytes, bytes + 8), Bytes(pixels, pixels + 8));
}

TEST_F(PNGWriterTest, UnwritableFilesAndEmptySourcesWriteNothing)
{
    u8 pixels[4] = {1, 2, 3, 4};
    Vantle::File closed("closed.png", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
    EXPECT_FALSE(Vantle::WritePNGFile(pixels, 1, 1, closed, false));

    VantleTestSupport::WriteFile(m_folder / "existing.png", "old");
    Vantle::File readOnly("existing.png", Vantle::FileOpenMode::FILEOPENMODE_READ);
    ASSERT_TRUE(readOnly.Open(&m_fileSystem));
    EXPECT_FALSE(Vantle::WritePNGFile(pixels, 1, 1, readOnly, false));
    readOnly.Close();
    EXPECT_EQ(VantleTestSupport::ReadFile(m_folder / "existing.png"), "old");

    // A source wrapped round a null source is a valid object with no picture to give, a different
    // case from the null pointer tried last.
    Vantle::SmartPtr<Vantle::TextureSource> empty(
        new Vantle::MemoryBlockTextureSource(Vantle::SmartPtr<Vantle::TextureSource>(), "empty"));
    Vantle::File file("empty.png", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
    ASSERT_TRUE(file.Open(&m_fileSystem));
    EXPECT_FALSE(Vantle::WritePNGFile(empty, file));
    // Position 0 shows that the refusal came before the first byte was written, not after a PNG
    // header.
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_FALSE(Vantle::WritePNGFile(Vantle::SmartPtr<Vantle::TextureSource>(), file));
}

TEST_F(PNGWriterTest, WriteThatFailsPartWayIsReportedAsFailure)
{
    // The file opens on its temporary name; that name leads to a device that refuses every byte
    // once the stream's buffer is flushed, as a full disk would.
    std::error_code linkError;
    // The link has to exist before Open, which then follows it when it creates the temporary name.
    // This overload reports an error instead of throwing, so a system that refuses links ends in
    // the skip below.
    std::filesystem::create_symlink("/dev/full", m_folder / "full.pngtmp", linkError);
    if (linkError || !std::filesystem::exists("/dev/full"))
    {
        GTEST_SKIP() << "no /dev/full here";
    }
    // Noise does not compress: the PNG is far larger than any stream buffer.
    const int side = 128;
    std::vector<u8> pixels(static_cast<size_t>(side) * side * 4);
    u32 state = 12345;
    for (u8& byte : pixels)
    {
        // A linear congruential generator modulo 2^32. The fixed seed gives the same picture on
        // each run, and the top byte is used because the low bits of such a sequence repeat after
        // a short cycle.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<u8>(state >> 24);
    }
    Vantle::File file("full.png", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
    ASSERT_TRUE(file.Open(&m_fileSystem));
    EXPECT_FALSE(Vantle::WritePNGFile(pixels.data(), side, side, file, false));
}

TEST_F(PNGWriterTest, SourceWithFewerBytesThanItsSizeIsRefused)
{
    u8 const pixels[8] = {};
    // Already in the writer's own layout (A8 R8 G8 B8 grouped 4 x 1), so no conversion pads it:
    // declares 2 x 2 at 32 bits (16 bytes) but holds 8.
    TI::DataInfo info = Rgba8Info(2, 2);
    info.pixelFormat = TI::PixelFormat({}, TI::NumberFormat(0, 0x30), {Channel::CHANNEL_A, 8}, {Channel::CHANNEL_R, 8},
                                       {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_B, 8});
    // The size passed is 8 while the format asks for 2 x 2 x 4 = 16, so reading rows by the
    // declared size would run 8 bytes past the array.
    Vantle::SmartPtr<Vantle::TextureSource> source(
        new Vantle::MemoryBlockTextureSource(info, pixels, sizeof(pixels), "short"));
    Vantle::File file("short.png", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
    ASSERT_TRUE(file.Open(&m_fileSystem));
    EXPECT_FALSE(Vantle::WritePNGFile(source, file));
}

TEST_F(PNGWriterTest, EncodedPictureIsTheFileTheWriterWrites)
{
    // R8 G8 B8 A8, bottom row first: a red row under a half-transparent blue one.
    u8 const pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 255, 128};
    Vantle::SmartPtr<Vantle::TextureSource> source(
        new Vantle::MemoryBlockTextureSource(Rgba8Info(2, 2), pixels, sizeof(pixels), "pixels"));
    {
        Vantle::File file("written.png", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        ASSERT_TRUE(file.Open(&m_fileSystem));
        ASSERT_TRUE(Vantle::WritePNGFile(source, file));
    }
    Bytes png;
    ASSERT_TRUE(Vantle::EncodePNG(source, png));
    std::string const written = VantleTestSupport::ReadFile(m_folder / "written.png");
    // The two ways out must agree byte for byte, not just in their pixels.
    EXPECT_EQ(png, Bytes(written.begin(), written.end()));

    DataPtr data(Vantle::TextureFileFormat::FreeImageLib::Read(png.data(), unsigned(png.size())));
    ASSERT_TRUE(data);
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    ASSERT_EQ(size, 16u);
    // Read back top row first, bytes b, g, r, a.
    u8 const topDown[16] = {255, 0, 0, 128, 255, 0, 0, 128, 0, 0, 255, 255, 0, 0, 255, 255};
    // The second source row becomes the top one: r, g, b, a = 0, 0, 255, 128 turns into 255, 0, 0,
    // 128. The blue stays at 255, so colours are not multiplied by alpha.
    EXPECT_EQ(Bytes(bytes, bytes + 16), Bytes(topDown, topDown + 16));
}

TEST_F(PNGWriterTest, EncodedRawBitsKeepTheirRowOrder)
{
    // Bytes b, g, r, a: top row green, bottom row half-transparent white.
    u8 pixels[8] = {0, 255, 0, 255, 255, 255, 255, 128};
    Bytes png;
    ASSERT_TRUE(Vantle::EncodePNG(pixels, 1, 2, true, png));
    DataPtr data(Vantle::TextureFileFormat::FreeImageLib::Read(png.data(), unsigned(png.size())));
    ASSERT_TRUE(data);
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    ASSERT_EQ(size, 8u);
    EXPECT_EQ(Bytes(bytes, bytes + 8), Bytes(pixels, pixels + 8));
}

// The vector is refilled with 3 bytes before most calls, so finding it empty shows that a failed
// encode clears it and leaves no older bytes for the caller to take as a picture.
TEST_F(PNGWriterTest, NothingToEncodeLeavesNoBytes)
{
    u8 pixels[4] = {1, 2, 3, 4};
    Bytes png(3, 0);
    EXPECT_FALSE(Vantle::EncodePNG(pixels, 0, 1, false, png));
    EXPECT_TRUE(png.empty());
    png.assign(3, 0);
    EXPECT_FALSE(Vantle::EncodePNG(nullptr, 1, 1, false, png));
    EXPECT_TRUE(png.empty());
    png.assign(3, 0);
    Vantle::SmartPtr<Vantle::TextureSource> empty(
        new Vantle::MemoryBlockTextureSource(Vantle::SmartPtr<Vantle::TextureSource>(), "empty"));
    EXPECT_FALSE(Vantle::EncodePNG(empty, png));
    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(Vantle::EncodePNG(Vantle::SmartPtr<Vantle::TextureSource>(), png));
}

} // namespace PNGWriterTestLocal
