#pragma once

#include <semaphore.h>

#include <atomic>

namespace Vantle
{

/// A counting semaphore whose count never exceeds a limit: releases beyond it are dropped.
class PThreadSemaphore
{
public:
    /// Wait forever when passed to SemaphoreWait.
    static const unsigned int kWaitForever = 0xFFFFFFFFu;

    /// (initial count, limit)
    PThreadSemaphore(int initialCount, unsigned int limit);
    ~PThreadSemaphore();

    PThreadSemaphore(const PThreadSemaphore&) = delete;
    PThreadSemaphore& operator=(const PThreadSemaphore&) = delete;

    /// Adds one signal unless the count has reached the limit.
    void Release();
    /// Adds up to count signals (at most 32767 in one call), never beyond the limit.
    void Release(unsigned int count);
    /// Takes one signal, waiting at most the time-out in microseconds (kWaitForever: no time-out).
    /// False on time-out or failure.
    bool SemaphoreWait(unsigned int timeoutMicroseconds);

    /// Signals released and not yet consumed.
    int GetCount() const;

private:
    sem_t m_semaphore;
    std::atomic<int> m_count;
    unsigned int m_limit;
};

} // namespace Vantle
