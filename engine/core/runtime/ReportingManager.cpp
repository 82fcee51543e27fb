/*
 * Connects reporters and viewers through two maps keyed by the same name, so either side may
 * register first. A record submitted on the main thread goes straight to the targets of its name;
 * one from another thread waits in a queue, as do commands sent with SendCommand. Update, run at
 * the end of each frame, announces new viewers, empties both queues, then ends the frame for the
 * reporters and refreshes their viewed flags. Where the target and reporter locks are both held,
 * the target lock is taken first. Callbacks run with locks held.
 */
#include "core/runtime/ReportingManager.h"

#include "core/base/CriticalSection.h"
#include "core/runtime/ReportTarget.h"
#include "core/runtime/Reporter.h"

namespace Vantle
{
namespace Profiling
{
namespace Internal
{

namespace
{
namespace ReportingManagerLocal
{
/// Guards creating and destroying the instance. Built on first use, so reporters built during
/// static initialisation find it ready whatever the order of initialisation.
CriticalSection& GetCreationLock()
{
    static CriticalSection s_creationLock;
    return s_creationLock;
}

// The hooks live outside the manager, so they can be installed before it exists and they carry
// over to the next one after Destroy.
ReportingManager::LifetimeHook& CreatedHook()
{
    static ReportingManager::LifetimeHook s_hook;
    return s_hook;
}

ReportingManager::LifetimeHook& DestroyedHook()
{
    static ReportingManager::LifetimeHook s_hook;
    return s_hook;
}
} // namespace ReportingManagerLocal
} // namespace

std::atomic<ReportingManager*> ReportingManager::s_instance(nullptr);
std::atomic<bool> ReportingManager::s_instanceCreated(false);
// Meaningful only while s_mainThreadIDSet is true.
AbstractGenericThread::ThreadID ReportingManager::s_mainThreadID;
std::atomic<bool> ReportingManager::s_mainThreadIDSet(false);

ReportingManager::ReportingManager()
    : m_reporters(), m_targets(), m_reporterChangedListeners(), m_reportersLock(), m_targetsLock(), m_submissionLock(),
      m_commandLock(), m_frameCounter(0), m_submissions(), m_commands()
{
    // Runs while GetInstance holds the creation lock and before s_instance is stored, so a hook
    // cannot count on GetInstance returning this object.
    if (ReportingManagerLocal::CreatedHook())
        ReportingManagerLocal::CreatedHook()();
}

ReportingManager::~ReportingManager()
{
    // Destroy has already cleared s_instance, but the members are still intact at this point.
    if (ReportingManagerLocal::DestroyedHook())
        ReportingManagerLocal::DestroyedHook()();
}

void ReportingManager::SetLifetimeHooks(LifetimeHook const& created, LifetimeHook const& destroyed)
{
    // Installing does not run the created hook for a manager that already exists, though its
    // deletion will run the new destroyed hook.
    ReportingManagerLocal::CreatedHook() = created;
    ReportingManagerLocal::DestroyedHook() = destroyed;
}

size_t ReportingManager::GetViewedTargets(std::vector<ViewedTargets>& viewed)
{
    viewed.clear();
    ScopedCriticalSection targetsGuard(m_targetsLock);
    ScopedCriticalSection reportersGuard(m_reportersLock);
    size_t index = 0;
    for (auto const& entry : m_targets)
    {
        auto const reporter = m_reporters.find(entry.first);
        if (reporter != m_reporters.end() && reporter->second != nullptr)
        {
            ViewedTargets targets;
            targets.m_name = entry.first;
            targets.m_entryIndex = index;
            for (ReportTarget* target : entry.second.m_targets)
                if (target != nullptr)
                    targets.m_targets.push_back(target);
            // A name whose targets have all been removed is still listed, with an empty target
            // list.
            viewed.push_back(targets);
        }
        // Counts skipped entries too. With targets under a, b and c and reporters only for a and
        // c, the indices are 0 and 2 and the result is 3.
        ++index;
    }
    return m_targets.size();
}

void ReportingManager::GetReporterNames(std::vector<AsciiString>& names)
{
    names.clear();
    ScopedCriticalSection guard(m_reportersLock);
    for (auto const& entry : m_reporters)
    {
        if (entry.second != nullptr)
            names.push_back(entry.first);
    }
}

ReportingManager* ReportingManager::GetInstance()
{
    s_instanceCreated.store(true);
    ReportingManager* instance = s_instance.load();
    if (instance != nullptr)
        return instance;
    ScopedCriticalSection guard(ReportingManagerLocal::GetCreationLock());
    // Checked again under the lock, since another thread may have made the instance after the
    // first check.
    instance = s_instance.load();
    if (instance == nullptr)
    {
        instance = new ReportingManager;
        s_instance.store(instance);
    }
    return instance;
}

bool ReportingManager::InstanceCreated()
{
    return s_instanceCreated.load();
}

void ReportingManager::Destroy()
{
    ReportingManager* instance = nullptr;
    {
        ScopedCriticalSection guard(ReportingManagerLocal::GetCreationLock());
        // Unpublished under the lock but deleted after it is released, so the destroyed hook runs
        // without the creation lock.
        instance = s_instance.exchange(nullptr);
        s_instanceCreated.store(false);
        s_mainThreadIDSet.store(false);
    }
    delete instance;
}

void ReportingManager::PerformEndFrameActions()
{
    ReportingManager* instance = s_instance.load();
    if (instance != nullptr)
        instance->Update();
}

bool ReportingManager::IsMainThread() const
{
    // False on every thread until the first Update, so records submitted before then are queued
    // even on the main thread.
    return s_mainThreadIDSet.load() && pthread_equal(s_mainThreadID, AbstractGenericThread::GetCurrentThreadID()) != 0;
}

void ReportingManager::Update()
{
    if (!s_mainThreadIDSet.load())
    {
        // The ID is written before the flag is set, so a thread that sees the flag reads a
        // complete ID.
        s_mainThreadID = AbstractGenericThread::GetCurrentThreadID();
        s_mainThreadIDSet.store(true);
    }
    {
        ScopedCriticalSection targetsGuard(m_targetsLock);
        for (auto& entry : m_targets)
        {
            if (!entry.second.m_newViewer)
                continue;
            // Cleared before the notice: a reporter that submits a record from
            // OnNewViewerConnected comes back through SubmitDataImmediate, which would otherwise
            // notify it again, without end.
            entry.second.m_newViewer = false;
            NotifyNewViewer(entry.first);
        }
    }
    DeliverQueuedSubmissions();
    DeliverQueuedCommands();
    FinishReporterFrames();
    // Raised last, so everything delivered in this Update carries one number. The first Update
    // delivers with 0; records submitted on the main thread after it carry 1.
    ++m_frameCounter;
}

void ReportingManager::SubmitData(AsciiString const& reporterName, AsciiString const& key, Json::Value const& value)
{
    if (IsMainThread())
    {
        SubmitDataImmediate(reporterName, key, value);
        return;
    }
    ScopedCriticalSection guard(m_submissionLock);
    m_submissions.push_back(Submission{reporterName, key, value});
}

void ReportingManager::SubmitDataImmediate(AsciiString const& reporterName, AsciiString const& key,
                                           Json::Value const& value)
{
    ScopedCriticalSection targetsGuard(m_targetsLock);
    const auto found = m_targets.find(reporterName);
    // Records for a name that never had a target are dropped, not kept for a later viewer.
    if (found == m_targets.end())
        return;
    TargetEntry& entry = found->second;
    // Makes sure the reporter hears of a new viewer before that viewer gets its first record, even
    // between Updates.
    if (entry.m_newViewer)
    {
        entry.m_newViewer = false;
        NotifyNewViewer(reporterName);
    }
    const u32 frame = m_frameCounter.load();
    for (auto it = entry.m_targets.begin(); it != entry.m_targets.end();)
    {
        if (*it == nullptr)
        {
            // Targets nulled by RemoveReportTarget leave the list only here.
            it = entry.m_targets.erase(it);
            continue;
        }
        (*it)->ReceiveRecord(frame, key, value);
        ++it;
    }
}

void ReportingManager::SendCommand(AsciiString const& reporterName, Json::Value const& command)
{
    ScopedCriticalSection guard(m_commandLock);
    // Queued even on the main thread, unlike records in SubmitData.
    m_commands.push_back(Command{reporterName, command});
}

void ReportingManager::SendCommandImmediate(AsciiString const& reporterName, Json::Value const& command)
{
    ScopedCriticalSection reportersGuard(m_reportersLock);
    const auto found = m_reporters.find(reporterName);
    if (found == m_reporters.end() || found->second == nullptr)
        return;
    // Called with the reporters lock held, so another thread cannot clear the entry during the
    // call.
    found->second->CommandRecieved(command);
}

void ReportingManager::AddReportTarget(AsciiString const& reporterName, ReportTarget* target)
{
    if (target == nullptr)
        return;
    ScopedCriticalSection targetsGuard(m_targetsLock);
    TargetEntry& entry = m_targets[reporterName];
    // There is no duplicate check: a target added twice gets each record twice, and one removal
    // nulls both places.
    entry.m_targets.push_back(target);
    entry.m_newViewer = true;
}

void ReportingManager::RemoveReportTarget(AsciiString const& reporterName, ReportTarget* target)
{
    ScopedCriticalSection targetsGuard(m_targetsLock);
    const auto found = m_targets.find(reporterName);
    if (found == m_targets.end())
        return;
    // Only nulled here: a delivery may be walking the list (the target removing itself).
    for (ReportTarget*& present : found->second.m_targets)
    {
        if (present == target)
            present = nullptr;
    }
}

void ReportingManager::AddReporterChangedListener(ReporterChangedDelegate const& listener)
{
    ScopedCriticalSection reportersGuard(m_reportersLock);
    m_reporterChangedListeners.Add(listener);
}

void ReportingManager::RemoveReporterChangedListener(ReporterChangedDelegate const& listener)
{
    ScopedCriticalSection reportersGuard(m_reportersLock);
    m_reporterChangedListeners.Remove(listener);
}

void ReportingManager::SetReporterEntry(AsciiString const& name, Reporter* reporter)
{
    ScopedCriticalSection reportersGuard(m_reportersLock);
    m_reporters[name] = reporter;
    // Dispatched after the entry is stored, so listeners that look up the name find its new state.
    m_reporterChangedListeners.Dispatch(name);
}

void ReportingManager::NotifyNewViewer(AsciiString const& name)
{
    ScopedCriticalSection reportersGuard(m_reportersLock);
    const auto found = m_reporters.find(name);
    if (found != m_reporters.end() && found->second != nullptr)
        found->second->OnNewViewerConnected();
}

void ReportingManager::DeliverQueuedSubmissions()
{
    ScopedCriticalSection guard(m_submissionLock);
    // Taken out first: delivering may queue more (they wait for the next frame).
    std::deque<Submission> pending;
    pending.swap(m_submissions);
    for (Submission const& submission : pending)
        SubmitDataImmediate(submission.m_reporterName, submission.m_key, submission.m_value);
}

void ReportingManager::DeliverQueuedCommands()
{
    ScopedCriticalSection guard(m_commandLock);
    std::deque<Command> pending;
    // Commands sent while these are handled wait for the next Update. Records a reporter submits
    // on this thread in reply go out at once, with this frame's number.
    pending.swap(m_commands);
    for (Command const& command : pending)
        SendCommandImmediate(command.m_reporterName, command.m_value);
}

void ReportingManager::FinishReporterFrames()
{
    ScopedCriticalSection targetsGuard(m_targetsLock);
    ScopedCriticalSection reportersGuard(m_reportersLock);
    for (auto& entry : m_reporters)
    {
        Reporter* reporter = entry.second;
        if (reporter == nullptr)
            continue;
        // Runs before SetViewed, so IsViewed still gives the previous frame's answer inside
        // OnFrameEnd.
        reporter->OnFrameEnd();
        const auto targets = m_targets.find(entry.first);
        bool viewed = false;
        if (targets != m_targets.end())
        {
            // Nulled places do not count, so a name whose viewers were all removed becomes
            // unviewed.
            for (ReportTarget* target : targets->second.m_targets)
                viewed = viewed || target != nullptr;
        }
        reporter->SetViewed(viewed);
    }
}

} // namespace Internal
} // namespace Profiling
} // namespace Vantle
