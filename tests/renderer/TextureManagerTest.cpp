/*
 * Checks how the texture manager finds, shares, forgets and fails to load textures. The fixture
 * fills a memory file system with good, empty and unreadable files and registers it with the
 * global file manager, and each test then makes its own manager and loads by path or from a given
 * source. Several tests capture stderr, because the number of lines written there is part of the
 * behaviour they pin down. The base fixture must be set up before any texture is loaded and torn
 * down last.
 */
#include "TextureGLTest.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"
#include "renderer/UVList_Cache.h"
#include "renderer/texturedata/TextureLoader.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace
{
using Vantle::AsciiString;
using Vantle::SmartPtr;
using Vantle::Texture;
using Vantle::TextureManager;
using VantleRendererTest::kOnePixelPNG;

// SetUp registers the memory file system under this number, and each load by path passes it to say
// where to look.
const unsigned int kFileSystemId = 0x7E57;

/// Texture files in a memory file system, loaded on the headless GL context.
class TextureManagerTest : public VantleRendererTest::TextureGLTest
{
protected:
    void SetUp() override
    {
        TextureGLTest::SetUp();
        // The base setup can skip the test, in which case m_files stays null and TearDown has
        // nothing to remove.
        if (IsSkipped())
        {
            return;
        }
        m_files = new Vantle::FileSystem_BasicMemFS;
        AddFile("textures/foo.tex", kOnePixelPNG, sizeof(kOnePixelPNG));
        AddFile("a/c.tex", kOnePixelPNG, sizeof(kOnePixelPNG));
        AddFile("textures/empty.tex", nullptr, 0);
        // The 13 bytes are the text without its terminator, enough to be a non-empty file that
        // can't be decoded.
        AddFile("textures/garbage.tex", reinterpret_cast<u8 const*>("not a picture"), 13);
        ::FileManager::GetInstance()->AddSystem(m_files, kFileSystemId, 0);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skipped SetUp, so the pointer can still be null
        // here.
        if (m_files != nullptr)
        {
            ::FileManager::GetInstance()->RemoveSystem(m_files);
        }
        TextureGLTest::TearDown();
    }

    void AddFile(char const* name, u8 const* bytes, int size)
    {
        u8* target = m_files->CreateFile(name, size);
        // An empty file comes with a null source pointer, which memcpy must not be given even for
        // a size of zero.
        if (size > 0)
        {
            std::memcpy(target, bytes, static_cast<size_t>(size));
        }
    }

    /// Owned by the file manager once added; removing it there destroys it.
    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
};

TEST_F(TextureManagerTest, PathsThatNameTheSameFileShareOneTexture)
{
    TextureManager manager;
    SmartPtr<Texture> first = manager.Load(AsciiString("Textures\\Foo.TEX"), kFileSystemId);
    ASSERT_TRUE(first);
    EXPECT_EQ(manager.Load(AsciiString("textures/foo.tex"), kFileSystemId).Get(), first.Get());

    // The "." goes away and "b/.." cancels out, which leaves "a/c.tex". No folder b was created,
    // so the path has to be resolved as text.
    SmartPtr<Texture> normalised = manager.Load(AsciiString("a/./b/../c.tex"), kFileSystemId);
    ASSERT_TRUE(normalised);
    EXPECT_EQ(manager.Load(AsciiString("a/c.tex"), kFileSystemId).Get(), normalised.Get());
    EXPECT_EQ(TextureManager::GetTextureId(AsciiString("a/./b/../c.tex")), TextureManager::GetTextureId(AsciiString("A/C.tex")));
}

TEST_F(TextureManagerTest, DestroyEmptiesTheCoordinateListCacheAndKeepsLiveTextures)
{
    TextureManager manager;
    SmartPtr<Texture> texture = manager.Load(AsciiString("textures/foo.tex"), kFileSystemId);
    ASSERT_TRUE(texture);
    Vantle::UVList_Cache* cache = Vantle::UVList_Cache::GetInstance();
    // Asking for an unknown key creates its entry, so this call and the bare one below bring the
    // count to two.
    cache->GetData(1).GetList(7).push_back({{0.25f, 0.5f, 1.0f}});
    cache->GetData(2);
    ASSERT_EQ(cache->GetEntryCount(), 2u);
    EXPECT_EQ(&cache->GetData(1), &cache->GetData(1));
    EXPECT_EQ(cache->GetData(1).GetList(7).size(), 1u);

    manager.Destroy();
    EXPECT_EQ(cache->GetEntryCount(), 0u);
    // The local pointer still holds the texture, so its id must go on finding the same object
    // after Destroy.
    EXPECT_EQ(manager.Find(TextureManager::GetTextureId(AsciiString("textures/foo.tex"))).Get(), texture.Get());
}

TEST_F(TextureManagerTest, GivenSourceIsKeyedByThePathAsGiven)
{
    TextureManager manager;
    SmartPtr<Texture> fromFile = manager.Load(AsciiString("a/c.tex"), kFileSystemId);
    ASSERT_TRUE(fromFile);
    SmartPtr<Vantle::TextureSource> source(
        Vantle::TextureLoader::CreateLoader(AsciiString("a/c.tex"), ::FileManager::GetInstance()->FindSystem(kFileSystemId)).Get());
    // Loaded by path, "a/./c.tex" would resolve to "a/c.tex" and share fromFile. With a source the
    // unresolved text is the key, so a second texture is made.
    SmartPtr<Texture> fromSource = manager.Load(AsciiString("a/./c.tex"), source);
    ASSERT_TRUE(fromSource);
    EXPECT_NE(fromSource.Get(), fromFile.Get());
    // A null source is enough when the key is already known; with the unknown key below there is
    // nothing to build from and the result is null.
    EXPECT_EQ(manager.Load(AsciiString("a/./c.tex"), SmartPtr<Vantle::TextureSource>()).Get(), fromSource.Get());
    EXPECT_FALSE(manager.Load(AsciiString("other"), SmartPtr<Vantle::TextureSource>()));
}

TEST_F(TextureManagerTest, ReleasedTextureReadsAsAbsentAndIsLoadedAnew)
{
    TextureManager manager;
    SmartPtr<Texture> texture = manager.Load(AsciiString("textures/foo.tex"), kFileSystemId);
    ASSERT_TRUE(texture);
    u32 const id = TextureManager::GetTextureId(AsciiString("textures/foo.tex"));
    EXPECT_EQ(manager.Find(id).Get(), texture.Get());
    // This drops the test's last reference. The manager doesn't keep the texture alive, so the id
    // finds nothing afterwards and the next load has to start again.
    texture.Reset();
    EXPECT_FALSE(manager.Find(id));
    EXPECT_TRUE(manager.Load(AsciiString("textures/foo.tex"), kFileSystemId));
}

TEST_F(TextureManagerTest, MissingOrEmptyFilesGiveNullAndAreToldOnce)
{
    TextureManager manager;
    for (char const* path : {"", "textures/missing.tex", "textures/empty.tex"})
    {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(manager.Load(AsciiString(path), kFileSystemId)) << path;
        // The second load must fail as quietly as the first was loud, so the capture spans both
        // calls.
        EXPECT_FALSE(manager.Load(AsciiString(path), kFileSystemId)) << path;
        std::string const told = ::testing::internal::GetCapturedStderr();
        if (*path == '\0')
        {
            // An empty path counts as no texture wanted rather than as a missing file, so it gives
            // null without a message.
            EXPECT_TRUE(told.empty()) << told;
            continue;
        }
        // Each message ends in one newline, so counting newlines counts messages.
        EXPECT_EQ(1, std::count(told.begin(), told.end(), '\n')) << path << ": " << told;
        EXPECT_NE(std::string::npos, told.find(path)) << told;
    }
}

TEST_F(TextureManagerTest, UnreadableFileGivesThePlaceholderOnceAndIsNotReadAgain)
{
    TextureManager manager;
    ::testing::internal::CaptureStderr();
    SmartPtr<Texture> first = manager.Load(AsciiString("textures/garbage.tex"), kFileSystemId);
    ASSERT_TRUE(first);
    EXPECT_EQ(manager.GetPlaceholder().Get(), first.Get());

    // Were the file read again, the picture now in its place would load.
    AddFile("textures/garbage.tex", kOnePixelPNG, sizeof(kOnePixelPNG));
    // Letting go of the pointer makes sure the next answer doesn't depend on a reference held by
    // the test.
    first.Reset();
    // The different case shows that the failure is remembered under the resolved path, not under
    // the text first given.
    SmartPtr<Texture> again = manager.Load(AsciiString("Textures/Garbage.tex"), kFileSystemId);
    EXPECT_EQ(manager.GetPlaceholder().Get(), again.Get());
    std::string const told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, std::count(told.begin(), told.end(), '\n')) << told;
    EXPECT_NE(std::string::npos, told.find("textures/garbage.tex")) << told;
}

TEST_F(TextureManagerTest, PlaceholderIsOneOpaqueMagentaTexel)
{
    TextureManager manager;
    SmartPtr<Texture> placeholder = manager.GetPlaceholder();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(manager.GetPlaceholder().Get(), placeholder.Get());
    unsigned int const name = placeholder->GetGLTextureName();
    ASSERT_NE(0u, name);
    EXPECT_EQ(1, placeholder->GetInfo().width);
    EXPECT_EQ(1, placeholder->GetInfo().height);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ((std::array<u8, 4>{255, 0, 255, 255}), ReadTexel(name));
}

} // namespace
