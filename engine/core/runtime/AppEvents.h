#pragma once

#include "core/base/EventListenerList.h"
#include "core/base/Types.h"
#include "core/device/Orientation.h"

namespace Vantle
{

/// The listener lists through which engine and game code hear about application events that
/// the platform shell raises. Raising an event is one Dispatch of its list: listeners added
/// during it are first called by the next one, and listeners removed during it are not called
/// again. Main thread only.
class AppEvents
{
public:
    typedef EventListenerList<> PlainList;
    /// (orientation asked, allowed flag that a listener may clear).
    typedef EventListenerList<Orientation, bool&> OrientationSupportedList;
    /// (new orientation, current orientation, duration in seconds).
    typedef EventListenerList<Orientation, Orientation, float> OrientationWillChangeList;
    /// (new (current) orientation, previous orientation).
    typedef EventListenerList<Orientation, Orientation> OrientationDidChangeList;
    /// (level; always 1).
    typedef EventListenerList<i32> LowMemoryList;
    /// (URL, opening method).
    typedef EventListenerList<const char*, const char*> LaunchedFromUrlList;

    /// The one instance, made on first use and destroyed at exit.
    static AppEvents* GetInstance();

    /// The application entered the background.
    PlainList& GetEnteredBackgroundList() { return m_enteredBackground; }
    /// The application is about to return to the foreground.
    PlainList& GetWillEnterForegroundList() { return m_willEnterForeground; }
    /// The view controller paused.
    PlainList& GetResignActiveList() { return m_resignActive; }
    /// The view controller resumed.
    PlainList& GetBecameActiveList() { return m_becameActive; }
    /// Orientation queries; each listener may refuse the orientation asked.
    OrientationSupportedList& GetOrientationSupportedList() { return m_orientationSupported; }
    /// Before a rotation.
    OrientationWillChangeList& GetOrientationWillChangeList() { return m_orientationWillChange; }
    /// After a rotation.
    OrientationDidChangeList& GetOrientationDidChangeList() { return m_orientationDidChange; }
    /// A memory warning.
    LowMemoryList& GetLowMemoryList() { return m_lowMemory; }
    /// Never raised by the engine; launch URLs reach the messaging system instead.
    LaunchedFromUrlList& GetLaunchedFromUrlList() { return m_launchedFromUrl; }
    /// Used only by the game-services provider layer.
    PlainList& GetGameCenterList() { return m_gameCenter; }
    bool GetGameCenterFlag() const { return m_gameCenterFlag; }
    void SetGameCenterFlag(bool flag) { m_gameCenterFlag = flag; }

private:
    PlainList m_enteredBackground;
    PlainList m_willEnterForeground;
    PlainList m_resignActive;
    PlainList m_becameActive;
    OrientationSupportedList m_orientationSupported;
    OrientationWillChangeList m_orientationWillChange;
    OrientationDidChangeList m_orientationDidChange;
    LowMemoryList m_lowMemory;
    LaunchedFromUrlList m_launchedFromUrl;
    PlainList m_gameCenter;
    bool m_gameCenterFlag = false;
};

} // namespace Vantle
