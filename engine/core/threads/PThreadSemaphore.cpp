/*
 * Pairs a POSIX semaphore, which does the blocking, with an atomic count that enforces the limit.
 * A release first raises the count by compare-and-swap and then posts; a wait first takes the post
 * and then lowers the count. The count may therefore briefly run ahead of the semaphore, but posts
 * stay within the limit.
 */
#include "core/threads/PThreadSemaphore.h"

#include "core/base/Interlocked.h"

#include <ctime>

namespace Vantle
{

namespace
{
namespace PThreadSemaphoreLocal
{
const unsigned int kMaxReleasePerCall = 32767;
const unsigned int kMicrosecondsPerSecond = 1000000;
const long kNanosecondsPerMicrosecond = 1000;
const long kNanosecondsPerSecond = 1000000000;

bool AtLimit(int count, unsigned int limit)
{
    // A negative count must not reach the cast, where -1 would become a huge unsigned value and
    // look like the limit.
    return count >= 0 && static_cast<unsigned int>(count) >= limit;
}
} // namespace PThreadSemaphoreLocal
} // namespace

PThreadSemaphore::PThreadSemaphore(int initialCount, unsigned int limit)
    : m_count(initialCount < 0 ? 0 : initialCount), m_limit(limit)
{
    sem_init(&m_semaphore, 0, static_cast<unsigned int>(m_count.load()));
}

PThreadSemaphore::~PThreadSemaphore()
{
    sem_destroy(&m_semaphore);
}

void PThreadSemaphore::Release()
{
    for (;;)
    {
        const int count = GetCount();
        if (PThreadSemaphoreLocal::AtLimit(count, m_limit))
            return;
        // A failed swap means another thread changed the count, so the limit is checked again.
        if (Interlocked::CAS(&m_count, count + 1, count) == count)
            break;
    }
    sem_post(&m_semaphore);
}

void PThreadSemaphore::Release(unsigned int count)
{
    using namespace PThreadSemaphoreLocal;
    const long long requested = count < kMaxReleasePerCall ? count : kMaxReleasePerCall;
    int oldCount;
    int newCount;
    for (;;)
    {
        oldCount = GetCount();
        // Summed in 64 bits because a count near the int maximum plus 32767 would overflow. With
        // limit 10, count 8 and 5 requested, 13 is cut to 10 and two signals are posted.
        long long wanted = oldCount + requested;
        if (wanted > static_cast<long long>(m_limit))
            wanted = m_limit;
        newCount = static_cast<int>(wanted);
        if (newCount <= oldCount)
            return;
        if (Interlocked::CAS(&m_count, newCount, oldCount) == oldCount)
            break;
    }
    for (int i = oldCount; i < newCount; ++i)
        sem_post(&m_semaphore);
}

bool PThreadSemaphore::SemaphoreWait(unsigned int timeoutMicroseconds)
{
    using namespace PThreadSemaphoreLocal;
    int result;
    if (timeoutMicroseconds == kWaitForever)
    {
        result = sem_wait(&m_semaphore);
    }
    else
    {
        // A monotonic deadline: changes of the wall clock neither shorten nor stretch the wait.
        timespec deadline;
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeoutMicroseconds / kMicrosecondsPerSecond;
        deadline.tv_nsec += static_cast<long>(timeoutMicroseconds % kMicrosecondsPerSecond) * kNanosecondsPerMicrosecond;
        // Nanoseconds must stay below one second; both addends do, so one carry is enough: 0.7 s
        // plus 0.5 s becomes one second and 200000000 ns.
        if (deadline.tv_nsec >= kNanosecondsPerSecond)
        {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= kNanosecondsPerSecond;
        }
        result = sem_clockwait(&m_semaphore, CLOCK_MONOTONIC, &deadline);
    }
    // Nothing was taken, so the count stays. A signal handler can cause this even with
    // kWaitForever.
    if (result != 0)
        return false;
    Interlocked::Decrement(&m_count);
    return true;
}

int PThreadSemaphore::GetCount() const
{
    return m_count.load();
}

} // namespace Vantle
