#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/runtime/Timing.h"

namespace VantleTestSupport
{

/// Drives the engine clock by hand: while it exists the machine ticks (nanoseconds) are the
/// value it holds, and the clock restarts from it. Restores the monotonic clock when destroyed.
class ManualClock
{
public:
    static constexpr u64 kStartTicks = 1000000000ull;

    ManualClock() : m_ticks(kStartTicks)
    {
        Vantle::Timing::SetMachineClock(Vantle::Timing::MachineClock(this, &ManualClock::Read));
    }
    ~ManualClock() { Vantle::Timing::SetMachineClock(Vantle::Timing::MachineClock()); }

    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void AdvanceNanoseconds(u64 nanoseconds) { m_ticks += nanoseconds; }
    void AdvanceMicroseconds(u64 microseconds) { m_ticks += microseconds * 1000ull; }
    u64 Read() { return m_ticks; }

private:
    u64 m_ticks;
};

} // namespace VantleTestSupport
