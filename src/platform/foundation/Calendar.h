#pragma once

#include <cstdint>
#include <memory>

#include "foundation/TimeZone.h"

namespace foundation {

// A local date and time. weekday: 1 = Sunday ... 7 = Saturday.
struct DateComponents {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    double fraction = 0.0;  // of the second, in [0, 1)
    int weekday = 5;        // 1970-01-01 was a Thursday

    bool operator==(const DateComponents&) const = default;
};

// Gregorian calendar arithmetic in a time zone. Dates are `double` seconds since the Unix
// epoch. Day arithmetic works in calendar days, so adding one day across a daylight saving
// change keeps the wall time (23 or 25 hours later), and the start of a day is its first
// existing instant (a day whose midnight is skipped starts at 01:00).
//
// A Calendar built without a zone follows TimeZone::defaultZone() at each call, so tests that
// change the default zone affect calendars made before.
class Calendar {
public:
    Calendar() = default;
    explicit Calendar(std::shared_ptr<const TimeZone> zone) : zone_(std::move(zone)) {}

    std::shared_ptr<const TimeZone> zone() const;

    DateComponents components(double date) const;
    int year(double date) const { return components(date).year; }
    int month(double date) const { return components(date).month; }
    int day(double date) const { return components(date).day; }
    int weekday(double date) const { return components(date).weekday; }

    // The instant of a local date and time. Out-of-range values carry over (month 13 is
    // January of the next year, day 0 the last day of the previous month, hour 24 the next
    // day). Wall times skipped or repeated by daylight saving resolve as
    // TimeZone::instantForLocal does.
    double date(int year, int month, int day, int hour = 0, int minute = 0,
                double second = 0.0) const;
    double date(const DateComponents& c) const;

    double startOfDay(double date) const;
    // The same wall time `days` calendar days later (earlier when negative).
    double addingDays(double date, int days) const;
    // Calendar days from the day of `from` to the day of `to` (midnight-to-midnight count,
    // whatever the times of day): yesterday 23:59 to today 00:01 is 1.
    std::int64_t daysBetween(double from, double to) const;
    bool isSameDay(double a, double b) const { return daysBetween(a, b) == 0; }

    // --- plain Gregorian helpers (no zone) ---------------------------------------------
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);
    // Days since 1970-01-01 of a proleptic Gregorian date (month 1-12, day 1-31).
    static std::int64_t daysFromCivil(std::int64_t year, int month, int day);
    static void civilFromDays(std::int64_t days, int& year, int& month, int& day);
    // 1 = Sunday ... 7 = Saturday.
    static int weekdayFromDays(std::int64_t days);

private:
    const TimeZone& activeZone(std::shared_ptr<const TimeZone>& holder) const;

    std::shared_ptr<const TimeZone> zone_;
};

}  // namespace foundation
