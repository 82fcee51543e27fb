#include "core/threads/WorkerThread.h"

#include "core/threads/WorkGroup.h"

#include <cstdio>

namespace Vantle
{

namespace
{
namespace WorkerThreadLocal
{
const char* const kNamePrefix = "WorkerThread - Core: 0x";
const int kWakeUpInitialCount = 0;
/// More pending wake-ups add nothing: a woken worker empties the whole queue.
const unsigned int kWakeUpLimit = 3;
const size_t kNameBufferSize = 64;
} // namespace WorkerThreadLocal
} // namespace

WorkerThread::WorkerThread(WorkGroup& group, int index)
    : m_group(group), m_name(FormatName(index)), m_currentJob(),
      m_wakeUp(WorkerThreadLocal::kWakeUpInitialCount, WorkerThreadLocal::kWakeUpLimit)
{
    Start(m_name._GetPtr(), ThreadPriority::Low);
}

WorkerThread::~WorkerThread()
{
    // The group asks for the exit and wakes the worker first; doing it again here keeps a worker
    // deleted by anyone else from leaving its destructor blocked on a sleeping thread.
    RequestExit();
    m_wakeUp.Release();
    WaitForExit();
    m_currentJob.Reset();
}

AsciiString WorkerThread::FormatName(int index)
{
    char buffer[WorkerThreadLocal::kNameBufferSize];
    std::snprintf(buffer, sizeof(buffer), "%s%08x", WorkerThreadLocal::kNamePrefix, static_cast<unsigned int>(index));
    return AsciiString(buffer);
}

void WorkerThread::Run()
{
    while (!IsExitRequested())
    {
        m_wakeUp.SemaphoreWait(PThreadSemaphore::kWaitForever);
        while (!IsExitRequested())
        {
            if (!m_group.TakeJob(m_currentJob))
                break;
            m_currentJob->Run();
            m_currentJob.Reset();
        }
    }
}

} // namespace Vantle
