/*
 * Turns timestamps into the conversation-list and chat-screen time texts and does calendar-day
 * arithmetic on them. Every "now" comes from now(), the main run loop's wall clock, and every day
 * count comes from a foundation::Calendar built for that call. shortTimeTextOfDate and
 * timeTextOfDate sort a date the same way, by the midnights between it and now, and leave the
 * remaining rows to dayText. differenceInDaysTo corrects the raw midnight count into whole elapsed
 * days.
 */
#include "shell/DateExtensions.h"

#include "foundation/Calendar.h"
#include "foundation/DateFormat.h"
#include "foundation/RunLoop.h"

namespace shell {

namespace {

constexpr double kOneWeek = 604800.0;

using foundation::DateFormat;

// The weekday or date rows of the short time text (dates neither today nor yesterday).
std::string dayText(double date, double now) {
    // A future date gives a negative difference, so it also gets the weekday row; for example,
    // three days ahead is -259200, which is below 604800.
    if (now - date < kOneWeek)
        return DateFormat::shared("ccc", DateFormat::Locale::ZhCN).format(date);
    const foundation::Calendar calendar;
    // Only the calendar years are compared, so a date eleven months back still drops the year.
    if (calendar.year(date) == calendar.year(now)) return DateFormat::shared("MM-dd").format(date);
    return DateFormat::shared("yy-MM-dd").format(date);
}

std::string timeOfDay(double date) {
    return DateFormat::shared("aHH:mm").format(date);
}

}  // namespace

double DateExtensions::now() {
    return foundation::RunLoop::main().wallNow();
}

bool DateExtensions::isToday(double date) {
    return foundation::Calendar().isSameDay(date, now());
}

bool DateExtensions::isYesterday(double date) {
    // Counts midnights, not 24-hour spans, so 23:59 yesterday is already "yesterday" at 00:01
    // today.
    return foundation::Calendar().daysBetween(date, now()) == 1;
}

std::string DateExtensions::shortTimeTextOfDate(double date) {
    const double current = now();
    const foundation::Calendar calendar;
    // A future date gives a negative count, which matches neither branch and falls through to
    // dayText.
    const std::int64_t daysAgo = calendar.daysBetween(date, current);
    if (daysAgo == 0) return timeOfDay(date);
    if (daysAgo == 1) return "昨天";
    return dayText(date, current);
}

std::string DateExtensions::timeTextOfDate(double date) {
    const double current = now();
    const foundation::Calendar calendar;
    const std::int64_t daysAgo = calendar.daysBetween(date, current);
    if (daysAgo == 0) return timeOfDay(date);
    if (daysAgo == 1) return "昨天 " + timeOfDay(date);
    return dayText(date, current) + " " + timeOfDay(date);
}

double DateExtensions::today() {
    return dateWithoutTime(now());
}

double DateExtensions::dateWithoutTime(double date) {
    return foundation::Calendar().startOfDay(date);
}

std::string DateExtensions::formattedDateString(double date) {
    return DateFormat::shared("MMM dd, yyyy", DateFormat::Locale::EnUSPosix).format(date);
}

std::string DateExtensions::formattedDateTimeString(double date) {
    return DateFormat::shared("MMM dd, yyyy hh:mm:ss", DateFormat::Locale::EnUSPosix).format(date);
}

std::string DateExtensions::formattedStringUsingFormat(double date, std::string_view format) {
    // Builds a DateFormat for this call instead of going through DateFormat::shared, since the
    // pattern can be anything.
    return DateFormat(format).format(date);
}

double DateExtensions::dateByAddingDays(double date, int days) {
    return foundation::Calendar().addingDays(date, days);
}

std::int64_t DateExtensions::differenceInDaysTo(double date, double other) {
    const foundation::Calendar calendar;
    std::int64_t days = calendar.daysBetween(date, other);
    // daysBetween counts midnights; step back while the added days overshoot `other`.
    const auto landing = [&](std::int64_t n) {
        return calendar.addingDays(date, static_cast<int>(n));
    };
    // Mon 22:00 to Tue 21:00 crosses one midnight, but Mon 22:00 plus one day is Tue 22:00, which
    // is past Tue 21:00, so the result is 0.
    if (days > 0 && landing(days) > other) --days;
    // Tue 21:00 to Mon 22:00 gives -1, but Tue 21:00 minus one day is Mon 21:00, which is still
    // before Mon 22:00, so the result is 0.
    if (days < 0 && landing(days) < other) ++days;
    return days;
}

}  // namespace shell
