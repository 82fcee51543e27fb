#include "core/threads/PThreadGenericThread.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sched.h>

namespace Vantle
{

namespace
{
namespace PThreadGenericThreadLocal
{
const unsigned int kNanosecondsPerSecond = 1000000000u;
/// The system shows at most this many characters of a thread name.
const size_t kMaxSystemNameLength = 15;

struct StartRecord
{
    PThreadGenericThread* m_thread;
    char* m_name;
};

/// Scheduling priority for a step of the scale; values outside it keep the default.
int PriorityFor(ThreadPriority::Enum priority, int defaultPriority)
{
    const int minimum = sched_get_priority_min(SCHED_RR);
    const int maximum = sched_get_priority_max(SCHED_RR);
    switch (priority)
    {
    case ThreadPriority::Lowest:
        return minimum;
    case ThreadPriority::Low:
        return (minimum + defaultPriority) / 2;
    case ThreadPriority::High:
        return (defaultPriority + maximum) / 2;
    case ThreadPriority::Highest:
        return maximum;
    default:
        return defaultPriority;
    }
}

/// Dotted names without '@' (reverse-domain style) are told apart by their end, others by their start.
void ChooseSystemName(const char* requested, char (&out)[kMaxSystemNameLength + 1])
{
    const size_t length = std::strlen(requested);
    const bool keepEnd = std::strchr(requested, '.') != nullptr && std::strchr(requested, '@') == nullptr &&
                         length > kMaxSystemNameLength;
    const char* start = keepEnd ? requested + (length - kMaxSystemNameLength) : requested;
    std::strncpy(out, start, kMaxSystemNameLength);
    out[kMaxSystemNameLength] = '\0';
}

bool CreateThread(pthread_t* handle, pthread_attr_t* attributes, StartRecord* record)
{
    return pthread_create(handle, attributes, &PThreadGenericThread::ThreadEntry, record) == 0;
}
} // namespace PThreadGenericThreadLocal
} // namespace

PThreadGenericThread::PThreadGenericThread() : m_running(0), m_exitRequested(0), m_handle(), m_hasHandle(false)
{
}

PThreadGenericThread::~PThreadGenericThread()
{
    RequestExit();
    if (!m_hasHandle)
        return;
    // A thread cannot join itself: when it destroys its own object it lets the system reclaim it.
    if (pthread_equal(m_handle, pthread_self()))
        pthread_detach(m_handle);
    else
        pthread_join(m_handle, nullptr);
    m_hasHandle = false;
}

void PThreadGenericThread::Start(const char* name, ThreadPriority::Enum priority)
{
    using namespace PThreadGenericThreadLocal;
    if (m_hasHandle)
        return;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    sched_param parameters;
    pthread_attr_getschedparam(&attributes, &parameters);
    const int defaultPriority = parameters.sched_priority;
    parameters.sched_priority = PriorityFor(priority, defaultPriority);
    // Best effort: a priority the system refuses leaves the default in place.
    const bool priorityChanged = pthread_attr_setschedparam(&attributes, &parameters) == 0 &&
                                 parameters.sched_priority != defaultPriority;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE);

    StartRecord* record = new StartRecord;
    record->m_thread = this;
    record->m_name = strdup(name != nullptr ? name : "");

    bool created = CreateThread(&m_handle, &attributes, record);
    pthread_attr_destroy(&attributes);
    if (!created && priorityChanged)
    {
        // Real-time priority is never a reason for a thread not to run: retry with the defaults.
        pthread_attr_init(&attributes);
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE);
        created = CreateThread(&m_handle, &attributes, record);
        pthread_attr_destroy(&attributes);
    }
    if (!created)
    {
        std::free(record->m_name);
        delete record;
        return;
    }
    m_hasHandle = true;
}

void PThreadGenericThread::WaitForExit()
{
    if (!m_hasHandle)
        return;
    pthread_join(m_handle, nullptr);
    m_hasHandle = false;
}

void PThreadGenericThread::Yield(unsigned int seconds, unsigned int nanoseconds)
{
    using namespace PThreadGenericThreadLocal;
    if (seconds == 0 && nanoseconds == 0)
    {
        sched_yield();
        return;
    }
    timespec duration;
    duration.tv_sec = static_cast<time_t>(seconds) + nanoseconds / kNanosecondsPerSecond;
    duration.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    // Resume after a signal: the caller asked for the whole duration.
    while (nanosleep(&duration, &duration) != 0 && errno == EINTR)
    {
    }
}

void* PThreadGenericThread::ThreadEntry(void* startRecord)
{
    using namespace PThreadGenericThreadLocal;
    StartRecord* record = static_cast<StartRecord*>(startRecord);
    char systemName[kMaxSystemNameLength + 1];
    ChooseSystemName(record->m_name, systemName);
    pthread_setname_np(pthread_self(), systemName);
    PThreadGenericThread* thread = record->m_thread;
    std::free(record->m_name);
    delete record;
    thread->ThreadEntry();
    return nullptr;
}

void PThreadGenericThread::ThreadEntry()
{
    m_running.store(1, std::memory_order_relaxed);
    Run();
    m_running.store(0, std::memory_order_relaxed);
    OnRunFinished();
}

} // namespace Vantle
