#pragma once

namespace Vantle
{

/// What the frame step drives in the layers above core: the application layer's update and
/// draw, the display manager's frame calls and the game's post-present hook. The application
/// layer implements it and registers itself with Main, so core never includes those layers.
class IFrameStepClient
{
public:
    virtual ~IFrameStepClient() = default;

    /// The application layer's update with the frame time in seconds.
    virtual void UpdateApplication(float frameTime) = 0;
    /// Opens the frame's drawing.
    virtual void BeginFrame() = 0;
    /// The application layer's draw with the frame time in seconds.
    virtual void DrawApplication(float frameTime) = 0;
    /// Closes the frame's drawing.
    virtual void EndFrame() = 0;
    /// Presents the frame.
    virtual void SwapBuffers() = 0;
    /// The game's hook after the present.
    virtual void OnFramePresented(float frameTime) = 0;
};

} // namespace Vantle
