/*
 * Turns a monotonic tick source into time since start, a per-frame delta and calendar seconds.
 * Ticks are read through one function that prefers an installed delegate over CLOCK_MONOTONIC, and
 * elapsed times count from a start stamp taken once under a lock. Update is meant to run once per
 * frame: the delta and the frame count stay fixed between two updates, while the elapsed-time
 * functions read the ticks anew on each call.
 */
#include "core/runtime/Timing.h"

#include "core/base/CriticalSection.h"

#include <atomic>
#include <ctime>

namespace
{
namespace TimingLocal
{
const u64 kNanosecondsPerSecond = 1000000000ull;
const u64 kNanosecondsPerMicrosecond = 1000ull;
const u64 kMicrosecondsPerMillisecond = 1000ull;
const double kMicrosecondsPerSecond = 1e6;
// CLOCK_MONOTONIC already counts nanoseconds, so the timebase fraction is 1/1.
const double kTimebaseFactor = 1.0;

Vantle::Timing::MachineClock& GetClockSource()
{
    static Vantle::Timing::MachineClock s_clock;
    return s_clock;
}

Vantle::CriticalSection& GetStartGuard()
{
    static Vantle::CriticalSection s_guard;
    return s_guard;
}

// A separate flag is needed because a tick source may begin at 0, so the stamp itself cannot say
// whether it was taken.
bool s_startTaken = false;
u64 s_startTicks = 0;
/// Seconds since 1970 at the engine clock's start, when the calendar is set; 0 for the system's.
std::atomic<u64> s_calendarStart{0};
const u64 kMicrosecondsPerWholeSecond = 1000000ull;

u64 ReadMonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<u64>(now.tv_sec) * kNanosecondsPerSecond + static_cast<u64>(now.tv_nsec);
}

u64 ReadMachineTicks()
{
    Vantle::Timing::MachineClock& source = GetClockSource();
    if (source)
    {
        return source();
    }
    return ReadMonotonicNanoseconds();
}
} // namespace TimingLocal
} // namespace

namespace Vantle
{

Timing::TimingInternals* Timing::TimingInternals::GetInstance()
{
    static TimingInternals s_instance;
    return &s_instance;
}

void Timing::Init()
{
    TimingInternals::GetInstance();
    // Takes the start stamp now; otherwise time would count from whichever later call asks for it
    // first.
    GetMachineClocksAtStart();
}

void Timing::Update()
{
    TimingInternals* internals = TimingInternals::GetInstance();
    internals->m_now = TimingLocal::ReadMachineTicks();
    if (internals->m_started)
    {
        const double nanoseconds = machTimeToNSeconds(internals->m_now - internals->m_last);
        // The fraction of a microsecond is dropped and not carried over: 16,666,667 ns between
        // updates is stored as 16,666.
        internals->m_delta = static_cast<u64>(nanoseconds / TimingLocal::kNanosecondsPerMicrosecond);
        // The same reading ends this frame and begins the next, so no time is lost between them.
        internals->m_last = internals->m_now;
        ++internals->m_frameCount;
        return;
    }
    internals->m_last = TimingLocal::ReadMachineTicks();
    internals->m_started = true;
    internals->m_delta = 0;
}

u64 Timing::GetMachineClocksAtStart()
{
    ScopedCriticalSection lock(TimingLocal::GetStartGuard());
    if (!TimingLocal::s_startTaken)
    {
        TimingLocal::s_startTicks = TimingLocal::ReadMachineTicks();
        TimingLocal::s_startTaken = true;
    }
    return TimingLocal::s_startTicks;
}

u64 Timing::GetMachineTimeMicroseconds()
{
    return static_cast<u64>(machTimeToNSeconds(TimingLocal::ReadMachineTicks()) /
                            TimingLocal::kNanosecondsPerMicrosecond);
}

u64 Timing::GetCurrentMicroseconds()
{
    const u64 elapsedTicks = TimingLocal::ReadMachineTicks() - GetMachineClocksAtStart();
    return static_cast<u64>(machTimeToNSeconds(elapsedTicks) / TimingLocal::kNanosecondsPerMicrosecond);
}

u32 Timing::GetCurrentMilliseconds()
{
    // The cast keeps the low 32 bits, so the count restarts from 0 after 2^32 ms, about 49.7 days.
    return static_cast<u32>(GetCurrentMicroseconds() / TimingLocal::kMicrosecondsPerMillisecond);
}

double Timing::GetCurrentSeconds()
{
    return static_cast<double>(GetCurrentMicroseconds()) / TimingLocal::kMicrosecondsPerSecond;
}

u64 Timing::GetCurrentFrameCount()
{
    return TimingInternals::GetInstance()->m_frameCount;
}

double Timing::GetTimeDeltaSeconds()
{
    return static_cast<double>(TimingInternals::GetInstance()->m_delta) / TimingLocal::kMicrosecondsPerSecond;
}

double Timing::GetTimeDifferenceSeconds(u64 a, u64 b)
{
    // Unsigned subtraction the wrong way round would wrap; take the magnitude, then the sign.
    if (b >= a)
    {
        return static_cast<double>(b - a) / TimingLocal::kMicrosecondsPerSecond;
    }
    return -(static_cast<double>(a - b) / TimingLocal::kMicrosecondsPerSecond);
}

u64 Timing::GetSecondsSinceEpoch()
{
    u64 const start = TimingLocal::s_calendarStart.load();
    if (start != 0)
    {
        // With a start of 1000 and 2,500,000 microseconds elapsed this gives 1002.
        return start + GetCurrentMicroseconds() / TimingLocal::kMicrosecondsPerWholeSecond;
    }
    return static_cast<u64>(std::time(nullptr));
}

void Timing::SetCalendarStart(u64 seconds)
{
    TimingLocal::s_calendarStart.store(seconds);
}

double Timing::machTimeToNSeconds(u64 ticks)
{
    // A double holds whole numbers exactly up to 2^53, about 104 days in nanoseconds; larger tick
    // counts are rounded.
    return static_cast<double>(ticks) * TimingLocal::kTimebaseFactor;
}

void Timing::SetMachineClock(const MachineClock& clock)
{
    // The source is replaced before the start flag is cleared, so the next stamp comes from the
    // new source. Stamps of two sources have unrelated origins and must not be subtracted. The
    // calendar start is kept.
    TimingLocal::GetClockSource() = clock;
    {
        ScopedCriticalSection lock(TimingLocal::GetStartGuard());
        TimingLocal::s_startTaken = false;
    }
    *TimingInternals::GetInstance() = TimingInternals();
}

} // namespace Vantle
