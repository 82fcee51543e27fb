#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "platform/linux/shell/ShellOptions.h"
#include "platform/linux/shell/ShellTextReport.h"
#include "platform/linux/shell/script/ShellScript.h"

#include <memory>
#include <string>

union SDL_Event;

namespace Vantle
{

class AccelerationListener;
class SDLKeyboard;
class DisplayManagerIphone;
class FrameStats;
class SdlGameControllers;
class ShellDisplay;
class ShellInputEvents;
class TextureSource;
class VantleAppDelegate;
class VantleViewController;

/// The Linux platform shell: reads the command line and the bundle's manifest, opens a window
/// (or a headless context), turns window events into the application's life-cycle calls,
/// touches and arcade keys, and drives the view controller's update and draw once per frame.
class ShellApplication
{
public:
    /// Exit statuses. A run ended by a signal answers 128 plus its number, as shells report it:
    /// 130 for SIGINT (Ctrl+C), 143 for SIGTERM.
    static const int kExitSuccess = 0;
    static const int kExitFailure = 1;
    static const int kExitUsage = 2;
    static const int kExitSignalBase = 128;

    /// Runs the game; answers the process's exit status. Every failure prints one line on
    /// standard error starting with the program name. SIGINT and SIGTERM end the run at the next
    /// frame boundary (the screenshot is still written); a second one ends it at once.
    static int Run(int argc, const char* const* argv, const char* defaultBundle);

    ShellApplication();
    ~ShellApplication();
    ShellApplication(const ShellApplication&) = delete;
    ShellApplication& operator=(const ShellApplication&) = delete;

private:
    int Start(const ShellOptions& options, const ShellScript& script);
    bool PrepareFolders(std::string& error) const;
    /// Opens the window, or the headless context when asked, when there is no display or when
    /// the display cannot be opened (saying so in one line); false with a one-line reason.
    bool OpenDisplay(std::string& error);
    /// Runs frames until the frame limit, the window closes, the game stops or a signal arrives.
    void MainLoop();
    /// After a signal: makes sure the screenshot shows the last frame drawn.
    void CaptureAfterInterrupt();
    /// Handles the pending window events; false when the application must end.
    bool PumpEvents();
    void HandleEvent(const SDL_Event& event);
    /// Feeds the script's events of the coming frame through the path window input takes; false
    /// when the script quits.
    bool FeedScriptedInput();
    /// Writes the --list-buttons file when it is due.
    void WriteButtonList();
    void RunFrame();
    /// Presents a frame, reading it back first when it may be the last one.
    void PresentFrame();
    /// In a window: waits for the time the frame is due on screen, 1/60 s after the last one, or
    /// takes the present time as the new start when the frame is late.
    void WaitForFrameTime();
    void AfterFrame();
    /// Hands the --open-url link to the platform and says what became of it.
    void OpenRequestedUrl();
    /// Writes the last frame as a PNG file to the screenshot path, replacing it atomically;
    /// false with a one-line reason.
    bool SaveScreenshot(std::string& error) const;
    /// Writes the frame just drawn and the texts drawn in it as the pending snapshot's NAME.png and
    /// NAME.txt; a file that cannot be written is said in one line and the run goes on.
    void SaveSnapshot();
    /// Microseconds of the shell's clock (the fixed-step clock when headless).
    i64 NowMicroseconds();
    /// Nanosecond ticks for the engine clock.
    u64 NowNanoseconds();

    ShellOptions m_options;
    std::unique_ptr<ShellDisplay> m_display;
    /// The GL display manager the engine draws through, made once the context is current and gone
    /// before it closes; while it exists it is the one DisplayManager::GetInstance answers.
    std::unique_ptr<DisplayManagerIphone> m_glDisplay;
    std::unique_ptr<VantleAppDelegate> m_delegate;
    std::unique_ptr<VantleViewController> m_controller;
    /// The game controllers; made before the game starts its input devices.
    std::unique_ptr<SdlGameControllers> m_gameControllers;
    /// The accelerometer feeding the engine's acceleration samples.
    std::unique_ptr<AccelerationListener> m_accelerometer;
    /// Mouse, finger, cabinet and controller events on their way to the input layer.
    std::unique_ptr<ShellInputEvents> m_input;
    /// The on-screen keyboard's text input; only with a window.
    std::unique_ptr<SDLKeyboard> m_keyboard;
    /// Ticks of the fixed-step clock of headless runs.
    u64 m_fixedClockNanoseconds;
    u64 m_framesDone;
    /// The frame the screenshot picture was read from.
    u64 m_lastFrameNumber;
    /// Reads the next presented frame back whatever the frame limit says.
    bool m_captureNextFrame;
    bool m_minimised;
    bool m_urlOpened;
    /// The --script input; empty without one.
    ShellScript m_script;
    /// A streamed script sent a line it could not read: the run ends with the command line's status.
    bool m_scriptFailed = false;
    /// The --list-buttons file could not be written once (said once).
    bool m_buttonListFailed = false;
    /// The --frame-stats record; null without the option.
    std::unique_ptr<FrameStats> m_frameStats;
    /// Main-thread CPU spent presenting during the current frame.
    u64 m_presentNanoseconds = 0;
    /// When the next frame is due on screen, on the monotonic clock; frames in a window are paced
    /// by it where the driver does not wait for the display.
    u64 m_nextFrameNanoseconds = 0;
    /// Whether the frame being run has waited for its time yet (at its present, or after it when
    /// it presented nothing).
    bool m_frameTimeWaited = false;
    /// The name of the snapshot the frame being drawn is kept as; empty when none is due.
    std::string m_snapshotName;
    /// The texts drawn while a snapshot is due.
    ShellTextReport m_textReport;
    /// The frame read back for the screenshot; null until one is drawn.
    SmartPtr<TextureSource> m_lastFrame;
};

} // namespace Vantle
