/*
 * Reads single pixels back and gives each test a context of its own, skipping the test when none
 * can be made.
 */
#include "HeadlessGLContext.h"

#include <GLES2/gl2.h>

namespace VantleRendererTest
{

std::array<u8, 4> HeadlessGLContext::ReadPixel(int x, int y) const
{
    std::array<u8, 4> pixel{};
    // This binding stays after the read, so a caller's own framebuffer binding is replaced.
    glBindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer());
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

void HeadlessGLTest::SetUp()
{
    m_context = std::make_unique<HeadlessGLContext>(kSurfaceWidth, kSurfaceHeight);
    if (!m_context->IsValid())
    {
        GTEST_SKIP() << "No headless OpenGL ES 2.0 context on this machine: " << m_context->GetError();
    }
}

void HeadlessGLTest::TearDown()
{
    m_context.reset();
}

} // namespace VantleRendererTest
