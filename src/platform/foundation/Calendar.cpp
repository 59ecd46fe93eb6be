/*
 * Converts between instants and local calendar fields through integer day counts. components()
 * shifts an instant by the zone's offset and splits it into a day number and the seconds within
 * that day. date() folds fields into local seconds and lets the zone map them back to an instant.
 * Day arithmetic goes through both, so it works on wall-clock fields rather than fixed
 * 86400-second steps.
 */
#include "foundation/Calendar.h"

#include <algorithm>
#include <cmath>

namespace foundation {

namespace {

constexpr std::int64_t kDay = 86400;

// Rounds toward negative infinity, unlike '/': floorDiv(-1, 86400) is -1, so one second before the
// epoch lands on the previous day rather than day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Dates are kept within about +/-285 million years so the arithmetic below cannot overflow.
double clampDate(double date) {
    // NaN and infinities map to the epoch instead of reaching the integer casts.
    if (!std::isfinite(date)) return 0.0;
    return std::clamp(date, -9.0e15, 9.0e15);
}

}  // namespace

bool Calendar::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Calendar::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t Calendar::daysFromCivil(std::int64_t year, int month, int day) {
    // Counts years from March so the leap day falls at a year's end. For 1970-01-01 the year
    // becomes 1969, era 4, yoe 369, mp 10, doy 306 and doe 135080, and 4*146097 + 135080 - 719468
    // is 0.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yoe = year - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void Calendar::civilFromDays(std::int64_t days, int& year, int& month, int& day) {
    // 719468 moves day 0 from 1970-01-01 to 0000-03-01, the start of a March-based era, so the
    // steps below undo daysFromCivil.
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int Calendar::weekdayFromDays(std::int64_t days) {
    // 1970-01-01 was a Thursday (5 when Sunday is 1).
    const std::int64_t w = (days + 4) % 7;
    // The % result is negative before the epoch: days -5 gives -1, shifted to 6, so 1969-12-27 is
    // 7 (Saturday).
    return static_cast<int>(w < 0 ? w + 7 : w) + 1;
}

std::shared_ptr<const TimeZone> Calendar::zone() const {
    return zone_ ? zone_ : TimeZone::defaultZone();
}

// The caller's holder keeps the zone alive for the whole call, so the reference stays valid even
// if the default zone is replaced meanwhile.
const TimeZone& Calendar::activeZone(std::shared_ptr<const TimeZone>& holder) const {
    holder = zone();
    return *holder;
}

DateComponents Calendar::components(double date) const {
    std::shared_ptr<const TimeZone> holder;
    const TimeZone& z = activeZone(holder);
    date = clampDate(date);
    const double local = date + z.offsetAt(date);
    const double whole = std::floor(local);
    const auto seconds = static_cast<std::int64_t>(whole);
    const std::int64_t days = floorDiv(seconds, kDay);
    const std::int64_t inDay = seconds - days * kDay;
    DateComponents c;
    civilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(inDay / 3600);
    c.minute = static_cast<int>((inDay / 60) % 60);
    c.second = static_cast<int>(inDay % 60);
    c.fraction = local - whole;
    c.weekday = weekdayFromDays(days);
    return c;
}

double Calendar::date(int year, int month, int day, int hour, int minute, double second) const {
    std::shared_ptr<const TimeZone> holder;
    const TimeZone& z = activeZone(holder);
    // Carry months into years first; days, hours and minutes carry through plain arithmetic.
    const std::int64_t monthIndex = static_cast<std::int64_t>(year) * 12 + (month - 1);
    // Year 2024 with month 13 gives index 24300, so y is 2025 and m is 1; month 0 gives 2023 and
    // 12. Days are then added from the 1st, so day 0 is the day before.
    const std::int64_t y = floorDiv(monthIndex, 12);
    const int m = static_cast<int>(monthIndex - y * 12) + 1;
    const std::int64_t days = daysFromCivil(y, m, 1) + (static_cast<std::int64_t>(day) - 1);
    const double local = static_cast<double>(days * kDay) + hour * 3600.0 + minute * 60.0 +
                         (std::isfinite(second) ? second : 0.0);
    return z.instantForLocal(local);
}

double Calendar::date(const DateComponents& c) const {
    return date(c.year, c.month, c.day, c.hour, c.minute, c.second + c.fraction);
}

double Calendar::startOfDay(double date) const {
    const DateComponents c = components(date);
    return this->date(c.year, c.month, c.day);
}

double Calendar::addingDays(double date, int days) const {
    DateComponents c = components(date);
    return this->date(c.year, c.month, c.day + days, c.hour, c.minute, c.second + c.fraction);
}

std::int64_t Calendar::daysBetween(double from, double to) const {
    const DateComponents a = components(from);
    const DateComponents b = components(to);
    // Both ends are reduced to local civil days, so the count ignores the time of day and any 23
    // or 25 hour day in between.
    return daysFromCivil(b.year, b.month, b.day) - daysFromCivil(a.year, a.month, a.day);
}

}  // namespace foundation
