/*
 * Checks how texture blocks are written to a file, including the cases where nothing may be
 * written. A fixture points a file system at a temporary folder; tests write a block or a source
 * there, then inspect the raw bytes or parse them with the matching reader and compare fields and
 * pixels. Layers must be generated before a buffer is written, and a file is closed before its
 * contents are read back.
 */
#include "renderer/texturedata/TextureWriter.h"

#include "core/io/File.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureFileFormat.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TextureWriterTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
typedef std::vector<u8> Bytes;
// The reader returns a raw pointer which the test takes over, so the block is freed even when an
// assertion ends the test early.
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

// Gives each test its own folder and file system, so files of the same name cannot meet. File
// names passed to File are relative to that folder.
class TextureWriterTest : public ::testing::Test
{
protected:
    void SetUp() override { m_fileSystem.Initialise(m_folder.Path().c_str(), false); }

    // Writes the block to `name` and returns the file's bytes.
    std::string Write(Vantle::TextureSource::Data const& data, char const* name)
    {
        Vantle::File file(name, Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        // EXPECT is used because the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(file.Open(&m_fileSystem));
        EXPECT_TRUE(Vantle::TextureWriter::WriteTex3Format(file, data));
        // Closed before reading back, so that the comparison sees the finished file.
        file.Close();
        return VantleTestSupport::ReadFile(m_folder / name);
    }

    // Declared before the file system, so the folder is created first and destroyed last.
    VantleTestSupport::TemporaryFolder m_folder;
    Vantle::FileSystem_Direct m_fileSystem;
};

// Four channels of 8 bits make 4 bytes per pixel. The number format has different halves in its
// second byte, which makes their order on disk visible.
TI::DataInfo Abgr8Info(u16 width, u16 height)
{
    TI::DataInfo info;
    info.pixelFormat = TI::PixelFormat({}, TI::NumberFormat(0, 0x30), {Channel::CHANNEL_A, 8}, {Channel::CHANNEL_B, 8},
                                       {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_R, 8});
    info.width = width;
    info.height = height;
    info.originalWidth = width;
    info.originalHeight = height;
    return info;
}

TEST_F(TextureWriterTest, SmallestBlockWritesTheDocumentedBytes)
{
    Vantle::TextureDataBuffer buffer(Abgr8Info(2, 2));
    // Creates the layer storage to be written. The pixels are not filled in, so this test looks
    // only at the size and the descriptive bytes.
    ASSERT_TRUE(buffer.GenerateLayers());
    std::string file = Write(buffer, "small.tex");
    // The pixels take 2 * 2 * 4 = 16 bytes, which leaves 52 for everything else.
    ASSERT_EQ(file.size(), 68u);
    EXPECT_EQ(file.substr(0, 4), std::string("TEX\x01", 4));
    // Number format byte 1: 0x30 in memory is 0x03 on disk.
    EXPECT_EQ(u8(file[7]), 0x03);
    // The first channel is stored as its bit count followed by its type. The casts to u8 keep the
    // comparison independent of whether char is signed.
    EXPECT_EQ(u8(file[8]), 8);
    EXPECT_EQ(u8(file[9]), Channel::CHANNEL_A);
    EXPECT_EQ(u8(file[48]), 16); // the one block size
}

TEST_F(TextureWriterTest, WrittenFilesReadBackFieldForField)
{
    TI::DataInfo info = Abgr8Info(5, 3);
    info.layers = 2;
    info.mipmaps = 3;
    info.type = TI::TEXTURE_TYPE_VOLUME;
    info.originalWidth = 640;
    info.originalHeight = 480;
    // Set on one channel only, so that a flag lost or moved to another channel is noticed.
    info.pixelFormat.channels[2].sFlag = 1;
    // The right side is 4, so reading back 0 below shows that the region was dropped.
    info.validRegion = Vantle::VantleRectangleT<int>(1, 1, 4, 2);
    Vantle::TextureDataBuffer buffer(info);
    ASSERT_TRUE(buffer.GenerateLayers());
    for (unsigned layer = 0; layer < 2; ++layer)
    {
        for (unsigned mip = 0; mip < 3; ++mip)
        {
            unsigned size = 0;
            u8* bytes = buffer.GetLayerWritable(layer, mip, size);
            for (unsigned i = 0; i < size; ++i)
            {
                // The blocks start at 0, 30, 60, 100, 130 and 160, so a swapped layer or level
                // shows in the first byte.
                bytes[i] = u8(layer * 100 + mip * 30 + i);
            }
        }
    }
    buffer.auxValue = 0x40490FDB;
    // 0xFFFFFFFF here and 65535 below are the largest values of their types and would not survive
    // storage in a narrower field.
    buffer.auxPairs = {{1, 2}, {0xFFFFFFFF, 7}};
    buffer.auxIndices = {3, 65535};

    std::string file = Write(buffer, "levels.tex");
    DataPtr data(Vantle::TextureFileFormat::Tex3Format::Read(file.data(), unsigned(file.size())));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->info.pixelFormat == info.pixelFormat);
    EXPECT_EQ(data->info.pixelFormat.channels[2].sFlag, 1);
    EXPECT_EQ(data->info.type, TI::TEXTURE_TYPE_VOLUME);
    EXPECT_EQ(data->info.width, 5);
    EXPECT_EQ(data->info.height, 3);
    EXPECT_EQ(data->info.layers, 2);
    EXPECT_EQ(data->info.mipmaps, 3);
    EXPECT_EQ(data->info.originalWidth, 640u);
    EXPECT_EQ(data->info.originalHeight, 480u);
    // The valid region is not stored.
    EXPECT_EQ(data->info.validRegion.right, 0);
    EXPECT_EQ(data->auxValue, 0x40490FDBu);
    ASSERT_EQ(data->auxPairs.size(), 2u);
    EXPECT_EQ(data->auxPairs[1].first, 0xFFFFFFFFu);
    EXPECT_EQ(data->auxIndices, (std::vector<u16>{3, 65535}));
    for (unsigned layer = 0; layer < 2; ++layer)
    {
        for (unsigned mip = 0; mip < 3; ++mip)
        {
            unsigned expectedSize = 0;
            u8 const* expected = buffer.GetLayer(layer, mip, expectedSize);
            unsigned size = 0;
            u8 const* bytes = data->GetLayer(layer, mip, size);
            // Stops on a size mismatch, with the layer and level in the message, before the
            // contents are compared.
            ASSERT_EQ(size, expectedSize) << layer << "/" << mip;
            EXPECT_EQ(Bytes(bytes, bytes + size), Bytes(expected, expected + size)) << layer << "/" << mip;
        }
    }
}

TEST_F(TextureWriterTest, SourcesAreLockedForTheWriteAndEmptyOnesWriteNothing)
{
    u8 const pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Vantle::SmartPtr<Vantle::TextureSource> source(
        new Vantle::MemoryBlockTextureSource(Abgr8Info(2, 2), pixels, sizeof(pixels), "pixels"));
    {
        // The inner scope ends the File's life before the contents are read back.
        Vantle::File file("source.tex", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        ASSERT_TRUE(file.Open(&m_fileSystem));
        EXPECT_TRUE(Vantle::TextureWriter::WriteTex3Format(file, source));
    }
    std::string written = VantleTestSupport::ReadFile(m_folder / "source.tex");
    DataPtr data(Vantle::TextureFileFormat::Tex3Format::Read(written.data(), unsigned(written.size())));
    ASSERT_TRUE(data);
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    EXPECT_EQ(Bytes(bytes, bytes + size), Bytes(pixels, pixels + 16));

    // Wraps a null source, so there is no block to write.
    Vantle::SmartPtr<Vantle::TextureSource> empty(
        new Vantle::MemoryBlockTextureSource(Vantle::SmartPtr<Vantle::TextureSource>(), "empty"));
    Vantle::File file("empty.tex", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
    ASSERT_TRUE(file.Open(&m_fileSystem));
    EXPECT_FALSE(Vantle::TextureWriter::WriteTex3Format(file, empty));
    // The position is still at the start, so not even the signature was written before the
    // failure.
    EXPECT_EQ(file.GetPosition(), 0u);
}

TEST_F(TextureWriterTest, FileNotOpenedForWritingGetsNothing)
{
    // The file must exist for opening in read mode to succeed, and its known text shows whether
    // the refused write touched it.
    VantleTestSupport::WriteFile(m_folder / "old.tex", "old");
    Vantle::File file("old.tex", Vantle::FileOpenMode::FILEOPENMODE_READ);
    ASSERT_TRUE(file.Open(&m_fileSystem));
    Vantle::TextureDataBuffer buffer(Abgr8Info(1, 1));
    // The buffer is complete, so the open mode is the only reason left for the write to fail.
    ASSERT_TRUE(buffer.GenerateLayers());
    EXPECT_FALSE(Vantle::TextureWriter::WriteTex3Format(file, buffer));
    file.Close();
    EXPECT_EQ(VantleTestSupport::ReadFile(m_folder / "old.tex"), "old");
}

} // namespace TextureWriterTestLocal
