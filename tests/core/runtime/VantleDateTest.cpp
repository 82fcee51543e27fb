/*
 * Checks the conversion of epoch seconds into calendar fields, in UTC and in local time. A date is
 * filled by its constructor or by Set, with a flag choosing the zone, and the getters then read
 * the stored fields. A conversion that fails must leave zeroes rather than the previous date. The
 * local case changes the TZ variable of the whole process, so it saves the setting first and
 * restores it at the end.
 */
#include "core/runtime/VantleDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace VantleDateTestLocal
{

struct UtcCase
{
    u64 m_seconds;
    i32 m_year;
    i32 m_month;
    i32 m_day;
    i32 m_hour;
    i32 m_minute;
    i32 m_second;
    i32 m_weekday;
    i32 m_dayOfYear;
};

TEST(VantleDateTest, UtcFieldsOfKnownMoments)
{
    // Months count from 1, weekdays from Sunday as 0, and days of the year from 0. The leap day
    // 2000-02-29 is therefore 31 + 28 = 59, and the last day of the ordinary year 2099 is 364.
    const UtcCase cases[] = {
        {0, 1970, 1, 1, 0, 0, 0, 4, 0},
        {86399, 1970, 1, 1, 23, 59, 59, 4, 0},
        {951782400, 2000, 2, 29, 0, 0, 0, 2, 59},
        {1700000000, 2023, 11, 14, 22, 13, 20, 2, 317},
        {4102444799ull, 2099, 12, 31, 23, 59, 59, 4, 364},
    };
    for (const UtcCase& c : cases)
    {
        const VantleDate date(c.m_seconds, false);
        EXPECT_FALSE(date.IsLocal());
        EXPECT_EQ(date.GetYearAD(), c.m_year) << c.m_seconds;
        EXPECT_EQ(date.GetMonthNo(), c.m_month) << c.m_seconds;
        EXPECT_EQ(date.GetDay(), c.m_day) << c.m_seconds;
        EXPECT_EQ(date.GetHour(), c.m_hour) << c.m_seconds;
        EXPECT_EQ(date.GetMinute(), c.m_minute) << c.m_seconds;
        EXPECT_EQ(date.GetSecond(), c.m_second) << c.m_seconds;
        EXPECT_EQ(date.GetWeekday(), c.m_weekday) << c.m_seconds;
        EXPECT_EQ(date.GetDayOfYear(), c.m_dayOfYear) << c.m_seconds;
    }
}

TEST(VantleDateTest, FailedConversionZeroesTheFieldsAndKeepsTheFlag)
{
    // Beyond time_t, and within time_t but with a year that no int can hold.
    const u64 unconvertible[] = {UINT64_MAX, 1ull << 62};
    for (u64 seconds : unconvertible)
    {
        for (bool local : {false, true})
        {
            // Starting from a valid date makes sure the zeroes come from the failed Set and not
            // from a fresh object.
            VantleDate date(1700000000, local);
            date.Set(seconds, local);
            EXPECT_EQ(date.IsLocal(), local);
            EXPECT_EQ(date.GetYear(), 0);
            EXPECT_EQ(date.GetMonth(), 0);
            EXPECT_EQ(date.GetDay(), 0);
            EXPECT_EQ(date.GetHour(), 0);
            EXPECT_EQ(date.GetMinute(), 0);
            EXPECT_EQ(date.GetSecond(), 0);
            EXPECT_EQ(date.GetWeekday(), 0);
            EXPECT_EQ(date.GetDayOfYear(), 0);
            EXPECT_EQ(date.GetDaylightSaving(), 0);
        }
    }
}

TEST(VantleDateTest, LocalDateFollowsTheTimeZone)
{
    const char* previous = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    // POSIX zone two hours east of UTC, without daylight saving.
    setenv("TZ", "VTZ-2", 1);
    tzset();

    const VantleDate date(0, true);
    EXPECT_TRUE(date.IsLocal());
    EXPECT_EQ(date.GetYearAD(), 1970);
    // POSIX offsets count westward, so "VTZ-2" is two hours ahead of UTC and second 0 falls at
    // 02:00 on the same day.
    EXPECT_EQ(date.GetHour(), 2);
    EXPECT_EQ(date.GetDaylightSaving(), 0);

    // An unset TZ and an empty one are different settings, so the original pointer decides which
    // to restore.
    if (previous != nullptr)
    {
        setenv("TZ", saved.c_str(), 1);
    }
    else
    {
        unsetenv("TZ");
    }
    // Makes the C library read the restored zone; later local conversions could otherwise keep the
    // test's one.
    tzset();
}

TEST(VantleDateTest, CurrentDateIsNow)
{
    const std::time_t now = std::time(nullptr);
    std::tm expected = {};
    gmtime_r(&now, &expected);
    const VantleDate date = VantleDate::CurrentDate(false);
    // tm_year counts from 1900, while GetYearAD returns the full year.
    EXPECT_EQ(date.GetYearAD(), expected.tm_year + 1900);
    EXPECT_FALSE(date.IsLocal());
}

} // namespace VantleDateTestLocal
