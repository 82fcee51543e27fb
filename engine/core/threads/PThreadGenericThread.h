#pragma once

#include "core/base/Types.h"
#include "core/threads/AbstractGenericThread.h"

#include <atomic>

namespace Vantle
{

/// A thread over POSIX threads. Subclasses supply Run, which polls IsExitRequested. Stopping is
/// the owner's duty: RequestExit, wake the thread if it may block, then WaitForExit before the
/// object is destroyed.
class PThreadGenericThread : public AbstractGenericThread
{
public:
    PThreadGenericThread();
    /// Asks Run to return; joins a thread still held, or detaches it when destroyed on that thread.
    /// By then the subclass part is gone: subclasses whose Run uses their own members stop the
    /// thread in their own destructor.
    virtual ~PThreadGenericThread();

    PThreadGenericThread(const PThreadGenericThread&) = delete;
    PThreadGenericThread& operator=(const PThreadGenericThread&) = delete;

    /// Starts the thread under the given name (the system keeps 15 characters). Ignored when
    /// already started; a thread that cannot be created leaves the object unstarted.
    virtual void Start(const char* name, ThreadPriority::Enum priority);
    /// Joins the thread if one is held and forgets it; returns at once otherwise.
    virtual void WaitForExit();

    /// Asks Run to return.
    void RequestExit() { m_exitRequested.store(1, std::memory_order_release); }
    /// True once the owner asked Run to return. Acquire: when the base destructor asks, the thread
    /// must see the object already reduced to its base before it calls OnRunFinished.
    bool IsExitRequested() const { return m_exitRequested.load(std::memory_order_acquire) != 0; }
    /// True while Run executes.
    bool IsRunning() const { return m_running.load(std::memory_order_relaxed) != 0; }
    /// True while a started thread has not been joined.
    bool IsStarted() const { return m_hasHandle; }

    /// Sleeps the calling thread; nanoseconds of a billion or more carry into seconds. (0, 0)
    /// gives up the rest of the time slice.
    static void Yield(unsigned int seconds, unsigned int nanoseconds);

    /// The entry handed to the operating system; the argument is the start record.
    static void* ThreadEntry(void* startRecord);

protected:
    /// The body of the thread.
    virtual void Run() = 0;
    /// Called on the thread after Run returned.
    virtual void OnRunFinished() {}
    /// Runs Run with the running flag set.
    virtual void ThreadEntry();

private:
    std::atomic<u8> m_running;
    std::atomic<u8> m_exitRequested;
    pthread_t m_handle;
    /// pthread_t has no null value: this says whether m_handle is held.
    bool m_hasHandle;
};

} // namespace Vantle
