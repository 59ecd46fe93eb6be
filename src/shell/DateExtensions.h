#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// Date helpers of the conversation list, the chat screen and the birth-date sheet. Dates are
// seconds since the Unix epoch (as everywhere in the app). "Now" is the main run loop's wall
// clock, and days are calendar days of the Gregorian calendar in the configured time zone
// (setting "timezone", see foundation::TimeZone::defaultZone): a day is midnight to midnight
// whatever its length, so across a daylight-saving change the day before is still
// "yesterday".
class DateExtensions {
public:
    DateExtensions() = delete;

    // The main run loop's wall clock.
    static double now();

    // The date falls on the current calendar day.
    static bool isToday(double date);
    // The date falls on the calendar day before the current one.
    static bool isYesterday(double date);

    // The short time text of the conversation list and the chat screen, first match wins:
    //   today                                  "上午09:05" / "下午14:05" (24-hour time)
    //   yesterday                              "昨天"
    //   less than 7 days (604800 s) back, or
    //   later than now                         the weekday, "周一" ... "周日"
    //   in the current calendar year           "MM-dd"
    //   otherwise                              "yy-MM-dd"
    static std::string shortTimeTextOfDate(double date);
    // The time of day alone for today ("下午14:05"), "昨天 下午14:05" for yesterday, otherwise the
    // weekday or date of the short text, a blank and the time ("周三 上午09:05").
    static std::string timeTextOfDate(double date);

    // The start of the current day.
    static double today();
    // The start of the date's day (its first existing instant).
    static double dateWithoutTime(double date);
    // "Jan 05, 2026" (fixed English month names).
    static std::string formattedDateString(double date);
    // "Jan 05, 2026 02:30:00" (12-hour clock, as the format "MMM dd, yyyy hh:mm:ss" says).
    static std::string formattedDateTimeString(double date);
    // The date written with a pattern of foundation::DateFormat in the app's locale.
    static std::string formattedStringUsingFormat(double date, std::string_view format);
    // The same wall time `days` calendar days later (earlier when negative).
    static double dateByAddingDays(double date, int days);
    // Whole days elapsed from `date` to `other`: the largest n for which `date` plus n calendar
    // days does not pass `other` (negative when `other` is earlier). Yesterday 23:59 to today
    // 00:01 is 0; the same wall time one calendar day later is 1 even across a DST change.
    static std::int64_t differenceInDaysTo(double date, double other);
};

}  // namespace shell
