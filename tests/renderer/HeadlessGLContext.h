#pragma once

#include "core/base/Types.h"
#include "platform/linux/gl/HeadlessEGLContext.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace VantleRendererTest
{

/// The engine's headless OpenGL ES 2.0 context (Mesa's surfaceless EGL platform, a pbuffer or
/// else a framebuffer object), with pixel read-back for tests.
class HeadlessGLContext
{
public:
    HeadlessGLContext(int width, int height) : m_context(width, height) {}

    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    /// True when the context exists and is current on the constructing thread.
    bool IsValid() const { return m_context.IsValid(); }
    /// Why the context could not be made; empty when it was.
    const std::string& GetError() const { return m_context.GetError(); }

    /// Makes the context current on the calling thread.
    bool MakeCurrent() { return m_context.MakeCurrent(); }
    /// Leaves the calling thread without a current context.
    void ReleaseCurrent() { m_context.ReleaseCurrent(); }

    int GetWidth() const { return m_context.GetWidth(); }
    int GetHeight() const { return m_context.GetHeight(); }

    /// The framebuffer drawn into: 0 for the pbuffer, else the framebuffer object.
    unsigned int GetFramebuffer() const { return m_context.GetFramebuffer(); }

    /// Red, green, blue and alpha of one pixel (x, y from the bottom-left corner).
    std::array<u8, 4> ReadPixel(int x, int y) const;

private:
    Vantle::HeadlessEGLContext m_context;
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
