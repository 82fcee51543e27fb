#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "core/threads/Job.h"
#include "core/threads/PThreadGenericThread.h"
#include "core/threads/PThreadSemaphore.h"

namespace Vantle
{

class WorkGroup;

/// One thread of a WorkGroup: sleeps on its own wake-up semaphore and, once woken, runs jobs
/// from the group's queue until the queue is empty.
class WorkerThread : public PThreadGenericThread
{
public:
    /// Starts the thread at low priority, named after the index. The group must outlive the worker.
    WorkerThread(WorkGroup& group, int index);
    /// Stops and joins the thread, then releases the job it held.
    virtual ~WorkerThread();

    /// "WorkerThread - Core: 0x" and the index as eight lower-case hexadecimal digits.
    static AsciiString FormatName(int index);

    /// The full name; the system shows only its first 15 characters.
    AsciiString const& GetName() const { return m_name; }
    /// Adds one pending wake-up (at most three are remembered).
    void Wake() { m_wakeUp.Release(); }

protected:
    virtual void Run();

private:
    /// Non-owning: the group owns its workers and deletes them before it goes.
    WorkGroup& m_group;
    AsciiString m_name;
    SmartPtr<Job> m_currentJob;
    PThreadSemaphore m_wakeUp;
};

} // namespace Vantle
