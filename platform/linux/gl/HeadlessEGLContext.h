#pragma once

#include <EGL/egl.h>

#include <string>

namespace Vantle
{

/// An OpenGL ES 2.0 context without a window, made on Mesa's surfaceless EGL platform. It draws
/// into a pbuffer of the given size (the default framebuffer while it is current); where the
/// driver offers no pbuffer it draws into a framebuffer object of that size instead. The shell
/// runs headless on it and GL tests draw on it.
class HeadlessEGLContext
{
public:
    /// Makes the context and makes it current on the calling thread; IsValid tells whether that
    /// worked and GetError why not.
    HeadlessEGLContext(int width, int height);
    ~HeadlessEGLContext();

    HeadlessEGLContext(const HeadlessEGLContext&) = delete;
    HeadlessEGLContext& operator=(const HeadlessEGLContext&) = delete;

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

} // namespace Vantle
