#pragma once

#include "core/Types.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace VantleRendererTest
{

/// An OpenGL ES 2.0 context without a window, made on Mesa's surfaceless EGL platform. It draws
/// into a pbuffer of the given size (the default framebuffer while it is current); where the
/// driver offers no pbuffer it draws into a framebuffer object of that size instead. Pixels are
/// read back to see what was drawn.
class HeadlessGLContext
{
public:
    HeadlessGLContext(int width, int height);
    ~HeadlessGLContext();

    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    /// True when the context exists and is current on the constructing thread.
    bool IsValid() const { return m_context != EGL_NO_CONTEXT && m_current; }
    /// Why the context could not be made; empty when it was.
    const std::string& GetError() const { return m_error; }

    /// Makes the context current on the calling thread.
    bool MakeCurrent();
    /// Leaves the calling thread without a current context.
    void ReleaseCurrent();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    /// The framebuffer drawn into: 0 for the pbuffer, else the framebuffer object.
    unsigned int GetFramebuffer() const { return m_framebuffer; }

    /// Red, green, blue and alpha of one pixel (x, y from the bottom-left corner).
    std::array<u8, 4> ReadPixel(int x, int y) const;

private:
    bool Create();
    bool CreateFramebufferObject();
    void Destroy();

    int m_width;
    int m_height;
    EGLDisplay m_display;
    EGLContext m_context;
    EGLSurface m_surface;
    unsigned int m_framebuffer;
    unsigned int m_colourBuffer;
    unsigned int m_depthBuffer;
    bool m_current;
    std::string m_error;
};

/// A test that runs with a current headless GL context and is skipped, saying why, on a machine
/// without a working EGL.
class HeadlessGLTest : public ::testing::Test
{
protected:
    static constexpr int kSurfaceWidth = 64;
    static constexpr int kSurfaceHeight = 48;

    void SetUp() override;
    void TearDown() override;

    /// The context; valid while the test body runs.
    HeadlessGLContext& GetContext() { return *m_context; }

private:
    std::unique_ptr<HeadlessGLContext> m_context;
};

} // namespace VantleRendererTest
