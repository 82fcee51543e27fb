#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "core/threads/AbstractGenericThread.h"

#include <json/value.h>

#include <atomic>
#include <deque>
#include <list>
#include <map>
#include <vector>

namespace Vantle
{
namespace Profiling
{

class Reporter;

namespace Internal
{

class ReportTarget;

/// Routes the records of reporters to the report targets (viewers) registered under the
/// reporter's name. Records from the main thread go out at once; records from other threads
/// wait for the next end of frame (PerformEndFrameActions, called once per frame by the frame
/// step), which also lets every reporter finish its frame.
///
/// Made on first GetInstance. Destroy ends it: the engine calls it at shutdown after its
/// reporters are gone, and tests call it between cases; a later GetInstance starts afresh and the
/// main thread is recorded again by its first Update.
class ReportingManager
{
public:
    typedef Delegate1<void, AsciiString const&> ReporterChangedDelegate;
    /// Run as the manager is made and as it goes: the report screen, which sits above this
    /// layer, installs them to live as long as the manager.
    typedef Delegate<void()> LifetimeHook;

    /// The targets registered under one name that has a reporter, and the entry's place among
    /// all target entries (in name order).
    struct ViewedTargets
    {
        AsciiString m_name;
        size_t m_entryIndex;
        std::vector<ReportTarget*> m_targets;
    };

    /// The manager, made on first call (thread-safe).
    static ReportingManager* GetInstance();
    /// True once GetInstance was called since the last Destroy.
    static bool InstanceCreated();
    /// Deletes the manager. No other thread may use it meanwhile.
    static void Destroy();
    /// The end-of-frame step: Update when the manager exists; never creates it. Main thread.
    static void PerformEndFrameActions();

    /// New-viewer notices, queued records and commands, then every reporter's OnFrameEnd and
    /// viewed flag; the first call records the calling thread as the main thread.
    void Update();

    /// On the recorded main thread delivers at once; elsewhere (or before the first Update)
    /// queues a copy for the next Update. Any thread.
    void SubmitData(AsciiString const& reporterName, AsciiString const& key, Json::Value const& value);
    /// Delivers to the targets of the name now, with the current frame number.
    void SubmitDataImmediate(AsciiString const& reporterName, AsciiString const& key, Json::Value const& value);
    /// Queues a command for the reporter of the name, delivered by the next Update. Any thread.
    void SendCommand(AsciiString const& reporterName, Json::Value const& command);
    /// Passes the command to the reporter registered under the name, if any.
    void SendCommandImmediate(AsciiString const& reporterName, Json::Value const& command);

    /// Registers a viewer of a reporter name (not owned); the reporter hears of it at the next
    /// delivery or Update. The target must stay alive until removed.
    void AddReportTarget(AsciiString const& reporterName, ReportTarget* target);
    /// Unregisters a viewer; safe from inside its own ReceiveRecord.
    void RemoveReportTarget(AsciiString const& reporterName, ReportTarget* target);

    /// Listeners called with the name whenever a reporter is set or cleared under it.
    void AddReporterChangedListener(ReporterChangedDelegate const& listener);
    void RemoveReporterChangedListener(ReporterChangedDelegate const& listener);

    /// Sets the entry for the name (Reporter::SetReporter).
    void SetReporterEntry(AsciiString const& name, Reporter* reporter);

    /// The target entries whose name has a reporter, in name order, and the number of all target
    /// entries; read holding the targets lock and then the reporters lock.
    size_t GetViewedTargets(std::vector<ViewedTargets>& viewed);
    /// The names that have a live reporter, in name order.
    void GetReporterNames(std::vector<AsciiString>& names);
    static void SetLifetimeHooks(LifetimeHook const& created, LifetimeHook const& destroyed);

    /// Number of Update calls so far: the frame number records delivered now carry.
    u32 GetFrameCounter() const { return m_frameCounter.load(); }

private:
    struct TargetEntry
    {
        TargetEntry() : m_targets(), m_newViewer(false) {}

        /// Non-owning; a removed target leaves null until the next delivery erases it.
        std::list<ReportTarget*> m_targets;
        bool m_newViewer;
    };

    struct Submission
    {
        AsciiString m_reporterName;
        AsciiString m_key;
        Json::Value m_value;
    };

    struct Command
    {
        AsciiString m_reporterName;
        Json::Value m_value;
    };

    ReportingManager();
    ~ReportingManager();
    ReportingManager(const ReportingManager&) = delete;
    ReportingManager& operator=(const ReportingManager&) = delete;

    bool IsMainThread() const;
    /// Tells the reporter of the name that a viewer arrived (targets lock held).
    void NotifyNewViewer(AsciiString const& name);
    void DeliverQueuedSubmissions();
    void DeliverQueuedCommands();
    void FinishReporterFrames();

    static std::atomic<ReportingManager*> s_instance;
    static std::atomic<bool> s_instanceCreated;
    static AbstractGenericThread::ThreadID s_mainThreadID;
    static std::atomic<bool> s_mainThreadIDSet;

    /// Entries stay when a reporter goes; its pointer is then null. Not owned.
    std::map<AsciiString, Reporter*> m_reporters;
    std::map<AsciiString, TargetEntry> m_targets;
    EventListenerList<AsciiString const&> m_reporterChangedListeners;
    /// Guards m_reporters and m_reporterChangedListeners; taken after m_targetsLock when both are.
    CriticalSection m_reportersLock;
    /// Guards m_targets.
    CriticalSection m_targetsLock;
    /// Guards m_submissions.
    CriticalSection m_submissionLock;
    /// Guards m_commands.
    CriticalSection m_commandLock;
    std::atomic<u32> m_frameCounter;
    std::deque<Submission> m_submissions;
    std::deque<Command> m_commands;
};

} // namespace Internal
} // namespace Profiling
} // namespace Vantle
