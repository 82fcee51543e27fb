#pragma once

#include "core/base/SmartPtr.h"

#include <memory>
#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace Vantle
{

class HeadlessEGLContext;
class TextureSource;

/// Where the shell draws: an SDL window with an OpenGL ES 2.0 context (vsync on), or a headless
/// EGL context of a fixed size. One GL code path draws into either.
class ShellDisplay
{
public:
    ShellDisplay();
    /// Closes the window or the headless context.
    ~ShellDisplay();
    ShellDisplay(const ShellDisplay&) = delete;
    ShellDisplay& operator=(const ShellDisplay&) = delete;

    /// Opens a window with a current ES 2.0 context on the X11 or Wayland display the environment
    /// names; false with a one-line reason when no window system answers (a display that is gone
    /// is never replaced by an invisible one) or the context cannot be made.
    bool OpenWindow(int width, int height, const char* title, std::string& error);
    /// Makes a current headless ES 2.0 context; false with a one-line reason. The size is checked
    /// against the limits of a small context first, so a size the driver cannot draw is refused
    /// before its surface is allocated.
    bool OpenHeadless(int width, int height, std::string& error);
    /// Whether the current context can draw a framebuffer of that size (its largest viewport and
    /// renderbuffer); false with a one-line reason.
    static bool CheckSizeLimits(int width, int height, std::string& error);
    /// The largest texture side the current context takes (GL_MAX_TEXTURE_SIZE); 0 without a context.
    static int GetMaxTextureSize();

    bool IsHeadless() const { return m_headless != nullptr; }
    /// Whether the X server has said the window is gone (closed from outside); the run then ends
    /// as when the window is closed.
    static bool IsWindowLost();
    /// The window; null when headless.
    SDL_Window* GetWindow() const { return m_window; }
    /// The drawable size in pixels.
    void GetDrawableSize(int& width, int& height) const;
    /// Hands the frame drawn so far to the driver without waiting for it: a software driver starts
    /// rasterizing it on its own threads. Nothing when headless.
    void Flush();
    /// Shows the finished frame.
    void Present();
    /// Whether the swap waits for the display's refresh (the swap interval could be set); under a
    /// virtual X server it cannot be, and the swap returns at once.
    bool DoesSwapWait() const { return m_swapWaits; }
    /// The current framebuffer as an opaque picture: bytes red, green, blue, alpha, the bottom row
    /// first as GL reads it (the order the PNG writer takes).
    SmartPtr<TextureSource> ReadPixels() const;
    /// Lets the screen saver run (false) or keeps it off (true); nothing when headless.
    void SetScreenSaverDisabled(bool disabled);

private:
    void Close();

    SDL_Window* m_window;
    SDL_GLContext m_glContext;
    bool m_videoStarted;
    bool m_screenSaverDisabled;
    bool m_swapWaits = false;
    int m_width;
    int m_height;
    std::unique_ptr<HeadlessEGLContext> m_headless;
    /// The X connection under the window (not owned: SDL's); null on other window systems.
    void* m_xDisplay;
};

} // namespace Vantle
