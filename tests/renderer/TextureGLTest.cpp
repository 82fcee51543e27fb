/*
 * Prepares the state that GL texture tests share and reads single texels back for them. The format
 * finder is cleared on both sides of a test, so one set for an earlier context isn't carried into
 * the next.
 */
#include "TextureGLTest.h"

#include "core/threads/AbstractGenericThread.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"

#include <GLES2/gl2.h>

namespace VantleRendererTest
{

void TextureGLTest::SetUp()
{
    HeadlessGLTest::SetUp();
    if (IsSkipped())
        return;
    Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
    Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
}

void TextureGLTest::TearDown()
{
    Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
    HeadlessGLTest::TearDown();
}

std::array<u8, 4> TextureGLTest::ReadTexel(unsigned int name, int x, int y)
{
    // GLES2 can't read a texture's pixels directly, so level 0 is attached to a temporary
    // framebuffer and read from there.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    std::array<u8, 4> texel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return texel;
}

} // namespace VantleRendererTest
