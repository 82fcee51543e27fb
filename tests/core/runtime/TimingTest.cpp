/*
 * Verifies the engine clock: deltas between updates, time since the start, signed differences and
 * the calendar time. Most cases replace the machine clock with one moved by hand, so expected
 * values are exact; one case runs on the real clock. Init records the starting ticks, the first
 * Update sets the reference point, and each later Update counts a frame and measures the interval
 * since the one before. All of this is static state, so a test has to call Init, or put back what
 * it changed, for the next one to start cleanly.
 */
#include "core/runtime/Timing.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace TimingTestLocal
{

class TimingTest : public ::testing::Test
{
protected:
    void SetUp() override { Vantle::Timing::Init(); }

    VantleTestSupport::ManualClock m_clock;
};

TEST_F(TimingTest, FirstUpdateOnlyStartsTheClockAndSecondCountsTheInterval)
{
    // There is no earlier update to measure from, so both the frame count and the delta stay at
    // zero.
    Vantle::Timing::Update();
    EXPECT_EQ(Vantle::Timing::GetCurrentFrameCount(), 0u);
    EXPECT_EQ(Vantle::Timing::GetTimeDeltaSeconds(), 0.0);

    m_clock.AdvanceMicroseconds(16667);
    Vantle::Timing::Update();
    EXPECT_EQ(Vantle::Timing::GetCurrentFrameCount(), 1u);
    EXPECT_DOUBLE_EQ(Vantle::Timing::GetTimeDeltaSeconds(), 0.016667);
}

TEST_F(TimingTest, DeltaIsTheIntervalBetweenTheLastTwoUpdates)
{
    Vantle::Timing::Update();
    // Mixed lengths, including zero, show that the delta is replaced each time and not accumulated
    // or averaged, and that an update without elapsed time still counts as a frame.
    const u64 intervals[] = {10000, 20000, 5, 0, 1000000};
    u64 frames = 0;
    for (u64 interval : intervals)
    {
        m_clock.AdvanceMicroseconds(interval);
        Vantle::Timing::Update();
        ++frames;
        EXPECT_DOUBLE_EQ(Vantle::Timing::GetTimeDeltaSeconds(), static_cast<double>(interval) / 1e6);
        EXPECT_EQ(Vantle::Timing::GetCurrentFrameCount(), frames);
    }
}

TEST_F(TimingTest, DeltaTruncatesToWholeMicroseconds)
{
    Vantle::Timing::Update();
    // 1999 nanoseconds are cut to 1 microsecond; rounding would give 2.
    m_clock.AdvanceNanoseconds(1999);
    Vantle::Timing::Update();
    EXPECT_DOUBLE_EQ(Vantle::Timing::GetTimeDeltaSeconds(), 1e-6);
}

TEST_F(TimingTest, CurrentTimeCountsFromTheStartTime)
{
    m_clock.AdvanceMicroseconds(1999);
    EXPECT_EQ(Vantle::Timing::GetCurrentMicroseconds(), 1999u);
    // 1999 microseconds are 1.999 milliseconds and truncate to 1.
    EXPECT_EQ(Vantle::Timing::GetCurrentMilliseconds(), 1u);

    // Subtracting the time already advanced brings the total to exactly 2.5 seconds since the
    // start.
    m_clock.AdvanceMicroseconds(2500000 - 1999);
    EXPECT_EQ(Vantle::Timing::GetCurrentMicroseconds(), 2500000u);
    EXPECT_EQ(Vantle::Timing::GetCurrentMilliseconds(), 2500u);
    EXPECT_DOUBLE_EQ(Vantle::Timing::GetCurrentSeconds(), 2.5);
    EXPECT_EQ(Vantle::Timing::GetMachineClocksAtStart(), VantleTestSupport::ManualClock::kStartTicks);
    // Unlike the current time, machine time includes the starting ticks. Ticks are nanoseconds
    // here, so the sum is divided by 1000 as a whole.
    EXPECT_EQ(Vantle::Timing::GetMachineTimeMicroseconds(),
              (VantleTestSupport::ManualClock::kStartTicks + 2500000000ull) / 1000u);
}

// Two stamps in microseconds and the expected m_b - m_a in seconds, negative when m_b is the
// earlier one.
struct TimeDifferenceCase
{
    u64 m_a;
    u64 m_b;
    double m_seconds;
};

TEST(TimingDifferenceTest, DifferenceIsSignedEvenForUnsignedStamps)
{
    // Subtracting unsigned stamps directly would turn the first row into a huge positive number
    // instead of -1.5. The last two rows do the same check at full 64-bit range, where the
    // difference doesn't fit a signed 64-bit integer either.
    const TimeDifferenceCase cases[] = {
        {2000000, 500000, -1.5},
        {500000, 2000000, 1.5},
        {7, 7, 0.0},
        {0, UINT64_MAX, static_cast<double>(UINT64_MAX) / 1e6},
        {UINT64_MAX, 0, -static_cast<double>(UINT64_MAX) / 1e6},
    };
    for (const TimeDifferenceCase& c : cases)
    {
        EXPECT_DOUBLE_EQ(Vantle::Timing::GetTimeDifferenceSeconds(c.m_a, c.m_b), c.m_seconds)
            << c.m_a << " -> " << c.m_b;
    }
}

TEST(TimingMonotonicTest, RealClockNeverRunsBackwards)
{
    // A default-constructed clock selects the real one, so this case doesn't depend on a manual
    // clock used by earlier tests.
    Vantle::Timing::SetMachineClock(Vantle::Timing::MachineClock());
    Vantle::Timing::Init();
    u64 previous = Vantle::Timing::GetCurrentMicroseconds();
    for (int i = 0; i < 1000; ++i)
    {
        const u64 now = Vantle::Timing::GetCurrentMicroseconds();
        // Equal readings are allowed, since two calls can fall within the same microsecond.
        EXPECT_GE(now, previous);
        previous = now;
    }
    EXPECT_GT(Vantle::Timing::GetMachineTimeMicroseconds(), 0u);
}

TEST(TimingEpochTest, SecondsSinceEpochIsTheWallClock)
{
    const u64 before = static_cast<u64>(std::time(nullptr));
    const u64 seconds = Vantle::Timing::GetSecondsSinceEpoch();
    const u64 after = static_cast<u64>(std::time(nullptr));
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

TEST_F(TimingTest, ASetCalendarRunsWithTheEngineClockAndCanBeGivenBack)
{
    const u64 kStart = 1796904000;
    Vantle::Timing::SetCalendarStart(kStart);
    EXPECT_EQ(kStart, Vantle::Timing::GetSecondsSinceEpoch());
    // Two and a half seconds of the engine clock later: two whole seconds on.
    m_clock.AdvanceMicroseconds(2500000);
    // The calendar advances with the manual clock and drops the half second: 2.5 becomes 2.
    EXPECT_EQ(kStart + 2, Vantle::Timing::GetSecondsSinceEpoch());
    // Zero returns the calendar to the wall clock; without it the fixed start would carry over
    // into later tests.
    Vantle::Timing::SetCalendarStart(0);
    const u64 before = static_cast<u64>(std::time(nullptr));
    EXPECT_GE(Vantle::Timing::GetSecondsSinceEpoch(), before);
}

} // namespace TimingTestLocal
