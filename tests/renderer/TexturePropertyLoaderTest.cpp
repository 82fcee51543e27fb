/*
 * Checks that a string property drives a texture pointer: a listener turns each new value into a
 * path, loads it through the global texture manager and stores the result in the caller's pointer.
 * The fixture supplies the files and a fresh property. The texture variable must outlive the
 * changes made to the property, since the listener writes to it.
 */
#include "TextureGLTest.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "properties/editor/TextureChangerDelegate.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace TexturePropertyLoaderTestLocal
{
using Vantle::AsciiString;
using Vantle::SmartPtr;
using Vantle::Texture;
using VantleRendererTest::kOnePixelPNG;

const unsigned int kFileSystemId = 0x7E58;

/// Texture properties over texture files in a memory file system, on the headless GL context.
class TexturePropertyLoaderTest : public VantleRendererTest::TextureGLTest
{
protected:
    void SetUp() override
    {
        TextureGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        m_files = new Vantle::FileSystem_BasicMemFS;
        // Both files hold the same picture, so the tests tell them apart by path and not by
        // content.
        std::memcpy(m_files->CreateFile("textures/enemy.tex", sizeof(kOnePixelPNG)), kOnePixelPNG, sizeof(kOnePixelPNG));
        std::memcpy(m_files->CreateFile("enemy.tex", sizeof(kOnePixelPNG)), kOnePixelPNG, sizeof(kOnePixelPNG));
        ::FileManager::GetInstance()->AddSystem(m_files, kFileSystemId, 0);
        m_property = _GamePropertyPtr<GamePropertyBaseType<AsciiString>>(new GamePropertyBaseType<AsciiString>());
        m_property->SetID("texture");
    }

    void TearDown() override
    {
        // Assigning an empty pointer gives up the fixture's property, and the listener with it,
        // before the file system goes away.
        m_property = _GamePropertyPtr<GamePropertyBaseType<AsciiString>>();
        if (m_files != nullptr)
        {
            ::FileManager::GetInstance()->RemoveSystem(m_files);
        }
        TextureGLTest::TearDown();
    }

    /// Owned by the file manager once added.
    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
    _GamePropertyPtr<GamePropertyBaseType<AsciiString>> m_property;
};

TEST_F(TexturePropertyLoaderTest, PropertyValuesLoadTheNamedTextureFilesThroughTheTextureManager)
{
    struct Case
    {
        char const* m_folder;
        char const* m_value;
        char const* m_file;
    };
    // The folder and value are joined with a slash and ".tex" is added if absent, so "textures"
    // with "enemy" or "enemy.tex" gives "textures/enemy.tex". An empty folder adds no slash, which
    // gives "enemy.tex".
    Case const kCases[] = {
        {"textures", "enemy", "textures/enemy.tex"},
        {"textures", "enemy.tex", "textures/enemy.tex"},
        {"", "enemy", "enemy.tex"},
    };
    for (Case const& test : kCases)
    {
        SmartPtr<Texture> texture;
        AddTextureListener(texture, m_property.Get(), AsciiString(test.m_folder), false);
        m_property->SetValueFromString(test.m_value);
        ASSERT_TRUE(texture) << test.m_file;
        // Finding the same object under the file's id proves both which path was built and that
        // the shared manager loaded it.
        EXPECT_EQ(Vantle::TextureManager::GetInstance()->Find(Vantle::TextureManager::GetTextureId(AsciiString(test.m_file))).Get(),
                  texture.Get())
            << test.m_file;
        EXPECT_NE(0u, texture->GetGLTextureName()) << test.m_file;

        // An empty value means no texture, so the listener has to clear the pointer rather than
        // keep the last one.
        m_property->SetValueFromString("");
        EXPECT_FALSE(texture) << test.m_file;
        // The listener stays for the property's life: a fresh property for the next case.
        m_property = _GamePropertyPtr<GamePropertyBaseType<AsciiString>>(new GamePropertyBaseType<AsciiString>());
    }
}

TEST_F(TexturePropertyLoaderTest, MissingFileLeavesTheTexturePointerEmpty)
{
    // Starting from a non-null texture makes the final check meaningful: a listener that left the
    // pointer alone would fail it.
    SmartPtr<Texture> texture = Vantle::TextureManager::GetInstance()->GetPlaceholder();
    ::testing::internal::CaptureStderr();
    AddTextureListener(texture, m_property.Get(), AsciiString("textures"), false);
    m_property->SetValueFromString("nobody");
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(texture);
}

} // namespace TexturePropertyLoaderTestLocal
