#pragma once

#include <pthread.h>

namespace Vantle
{

/// A recursive lock: the owning thread may enter again and must leave as often as it entered.
class CriticalSection
{
public:
    CriticalSection();
    ~CriticalSection();

    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    /// Blocks until the calling thread owns the lock (one more level when it already does).
    void Enter();
    /// Releases one level.
    void Leave();

private:
    pthread_mutex_t m_mutex;
};

/// Holds a CriticalSection for the lifetime of the scope.
class ScopedCriticalSection
{
public:
    explicit ScopedCriticalSection(CriticalSection& section) : m_section(section) { m_section.Enter(); }
    ~ScopedCriticalSection() { m_section.Leave(); }

    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

private:
    CriticalSection& m_section;
};

} // namespace Vantle
