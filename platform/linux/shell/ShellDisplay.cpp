#include "platform/linux/shell/ShellDisplay.h"

#include "core/base/ConsoleLog.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
namespace ShellDisplayLocal
{
const int kDepthBits = 24;
const int kColourBits = 8;
const int kChannels = 4;
const u8 kOpaque = 255;
const int kChannelBits = 8;
const char* const kFrameName = "framebuffer";
/// Exit status when the display goes away under the running game.
const int kExitDisplayLost = 3;
/// The side of the context made only to read the driver's limits.
const int kProbeSide = 1;
/// The video drivers that show a window; SDL's others draw where no one sees.
const char* const kWindowDrivers[] = {"x11", "wayland"};

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

/// Names the display the environment points at, for messages.
std::string DisplayName()
{
    if (IsSet("DISPLAY"))
    {
        return std::string("DISPLAY=") + std::getenv("DISPLAY");
    }
    if (IsSet("WAYLAND_DISPLAY"))
    {
        return std::string("WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
    }
    return "no DISPLAY or WAYLAND_DISPLAY";
}

bool IsWindowDriver(const char* driver)
{
    for (const char* name : kWindowDrivers)
    {
        if (driver != nullptr && std::strcmp(driver, name) == 0)
        {
            return true;
        }
    }
    return false;
}

/// Set when the X server reports our window or its drawable gone: closed from outside (a window
/// manager's kill, xdotool). Read by the frame loop on the main thread.
std::atomic<bool> s_windowLost{false};
/// When the last X error other than a lost window was told (steady seconds); one a minute at most.
std::atomic<long long> s_lastErrorReport{-1};
const long long kErrorReportInterval = 60;
const size_t kErrorTextSize = 128;

long long SteadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Xlib's own handler prints several lines and ends the process. An error about our window or its
// drawable means it was closed from outside: the run ends as a closed window does, told once.
// Others are told in one line, at most once a minute, and the game goes on. Only Xlib's local
// calls are made here (no requests to the server).
int OnXError(Display* display, XErrorEvent* event)
{
    char text[kErrorTextSize] = {0};
    XGetErrorText(display, event->error_code, text, sizeof(text));
    if (event->error_code == BadWindow || event->error_code == BadDrawable)
    {
        if (!s_windowLost.exchange(true))
        {
            Vantle::ConsoleLog::WriteLine(std::string("the window was closed from outside (X error: ") + text +
                                          "); the run ends");
        }
        return 0;
    }
    const long long now = SteadySeconds();
    const long long last = s_lastErrorReport.load();
    if (last < 0 || now - last >= kErrorReportInterval)
    {
        s_lastErrorReport.store(now);
        Vantle::ConsoleLog::WriteLine(std::string("X error: ") + text + " (request " +
                                      std::to_string(static_cast<int>(event->request_code)) + "." +
                                      std::to_string(static_cast<int>(event->minor_code)) + "); the game goes on");
    }
    return 0;
}

// Xlib ends the process when the connection breaks and the handler returns; say why first and
// leave without running destructors that would talk to the dead connection.
int OnDisplayLost(Display*)
{
    Vantle::ConsoleLog::WriteLine("the display connection was lost");
    _exit(kExitDisplayLost);
}
} // namespace ShellDisplayLocal
} // namespace

namespace Vantle
{

ShellDisplay::ShellDisplay()
    : m_window(nullptr), m_glContext(nullptr), m_videoStarted(false), m_screenSaverDisabled(false), m_width(0),
      m_height(0), m_headless(), m_xDisplay(nullptr)
{
}

ShellDisplay::~ShellDisplay()
{
    Close();
}

void ShellDisplay::Close()
{
    if (m_glContext != nullptr)
    {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_glContext);
        m_glContext = nullptr;
    }
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_xDisplay != nullptr)
    {
        // Errors of the teardown (a window already closed from outside) reach our handler while it
        // is still installed: SDL_Quit puts Xlib's own back, which would print them and exit.
        XSync(static_cast<Display*>(m_xDisplay), False);
        m_xDisplay = nullptr;
    }
    if (m_videoStarted)
    {
        // SDL_Quit also closes the session-bus connection the video subsystem opened.
        SDL_Quit();
        m_videoStarted = false;
    }
    m_headless.reset();
}

bool ShellDisplay::OpenWindow(int width, int height, const char* title, std::string& error)
{
    using namespace ShellDisplayLocal;
    // Interrupts are the shell's: it ends the run at a frame boundary and with the signal's status.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a choice of the user's, ask for the window system the environment names: SDL would
    // otherwise fall through a dead display to its off-screen driver and run with no window.
    if (!IsSet("SDL_VIDEODRIVER"))
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, IsSet("DISPLAY") ? "x11" : "wayland");
    }
    // Installed before SDL opens its connection: SDL's own handler passes errors on to the one it
    // finds, so a window closed from outside while it is being made is told in our one line too.
    XSetErrorHandler(&OnXError);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = "cannot open the display (" + DisplayName() + "): " + SDL_GetError();
        return false;
    }
    m_videoStarted = true;
    if (!IsWindowDriver(SDL_GetCurrentVideoDriver()))
    {
        error = std::string("cannot open the display: SDL's ") + SDL_GetCurrentVideoDriver() +
                " video driver shows no window";
        Close();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr)
    {
        error = std::string("cannot create the window: ") + SDL_GetError();
        Close();
        return false;
    }
    m_glContext = SDL_GL_CreateContext(m_window);
    if (m_glContext == nullptr || SDL_GL_MakeCurrent(m_window, m_glContext) != 0)
    {
        error = std::string("cannot create an OpenGL ES 2.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    // Present at the display rate; a driver without vsync control still runs, paced by the loop.
    m_swapWaits = SDL_GL_SetSwapInterval(1) == 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    {
        XSetIOErrorHandler(&OnDisplayLost);
        m_xDisplay = info.info.x11.display;
    }
    m_width = width;
    m_height = height;
    return true;
}

bool ShellDisplay::IsWindowLost()
{
    return ShellDisplayLocal::s_windowLost.load();
}

bool ShellDisplay::OpenHeadless(int width, int height, std::string& error)
{
    {
        HeadlessEGLContext probe(ShellDisplayLocal::kProbeSide, ShellDisplayLocal::kProbeSide);
        if (probe.IsValid() && !CheckSizeLimits(width, height, error))
        {
            return false;
        }
    }
    m_headless = std::make_unique<HeadlessEGLContext>(width, height);
    if (!m_headless->IsValid())
    {
        error = "cannot create a headless OpenGL ES 2.0 context: " + m_headless->GetError();
        m_headless.reset();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

bool ShellDisplay::CheckSizeLimits(int width, int height, std::string& error)
{
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    const int maxWidth = std::min(viewport[0], renderbuffer);
    const int maxHeight = std::min(viewport[1], renderbuffer);
    if (maxWidth <= 0 || maxHeight <= 0 || (width <= maxWidth && height <= maxHeight))
    {
        return true;
    }
    error = "size " + std::to_string(width) + "x" + std::to_string(height) +
            " is larger than the OpenGL driver can draw (at most " + std::to_string(maxWidth) + "x" +
            std::to_string(maxHeight) + ")";
    return false;
}

int ShellDisplay::GetMaxTextureSize()
{
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

void ShellDisplay::GetDrawableSize(int& width, int& height) const
{
    if (m_window != nullptr)
    {
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        return;
    }
    width = m_width;
    height = m_height;
}

void ShellDisplay::Flush()
{
    if (m_window != nullptr)
    {
        glFlush();
    }
}

void ShellDisplay::Present()
{
    if (m_window != nullptr)
    {
        SDL_GL_SwapWindow(m_window);
        return;
    }
    // The pbuffer is read back, not shown: finishing the drawing is all a present means here.
    glFinish();
}

SmartPtr<TextureSource> ShellDisplay::ReadPixels() const
{
    using namespace ShellDisplayLocal;
    using Channel = TextureInfo::ChannelDescription;
    int width = 0;
    int height = 0;
    GetDrawableSize(width, height);
    // Read straight into the buffer the source keeps: the frame is copied once, by the driver,
    // and left uninitialised until then, so the last frame of a run pays for no more than it.
    size_t const size = static_cast<size_t>(width) * height * kChannels;
    std::unique_ptr<u8[]> pixels(new u8[size > 0 ? size : 1]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    // A shown frame is opaque whatever its alpha channel holds.
    for (size_t alpha = kChannels - 1; alpha < size; alpha += kChannels)
    {
        pixels[alpha] = kOpaque;
    }
    TextureInfo::DataInfo info;
    // One byte group: the bytes lie in memory in the order the channels are listed.
    info.pixelFormat = TextureInfo::PixelFormat(TextureInfo::Compression(), TextureInfo::NumberFormat(),
                                                Channel(Channel::CHANNEL_R, kChannelBits),
                                                Channel(Channel::CHANNEL_G, kChannelBits),
                                                Channel(Channel::CHANNEL_B, kChannelBits),
                                                Channel(Channel::CHANNEL_A, kChannelBits));
    info.width = static_cast<u16>(width);
    info.height = static_cast<u16>(height);
    info.originalWidth = static_cast<u32>(width);
    info.originalHeight = static_cast<u32>(height);
    return SmartPtr<TextureSource>(
        new MemoryBlockTextureSource(info, std::move(pixels), static_cast<unsigned>(size), kFrameName));
}

void ShellDisplay::SetScreenSaverDisabled(bool disabled)
{
    if (m_window == nullptr || disabled == m_screenSaverDisabled)
    {
        return;
    }
    m_screenSaverDisabled = disabled;
    if (disabled)
    {
        SDL_DisableScreenSaver();
    }
    else
    {
        SDL_EnableScreenSaver();
    }
}

} // namespace Vantle
