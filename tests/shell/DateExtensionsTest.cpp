/*
 * Checks the shell's date helpers against a virtual clock and a time zone chosen through the
 * settings store. The helpers covered are the short and longer time texts, the today and yesterday
 * tests, start of day, fixed-format texts and calendar-day arithmetic. Clearing the default zone
 * in SetUp lets the "timezone" setting decide the zone. Each test builds its dates as wall times
 * in that zone through local(), so a zone change in the middle of a test changes both how later
 * dates are built and how every date is shown. TearDown removes the setting so later tests start
 * from the default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Calendar.h"
#include "foundation/Settings.h"
#include "foundation/TimeZone.h"
#include "shell/DateExtensions.h"
#include "support/MainLoopFixture.h"

namespace {

using shell::DateExtensions;

// Dates are given as wall times of the zone named by the "timezone" setting, and "now" is set
// on the virtual clock.
class DateExtensionsTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // If a default zone set elsewhere stayed in place, it would win over the setting and the
        // check in useZone would fail.
        foundation::TimeZone::setDefault(nullptr);  // the setting decides
        useZone("Asia/Shanghai");
    }
    void TearDown() override {
        foundation::Settings::shared().unset("timezone");
        MainLoopTest::TearDown();
    }

    void useZone(const std::string& name) {
        foundation::Settings::shared().set("timezone", name);
        // The zone must follow the setting at once, or every date built afterwards would be read
        // in the wrong zone.
        ASSERT_EQ(foundation::TimeZone::defaultZone()->name(), name);
    }
    static double local(int year, int month, int day, int hour = 0, int minute = 0,
                        double second = 0) {
        // The wall time is read in the zone in force at the call, so dates built before a useZone
        // call keep their instant.
        return foundation::Calendar().date(year, month, day, hour, minute, second);
    }
    // Only the wall clock is set here; advance moves it further in the tests that need it.
    void setNow(double date) { clock().setWallNow(date); }

    struct TextCase {
        const char* name;
        double date;
        std::string shortText;
    };
    void expectShortTexts(const std::vector<TextCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(DateExtensions::shortTimeTextOfDate(c.date), c.shortText);
        }
    }
};

TEST_F(DateExtensionsTest, ShortTextTable) {
    // The rows cover each text form. Today shows a morning or afternoon word and a 24-hour time,
    // the previous calendar day a fixed word, dates less than seven days back the weekday, older
    // dates of this year month-day, earlier years two-digit year-month-day, and later dates the
    // weekday. Worked: exactly seven days back falls to month-day while one second later is still
    // a weekday, so the weekday window is strictly under seven days.
    setNow(local(2026, 3, 18, 10, 0));  // a Wednesday
    expectShortTexts({
        {"today morning", local(2026, 3, 18, 9, 5), "上午09:05"},
        {"today afternoon, later than now", local(2026, 3, 18, 14, 5), "下午14:05"},
        {"start of today", local(2026, 3, 18), "上午00:00"},
        {"last second of yesterday", local(2026, 3, 18) - 1, "昨天"},
        {"yesterday 23:59", local(2026, 3, 17, 23, 59), "昨天"},
        {"start of yesterday", local(2026, 3, 17), "昨天"},
        {"two days ago", local(2026, 3, 16, 12, 0), "周一"},
        {"four days ago", local(2026, 3, 14, 8, 0), "周六"},
        {"just under seven days ago", local(2026, 3, 11, 10, 0, 1), "周三"},
        {"exactly seven days ago", local(2026, 3, 11, 10, 0), "03-11"},
        {"40 days ago, this year", local(2026, 2, 6, 12, 0), "02-06"},
        {"first moment of the year", local(2026, 1, 1), "01-01"},
        {"an earlier year", local(2025, 12, 31, 18, 0), "25-12-31"},
        {"long ago", local(1999, 7, 4, 18, 0), "99-07-04"},
        {"tomorrow", local(2026, 3, 19, 8, 0), "周四"},
        {"ten days ahead", local(2026, 3, 28, 8, 0), "周六"},
    });
}

TEST_F(DateExtensionsTest, WeekdayRowReachesIntoThePreviousYear) {
    // Two days back the year has already changed, but the date is still inside the weekday window,
    // which comes before the year check; eight days back is past the window and shows the
    // earlier-year form.
    setNow(local(2026, 1, 2, 9, 0));
    expectShortTexts({
        {"new year's eve", local(2025, 12, 31, 9, 0), "周三"},
        {"eight days back", local(2025, 12, 25, 9, 0), "25-12-25"},
    });
}

TEST_F(DateExtensionsTest, NearMidnight) {
    // With now at midnight, the start of today is today and one second earlier is already
    // yesterday.
    setNow(local(2026, 3, 18));  // exactly midnight
    EXPECT_TRUE(DateExtensions::isToday(local(2026, 3, 18)));
    EXPECT_FALSE(DateExtensions::isYesterday(local(2026, 3, 18)));
    EXPECT_TRUE(DateExtensions::isYesterday(local(2026, 3, 18) - 1));
    EXPECT_FALSE(DateExtensions::isToday(local(2026, 3, 18) - 1));
    EXPECT_TRUE(DateExtensions::isToday(local(2026, 3, 18, 23, 59, 59)));  // later today
    // The last second two days back is more than a full day away and is not yesterday.
    EXPECT_FALSE(DateExtensions::isYesterday(local(2026, 3, 16, 23, 59, 59)));

    // Time moves with the virtual clock: a minute later the same date is still yesterday,
    // a day later it is not.
    const double lastNight = local(2026, 3, 17, 23, 59);
    // advance moves the virtual wall clock as well, so the texts follow it.
    advance(60);
    EXPECT_EQ(DateExtensions::shortTimeTextOfDate(lastNight), "昨天");
    // A day later the same date is two calendar days back and shows its weekday.
    advance(86400);
    EXPECT_EQ(DateExtensions::shortTimeTextOfDate(lastNight), "周二");
}

TEST_F(DateExtensionsTest, DaylightSavingDaysAreStillYesterday) {
    // Yesterday has to be counted in calendar days, not 24-hour spans. The spring start-of-day row
    // is 23 hours and a second apart and is still yesterday. The autumn end-of-day row is 25 +
    // 23:59 = 48 h 59 min apart and is still yesterday.
    useZone("Europe/Berlin");
    // 2026-03-29 lasts 23 hours (02:00 -> 03:00), 2026-10-25 lasts 25 hours.
    struct Case {
        const char* name;
        double now;
        double date;
        bool yesterday;
        std::string shortText;
    };
    const std::vector<Case> cases = {
        {"spring: early on the short day", local(2026, 3, 30, 0, 30), local(2026, 3, 29, 0, 30),
         true, "昨天"},
        {"spring: start of the short day", local(2026, 3, 30, 0, 0, 1), local(2026, 3, 29), true,
         "昨天"},
        {"spring: the day before it", local(2026, 3, 30, 0, 30), local(2026, 3, 28, 23, 30), false,
         "周六"},
        {"spring: today after the change", local(2026, 3, 29, 12, 0), local(2026, 3, 29, 3, 0),
         false, "上午03:00"},
        {"autumn: start of the long day", local(2026, 10, 26, 0, 10), local(2026, 10, 25, 0, 5),
         true, "昨天"},
        {"autumn: end of the long day", local(2026, 10, 26, 23, 59), local(2026, 10, 25, 0, 0),
         true, "昨天"},
        {"autumn: the day before it", local(2026, 10, 26, 0, 10), local(2026, 10, 24, 23, 59),
         false, "周六"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets its own now, so the rows do not depend on one another.
        setNow(c.now);
        EXPECT_EQ(DateExtensions::isYesterday(c.date), c.yesterday);
        EXPECT_EQ(DateExtensions::shortTimeTextOfDate(c.date), c.shortText);
    }
}

TEST_F(DateExtensionsTest, DaysFollowTheConfiguredZone) {
    // 2026-03-17 20:00 UTC is the 18th in Shanghai and still the 17th in New York.
    const double instant = 1773777600.0;
    // Between the zone switches below only the zone changes, not the instant or now, so any change
    // in the result comes from the zone.
    setNow(instant + 3600);
    EXPECT_TRUE(DateExtensions::isToday(instant));
    EXPECT_EQ(DateExtensions::shortTimeTextOfDate(instant), "上午04:00");
    // The same instant is now rendered in the other zone's wall time, so its text moves from
    // morning to afternoon.
    useZone("America/New_York");
    EXPECT_EQ(DateExtensions::shortTimeTextOfDate(instant), "下午16:00");
    setNow(instant + 6 * 3600);  // 22:00 in New York, the 18th in Shanghai
    EXPECT_TRUE(DateExtensions::isToday(instant));
    useZone("Asia/Shanghai");
    // Back in the first zone, the instant and now still share a calendar day, so the instant
    // counts as today in both zones.
    EXPECT_TRUE(DateExtensions::isToday(instant));
}

TEST_F(DateExtensionsTest, LongerTimeTextAddsTheTimeOfDay) {
    setNow(local(2026, 3, 18, 10, 0));
    // A date from today keeps the short text alone; every other form gets a space and then the
    // time of day.
    EXPECT_EQ(DateExtensions::timeTextOfDate(local(2026, 3, 18, 9, 5)), "上午09:05");
    EXPECT_EQ(DateExtensions::timeTextOfDate(local(2026, 3, 17, 23, 59)), "昨天 下午23:59");
    EXPECT_EQ(DateExtensions::timeTextOfDate(local(2026, 3, 16, 10, 0)), "周一 上午10:00");
    EXPECT_EQ(DateExtensions::timeTextOfDate(local(2026, 2, 6, 13, 30)), "02-06 下午13:30");
    EXPECT_EQ(DateExtensions::timeTextOfDate(local(2025, 12, 31, 18, 0)), "25-12-31 下午18:00");
}

TEST_F(DateExtensionsTest, StartOfDayAndFormattedTexts) {
    setNow(local(2026, 3, 18, 10, 30, 15));
    // today() is the start of the current day in the set zone, whatever the time of day now is.
    EXPECT_EQ(DateExtensions::today(), local(2026, 3, 18));
    // Fractional seconds are dropped along with the time.
    EXPECT_EQ(DateExtensions::dateWithoutTime(local(2025, 2, 28, 23, 59, 59.5)),
              local(2025, 2, 28));

    const double afternoon = local(2026, 3, 5, 14, 30, 0);
    EXPECT_EQ(DateExtensions::formattedDateString(afternoon), "Mar 05, 2026");
    // This form writes the hour on a 12-hour clock with no morning or afternoon mark, so 14:30
    // shows as 02:30.
    EXPECT_EQ(DateExtensions::formattedDateTimeString(afternoon), "Mar 05, 2026 02:30:00");
    // A caller's own pattern is used as given, literal characters included.
    EXPECT_EQ(DateExtensions::formattedStringUsingFormat(afternoon, "yyyy年MM月dd日 HH:mm"),
              "2026年03月05日 14:30");

    useZone("Europe/Berlin");
    setNow(local(2026, 3, 29, 12, 0));
    // On the 23-hour day the start of day is still the wall-clock midnight.
    EXPECT_EQ(DateExtensions::today(), local(2026, 3, 29));
}

TEST_F(DateExtensionsTest, DayArithmeticCountsCalendarDays) {
    useZone("Europe/Berlin");
    const double saturdayNoon = local(2026, 3, 28, 12, 0);
    const double sundayNoon = local(2026, 3, 29, 12, 0);
    // Adding a day moves the calendar date and keeps the wall time, even across the short day.
    EXPECT_EQ(DateExtensions::dateByAddingDays(saturdayNoon, 1), sundayNoon);
    EXPECT_EQ(sundayNoon - saturdayNoon, 23 * 3600.0);  // the short day
    EXPECT_EQ(DateExtensions::dateByAddingDays(sundayNoon, -1), saturdayNoon);

    struct Case {
        const char* name;
        double from;
        double to;
        std::int64_t days;
    };
    // The count is of whole calendar days by wall time, truncated toward zero. 23 hours across the
    // change counts as one day, a minute short of a full day's wall time is zero even across
    // midnight, and a move back of two days and 23 hours is -2. A date one year earlier gives 365.
    const std::vector<Case> cases = {
        {"same instant", saturdayNoon, saturdayNoon, 0},
        {"across midnight, minutes apart", local(2026, 3, 27, 23, 59), local(2026, 3, 28, 0, 1), 0},
        {"one calendar day over 23 hours", saturdayNoon, sundayNoon, 1},
        {"a minute short of a day", saturdayNoon, local(2026, 3, 29, 11, 59), 0},
        {"three days", saturdayNoon, local(2026, 3, 31, 12, 0), 3},
        {"backwards one day", sundayNoon, saturdayNoon, -1},
        {"backwards almost three days", local(2026, 3, 31, 11, 0), saturdayNoon, -2},
        {"a year", local(2025, 3, 28, 12, 0), saturdayNoon, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateExtensions::differenceInDaysTo(c.from, c.to), c.days);
    }
}

}  // namespace
