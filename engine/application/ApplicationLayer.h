#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/runtime/IFrameStepClient.h"

namespace Vantle
{

class Texture2DRenderTarget;

/// Stands between the frame step and the game. In the normal mode each update goes to the
/// game's bundle-manager update and Update, and each draw to the game's Draw. In the overlay
/// mode the game is frozen: only input, services and the UI update, and the screen shows the
/// game's last picture, rendered once into an off-screen target, under the UI's social overlay.
/// Registers itself with the frame step. Main thread only.
class ApplicationLayer : public IFrameStepClient
{
public:
    enum Mode : i32
    {
        APPLICATIONMODE_NORMAL = 0,
        APPLICATIONMODE_QUOINID_OVERLAY = 1,
    };

    /// The one instance, made on first use and destroyed at exit.
    static ApplicationLayer* GetInstance();

    /// Takes the requested mode, then updates the game (normal) or the overlay.
    void Update(float frameTime);
    /// Draws the game (normal) or the overlay, in the mode this frame's update took.
    void Draw(float frameTime);
    /// Updates input, services and the UI with a clamped frame time.
    void UpdateQuoinIDOverlay(float frameTime);
    /// Draws the game's picture, then the UI's social overlay and component bounds.
    void DrawQuoinIDOverlay(float frameTime);
    /// The screenshot target, rendered first when it is new, lost its contents or the window
    /// size changed.
    SmartPtr<Texture2DRenderTarget>& GetGameScreenShot();
    /// Draws the screenshot over the whole screen.
    void DrawGameScreenShot();

    /// The frame time the overlay update hands on: above 1 s becomes 1/60 s, then it is kept
    /// within [0.0001, 0.1].
    static float ClampQuoinIDOverlayFrameTime(float frameTime);

    /// The mode the next update takes.
    void SetRequestedMode(Mode mode) { m_requestedMode = mode; }
    Mode GetRequestedMode() const { return m_requestedMode; }
    /// The mode of the current frame.
    Mode GetMode() const { return m_mode; }
    /// The window size the screenshot was last rendered for.
    i32 GetScreenShotWidth() const { return m_screenshotWidth; }
    i32 GetScreenShotHeight() const { return m_screenshotHeight; }

    void UpdateApplication(float frameTime) override;
    void BeginFrame() override;
    void DrawApplication(float frameTime) override;
    void EndFrame() override;
    void SwapBuffers() override;
    void OnFramePresented(float frameTime) override;

private:
    ApplicationLayer();
    ~ApplicationLayer() override;
    ApplicationLayer(const ApplicationLayer&) = delete;
    ApplicationLayer& operator=(const ApplicationLayer&) = delete;

    Mode m_mode;
    Mode m_requestedMode;
    i32 m_screenshotWidth;
    i32 m_screenshotHeight;
    /// Empty except in the overlay mode.
    SmartPtr<Texture2DRenderTarget> m_screenshot;
};

} // namespace Vantle
