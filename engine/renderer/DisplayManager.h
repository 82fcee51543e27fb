#pragma once

#include "core/Colour.h"
#include "core/VantleRectangleT.h"

namespace Vantle
{

/// The platform-neutral base of the one display manager, which owns the rendering device and
/// opens, closes and presents each frame. The platform subclass implements the frame calls; its
/// construction makes it the instance that GetInstance returns.
class DisplayManager
{
public:
    DisplayManager();
    virtual ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    /// The display manager; null until the platform made one.
    static DisplayManager* GetInstance();

    /// Opens the frame's drawing.
    virtual void BeginFrame() = 0;
    /// Closes the frame's drawing.
    virtual void EndFrame() = 0;
    /// Presents the frame.
    virtual void SwapBuffers() = 0;

    /// Records the native resolution in whole pixels.
    virtual void SetNativeResolution(int width, int height);
    virtual int GetNativeResolutionWidth() const { return m_nativeWidth; }
    virtual int GetNativeResolutionHeight() const { return m_nativeHeight; }

    /// Sets the window (viewport) rectangle.
    virtual void SetWindowSize(int top, int bottom, int left, int right);
    virtual const VantleRectangleT<int>& GetViewport() const { return m_viewport; }
    /// right - left of the viewport.
    virtual int GetViewportWidth() const { return m_viewport.Width(); }
    /// bottom - top of the viewport.
    virtual int GetViewportHeight() const { return m_viewport.Height(); }
    /// The current window width in pixels (the viewport's).
    virtual int GetWindowWidth() const { return GetViewportWidth(); }
    /// The current window height in pixels (the viewport's).
    virtual int GetWindowHeight() const { return GetViewportHeight(); }

    /// The colour frames and targets are cleared with.
    Colour GetClearColour() const { return m_clearColour; }
    virtual void SetClearColour(Colour colour) { m_clearColour = colour; }

private:
    static DisplayManager* s_instance;

    Colour m_clearColour;
    VantleRectangleT<int> m_viewport;
    int m_nativeWidth;
    int m_nativeHeight;
};

} // namespace Vantle
