#pragma once

#include "core/base/Types.h"

/// Calendar fields of a moment given in seconds since 1970, in local time or UTC.
class VantleDate
{
public:
    /// The date of that moment; all calendar fields are 0 when the conversion fails.
    VantleDate(u64 secondsSince1970, bool local);

    /// Converts again; on failure all calendar fields become 0 and the local flag is kept.
    void Set(u64 secondsSince1970, bool local);
    /// The date of the current time.
    static VantleDate CurrentDate(bool local);

    bool IsLocal() const { return m_local; }
    i32 GetSecond() const { return m_second; }
    i32 GetMinute() const { return m_minute; }
    /// Hour of the day, 0-23.
    i32 GetHour() const { return m_hour; }
    /// Day of the month, 1-31.
    i32 GetDay() const { return m_dayOfMonth; }
    /// Month, 0-11.
    i32 GetMonth() const { return m_month; }
    /// Years since 1900.
    i32 GetYear() const { return m_year; }
    /// Days since Sunday, 0-6.
    i32 GetWeekday() const { return m_weekday; }
    /// Days since 1 January, 0-365.
    i32 GetDayOfYear() const { return m_dayOfYear; }
    i32 GetDaylightSaving() const { return m_daylightSaving; }
    /// The year AD.
    i32 GetYearAD() const { return static_cast<i32>(static_cast<i64>(m_year) + 1900); }
    /// Month, 1-12.
    i32 GetMonthNo() const { return m_month + 1; }

private:
    void ClearFields();

    bool m_local;
    i32 m_second;
    i32 m_minute;
    i32 m_hour;
    i32 m_dayOfMonth;
    i32 m_month;
    i32 m_year;
    i32 m_weekday;
    i32 m_dayOfYear;
    i32 m_daylightSaving;
};
