#pragma once

#include "core/base/Types.h"

#include <map>
#include <string>
#include <variant>

namespace Vantle
{

class VantleGame;
class VantleViewController;

/// The application delegate: forwards the application's life-cycle calls to the view controller
/// and to the engine's application events, keeps the game updating in the background when the
/// game asks for it, and turns notifications and opened links into engine messages. Optional
/// outside integrations are absent on this platform, so their steps are skipped. Main thread only.
class VantleAppDelegate
{
public:
    /// A notification's user-info value: nothing usable, a text, a 64-bit integer ("q") or a
    /// double ("d").
    typedef std::variant<std::monostate, std::string, i64, double> NotificationValue;
    typedef std::map<std::string, NotificationValue> NotificationInfo;

    static constexpr double kBackgroundFrameSeconds = 1.0 / 30.0;

    /// Becomes the shared instance while it exists.
    VantleAppDelegate();
    ~VantleAppDelegate();
    VantleAppDelegate(const VantleAppDelegate&) = delete;
    VantleAppDelegate& operator=(const VantleAppDelegate&) = delete;

    static VantleAppDelegate* SharedInstance();

    /// The main view controller, or null.
    VantleViewController* GetViewController() const;
    /// The view controller's game, or null.
    VantleGame* GetGame() const;
    bool IsGameInitialised() const;

    /// Answers true: the view controller is made by the shell, not by a storyboard.
    bool DidFinishLaunchingWithOptions();
    /// The deferred launch work; runs once per process.
    void DelayedLaunchFinish();
    bool HasLaunchFinished() const { return m_launchFinished; }

    void ApplicationWillResignActive();
    /// With an initialised game: raises entered background and starts background updating when
    /// the game asks for it.
    void ApplicationDidEnterBackground(i64 nowMicroseconds);
    /// Updates the game alone by 1/30 s; stops background updating when the game no longer asks.
    void DoBackgroundFrame();
    /// Stops the background timer and raises will enter foreground for an initialised game.
    void ApplicationWillEnterForeground();
    void ApplicationDidBecomeActive();
    /// Destroys the game.
    void ApplicationWillTerminate();
    /// The mask of orientations the game allows.
    unsigned int SupportedInterfaceOrientations() const;

    /// The background timer: runs the background frames that are due by now.
    void PollBackgroundTimer(i64 nowMicroseconds);
    bool IsUpdatingInBackground() const { return m_backgroundTimerRunning; }

    /// A link opened by the platform; answers true.
    bool OpenUrl(const std::string& url);
    /// A continued user activity with a web page link; answers true.
    bool ContinueUserActivity(const std::string& webPageUrl);
    void DidReceiveRemoteNotification(const NotificationInfo& userInfo);
    void DidReceiveLocalNotification(const NotificationInfo& userInfo);

    /// Queues a "uri" message for the link (or follows a deep-link redirect).
    static void HandleUrl(const std::string& url, int receivedOnOpen);
    /// Queues a "remote_notification" or "local_notification" message for the user info.
    static void HandleNotification(const NotificationInfo& userInfo, bool remote, int receivedOnOpen);

    /// The host name of the deep-link redirect service.
    static void SetDeepLinkRedirectHost(const std::string& host);
    static const std::string& GetDeepLinkRedirectHost();

private:
    static VantleAppDelegate* s_sharedInstance;
    static std::string s_deepLinkRedirectHost;

    bool m_launchFinished;
    bool m_backgroundTimerRunning;
    i64 m_nextBackgroundFrame;
};

} // namespace Vantle
