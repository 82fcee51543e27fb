#include "core/threads/Job.h"

#include "core/base/Interlocked.h"

namespace Vantle
{

namespace
{
namespace JobLocal
{
const int kDoneInitialCount = 0;
const unsigned int kDoneLimit = 2147483647u;
/// Enough signals that every waiter passes; each waiter gives its signal back.
const unsigned int kDoneSignals = 32767u;
} // namespace JobLocal
} // namespace

Job::Job()
    : m_state(JOB_STATE_QUEUED), m_cancelRequested(0), m_done(JobLocal::kDoneInitialCount, JobLocal::kDoneLimit)
{
}

Job::~Job()
{
    // Begin is no longer callable here (the subclass is gone), so the job must leave the queued
    // state before anything could run it.
    Cancel();
    WaitUntilDone();
}

bool Job::IsFinished() const
{
    const u32 state = GetState();
    return state == JOB_STATE_DONE || state == JOB_STATE_CANCELLED;
}

void Job::Run()
{
    if (Interlocked::CAS(&m_state, JOB_STATE_RUNNING, JOB_STATE_QUEUED) != JOB_STATE_QUEUED)
        return;
    if (!IsCancelRequested())
        Begin();
    const u32 finalState = IsCancelRequested() ? JOB_STATE_CANCELLED : JOB_STATE_DONE;
    Interlocked::Swap(&m_state, finalState);
    SignalFinished();
}

void Job::Cancel()
{
    if (GetState() == JOB_STATE_DONE)
        return;
    m_cancelRequested.store(1);
    if (Interlocked::CAS(&m_state, JOB_STATE_CANCELLED, JOB_STATE_QUEUED) == JOB_STATE_QUEUED)
        SignalFinished();
}

void Job::WaitUntilDone()
{
    Run();
    if (IsFinished())
        return;
    // A wait cut short by a signal handler has consumed nothing: wait again.
    while (!m_done.SemaphoreWait(PThreadSemaphore::kWaitForever))
    {
    }
    m_done.Release();
}

void Job::SignalFinished()
{
    m_done.Release(JobLocal::kDoneSignals);
}

} // namespace Vantle
