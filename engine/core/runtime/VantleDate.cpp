/*
 * Splits seconds since 1970 into calendar fields with the C library's reentrant conversions,
 * filling the fields from one conversion or clearing them together, and takes the current date
 * from the engine clock, so that it follows a calendar start set there.
 */
#include "core/runtime/VantleDate.h"

#include "core/runtime/Timing.h"

#include <ctime>
#include <limits>

VantleDate::VantleDate(u64 secondsSince1970, bool local)
{
    Set(secondsSince1970, local);
}

void VantleDate::Set(u64 secondsSince1970, bool local)
{
    m_local = local;
    // A count beyond time_t cannot be converted; treat it like any other failed conversion.
    if (secondsSince1970 > static_cast<u64>(std::numeric_limits<std::time_t>::max()))
    {
        ClearFields();
        return;
    }
    const std::time_t seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm fields = {};
    const std::tm* converted = local ? localtime_r(&seconds, &fields) : gmtime_r(&seconds, &fields);
    if (converted == nullptr)
    {
        ClearFields();
        return;
    }
    // For 86400 in UTC the fields are day 2, month 0, year 70, weekday 5 (Friday) and day of year
    // 1.
    m_second = fields.tm_sec;
    m_minute = fields.tm_min;
    m_hour = fields.tm_hour;
    m_dayOfMonth = fields.tm_mday;
    m_month = fields.tm_mon;
    m_year = fields.tm_year;
    m_weekday = fields.tm_wday;
    m_dayOfYear = fields.tm_yday;
    m_daylightSaving = fields.tm_isdst;
}

VantleDate VantleDate::CurrentDate(bool local)
{
    return VantleDate(Vantle::Timing::GetSecondsSinceEpoch(), local);
}

void VantleDate::ClearFields()
{
    m_second = 0;
    m_minute = 0;
    m_hour = 0;
    // A converted date has a day of at least 1, so day 0 marks a failed conversion.
    m_dayOfMonth = 0;
    m_month = 0;
    m_year = 0;
    m_weekday = 0;
    m_dayOfYear = 0;
    m_daylightSaving = 0;
}
