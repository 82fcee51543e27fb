#include "HeadlessGLContext.h"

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

// A 1 x 1 PNG picture of one opaque pixel.
const u8 kOnePixelPNG[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xE0, 0x12, 0x91, 0xFB, 0x0F, 0x00, 0x01, 0xA4, 0x01, 0x3C,
    0x93, 0x8B, 0x0E, 0xB7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

const unsigned int kFileSystemId = 0x7E58;

/// Texture properties over texture files in a memory file system, on the headless GL context.
class TexturePropertyLoaderTest : public VantleRendererTest::HeadlessGLTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        m_files = new Vantle::FileSystem_BasicMemFS;
        std::memcpy(m_files->CreateFile("textures/enemy.tex", sizeof(kOnePixelPNG)), kOnePixelPNG, sizeof(kOnePixelPNG));
        std::memcpy(m_files->CreateFile("enemy.tex", sizeof(kOnePixelPNG)), kOnePixelPNG, sizeof(kOnePixelPNG));
        ::FileManager::GetInstance()->AddSystem(m_files, kFileSystemId, 0);
        m_property = _GamePropertyPtr<GamePropertyBaseType<AsciiString>>(new GamePropertyBaseType<AsciiString>());
        m_property->SetID("texture");
    }

    void TearDown() override
    {
        m_property = _GamePropertyPtr<GamePropertyBaseType<AsciiString>>();
        if (m_files != nullptr)
        {
            ::FileManager::GetInstance()->RemoveSystem(m_files);
        }
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        HeadlessGLTest::TearDown();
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
        EXPECT_EQ(Vantle::TextureManager::GetInstance()->Find(Vantle::TextureManager::GetTextureId(AsciiString(test.m_file))).Get(),
                  texture.Get())
            << test.m_file;
        EXPECT_NE(0u, texture->GetGLTextureName()) << test.m_file;

        m_property->SetValueFromString("");
        EXPECT_FALSE(texture) << test.m_file;
        // The listener stays for the property's life: a fresh property for the next case.
        m_property = _GamePropertyPtr<GamePropertyBaseType<AsciiString>>(new GamePropertyBaseType<AsciiString>());
    }
}

TEST_F(TexturePropertyLoaderTest, MissingFileLeavesTheTexturePointerEmpty)
{
    SmartPtr<Texture> texture = Vantle::TextureManager::GetInstance()->GetPlaceholder();
    ::testing::internal::CaptureStderr();
    AddTextureListener(texture, m_property.Get(), AsciiString("textures"), false);
    m_property->SetValueFromString("nobody");
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(texture);
}

} // namespace TexturePropertyLoaderTestLocal
