/*
 * Exercises a texture loader that takes its bytes from a named file or from a block of memory. The
 * fixture writes small textures with the real writer into a temporary folder, and the tests load
 * them back through LockLayers and UnlockLayers. The first lock reads and decodes the source,
 * further locks share the result, and the last unlock frees the pixels. Creation fails only for a
 * file that cannot be found; content that no reader accepts shows up later, as a null lock with
 * the count still at zero.
 */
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

#include <algorithm>
#include <cstdint>
#include <cstdio>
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
        // Height, layers and mipmaps keep their default of 1, which gives 2 x 1 x 4 = 8 bytes.
        TI::DataInfo info;
        info.pixelFormat = TI::PixelFormat({}, {}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8},
                                           {Channel::CHANNEL_B, 8}, {Channel::CHANNEL_A, 8});
        info.width = 2;
        Vantle::TextureDataBuffer buffer(info);
        // ASSERT macros return without a value, so this helper has to be void; a failure leaves
        // the helper, not the calling test.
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

    // Declared before the file system, so the folder is destroyed after it.
    VantleTestSupport::TemporaryFolder m_folder;
    Vantle::FileSystem_Direct m_fileSystem;
};

TEST_F(TextureLoaderTest, CreatesLoadersOnlyForExistingFiles)
{
    WriteTex("sub/a.tex", 0);
    EXPECT_FALSE(TextureLoader::CreateLoader("sub/missing.tex", &m_fileSystem));

    // The backslash is turned into a slash before the name is stored and hashed, so both spellings
    // lead to the same hash.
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

    // The last unlock dropped the pixels, so this lock goes back to the missing file and fails. A
    // failed lock is not counted and needs no unlock.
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

    // The manager is one shared instance, while the folder lasts only for this test. Left
    // registered, this system would still be searched by later tests.
    FileManager::GetInstance()->RemoveSystem(searched);
}

/// Records the blocks a memory loader gives back.
struct ReleaseRecorder
{
    // Only notes the pointer; the test's own vector owns the memory and frees it.
    void Release(u8 const* bytes) { m_released.push_back(bytes); }
    std::vector<u8 const*> m_released;
};

TEST_F(TextureLoaderTest, MemoryLoaderReadsTheBlockAndGivesItBackWhenItGoes)
{
    WriteTex("mem.tex", 70);
    std::string const file = VantleTestSupport::ReadFile(m_folder / "mem.tex");
    Bytes block(file.begin(), file.end());
    // Lives outside the inner scope because the loader calls it while being destroyed.
    ReleaseRecorder recorder;
    {
        SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader(
            block.data(), static_cast<u32>(block.size()), TextureLoader::ReleaseMemory(&recorder, &ReleaseRecorder::Release));
        ASSERT_TRUE(loader);
        EXPECT_EQ(loader->GetHash(), 0u);
        Vantle::TextureSource::Data const* data = loader->LockLayers();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(Level0(data), (Bytes{70, 71, 72, 73, 74, 75, 76, 77}));
        loader->UnlockLayers(data);
        // Unlocking frees the decoded pixels, but the loader keeps the source block for later
        // locks until it is itself destroyed.
        EXPECT_TRUE(recorder.m_released.empty());
    }
    ASSERT_EQ(recorder.m_released.size(), 1u);
    EXPECT_EQ(recorder.m_released[0], block.data());
}

TEST_F(TextureLoaderTest, MemoryLoaderNamesTheBlockByAddressAndSize)
{
    u8 const bytes[4] = {1, 2, 3, 4};
    // An empty callback suits bytes on the stack, which nobody may free.
    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader(bytes, 4, TextureLoader::ReleaseMemory());
    ASSERT_TRUE(loader);
    uintptr_t const address = reinterpret_cast<uintptr_t>(bytes);
    char expectedName[64];
    // The name carries the full address in upper case and the size; the debug text carries the low
    // 32 bits in lower case. Address 0x00007FFE1234ABCD would give
    // "TextureLoader(0x00007FFE1234ABCD,4)" and "(TextureLoader) mem: 0x1234abcd".
    std::snprintf(expectedName, sizeof(expectedName), "TextureLoader(0x%016llX,4)", static_cast<unsigned long long>(address));
    char expectedDebug[64];
    std::snprintf(expectedDebug, sizeof(expectedDebug), "(TextureLoader) mem: 0x%08llx",
                  static_cast<unsigned long long>(address & 0xFFFFFFFFu));
    EXPECT_EQ(loader->GetName(), Vantle::AsciiString(expectedName));
    EXPECT_EQ(loader->Debug_ToString(), Vantle::AsciiString(expectedDebug));
}

TEST_F(TextureLoaderTest, AutoDeleteLoaderFreesABlockNoReaderTakes)
{
    // Run under the address sanitizer, a block that is not freed shows as a leak.
    u8* block = new u8[16];
    std::fill(block, block + 16, u8(0xEE));
    SmartPtr<TextureLoader> loader = TextureLoader::CreateLoaderAutoDelete(block, 16);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->LockLayers(), nullptr);
    EXPECT_EQ(loader->GetLockCount(), 0);
    // Dropping the last reference destroys the loader, which must free the block even though no
    // lock succeeded.
    loader.Reset();

    // A null block still yields a loader; only the lock reports that there is nothing to read.
    SmartPtr<TextureLoader> empty = TextureLoader::CreateLoaderAutoDelete(nullptr, 0);
    EXPECT_EQ(empty->LockLayers(), nullptr);
}

} // namespace TextureLoaderTestLocal
