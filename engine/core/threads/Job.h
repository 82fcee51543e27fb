#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/threads/PThreadSemaphore.h"

#include <atomic>

namespace Vantle
{

/// A unit of slow work run once, on a worker of the WorkGroup or on a thread that waits for it,
/// unless it is cancelled first. Held through SmartPtr<Job>; whoever queued it takes up its
/// results on the main thread once it is done.
class Job : public virtual ReferenceCounter
{
public:
    enum State : u32
    {
        JOB_STATE_QUEUED = 0,
        JOB_STATE_RUNNING = 1,
        JOB_STATE_DONE = 2,
        JOB_STATE_CANCELLED = 3,
    };

    Job();
    /// Cancels the job and waits for it, so a job is never destroyed while it runs.
    virtual ~Job();

    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    /// Runs Begin if the job is still queued; does nothing otherwise. Any thread.
    void Run();
    /// Asks the job not to run: a queued job becomes cancelled at once, a running one ends
    /// cancelled when Begin returns, a done one stays done.
    void Cancel();
    /// Returns once the job is done or cancelled; a job no thread has started runs here.
    void WaitUntilDone();

    /// One of State; may change at once on another thread unless it is final (done, cancelled).
    u32 GetState() const { return m_state.load(); }
    /// True once the job reached done or cancelled; its results may then be taken up.
    bool IsFinished() const;
    /// True once Cancel asked the job not to run; Begin may poll it to stop early.
    bool IsCancelRequested() const { return m_cancelRequested.load() != 0; }

protected:
    /// The work itself.
    virtual void Begin() = 0;

private:
    /// Wakes every present and future waiter.
    void SignalFinished();

    /// Moves only by compare-and-swap, except from running, which only the runner leaves.
    std::atomic<u32> m_state;
    std::atomic<u8> m_cancelRequested;
    PThreadSemaphore m_done;
};

} // namespace Vantle
