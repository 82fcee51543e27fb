/*
 * Checks how a loader queues named pictures, decodes them and places them into a texture atlas.
 * Tests write pictures into an in-memory file system registered with the global file manager, then
 * request them for target textures through a transform that counts decodes. Decoding happens
 * during the request itself, so a picture must exist before it is asked for, while LoadTextures
 * does the placing and gives the targets their records. A request the atlas can already answer
 * skips the queue, and the entry count, decode count and records tell the two paths apart.
 */
#include "renderer/atlasloader/TextureAtlasSmartLoader.h"

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/atlas/DynamicTextureAtlas.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/atlas/TextureAtlasRecRequest.h"
#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureWriter.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace TextureAtlasSmartLoaderTestLocal
{
namespace TI = Vantle::TextureInfo;
using Vantle::AsciiString;
using Vantle::SmartPtr;
using Vantle::TextureAtlas;
using Vantle::TextureAtlasRec;
using Vantle::TextureAtlasSmartLoader;
using Vantle::TextureSource;
using Vantle::VertBatchTexture;

// An id no other test registers.
const unsigned kPicturesSystemId = 0x7E59;

/// A8 pictures as ".tex" files in a memory file system, packed into 256 x 256 A8 atlases.
class TextureAtlasSmartLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pictures = new Vantle::FileSystem_BasicMemFS;
        ::FileManager::GetInstance()->AddSystem(m_pictures, kPicturesSystemId, 0);
    }

    // Takes the file system out of the global manager, so the next test can register a fresh one
    // under the same id. The fixture does not delete the pointer, as the manager owns it.
    void TearDown() override { ::FileManager::GetInstance()->RemoveSystem(m_pictures); }

    // A picture of one grey level, `original` recorded as its size before padding.
    void AddPicture(char const* name, u32 width, u32 height, u8 level, u32 original = 0)
    {
        TI::DataInfo info;
        info.pixelFormat = TI::PixelFormat({}, {}, {TI::ChannelDescription::CHANNEL_A, 8});
        info.width = static_cast<u16>(width);
        info.height = static_cast<u16>(height);
        // Zero stands for "not padded". One value serves both sides, so AddPicture(name, 8, 8,
        // level, 6) stores 8 x 8 pixels with an original size of 6 x 6.
        info.originalWidth = original != 0 ? original : width;
        info.originalHeight = original != 0 ? original : height;
        Vantle::TextureDataBuffer buffer(info);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test body
        // runs on without its picture and may report further failures.
        ASSERT_TRUE(buffer.GenerateLayers());
        unsigned size = 0;
        // A8 takes one byte a pixel, so width * height bytes fill the whole level. A wider format
        // would need a larger count here.
        std::memset(buffer.GetLayerWritable(0, 0, size), level, width * height);

        Vantle::FileSystem_Direct disk;
        disk.Initialise(m_folder.Path().c_str(), false);
        {
            // The writer works on an open File, so the picture goes through a scratch file on
            // disk, and its bytes are then copied into the memory file system.
            Vantle::File file("scratch.tex", Vantle::FileOpenMode::FILEOPENMODE_CREATE);
            ASSERT_TRUE(file.Open(&disk));
            ASSERT_TRUE(Vantle::TextureWriter::WriteTex3Format(file, buffer));
            // Closed before ReadFile opens it again by path, so that all the written bytes are
            // there to be read.
            ASSERT_TRUE(file.Close());
        }
        std::string const bytes = VantleTestSupport::ReadFile(m_folder.Path() + "/scratch.tex");
        // CreateFile returns the new file's storage. It is created with the exact byte count that
        // is copied in, so the two sizes must stay the same.
        std::memcpy(m_pictures->CreateFile(name, static_cast<int>(bytes.size())), bytes.data(), bytes.size());
    }

    static SmartPtr<TextureAtlas> MakeAtlas(u32 multiplier = 1)
    {
        // The third argument is the padding. With none, records have exactly the size of their
        // images, and the rectangles that tests compare, such as {0, 0, 8, 8}, hold.
        return SmartPtr<TextureAtlas>(new TextureAtlas(256, 256, 0, Vantle::ATLAS_TEXTURE_MODE_A8, false, multiplier));
    }

    // A transform that counts the files it sees and passes their sources on.
    TextureAtlasSmartLoader::Transform Counting()
    {
        // The lambda keeps a pointer to the fixture, so a loader holding this transform must not
        // outlive the test. The loaders here are locals of the test bodies.
        return TextureAtlasSmartLoader::Transform(
            [this](SmartPtr<TextureSource> source, AsciiString, int) {
                ++m_decodes;
                return source;
            });
    }

    void Add(TextureAtlasSmartLoader& loader, char const* name, TextureAtlas& atlas, SmartPtr<VertBatchTexture> target,
             SmartPtr<VertBatchTexture> companion = SmartPtr<VertBatchTexture>())
    {
        loader.AddTexture(name, &atlas, target, companion, false, Counting(), 0);
    }

    static std::vector<u32> Rect(TextureAtlasRec const* rec)
    {
        // The four values are left, top, right and bottom. A missing record gives an empty vector,
        // so comparing it with a real rectangle fails the check instead of reading through null.
        return rec != nullptr ? std::vector<u32>(rec->rect, rec->rect + 4) : std::vector<u32>();
    }

    VantleTestSupport::TemporaryFolder m_folder;
    /// Owned by the file manager once added.
    Vantle::FileSystem_BasicMemFS* m_pictures = nullptr;
    // Starts at zero in each test, because gtest builds a new fixture object for each one.
    int m_decodes = 0;
};

TEST_F(TextureAtlasSmartLoaderTest, TwoRequestsForOneFileDecodeItOnceAndShareTheRecord)
{
    AddPicture("ui/a.tex", 8, 8, 0x40);
    SmartPtr<TextureAtlas> atlas = MakeAtlas();
    TextureAtlasSmartLoader loader;
    SmartPtr<VertBatchTexture> first(new VertBatchTexture);
    SmartPtr<VertBatchTexture> second(new VertBatchTexture);
    Add(loader, "ui/a.tex", *atlas, first);
    Add(loader, "ui/a.tex", *atlas, second);
    // Checked before LoadTextures: the first request has decoded the file already, and the second
    // reuses that image.
    EXPECT_EQ(m_decodes, 1);
    // Sharing the image does not merge the requests. Each target keeps an entry of its own until
    // the batch is loaded.
    EXPECT_EQ(loader.GetEntryCount(), 2u);

    EXPECT_TRUE(loader.LoadTextures(*atlas));
    ASSERT_NE(first->GetAtlasRec(), nullptr);
    // Compares pointers: both targets hold one and the same record, not two equal ones.
    EXPECT_EQ(first->GetAtlasRec(), second->GetAtlasRec());
    EXPECT_EQ(first->GetWidth(), 8u);
    EXPECT_EQ(loader.GetEntryCount(), 0u);
    ASSERT_EQ(atlas->GetPages().size(), 1u);
}

TEST_F(TextureAtlasSmartLoaderTest, AFileAlreadyInAStaticAtlasIsAnsweredAtOnce)
{
    AddPicture("ui/a.tex", 8, 8, 0x40);
    SmartPtr<TextureAtlas> atlas = MakeAtlas();
    std::vector<u8> const pixels(8 * 8, 0x40);
    // Fills the atlas without the loader, under the hash of the very name the request uses. That
    // key is what the two have in common.
    TextureAtlasRec* const rec =
        atlas->AddTexture(pixels.data(), 8, 8, Vantle::TextureAtlasRecHashType::FromName("ui/a.tex"));
    ASSERT_NE(rec, nullptr);

    TextureAtlasSmartLoader loader;
    SmartPtr<VertBatchTexture> target(new VertBatchTexture);
    SmartPtr<VertBatchTexture> companion(new VertBatchTexture);
    Add(loader, "ui/a.tex", *atlas, target, companion);
    EXPECT_EQ(target->GetAtlasRec(), rec);
    EXPECT_EQ(loader.GetEntryCount(), 0u);
    EXPECT_EQ(m_decodes, 0);
    // The companion is left alone when the atlas answers.
    EXPECT_EQ(companion->GetWidth(), 0u);
}

TEST_F(TextureAtlasSmartLoaderTest, InsertsTheSmallestImagesFirst)
{
    AddPicture("big.tex", 32, 32, 3);
    AddPicture("small.tex", 8, 8, 1);
    AddPicture("middle.tex", 16, 16, 2);
    SmartPtr<TextureAtlas> atlas = MakeAtlas();
    TextureAtlasSmartLoader loader;
    SmartPtr<VertBatchTexture> big(new VertBatchTexture);
    SmartPtr<VertBatchTexture> small(new VertBatchTexture);
    SmartPtr<VertBatchTexture> middle(new VertBatchTexture);
    // Requested as 32, 8, 16, which is neither rising nor falling, so a loader that kept the
    // request order or sorted largest first would give other places than the expected 8, 16, 32.
    Add(loader, "big.tex", *atlas, big);
    Add(loader, "small.tex", *atlas, small);
    Add(loader, "middle.tex", *atlas, middle);
    ASSERT_TRUE(loader.LoadTextures(*atlas));

    // Inserted alone into the same order, an atlas packs the same places.
    SmartPtr<TextureAtlas> expected = MakeAtlas();
    // Sized for the largest picture, so the smaller ones read just a part of it. The contents do
    // not matter, as only rectangles are compared.
    std::vector<u8> const pixels(32 * 32, 0);
    auto place = [&](char const* name, u32 size) {
        return Rect(expected->AddTexture(pixels.data(), size, size, Vantle::TextureAtlasRecHashType::FromName(name)));
    };
    // These three calls must stay in rising size order, since where an image lands depends on what
    // was placed before it.
    std::vector<u32> const smallRect = place("small.tex", 8);
    std::vector<u32> const middleRect = place("middle.tex", 16);
    std::vector<u32> const bigRect = place("big.tex", 32);
    EXPECT_EQ(Rect(small->GetAtlasRec()), smallRect);
    EXPECT_EQ(Rect(middle->GetAtlasRec()), middleRect);
    EXPECT_EQ(Rect(big->GetAtlasRec()), bigRect);
    // Pins one place to fixed numbers. Without it, records missing on both sides would compare as
    // equal empty vectors.
    EXPECT_EQ(smallRect, (std::vector<u32>{0, 0, 8, 8}));
}

TEST_F(TextureAtlasSmartLoaderTest, AnEmptyQueueLoadsNothing)
{
    SmartPtr<TextureAtlas> atlas = MakeAtlas();
    TextureAtlasSmartLoader loader;
    // An empty batch counts as a success, and it must neither create a page nor leave the atlas
    // with changes open.
    EXPECT_TRUE(loader.LoadTextures(*atlas));
    EXPECT_TRUE(atlas->GetPages().empty());
    EXPECT_FALSE(atlas->AreChangesOpen());
}

TEST_F(TextureAtlasSmartLoaderTest, AnImageOutlivesItsDestroyedTarget)
{
    AddPicture("ui/a.tex", 8, 8, 0x40);
    SmartPtr<TextureAtlas> atlas = MakeAtlas();
    TextureAtlasSmartLoader loader;
    {
        // The test's only reference ends with this scope, before the batch is loaded. The picture
        // must still reach the atlas, where it is found by name.
        SmartPtr<VertBatchTexture> target(new VertBatchTexture);
        Add(loader, "ui/a.tex", *atlas, target);
    }
    EXPECT_TRUE(loader.LoadTextures(*atlas));
    EXPECT_NE(atlas->FindItem("ui/a.tex"), nullptr);
}

TEST_F(TextureAtlasSmartLoaderTest, QueuesNothingForMissingFilesOrRefusedSources)
{
    AddPicture("ui/a.tex", 8, 8, 0x40);
    SmartPtr<TextureAtlas> atlas = MakeAtlas();
    TextureAtlasSmartLoader loader;
    SmartPtr<VertBatchTexture> target(new VertBatchTexture);
    Add(loader, "ui/missing.tex", *atlas, target);
    // An empty source from the transform means refusal. The file exists here, so this covers a
    // different way out than the missing file above.
    TextureAtlasSmartLoader::Transform const refuse(
        [](SmartPtr<TextureSource>, AsciiString, int) { return SmartPtr<TextureSource>(); });
    loader.AddTexture("ui/a.tex", atlas.Get(), target, SmartPtr<VertBatchTexture>(), false, refuse, 0);
    EXPECT_EQ(loader.GetEntryCount(), 0u);
    EXPECT_EQ(target->GetAtlasRec(), nullptr);
}

TEST_F(TextureAtlasSmartLoaderTest, ImagesThatDoNotFitFailTheBatchButOthersArePlaced)
{
    // 300 pixels are wider than the 256-pixel page, so no page can hold this picture.
    AddPicture("huge.tex", 300, 8, 1);
    AddPicture("ui/a.tex", 8, 8, 2);
    SmartPtr<TextureAtlas> atlas = MakeAtlas();
    TextureAtlasSmartLoader loader;
    SmartPtr<VertBatchTexture> huge(new VertBatchTexture);
    SmartPtr<VertBatchTexture> fits(new VertBatchTexture);
    Add(loader, "huge.tex", *atlas, huge);
    Add(loader, "ui/a.tex", *atlas, fits);
    // One misfit makes the whole call return false, so a caller has to look at each target's
    // record to learn which images were placed.
    EXPECT_FALSE(loader.LoadTextures(*atlas));
    EXPECT_EQ(huge->GetAtlasRec(), nullptr);
    EXPECT_NE(fits->GetAtlasRec(), nullptr);
}

TEST_F(TextureAtlasSmartLoaderTest, CompanionsTakeTheOriginalSizeAndStayAlive)
{
    AddPicture("ui/a.tex", 8, 8, 0x40, 6);
    SmartPtr<TextureAtlas> atlas = MakeAtlas();
    TextureAtlasSmartLoader loader;
    SmartPtr<VertBatchTexture> target(new VertBatchTexture);
    Vantle::WeakPtr<VertBatchTexture> watched;
    {
        SmartPtr<VertBatchTexture> companion(new VertBatchTexture);
        watched = companion;
        Add(loader, "ui/a.tex", *atlas, target, companion);
        // A second request for the queued file applies its companion step too.
        SmartPtr<VertBatchTexture> other(new VertBatchTexture);
        Add(loader, "ui/a.tex", *atlas, target, other);
        EXPECT_EQ(other->GetWidth(), 6u);
        EXPECT_EQ(other->GetHeight(), 6u);
    }
    // LoadTextures has not been called, so the request is still queued. Locking succeeds only if
    // something other than the test's own ended reference keeps the companion alive.
    SmartPtr<VertBatchTexture> companion = watched.Lock();
    ASSERT_TRUE(companion);
    EXPECT_EQ(companion->GetWidth(), 6u);
}

TEST_F(TextureAtlasSmartLoaderTest, DynamicAtlasesHandOutRequests)
{
    AddPicture("ui/a.tex", 8, 8, 0x40);
    // Same size, padding and mode as MakeAtlas, but of the dynamic class. The loader receives it
    // through the base class, as it does the static ones.
    SmartPtr<TextureAtlas> atlas(new Vantle::DynamicTextureAtlas(256, 256, 0, Vantle::ATLAS_TEXTURE_MODE_A8, false, 1));
    TextureAtlasSmartLoader loader;
    SmartPtr<VertBatchTexture> first(new VertBatchTexture);
    Add(loader, "ui/a.tex", *atlas, first);
    ASSERT_TRUE(loader.LoadTextures(*atlas));
    ASSERT_NE(first->GetAtlasRec(), nullptr);

    // Now the atlas holds it: a new request is answered at once, with a record of its own kind.
    SmartPtr<VertBatchTexture> second(new VertBatchTexture);
    Add(loader, "ui/a.tex", *atlas, second);
    EXPECT_EQ(loader.GetEntryCount(), 0u);
    EXPECT_EQ(second->GetAtlasRec(), first->GetAtlasRec());
    // Still the single decode of the first request: the second was answered from the atlas.
    EXPECT_EQ(m_decodes, 1);
}

TEST_F(TextureAtlasSmartLoaderTest, DownscalingAtlasesTakeShrunkImages)
{
    AddPicture("ui/a.tex", 16, 16, 0x40);
    // With a multiplier of 2 the 16 x 16 picture is stored at half its size, 16 / 2 = 8 a side,
    // which gives the rectangle below.
    SmartPtr<TextureAtlas> atlas = MakeAtlas(2);
    TextureAtlasSmartLoader loader;
    SmartPtr<VertBatchTexture> target(new VertBatchTexture);
    Add(loader, "ui/a.tex", *atlas, target);
    ASSERT_TRUE(loader.LoadTextures(*atlas));
    EXPECT_EQ(Rect(target->GetAtlasRec()), (std::vector<u32>{0, 0, 8, 8}));
}

} // namespace TextureAtlasSmartLoaderTestLocal
