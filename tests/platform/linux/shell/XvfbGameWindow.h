#pragma once

#include "MenuLandmarks.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <thread>

namespace ShellTestSupport
{

/// While it lives, X errors are ignored rather than ending the test: a window listed by the server
/// can be gone by the time it is asked about (the game makes and drops short-lived windows while it
/// starts), and Xlib's own handler exits the process on that error. The calls report failure instead.
class XErrorsTolerated
{
public:
    explicit XErrorsTolerated(Display* x) : m_x(x), m_previous(XSetErrorHandler(&Ignore)) {}
    ~XErrorsTolerated()
    {
        // Errors of requests still on their way arrive before the handler is restored.
        XSync(m_x, False);
        XSetErrorHandler(m_previous);
    }
    XErrorsTolerated(XErrorsTolerated const&) = delete;
    XErrorsTolerated& operator=(XErrorsTolerated const&) = delete;

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }

    Display* m_x;
    int (*m_previous)(Display*, XErrorEvent*);
};

/// The game's window on a virtual X server: found as the one viewable top-level window of its
/// size, and read back at points of the game's workspace, which it shows scaled.
class XvfbGameWindow
{
public:
    XvfbGameWindow(int width, int height, float workspaceToWindow)
        : m_width(width), m_height(height), m_scale(workspaceToWindow)
    {
    }

    bool Find(Display* x)
    {
        XErrorsTolerated const tolerated(x);
        Window root = DefaultRootWindow(x);
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, root, &root, &parent, &children, &count))
        {
            return false;
        }
        for (unsigned i = 0; i < count && m_window == 0; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.width == m_width && attributes.height == m_height)
            {
                m_window = children[i];
                m_x = attributes.x;
                m_y = attributes.y;
            }
        }
        XFree(children);
        return m_window != 0;
    }

    /// The game's window once found; 0 before.
    Window GetWindow() const { return m_window; }

    /// Root-window coordinates of a workspace point.
    int RootX(int x) const { return m_x + static_cast<int>(static_cast<float>(x) * m_scale); }
    int RootY(int y) const { return m_y + static_cast<int>(static_cast<float>(y) * m_scale); }

    /// The pixel the window shows at a workspace point, read from the root window, which holds
    /// every window's pixels on a server without compositing.
    Rgb Sample(Display* x, int pointX, int pointY) const
    {
        XErrorsTolerated const tolerated(x);
        Rgb colour;
        XImage* image = XGetImage(x, DefaultRootWindow(x), RootX(pointX), RootY(pointY), 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
        {
            return colour;
        }
        unsigned long const pixel = XGetPixel(image, 0, 0);
        colour.r = static_cast<int>((pixel & image->red_mask) >> 16);
        colour.g = static_cast<int>((pixel & image->green_mask) >> 8);
        colour.b = static_cast<int>(pixel & image->blue_mask);
        XDestroyImage(image);
        return colour;
    }

private:
    int m_width;
    int m_height;
    float m_scale;
    Window m_window = 0;
    int m_x = 0;
    int m_y = 0;
};

/// Polls until the test holds or the time is up; whether it held.
inline bool WaitUntil(int seconds, int pollMilliseconds, std::function<bool()> const& test)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (test())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
    }
    return false;
}

} // namespace ShellTestSupport
