#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

namespace Vantle
{

/// The engine clock: time since start-up from the monotonic machine clock, the frame counter
/// and the frame delta that the main loop measures once per frame. Main thread only, except
/// that the start time is fixed under a one-time guard.
class Timing
{
public:
    /// State advanced by Update.
    struct TimingInternals
    {
        /// Number of Update calls after the first.
        u64 m_frameCount = 0;
        /// False until the first Update.
        bool m_started = false;
        /// Machine ticks at the last Update.
        u64 m_now = 0;
        /// Machine ticks at the previous frame boundary.
        u64 m_last = 0;
        /// Microseconds between the last two updates; 0 after the first.
        u64 m_delta = 0;

        /// The one instance, made on first use.
        static TimingInternals* GetInstance();
    };

    /// A source of machine ticks (nanoseconds of a monotonic clock).
    typedef Delegate<u64()> MachineClock;

    /// Makes the internals and fixes the start time.
    static void Init();
    /// Advances the clock; the first call only starts it (delta 0, no frame counted).
    static void Update();

    /// Machine ticks taken the first time this is asked.
    static u64 GetMachineClocksAtStart();
    /// Current machine time in microseconds from the machine clock's origin.
    static u64 GetMachineTimeMicroseconds();
    /// Microseconds since the start time.
    static u64 GetCurrentMicroseconds();
    /// Milliseconds since the start time, truncated.
    static u32 GetCurrentMilliseconds();
    /// Seconds since the start time.
    static double GetCurrentSeconds();
    /// Number of frames counted by Update.
    static u64 GetCurrentFrameCount();
    /// The frame delta in seconds.
    static double GetTimeDeltaSeconds();
    /// (b - a) / 1e6 for microsecond stamps a and b; negative when b < a.
    static double GetTimeDifferenceSeconds(u64 a, u64 b);
    /// Wall-clock seconds since 1970; with a calendar start set, that start plus the seconds the
    /// engine clock has run (GetCurrentSeconds).
    static u64 GetSecondsSinceEpoch();
    /// Makes the calendar read `seconds` since 1970 when the engine clock started and run with it,
    /// so that a run on a fixed frame clock sees the same dates whatever the day (daily rotations,
    /// timestamps); 0 goes back to the system's clock.
    static void SetCalendarStart(u64 seconds);
    /// Machine ticks converted to nanoseconds.
    static double machTimeToNSeconds(u64 ticks);

    /// Replaces the machine tick source (an empty delegate restores CLOCK_MONOTONIC) and
    /// restarts the clock: the start time is taken again and the internals start afresh.
    /// Lets tests drive time by hand instead of sleeping.
    static void SetMachineClock(const MachineClock& clock);
};

} // namespace Vantle
