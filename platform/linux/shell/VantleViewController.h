#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "platform/linux/shell/TimingCurveAnimation.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class SimulatedLocation;
class SimulatedStoreKit;
class SimulatedSystemPlatform;
class SimulatedWebViewHost;
class VantleGame;
class VantleSplashScreenView;

/// The GL view controller through which the engine runs: it shows the splash view while the
/// application starts, performs the start-up sequence of the engine and the game, runs the frame
/// step from the shell's update and draw calls, hands the active touches to the touch device,
/// pauses and resumes the game and shuts it down. Main thread only; the main thread is also the
/// render thread.
class VantleViewController
{
public:
    /// A clock in microseconds: the system clock, or the fixed-step clock of headless runs.
    typedef Delegate<i64()> Clock;
    /// Receives one touch: (identity, active, x, y in 0..1 across the view, pressure).
    typedef Delegate<void(u64, bool, float, float, float)> TouchSink;

    /// Touch phases, numbered as the platform numbers them.
    enum TouchPhase : int
    {
        TOUCHPHASE_BEGAN = 0,
        TOUCHPHASE_MOVED = 1,
        TOUCHPHASE_STATIONARY = 2,
        TOUCHPHASE_ENDED = 3,
        TOUCHPHASE_CANCELLED = 4,
    };

    /// What start-up needs from the platform.
    struct Settings
    {
        std::string m_bundlePath;
        std::string m_documentsPath;
        std::string m_cachesPath;
        /// The manifest's "CFBundleVersion".
        std::string m_version;
        /// The manifest's "UILaunchImageFile".
        std::string m_launchImageFile;
        /// The screen mode's size in pixels.
        int m_screenModeWidth = 0;
        int m_screenModeHeight = 0;
        /// The surface keeps its picture from one frame to the next (a pbuffer, never swapped):
        /// a splash frame equal to the last one drawn is then presented without drawing it again.
        bool m_surfaceKeepsFrames = false;
    };

    /// One touch as the view saw it last.
    struct Touch
    {
        u64 m_id;
        float m_x;
        float m_y;
        TouchPhase m_phase;
    };

    static const u32 kHoldMicroseconds = 1500999;
    static const size_t kTouchCapacity = 16;

    VantleViewController(const Settings& settings, const Clock& clock);
    /// Clears the main instance when it is this controller.
    ~VantleViewController();
    VantleViewController(const VantleViewController&) = delete;
    VantleViewController& operator=(const VantleViewController&) = delete;

    /// The first controller whose view loaded; null when none exists.
    static VantleViewController* MainInstance();

    /// Becomes the main instance if there is none, resets the start-up flags, creates the game
    /// object and reports the safe area.
    void ViewDidLoad();
    /// The splash may fade in from now on.
    void ViewDidAppear();
    /// Raises the low-memory event with level 1.
    void DidReceiveMemoryWarning();

    /// The per-frame update: splash hold and fade-out, start-up, touches, arcade state, frame step.
    void Update();
    /// The per-frame draw: the splash while starting (then Present), else the frame step's render.
    void Draw();

    /// The start-up sequence; its body runs once.
    void InitialiseGame();
    /// Quits the system manager and ends and deletes the game object.
    void DestroyGame();

    /// Pauses: the game's Paused and the resign-active event, once.
    void ResignActive();
    /// Resumes after a pause: the game's UnPaused and the became-active event.
    void BecameActive();
    /// While paused the shell makes no update or draw calls.
    bool IsPaused() const { return m_paused; }

    /// Reports the safe-area insets (points times scale, up to whole pixels) to the game.
    void SetGameSafeArea(float left, float right, float top, float bottom, float scale);
    /// Hands the native resolution (the screen mode's sides ordered as the view's) to the display.
    void ResetNativeResolution(int viewWidth, int viewHeight);
    /// The view's drawable size in pixels.
    void SetViewSize(int width, int height);
    int GetViewWidth() const { return m_viewWidth; }
    int GetViewHeight() const { return m_viewHeight; }

    /// Touch callbacks; x and y are view pixels. Began and moved add the touch to the active
    /// set; ended and cancelled only record the final phase of a touch already in it.
    void TouchesBegan(u64 id, float x, float y);
    void TouchesMoved(u64 id, float x, float y);
    void TouchesEnded(u64 id, float x, float y);
    void TouchesCancelled(u64 id, float x, float y);
    /// Hands the active touches to the touch sink and forgets those that ended.
    void UpdateActiveTouches();
    /// Hands each touch to the sink; answers the ended and cancelled ones (none without a sink).
    std::vector<u64> UpdateTouches(const std::vector<Touch>& touches);
    const std::vector<Touch>& GetActiveTouches() const { return m_activeTouches; }
    /// Where touches go; empty while there is no touch input device.
    void SetTouchSink(const TouchSink& sink) { m_touchSink = sink; }

    /// The arcade cabinet reader's state word, handed to the cabinet device each frame.
    void SetArcadeState(u32 state) { m_arcadeState = state; }
    u32 GetArcadeState() const { return m_arcadeState; }

    /// Presents what Draw drew while the splash shows; the engine's frames present themselves.
    void SetPresentHook(const Delegate<void()>& present) { m_present = present; }
    /// Where a one-line problem the player should hear of goes (a launch image that cannot be
    /// shown); nothing when unset.
    void SetWarningHook(const Delegate<void(const std::string&)>& warning) { m_warning = warning; }

    /// The game object, taken from the game's factory on first access.
    VantleGame* GetGame();
    bool IsGameInitialised() const { return m_isGameInitialised; }
    /// True once the frame step asked to stop and the game was destroyed.
    bool HasFinished() const { return m_finished; }
    /// The splash's opacity now (0 when there is no splash view).
    float GetSplashOpacity() const;
    bool HasSplashScreen() const { return m_splashScreen != nullptr; }

    /// Before a rotation between platform interface orientations.
    void WillRotateToInterfaceOrientation(int newOrientation, int currentOrientation, double duration);
    /// After a rotation: the orientation event, then the safe area again.
    void DidRotateFromInterfaceOrientation(int currentOrientation, int previousOrientation);

    /// Adds the splash view and starts its fade-in once the view has appeared.
    void AttachHoldingView();
    /// Removes the splash view.
    void DettachHoldingView();

private:
    /// Hands the platform provider its store, application-framework, web view and location layers.
    void InstallServicePlatforms();
    void RemoveServicePlatforms();
    /// Runs the completions of splash animations that ended by now.
    void FinishSplashAnimations(i64 now);
    void AddTouch(u64 id, float x, float y, TouchPhase phase);
    void SetTouchPhase(u64 id, float x, float y, TouchPhase phase);

    static VantleViewController* s_mainInstance;

    Settings m_settings;
    Clock m_clock;
    /// Owned from first access until DestroyGame.
    VantleGame* m_game;
    bool m_isGameInitialised;
    bool m_initialiseRan;
    bool m_passedPressDownToOS;
    std::unique_ptr<VantleSplashScreenView> m_splashScreen;
    // The stand-ins of the platform provider's frameworks, from start-up until the game ends.
    std::unique_ptr<SimulatedStoreKit> m_storeKit;
    std::unique_ptr<SimulatedSystemPlatform> m_systemPlatform;
    std::unique_ptr<SimulatedWebViewHost> m_webViewHost;
    std::unique_ptr<SimulatedLocation> m_location;
    std::vector<Touch> m_activeTouches;
    bool m_viewDidAppear;
    bool m_splashScreenFadeOutStarted;
    bool m_splashScreenFadedOut;
    bool m_splashScreenFadedIn;
    i64 m_splashScreenFadeInTime;
    /// The last splash frame drawn: its opacity and view size; none while `m_splashFrameDrawn`
    /// is false.
    bool m_splashFrameDrawn;
    float m_splashFrameOpacity;
    int m_splashFrameWidth;
    int m_splashFrameHeight;
    TimingCurveAnimation m_fadeIn;
    TimingCurveAnimation m_fadeOut;
    bool m_paused;
    bool m_finished;
    int m_viewWidth;
    int m_viewHeight;
    u32 m_arcadeState;
    TouchSink m_touchSink;
    Delegate<void()> m_present;
    Delegate<void(const std::string&)> m_warning;
};

/// The drawable size of the main view controller's view in pixels (0 without one).
int GetRenderResolutionWidth();
int GetRenderResolutionHeight();
/// The view draws into the default framebuffer: always 0.
unsigned int GetEAGLViewFrameBuffer();
/// The view's size is the window's; nothing to do.
void SetFrameBufferSize(int width, int height);

} // namespace Vantle
