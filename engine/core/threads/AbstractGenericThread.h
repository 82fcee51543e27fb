#pragma once

#include <pthread.h>

namespace Vantle
{

/// Five-step thread priority scale, mapped onto the SCHED_RR priority range.
namespace ThreadPriority
{
enum Enum : int
{
    Lowest = -2,
    Low = -1,
    Normal = 0,
    High = 1,
    Highest = 2,
};
} // namespace ThreadPriority

/// Platform-neutral thread services.
class AbstractGenericThread
{
public:
    /// Opaque identifier of a thread, comparable for equality.
    typedef pthread_t ThreadID;

    /// Identifier of the calling thread.
    static ThreadID GetCurrentThreadID() { return pthread_self(); }
};

} // namespace Vantle
