#pragma once

#include "core/base/Types.h"

/// Run state of the application: the running flag that ends the main loop, the quit request
/// that the game acts on, the frame time of the current frame, the total running time and the
/// device id. Main thread only.
class SystemManager
{
public:
    enum QuitState : i32
    {
        /// A quit was requested; the game answers with QuitGame at the end of its update.
        QUITSTATE_REQUESTED = 2,
        /// No quit requested (the state at creation).
        QUITSTATE_NONE = 3,
    };

    /// Longest device id kept, without the terminating zero.
    static const u32 kMaxDeviceIdLength = 127;

    SystemManager();
    virtual ~SystemManager();

    /// The one instance, made on first use and never freed.
    static SystemManager* GetInstance();

    /// Starts a run: running, no time counted yet; then looks for a device id.
    virtual void Init();
    /// Releases what Init set up.
    virtual void Destroy();
    /// Hands out the frame time (the engine clock's last delta, so it lags one frame), adds it
    /// to the total and answers the running flag.
    virtual bool Update(float* frameTime);
    /// Ends the main loop: the next update step answers false.
    virtual void QuitGame();

    /// Records a quit request for the game to act on; does not stop the loop by itself.
    void RequestQuit();
    /// Ends the main loop because the game cannot go on (its data is broken and it said why in
    /// a line of its own): the platform then ends the process with a failure status.
    void QuitWithFailure();
    /// Whether the run was ended by QuitWithFailure.
    bool HasFailed() const { return m_failed; }
    QuitState GetQuitState() const { return m_quitState; }
    bool IsRunning() const { return m_running; }
    /// The frame time stored by the last Update, in seconds.
    float GetFrameTime() const { return m_frameTime; }
    /// Seconds summed over all frame times since Init.
    float GetTotalTime() const { return m_totalTime; }
    /// The device id text; empty when none was found.
    const char* GetDeviceId() const { return m_deviceId; }

    /// Looks for a device id; false (and the id stays empty) when there is none.
    bool _RetrieveDeviceID();

    /// Allows (true) or forbids (false) the device to sleep.
    void SetAllowDeviceToSleep(bool allow);
    /// True while sleep is forbidden; the platform shell applies it to the screen saver.
    bool IsIdleTimerDisabled() const { return m_idleTimerDisabled; }

    /// Wall-clock seconds since 1970.
    static u64 GetSecondsSinceEpoch();

private:
    void SetAllowSleep(bool disableIdleTimer);

    bool m_running;
    bool m_failed;
    QuitState m_quitState;
    float m_totalTime;
    float m_frameTime;
    char m_deviceId[kMaxDeviceIdLength + 1];
    bool m_idleTimerDisabled;
};
