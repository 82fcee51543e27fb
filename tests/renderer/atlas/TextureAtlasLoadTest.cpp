#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "renderer/atlas/DynamicTextureAtlas.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace TextureAtlasLoadTestLocal
{
using Vantle::TextureAtlas;
using Vantle::TextureAtlasRec;
using Vantle::TextureAtlasRecHashType;

const unsigned int kFileSystemId = 0xA71A;
const u32 kNone = 0xFFFFFFFFu;

/// Builds atlas files field by field, so each test can break exactly one thing.
class AtlasBytes
{
public:
    AtlasBytes& U8(u8 value)
    {
        bytes.push_back(value);
        return *this;
    }
    AtlasBytes& U32(u32 value)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes.push_back(u8(value >> (8 * i)));
        }
        return *this;
    }
    AtlasBytes& F32(float value)
    {
        u32 bits = 0;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    /// Version 3, an inline name "ab", page size, padding 1, RGBA8, the embedded word, pages, one value 77.
    AtlasBytes& Header(u32 width, u32 height, u32 embedded, u32 pages)
    {
        U32(0xFE000003u).U32(4).U8('a').U8('b').U8(0).U8(0);
        return U32(width).U32(height).U32(1).U32(2).U32(embedded).U32(pages).U32(1).U32(77);
    }
    AtlasBytes& Node(u32 index, std::vector<u32> rect, u32 width, u32 height, float pad, u32 child0, u32 child1)
    {
        U32(width).U32(height).U32(rect[0]).U32(rect[1]).U32(rect[2]).U32(rect[3]);
        F32(0.25f).F32(0.5f).F32(0.75f).F32(1.0f); // uvMin, uvMax
        F32(1).F32(2).F32(3).F32(4);               // extraA, extraB
        U32(index).F32(pad).F32(pad).U32(child0).U32(child1);
        return *this;
    }
    AtlasBytes& Entry(u8 keyLength, u32 key, u32 node)
    {
        U8(keyLength);
        for (u8 i = 0; i < keyLength; ++i)
        {
            U8(i < 4 ? u8(key >> (8 * i)) : 0);
        }
        return U32(node);
    }
    /// One 64 x 32 page: a root split into an image of 10 x 10 (padding 1) and a free rest.
    AtlasBytes& Page(u32 imageKey)
    {
        U32(3);
        Node(0, {0, 0, 64, 32}, 0, 0, 0, 1, 2);
        Node(1, {0, 0, 12, 12}, 10, 10, 1, kNone, kNone);
        Node(2, {12, 0, 64, 32}, 0, 0, 0, kNone, kNone);
        return U32(1).Entry(12, imageKey, 1);
    }
    AtlasBytes& Name(std::string const& name)
    {
        U32(u32(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        return *this;
    }

    std::vector<u8> bytes;
};

/// Atlas files in a memory file system.
class TextureAtlasLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files = new Vantle::FileSystem_BasicMemFS;
        ::FileManager::GetInstance()->AddSystem(m_files, kFileSystemId, 0);
    }

    void TearDown() override { ::FileManager::GetInstance()->RemoveSystem(m_files); }

    void AddFile(char const* name, std::vector<u8> const& bytes)
    {
        u8* target = m_files->CreateFile(name, int(bytes.size()));
        if (!bytes.empty())
        {
            std::memcpy(target, bytes.data(), bytes.size());
        }
    }

    bool Load(TextureAtlas& atlas, char const* name, std::vector<u8> const& bytes)
    {
        AddFile(name, bytes);
        Vantle::File file(name, Vantle::FileOpenMode::FILEOPENMODE_READ);
        return file.Open() && atlas.Load(file, false);
    }

    static AtlasBytes GoodFile(u32 key = 0x1234)
    {
        AtlasBytes file;
        file.Header(64, 32, 0, 1).Page(key).Name("/page0.png");
        return file;
    }

    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
};

TEST_F(TextureAtlasLoadTest, VersionThreeFileGivesPagesNodesAndPageNames)
{
    Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(1));
    ASSERT_TRUE(Load(*atlas, "art/ui.atlas", GoodFile().bytes));
    EXPECT_EQ(atlas->GetFileVersion(), 0xFE000003u);
    EXPECT_EQ(atlas->GetPageWidth(), 64u);
    EXPECT_EQ(atlas->GetTextureMode(), Vantle::ATLAS_TEXTURE_MODE_RGBA8);
    EXPECT_EQ(atlas->GetHeaderValues(), std::vector<u32>{77});
    ASSERT_EQ(atlas->GetPages().size(), 1u);
    Vantle::TextureAtlasPage const& page = *atlas->GetPages()[0];
    EXPECT_EQ(page.GetFileNodeCount(), 3u);
    EXPECT_EQ(std::string(page.GetFileName()._GetPtr()), "art/page0.png") << "leading slash dropped, atlas folder added";
    TextureAtlasRec const* node = atlas->FindItem(TextureAtlasRecHashType(0x1234, 0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->width, 10u);
    EXPECT_FLOAT_EQ(node->uvMax.x, 0.75f);
    EXPECT_FLOAT_EQ(node->extraB.y, 4.0f);
    EXPECT_EQ(page.GetRoot()->child0, node);
    // The free rest of the page still takes pictures.
    std::vector<u8> pixels(4 * 4 * 4, 1);
    TextureAtlasRec* added = atlas->AddTexture(pixels.data(), 4, 4, TextureAtlasRecHashType(9, 0));
    ASSERT_NE(added, nullptr);
    EXPECT_GE(added->rect[0], 12u);
}

TEST_F(TextureAtlasLoadTest, MultiplierTwoHalvesSizesButKeepsTextureCoordinates)
{
    Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(2));
    ASSERT_TRUE(Load(*atlas, "half.atlas", GoodFile().bytes));
    EXPECT_EQ(atlas->GetPageWidth(), 32u);
    EXPECT_EQ(atlas->GetPageHeight(), 16u);
    TextureAtlasRec const* node = atlas->FindItem(TextureAtlasRecHashType(0x1234, 0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->width, 5u);
    EXPECT_EQ(std::vector<u32>(node->rect, node->rect + 4), (std::vector<u32>{0, 0, 6, 6}));
    EXPECT_FLOAT_EQ(node->uvMin.x, 0.25f);
    EXPECT_FLOAT_EQ(node->pad.x, 1.0f);
}

TEST_F(TextureAtlasLoadTest, EmbeddedWordTwoMeansSeparatePageFiles)
{
    AtlasBytes file;
    file.Header(64, 32, 2, 1).Page(5).Name("p.png");
    Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(1));
    ASSERT_TRUE(Load(*atlas, "two.atlas", file.bytes));
    EXPECT_EQ(std::string(atlas->GetPages()[0]->GetFileName()._GetPtr()), "p.png");
}

TEST_F(TextureAtlasLoadTest, VersionOneHeaderIsRead)
{
    AtlasBytes file;
    file.U32(0xFE000001u).U32(64).U32(32).U32(0).U32(0).U8(0).U32(1).Page(6).Name("one.png");
    Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(1));
    ASSERT_TRUE(Load(*atlas, "one.atlas", file.bytes));
    EXPECT_EQ(atlas->GetFileVersion(), 0xFE000001u);
    EXPECT_EQ(atlas->GetTextureMode(), Vantle::ATLAS_TEXTURE_MODE_A8);
    EXPECT_NE(atlas->FindItem(TextureAtlasRecHashType(6, 0)), nullptr);
}

// Every field that points somewhere is checked against the file and the page: a bad file is
// refused whole and the atlas keeps the pages it had.
TEST_F(TextureAtlasLoadTest, BadFilesAreRefusedAndTheOldPagesStay)
{
    auto withPage = [](void (*page)(AtlasBytes&)) {
        AtlasBytes file;
        file.Header(64, 32, 0, 1);
        page(file);
        file.Name("x.png");
        return file.bytes;
    };
    struct Case
    {
        char const* what;
        std::vector<u8> bytes;
    };
    std::vector<u8> truncated = GoodFile().bytes;
    truncated.resize(truncated.size() - 3);
    AtlasBytes unknownVersion;
    unknownVersion.U32(0xFE000002u).U32(64);
    AtlasBytes hugePageCount;
    hugePageCount.Header(64, 32, 0, 0x10000000u);
    AtlasBytes hugePage;
    hugePage.Header(0x10000, 32, 0, 0);
    AtlasBytes embeddedTooLong;
    embeddedTooLong.Header(64, 32, 1, 1).Page(1).U32(1000).U32(0);
    Case const cases[] = {
        {"unknown version", unknownVersion.bytes},
        {"file cut short", truncated},
        {"page count beyond the file", hugePageCount.bytes},
        {"page wider than a picture can be", hugePage.bytes},
        {"embedded picture longer than the file", embeddedTooLong.bytes},
        {"node count beyond the file", withPage([](AtlasBytes& f) { f.U32(1000000).Node(0, {0, 0, 64, 32}, 0, 0, 0, kNone, kNone).U32(0); })},
        {"no nodes", withPage([](AtlasBytes& f) { f.U32(0).U32(0); })},
        {"rectangle beyond the page", withPage([](AtlasBytes& f) { f.U32(1).Node(0, {0, 0, 65, 32}, 0, 0, 0, kNone, kNone).U32(0); })},
        {"rectangle inside out", withPage([](AtlasBytes& f) { f.U32(1).Node(0, {10, 0, 5, 32}, 0, 0, 0, kNone, kNone).U32(0); })},
        {"image larger than its node", withPage([](AtlasBytes& f) { f.U32(1).Node(0, {0, 0, 8, 8}, 8, 8, 1, kNone, kNone).U32(0); })},
        {"negative padding", withPage([](AtlasBytes& f) { f.U32(1).Node(0, {0, 0, 8, 8}, 8, 8, -1, kNone, kNone).U32(0); })},
        {"node index repeated", withPage([](AtlasBytes& f) {
             f.U32(2).Node(0, {0, 0, 8, 8}, 0, 0, 0, kNone, kNone).Node(0, {0, 0, 8, 8}, 0, 0, 0, kNone, kNone).U32(0);
         })},
        {"node index beyond the count", withPage([](AtlasBytes& f) { f.U32(1).Node(3, {0, 0, 8, 8}, 0, 0, 0, kNone, kNone).U32(0); })},
        {"child beyond the count", withPage([](AtlasBytes& f) { f.U32(1).Node(0, {0, 0, 8, 8}, 0, 0, 0, 5, 6).U32(0); })},
        {"child pointing back (a cycle)", withPage([](AtlasBytes& f) {
             f.U32(2).Node(0, {0, 0, 8, 8}, 0, 0, 0, 1, 1).Node(1, {0, 0, 8, 8}, 0, 0, 0, 0, 0).U32(0);
         })},
        {"one child only", withPage([](AtlasBytes& f) { f.U32(2).Node(0, {0, 0, 8, 8}, 0, 0, 0, 1, kNone).Node(1, {0, 0, 8, 8}, 0, 0, 0, kNone, kNone).U32(0); })},
        {"key longer than 12 bytes", withPage([](AtlasBytes& f) { f.U32(1).Node(0, {0, 0, 8, 8}, 0, 0, 0, kNone, kNone).U32(1).Entry(13, 1, 0); })},
        {"entry naming a missing node", withPage([](AtlasBytes& f) { f.U32(1).Node(0, {0, 0, 8, 8}, 0, 0, 0, kNone, kNone).U32(1).Entry(12, 1, 1); })},
        {"entry count beyond the file", withPage([](AtlasBytes& f) { f.U32(1).Node(0, {0, 0, 8, 8}, 0, 0, 0, kNone, kNone).U32(0x7FFFFFFF); })},
    };
    for (Case const& c : cases)
    {
        Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(1));
        ASSERT_TRUE(Load(*atlas, "good.atlas", GoodFile(0x55).bytes));
        EXPECT_FALSE(Load(*atlas, "bad.atlas", c.bytes)) << c.what;
        EXPECT_NE(atlas->FindItem(TextureAtlasRecHashType(0x55, 0)), nullptr) << c.what;
        EXPECT_EQ(atlas->GetPageWidth(), 64u) << c.what;
    }
}

TEST_F(TextureAtlasLoadTest, PageNamesThatClimbOutOfTheAtlasFolderAreRefused)
{
    for (char const* name : {"../secret.png", "a/../../b.png", "a\\..\\..\\b.png", "//etc/passwd"})
    {
        AtlasBytes file;
        file.Header(64, 32, 0, 1).Page(1).Name(name);
        Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(1));
        EXPECT_FALSE(Load(*atlas, "art/climb.atlas", file.bytes)) << name;
    }
    AtlasBytes dots;
    dots.Header(64, 32, 0, 1).Page(1).Name("..a/b..png");
    Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(1));
    EXPECT_TRUE(Load(*atlas, "art/dots.atlas", dots.bytes)) << "dots inside a name are not a parent folder";
}

TEST_F(TextureAtlasLoadTest, RequestResolvesAgainByKeyAfterARevert)
{
    AddFile("dyn.atlas", GoodFile(0x42).bytes);
    Vantle::SmartPtr<Vantle::DynamicTextureAtlas> atlas(new Vantle::DynamicTextureAtlas(1));
    ASSERT_TRUE(atlas->Load("dyn.atlas"));
    EXPECT_EQ(atlas->FindItem(TextureAtlasRecHashType(0x42, 0)), nullptr) << "searched through requests only";
    Vantle::SmartPtr<Vantle::TextureAtlasRecRequest> request =
        atlas->FindAtlasRec(TextureAtlasRecHashType(0x42, 0), Vantle::AsciiString("image"));
    ASSERT_TRUE(request);
    TextureAtlasRec* before = request->GetRect();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->width, 10u);

    ASSERT_TRUE(atlas->Revert());
    EXPECT_EQ(request->m_cachedRec, nullptr) << "the revert made the request forget its node";
    TextureAtlasRec* after = request->GetRect();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->key, TextureAtlasRecHashType(0x42, 0));
    EXPECT_EQ(atlas->FindAtlasRec(TextureAtlasRecHashType(0x42, 0), Vantle::AsciiString("again")), request);
}

} // namespace TextureAtlasLoadTestLocal
