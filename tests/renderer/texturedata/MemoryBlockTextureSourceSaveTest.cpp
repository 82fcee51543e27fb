/*
 * Checks what SaveToDisk does to a MemoryBlockTextureSource: the pixels go to a file in the engine
 * cache, the copy in RAM is given up, and later locks read the file. The fixture makes a temporary
 * folder the global engine cache, MakeSource builds a 3 x 2 source, and Read copies out what a
 * lock shows. The parameterised test makes saving impossible in three ways and expects the source
 * to keep its pixels.
 */
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureWriter.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace MemoryBlockTextureSourceSaveTestLocal
{
namespace TI = Vantle::TextureInfo;
typedef TI::ChannelDescription Channel;
typedef std::vector<u8> Bytes;
using Vantle::MemoryBlockTextureSource;
using Vantle::SmartPtr;

// Four channels of 8 bits are 4 bytes a pixel, so the 3 x 2 pictures used here need 24 bytes.
TI::DataInfo Rgba8Info(u16 width, u16 height)
{
    TI::DataInfo info;
    info.pixelFormat = TI::PixelFormat({}, {}, {Channel::CHANNEL_R, 8}, {Channel::CHANNEL_G, 8}, {Channel::CHANNEL_B, 8},
                                       {Channel::CHANNEL_A, 8});
    info.width = width;
    info.height = height;
    return info;
}

// Bytes go up by 3 from first and wrap at 256; another first gives a block that can be told apart.
Bytes Pixels(unsigned count, u8 first)
{
    Bytes bytes(count);
    for (unsigned i = 0; i < count; ++i)
    {
        bytes[i] = u8(first + i * 3);
    }
    return bytes;
}

// Level 0 of the source's block as it reads now, with the block's width and height.
struct Snapshot
{
    Bytes bytes;
    unsigned width = 0;
    unsigned height = 0;
    bool locked = false;
};

// Copies the bytes because the lock ends when the function returns. If there is nothing to lock,
// the snapshot stays empty with locked false.
Snapshot Read(SmartPtr<MemoryBlockTextureSource> const& source)
{
    Snapshot snapshot;
    Vantle::TextureSource::AutoLock lock(source);
    if (lock.GetData() == nullptr)
    {
        return snapshot;
    }
    snapshot.locked = true;
    unsigned size = 0;
    u8 const* bytes = lock.GetData()->GetLayer(0, 0, size);
    snapshot.bytes.assign(bytes, bytes + size);
    snapshot.width = lock.GetData()->info.width;
    snapshot.height = lock.GetData()->info.height;
    return snapshot;
}

// A writable folder as the engine cache for each test; no cache afterwards.
class MemoryBlockTextureSourceSaveTest : public ::testing::Test
{
protected:
    void SetUp() override { UseCache(false); }
    // The cache is global, so it is removed while m_folder still exists and later tests do not
    // inherit it.
    void TearDown() override { FileManager::GetInstance()->SetEngineCache(nullptr); }

    // May be called again within a test: the new cache replaces the one from SetUp and uses the
    // same folder.
    void UseCache(bool readOnly)
    {
        auto* cache = new Vantle::FileSystem_Direct();
        cache->Initialise(m_folder.Path().c_str(), readOnly);
        FileManager::GetInstance()->SetEngineCache(cache);
    }

    // Some callers pass a temporary, so the source must have its own copy of the pixels once it is
    // built.
    SmartPtr<MemoryBlockTextureSource> MakeSource(Bytes const& pixels)
    {
        return SmartPtr<MemoryBlockTextureSource>(
            new MemoryBlockTextureSource(Rgba8Info(3, 2), pixels.data(), unsigned(pixels.size()), "saved"));
    }

    bool FolderIsEmpty() const { return std::filesystem::is_empty(m_folder.Path()); }

    VantleTestSupport::TemporaryFolder m_folder;
};

TEST_F(MemoryBlockTextureSourceSaveTest, DefaultNameCarriesTheSerial)
{
    Bytes pixels = Pixels(24, 1);
    SmartPtr<MemoryBlockTextureSource> source = MakeSource(pixels);
    source->SaveToDisk(nullptr);
    // With a null name the serial becomes part of the file name, so sources with different serials
    // do not overwrite each other.
    std::string expected = "MemoryBlockTextureSource" + std::to_string(source->GetSerial()) + ".tex";
    EXPECT_TRUE(VantleTestSupport::FileExists(m_folder / expected));
    EXPECT_EQ(VantleTestSupport::ReadFile(m_folder / expected).substr(0, 4), std::string("TEX\x01", 4));
}

TEST_F(MemoryBlockTextureSourceSaveTest, GivenNameIsUsedAsItStands)
{
    SmartPtr<MemoryBlockTextureSource> source = MakeSource(Pixels(24, 1));
    // Nothing here creates the atlas folder, so saving has to do it.
    source->SaveToDisk("atlas/page0.tex");
    EXPECT_TRUE(VantleTestSupport::FileExists(m_folder / "atlas/page0.tex"));
}

TEST_F(MemoryBlockTextureSourceSaveTest, PixelsComeBackFromTheFileAfterTheCopyIsFreed)
{
    Bytes pixels = Pixels(24, 7);
    SmartPtr<MemoryBlockTextureSource> source = MakeSource(pixels);
    source->SaveToDisk("saved.tex");

    // No data to edit means that the RAM copy is gone, so the read below can just come from the
    // file.
    EXPECT_EQ(source->LockForEdit().GetData(), nullptr);
    Snapshot snapshot = Read(source);
    ASSERT_TRUE(snapshot.locked);
    EXPECT_EQ(snapshot.bytes, pixels);
    EXPECT_EQ(snapshot.width, 3u);
    EXPECT_EQ(snapshot.height, 2u);
    EXPECT_EQ(source->GetLockCount(), 0);

    // Every lock reads the file anew, so a replaced file shows through.
    Bytes replaced = Pixels(24, 100);
    Vantle::TextureDataBuffer buffer(Rgba8Info(3, 2));
    // The layers must be allocated before GetLayerWritable has a place to copy to.
    ASSERT_TRUE(buffer.GenerateLayers());
    unsigned size = 0;
    std::copy(replaced.begin(), replaced.end(), buffer.GetLayerWritable(0, 0, size));
    {
        Vantle::File file("saved.tex", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
        ASSERT_TRUE(file.Open(FileManager::GetInstance()->GetEngineCache()));
        ASSERT_TRUE(Vantle::TextureWriter::WriteTex3Format(file, buffer));
    }
    EXPECT_EQ(Read(source).bytes, replaced);

    // A RAM copy taken from the file makes the source editable again.
    source->CreateRAMCopy();
    Vantle::MemoryBlockTextureSource::EditLock edit = source->LockForEdit();
    ASSERT_NE(edit.GetData(), nullptr);
    EXPECT_EQ(Bytes(static_cast<u8*>(edit.GetData()), static_cast<u8*>(edit.GetData()) + 24), replaced);
}

// The values index the names in SaveFailureText, so the two must keep the same order.
enum class SaveFailure
{
    NO_CACHE,
    READ_ONLY_CACHE,
    UNNAMEABLE_FILE,
};

class MemoryBlockTextureSourceSaveFailureTest : public MemoryBlockTextureSourceSaveTest,
                                                public ::testing::WithParamInterface<SaveFailure>
{
};

char const* SaveFailureText(SaveFailure failure)
{
    char const* const names[] = {"NoCache", "ReadOnlyCache", "UnnameableFile"};
    return names[static_cast<int>(failure)];
}

// GoogleTest allows no spaces or punctuation in these names, hence the joined words.
std::string SaveFailureName(::testing::TestParamInfo<SaveFailure> const& info)
{
    return SaveFailureText(info.param);
}

// GoogleTest finds this through the enum's namespace and prints the name instead of a number.
void PrintTo(SaveFailure failure, std::ostream* out)
{
    *out << SaveFailureText(failure);
}

TEST_P(MemoryBlockTextureSourceSaveFailureTest, LeavesTheSourceAsItWas)
{
    char const* name = "kept.tex";
    switch (GetParam())
    {
    case SaveFailure::NO_CACHE:
        FileManager::GetInstance()->SetEngineCache(nullptr);
        break;
    case SaveFailure::READ_ONLY_CACHE:
        UseCache(true);
        break;
    case SaveFailure::UNNAMEABLE_FILE:
        // An empty name differs from a null one, which would select the default name and succeed.
        name = "";
        break;
    }
    Bytes pixels = Pixels(24, 9);
    SmartPtr<MemoryBlockTextureSource> source = MakeSource(pixels);
    source->SaveToDisk(name);

    // A failed save must not leave a partial file behind either.
    EXPECT_TRUE(FolderIsEmpty());
    EXPECT_TRUE(source->OwnsData());
    EXPECT_NE(source->LockForEdit().GetData(), nullptr);
    EXPECT_EQ(Read(source).bytes, pixels);
}

INSTANTIATE_TEST_SUITE_P(Failures, MemoryBlockTextureSourceSaveFailureTest,
                         ::testing::Values(SaveFailure::NO_CACHE, SaveFailure::READ_ONLY_CACHE,
                                           SaveFailure::UNNAMEABLE_FILE),
                         SaveFailureName);

} // namespace MemoryBlockTextureSourceSaveTestLocal
