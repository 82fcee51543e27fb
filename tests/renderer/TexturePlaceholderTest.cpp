/*
 * Checks what a texture does when its source yields no pixels: it reports the failure once, draws
 * the manager's placeholder and leaves the source alone until something asks for a new attempt. A
 * test source that counts its locks shows when an attempt is made, and captured stderr shows how
 * many were reported.
 */
#include "TextureGLTest.h"

#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/Texture2D_iPhone.h"
#include "renderer/TextureManager.h"
#include "renderer/texturedata/TextureSource.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace TexturePlaceholderTestLocal
{
using Vantle::SmartPtr;
using Vantle::Texture;
using Vantle::Texture2D;
using Vantle::TextureSource;

/// A source whose pixels never come (a file no reader takes); counts how often it is asked.
class UnreadableSource : public TextureSource
{
public:
    Data const* LockLayers() override
    {
        // Each attempt to get pixels passes through here, so the tests compare this count before
        // and after a step.
        ++m_locks;
        return nullptr;
    }
    void UnlockLayers(Data const*) override {}
    u32 GetHash() override { return 0; }
    Vantle::AsciiString Debug_ToString() override { return Vantle::AsciiString("unreadable test source"); }

    int m_locks = 0;
};

class TexturePlaceholderTest : public VantleRendererTest::TextureGLTest
{
protected:
    static GLuint BoundTexture()
    {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return static_cast<GLuint>(name);
    }
};

TEST_F(TexturePlaceholderTest, FailedTextureIsToldOnceAndDrawsThePlaceholderWithoutAskingAgain)
{
    UnreadableSource* source = new UnreadableSource;
    // Shares ownership of the source, so the raw pointer stays valid for reading the counter
    // throughout the test.
    SmartPtr<TextureSource> held(source);
    ::testing::internal::CaptureStderr();
    SmartPtr<Texture2D> texture = Texture2D::Load(held, 0, Texture::POW2_PAD, true);
    ASSERT_TRUE(texture);
    // One load may lock more than once, so the tests compare against this count instead of a fixed
    // number.
    int const locksAfterLoad = source->m_locks;
    EXPECT_GE(locksAfterLoad, 1);
    auto* glTexture = static_cast<Vantle::iPhone::Texture2D_iPhone*>(texture.Get());
    EXPECT_TRUE(glTexture->HasFailed());

    // Sixty frames of drawing.
    for (int frame = 0; frame < 60; ++frame)
    {
        // Unbinding first means that the placeholder found after the loop was bound by Set itself.
        glBindTexture(GL_TEXTURE_2D, 0);
        unsigned int unit = 0;
        texture->Set(&unit);
        // The texture's own name stays 0 although a placeholder is bound in its stead.
        EXPECT_EQ(0u, texture->GetGLTextureName());
    }
    std::string const told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(locksAfterLoad, source->m_locks) << "the source was asked again while drawing";
    EXPECT_EQ(1, std::count(told.begin(), told.end(), '\n')) << told;
    EXPECT_NE(std::string::npos, told.find("unreadable test source")) << told;

    SmartPtr<Texture> placeholder = Vantle::TextureManager::GetInstance()->GetPlaceholder();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->GetGLTextureName(), BoundTexture());
    EXPECT_EQ((std::array<u8, 4>{255, 0, 255, 255}), ReadTexel(BoundTexture()));
    // The record of the current texture names the failed one that was set, not the placeholder
    // standing in for it.
    EXPECT_EQ(glTexture, Vantle::g_CurrentlySetOpenGLTexture);
}

TEST_F(TexturePlaceholderTest, AnExplicitCacheOrASourceChangeTriesAgain)
{
    UnreadableSource* source = new UnreadableSource;
    SmartPtr<TextureSource> held(source);
    ::testing::internal::CaptureStderr();
    SmartPtr<Texture2D> texture = Texture2D::Load(held, 0, Texture::POW2_PAD, true);
    ASSERT_TRUE(texture);
    int const locksAfterLoad = source->m_locks;

    // A reload asks for the data again, as after the file was replaced.
    texture->ReleaseCache();
    texture->Cache();
    EXPECT_GT(source->m_locks, locksAfterLoad);

    int const locksAfterCache = source->m_locks;
    // The change notice lifts the remembered failure, so the next Set asks the source again.
    // Without it Set would bind the placeholder and leave the count as it was.
    held->NotifyDataChanged(Vantle::VantleRectangleT<int>(0, 0, 1, 1));
    texture->Set(nullptr);
    EXPECT_GT(source->m_locks, locksAfterCache);
    std::string const told = ::testing::internal::GetCapturedStderr();
    // Three attempts fail, one line each: the load, the explicit Cache, and the Set after the
    // change notice.
    EXPECT_EQ(3, std::count(told.begin(), told.end(), '\n')) << told;
}

} // namespace TexturePlaceholderTestLocal
