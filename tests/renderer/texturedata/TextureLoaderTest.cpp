#include "renderer/texturedata/TextureLoader.h"

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"
#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureWriter.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TextureLoaderTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
typedef std::vector<u8> Bytes;
using Vantle::SmartPtr;
using Vantle::TextureLoader;

// An id no other test registers.
const unsigned kSearchedSystemId = 0x7E57;

class TextureLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { m_fileSystem.Initialise(m_folder.Path().c_str(), false); }

    // Writes a 2 x 1 ".tex" file whose 8 bytes start at `first`.
    void WriteTex(char const* name, u8 first)
    {
        TI::DataInfo info;
        info.pixelFormat = TI::PixelFormat({}, {}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8},
                                           {Channel::CHANNEL_B, 8}, {Channel::CHANNEL_A, 8});
        info.width = 2;
        Vantle::TextureDataBuffer buffer(info);
        ASSERT_TRUE(buffer.GenerateLayers());
        unsigned size = 0;
        u8* bytes = buffer.GetLayerWritable(0, 0, size);
        for (unsigned i = 0; i < size; ++i)
        {
            bytes[i] = u8(first + i);
        }
        Vantle::File file(name, Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        ASSERT_TRUE(file.Open(&m_fileSystem));
        ASSERT_TRUE(Vantle::TextureWriter::WriteTex3Format(file, buffer));
    }

    static Bytes Level0(Vantle::TextureSource::Data const* data)
    {
        unsigned size = 0;
        u8 const* bytes = data->GetLayer(0, 0, size);
        return bytes != nullptr ? Bytes(bytes, bytes + size) : Bytes();
    }

    VantleTestSupport::TemporaryFolder m_folder;
    Vantle::FileSystem_Direct m_fileSystem;
};

TEST_F(TextureLoaderTest, CreatesLoadersOnlyForExistingFiles)
{
    WriteTex("sub/a.tex", 0);
    EXPECT_FALSE(TextureLoader::CreateLoader("sub/missing.tex", &m_fileSystem));

    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader("sub\\a.tex", &m_fileSystem);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->GetName(), Vantle::AsciiString("sub/a.tex"));
    EXPECT_EQ(loader->GetHash(), FileStringHash("sub/a.tex"));
    EXPECT_EQ(loader->Debug_ToString(), Vantle::AsciiString("(TextureLoader)sub/a.tex"));
}

TEST_F(TextureLoaderTest, ReadsTheFileOnceWhileLockedAndFreesItAtTheLastUnlock)
{
    WriteTex("a.tex", 10);
    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader("a.tex", &m_fileSystem);
    ASSERT_TRUE(loader);

    Vantle::TextureSource::Data const* first = loader->LockLayers();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->info.width, 2);
    EXPECT_EQ(Level0(first), (Bytes{10, 11, 12, 13, 14, 15, 16, 17}));

    // With the file gone, only the bytes already loaded can answer the second lock.
    std::filesystem::remove(m_folder / "a.tex");
    Vantle::TextureSource::Data const* second = loader->LockLayers();
    EXPECT_EQ(second, first);
    EXPECT_EQ(Level0(second), (Bytes{10, 11, 12, 13, 14, 15, 16, 17}));
    loader->UnlockLayers(second);
    loader->UnlockLayers(first);
    EXPECT_EQ(loader->GetLockCount(), 0);

    EXPECT_EQ(loader->LockLayers(), nullptr);
    EXPECT_EQ(loader->GetLockCount(), 0);

    WriteTex("a.tex", 50);
    Vantle::TextureSource::Data const* reloaded = loader->LockLayers();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Level0(reloaded)[0], 50);
    loader->UnlockLayers(reloaded);
}

TEST_F(TextureLoaderTest, FileNoReaderAcceptsGivesNoPixels)
{
    VantleTestSupport::WriteFile(m_folder / "junk.tex", "not a texture file at all");
    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader("junk.tex", &m_fileSystem);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->LockLayers(), nullptr);
    EXPECT_EQ(loader->GetLockCount(), 0);
}

TEST_F(TextureLoaderTest, WithoutFileSystemSearchesTheFileManager)
{
    auto* searched = new Vantle::FileSystem_Direct();
    searched->Initialise(m_folder.Path().c_str(), true);
    FileManager::GetInstance()->AddSystem(searched, kSearchedSystemId, 0);
    WriteTex("found.tex", 30);

    EXPECT_FALSE(TextureLoader::CreateLoader("absent.tex", nullptr));
    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader("found.tex", nullptr);
    ASSERT_TRUE(loader);
    Vantle::TextureSource::Data const* data = loader->LockLayers();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Level0(data)[0], 30);
    loader->UnlockLayers(data);

    FileManager::GetInstance()->RemoveSystem(searched);
}

} // namespace TextureLoaderTestLocal
