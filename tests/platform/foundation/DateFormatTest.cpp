/*
 * Tests the date stack. TimeZone maps UTC instants to offsets and back, Calendar splits instants
 * into local fields and does day arithmetic in a zone, and DateFormat formats and parses patterns
 * on top of both. Expected instants are built with utc(), which uses only Calendar::daysFromCivil,
 * so zone results are checked against zone-free arithmetic. The DateTest fixture makes
 * Asia/Shanghai the process-wide default before each test, so anything built without a zone sees
 * +8 hours. Tests that change TZ or the shared Settings put them back before finishing, because
 * both are shared by the whole process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/Calendar.h"
#include "foundation/DateFormat.h"
#include "foundation/Settings.h"
#include "foundation/TimeZone.h"

namespace foundation {
namespace {

// UTC instant of a civil date and time, by plain arithmetic.
double utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // Day count times 86400 plus the time of day. For example, utc(2026, 1, 1) is day 20454, and
    // 20454 * 86400 = 1767225600.
    return static_cast<double>(Calendar::daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s);
}

// True when stat succeeds on the name under /usr/share/zoneinfo. Tests use it to skip, rather than
// fail, on machines without a zone database.
bool haveZoneFile(const char* name) {
    struct stat st {};
    return ::stat((std::string("/usr/share/zoneinfo/") + name).c_str(), &st) == 0;
}

// A null lookup records a non-fatal failure tagged with the name. The null is still returned to
// the caller.
std::shared_ptr<const TimeZone> zone(const char* name) {
    auto z = TimeZone::named(name);
    EXPECT_NE(z, nullptr) << name;
    return z;
}

// setDefault(nullptr) in TearDown clears the override, so the next test starts from whatever
// defaultZone falls back to, until its own SetUp runs.
class DateTest : public ::testing::Test {
protected:
    void SetUp() override { TimeZone::setDefault(zone("Asia/Shanghai")); }
    void TearDown() override { TimeZone::setDefault(nullptr); }
};

// --- TimeZone ----------------------------------------------------------------------------

TEST_F(DateTest, CivilArithmeticMatchesKnownInstants) {
    // 1900 lies before the epoch, so its day count is negative. 07:00 UTC on 2026-03-08 is 02:00
    // at -5, the New York spring change used below.
    EXPECT_EQ(utc(1970, 1, 1), 0.0);
    EXPECT_EQ(utc(2026, 1, 1), 1767225600.0);
    EXPECT_EQ(utc(2026, 3, 8, 7), 1772953200.0);
    EXPECT_EQ(utc(1900, 3, 1), -2203891200.0);
    // Weekdays run from 1 for Sunday to 7 for Saturday. Day -1 is the Wednesday before the epoch,
    // which checks that a negative day count still lands in 1..7.
    EXPECT_EQ(Calendar::weekdayFromDays(0), 5);                                    // Thursday
    EXPECT_EQ(Calendar::weekdayFromDays(Calendar::daysFromCivil(2026, 1, 5)), 2);  // Monday
    EXPECT_EQ(Calendar::weekdayFromDays(-1), 4);
    // Century years are leap only when divisible by 400, so 2000 is leap and 1900 is not.
    EXPECT_TRUE(Calendar::isLeapYear(2000));
    EXPECT_FALSE(Calendar::isLeapYear(1900));
    EXPECT_EQ(Calendar::daysInMonth(2024, 2), 29);
    EXPECT_EQ(Calendar::daysInMonth(2026, 2), 28);
    // An out-of-range month gives 0 days rather than an error.
    EXPECT_EQ(Calendar::daysInMonth(2026, 13), 0);
}

// Shanghai keeps +8 all year. New York is probed one second either side of each change, and far
// beyond the last listed change, where the repeating rule must take over.
TEST_F(DateTest, ZoneOffsetsIncludingDaylightSavingChanges) {
    const auto sh = zone("Asia/Shanghai");
    const auto ny = zone("America/New_York");
    ASSERT_TRUE(sh && ny);
    EXPECT_EQ(sh->offsetAt(utc(2026, 1, 1)), 8 * 3600);
    EXPECT_EQ(sh->offsetAt(utc(2026, 7, 1)), 8 * 3600);
    EXPECT_FALSE(sh->isDaylightSavingAt(utc(2026, 7, 1)));

    struct Case {
        double instant;
        int offset;
    };
    // The March change falls at 07:00 UTC (02:00 at -5) and the November change at 06:00 UTC
    // (02:00 at -4). That is why those two instants mark the switch.
    const std::vector<Case> cases = {
        {utc(2026, 1, 15, 12), -5 * 3600},
        {utc(2026, 7, 1), -4 * 3600},
        {utc(2026, 3, 8, 7) - 1, -5 * 3600},   // 01:59:59 EST
        {utc(2026, 3, 8, 7), -4 * 3600},       // 03:00:00 EDT
        {utc(2026, 11, 1, 6) - 1, -4 * 3600},  // 01:59:59 EDT
        {utc(2026, 11, 1, 6), -5 * 3600},      // 01:00:00 EST again
        {utc(1990, 7, 1), -4 * 3600},
        {utc(2100, 7, 1), -4 * 3600},  // far past the listed changes: the rule
        {utc(2100, 12, 1), -5 * 3600},
    };
    // The instant is streamed on failure so the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(ny->offsetAt(c.instant), c.offset) << c.instant;
    EXPECT_TRUE(ny->isDaylightSavingAt(utc(2026, 7, 1)));
}

TEST_F(DateTest, ZoneFilesAgreeWithTheSystemLibrary) {
    // glibc reads the same database with its own code: an independent check of our reader.
    const char* names[] = {"America/New_York", "Asia/Shanghai", "Australia/Sydney", "Europe/London",
                           "America/Sao_Paulo"};
    // Skips before TZ is touched if any of the five files is missing, so nothing needs restoring.
    for (const char* name : names) {
        if (!haveZoneFile(name)) GTEST_SKIP() << "no zone database on this machine";
    }
    // The value is copied into saved because setenv below may overwrite the storage that getenv's
    // pointer refers to.
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    for (const char* name : names) {
        const auto z = zone(name);
        ASSERT_TRUE(z);
        ::setenv("TZ", name, 1);
        ::tzset();
        // The count is per zone, and the scan stops after five reports so one bad zone cannot
        // flood the output. The step is 25980 seconds.
        int mismatches = 0;
        // Every 7 hours 13 minutes from 1970 to 2037 hits every change's neighbourhood.
        for (std::int64_t t = 0; t < 2145916800 && mismatches < 5; t += 7 * 3600 + 13 * 60) {
            const std::time_t tt = static_cast<std::time_t>(t);
            std::tm tm{};
            ::localtime_r(&tt, &tm);
            // tm_gmtoff is seconds east of UTC, the same sign as offsetAt (Shanghai gives +28800).
            if (tm.tm_gmtoff != z->offsetAt(static_cast<double>(t))) {
                ++mismatches;
                ADD_FAILURE() << name << " at " << t << ": system " << tm.tm_gmtoff << ", ours "
                              << z->offsetAt(static_cast<double>(t));
            }
        }
    }
    // Restores TZ as found, removing it if it was absent, then tzset so the rest of the process
    // sees the original zone again.
    if (oldTz) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

// TimeZone::named also accepts a POSIX rule string. For 2008 to 2040 each zone file must give the
// same offset as its rule at every sample.
TEST_F(DateTest, PosixRulesMatchTheZoneDatabaseForRecentYears) {
    struct Pair {
        const char* file;
        const char* rule;
    };
    const std::vector<Pair> pairs = {
        {"America/New_York", "EST5EDT,M3.2.0,M11.1.0"},
        {"Europe/London", "GMT0BST,M3.5.0/1,M10.5.0"},
        {"Australia/Sydney", "AEST-10AEDT,M10.1.0,M4.1.0/3"},
    };
    for (const Pair& p : pairs) {
        if (!haveZoneFile(p.file)) GTEST_SKIP() << "no zone database on this machine";
        const auto a = zone(p.file);
        const auto b = zone(p.rule);
        ASSERT_TRUE(a && b);
        // The step is 10817 seconds, so samples drift across hours and seconds. ASSERT ends the
        // test at the first mismatch.
        for (double t = utc(2008, 1, 1); t < utc(2040, 1, 1); t += 3 * 3600 + 17) {
            ASSERT_EQ(a->offsetAt(t), b->offsetAt(t)) << p.file << " at " << t;
        }
    }
    // Angle brackets quote a numeric abbreviation, and POSIX offsets count west as positive. So
    // -3:30 means 3.5 hours east: 3*3600 + 1800 = 12600.
    EXPECT_EQ(zone("<+0330>-3:30")->offsetAt(0), 3 * 3600 + 1800);
}

// Each name must give null: parent-directory steps, an absolute path, an unknown zone, the empty
// name and a trailing newline.
TEST_F(DateTest, ZoneNamesCannotReachOutsideTheDatabase) {
    for (const char* name : {"../../etc/passwd", "/etc/localtime", "Asia/../../../etc/hosts",
                             "Nowhere/City", "", "Asia/Shanghai\n"}) {
        EXPECT_EQ(TimeZone::named(name), nullptr) << name;
    }
    // Fixed zones are named GMT with a sign, two hour digits and two minute digits, so -12600
    // seconds gives GMT-0330.
    EXPECT_EQ(zone("UTC")->offsetAt(utc(2026, 7, 1)), 0);
    const auto plus8 = TimeZone::fixed(8 * 3600);
    EXPECT_EQ(plus8->name(), "GMT+0800");
    EXPECT_EQ(TimeZone::fixed(-(3 * 3600 + 1800))->name(), "GMT-0330");
    EXPECT_EQ(plus8->offsetAt(utc(2026, 7, 1)), 8 * 3600);
}

// instantForLocal takes a wall-clock time encoded as if it were UTC. A skipped 02:30 comes out as
// if read at the pre-gap -5, giving 07:30 UTC, which is 03:30 EDT. A repeated 01:30 resolves to
// its first occurrence, at -4.
TEST_F(DateTest, LocalTimesInGapsAndOverlaps) {
    const auto ny = zone("America/New_York");
    ASSERT_TRUE(ny);
    const double local = utc(2026, 3, 8, 2, 30);  // skipped: clocks go 01:59:59 -> 03:00
    EXPECT_EQ(ny->instantForLocal(local), utc(2026, 3, 8, 7, 30));  // 03:30 EDT
    const double twice = utc(2026, 11, 1, 1, 30);  // happens in EDT, then again in EST
    EXPECT_EQ(ny->instantForLocal(twice), utc(2026, 11, 1, 5, 30));  // the earlier one
    EXPECT_EQ(ny->instantForLocal(utc(2026, 7, 1, 12)), utc(2026, 7, 1, 16));
}

// Steps down the lookup sources one at a time, removing each higher source before checking the
// next. defaultZone is called again after every change, so the result must reflect each change as
// it happens.
TEST_F(DateTest, DefaultZoneComesFromOverrideThenSettingThenEnvironment) {
    TimeZone::setDefault(zone("Asia/Tokyo"));
    EXPECT_EQ(TimeZone::defaultZone()->name(), "Asia/Tokyo");
    TimeZone::setDefault(nullptr);

    Settings::shared().set("timezone", "America/New_York");
    EXPECT_EQ(TimeZone::defaultZone()->name(), "America/New_York");
    Settings::shared().set("timezone", "No/Such_Zone");
    const auto fallback = TimeZone::defaultZone();
    EXPECT_EQ(fallback, TimeZone::system()) << "an unknown setting falls back to the system";

    // An empty setting leaves the choice to TZ.
    Settings::shared().set("timezone", "");
    // Saved by copy for the same reason as in the zone-file test, and restored before the compiled
    // default is checked.
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(TimeZone::defaultZone()->offsetAt(0), 9 * 3600);
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    EXPECT_EQ(TimeZone::defaultZone()->offsetAt(utc(2026, 7, 1)), -4 * 3600);
    ::setenv("TZ", "Bogus/Zone", 1);
    EXPECT_EQ(TimeZone::defaultZone()->offsetAt(0), 0) << "unknown zones read as UTC";
    if (oldTz) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    Settings::shared().unset("timezone");
    if (std::getenv("QV_TIMEZONE") == nullptr) {
        EXPECT_EQ(TimeZone::defaultZone()->name(), "Asia/Shanghai") << "the compiled default";
    }
}

// --- Calendar ----------------------------------------------------------------------------

TEST_F(DateTest, ComponentsInAZone) {
    // utc(2026, 1, 1) + 0.25 is 08:00:00.25 in Shanghai, a Thursday (5). The quarter second goes
    // to fraction, not to second.
    const Calendar cal(zone("Asia/Shanghai"));
    const DateComponents c = cal.components(utc(2026, 1, 1) + 0.25);
    EXPECT_EQ(c.year, 2026);
    EXPECT_EQ(c.month, 1);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour, 8);
    EXPECT_EQ(c.minute, 0);
    EXPECT_EQ(c.weekday, 5);
    EXPECT_DOUBLE_EQ(c.fraction, 0.25);

    // Half a second before the epoch floors to the earlier second, 23:59:59 on Wednesday
    // 1969-12-31. It does not truncate toward the epoch.
    const DateComponents before = Calendar(TimeZone::utc()).components(-0.5);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.day, 31);
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.second, 59);
    EXPECT_EQ(before.weekday, 4);

    // date() carries out-of-range fields: month 13 is next January, day 0 is the previous month's
    // last day, hour 24 is the next midnight and month 0 is the previous December.
    EXPECT_EQ(cal.date(2026, 13, 1), cal.date(2027, 1, 1));
    EXPECT_EQ(cal.date(2026, 3, 0), cal.date(2026, 2, 28));
    EXPECT_EQ(cal.date(2026, 1, 1, 24), cal.date(2026, 1, 2));
    EXPECT_EQ(cal.date(2026, 0, 1), cal.date(2025, 12, 1));
    // date(components(t)) returns t exactly, fraction included.
    EXPECT_EQ(cal.date(cal.components(1767594645.5)), 1767594645.5);
    // 16:00 UTC on 2025-12-31 is 00:00 on 2026-01-01 at +8.
    EXPECT_EQ(cal.year(utc(2025, 12, 31, 16)), 2026) << "already New Year in Shanghai";
}

TEST_F(DateTest, DayArithmeticAcrossDaylightSavingChange) {
    const Calendar cal(zone("America/New_York"));
    // addingDays keeps the local clock time and lets the elapsed seconds vary. Noon to noon spans
    // 23 hours across the March change and 25 hours across the November change, but 24 on an
    // ordinary day.
    const double saturdayNoon = cal.date(2026, 3, 7, 12);
    const double sundayNoon = cal.addingDays(saturdayNoon, 1);
    EXPECT_EQ(sundayNoon - saturdayNoon, 23 * 3600.0) << "the change day has 23 hours";
    EXPECT_EQ(cal.components(sundayNoon).hour, 12);
    EXPECT_EQ(cal.addingDays(sundayNoon, -1), saturdayNoon);
    EXPECT_EQ(cal.addingDays(cal.date(2026, 11, 1, 12), 1) - cal.date(2026, 11, 1, 12),
              24 * 3600.0);
    EXPECT_EQ(cal.addingDays(cal.date(2026, 10, 31, 12), 1) - cal.date(2026, 10, 31, 12),
              25 * 3600.0);

    // Local midnight on the change day is still at -5, so 00:00 is 05:00 UTC.
    EXPECT_EQ(cal.startOfDay(cal.date(2026, 3, 8, 15)), utc(2026, 3, 8, 5));
    // daysBetween counts changes of local date, not 24-hour spans. Two minutes across midnight
    // count 1, a nearly full day within one date counts 0, and an earlier second date gives a
    // negative count.
    EXPECT_EQ(cal.daysBetween(cal.date(2026, 3, 7, 23, 59), cal.date(2026, 3, 8, 0, 1)), 1);
    EXPECT_EQ(cal.daysBetween(cal.date(2026, 3, 8, 0, 1), cal.date(2026, 3, 8, 23, 59)), 0);
    EXPECT_EQ(cal.daysBetween(cal.date(2026, 3, 10), cal.date(2026, 3, 1)), -9);
    EXPECT_EQ(cal.daysBetween(cal.date(2025, 12, 31, 22), cal.date(2026, 1, 1, 1)), 1);
    EXPECT_TRUE(cal.isSameDay(cal.date(2026, 3, 8, 1), cal.date(2026, 3, 8, 23)));
    const DateComponents newYearsEve = cal.components(cal.addingDays(cal.date(2026, 1, 1, 9), -1));
    EXPECT_EQ(newYearsEve.year, 2025);
    EXPECT_EQ(newYearsEve.month, 12);
    EXPECT_EQ(newYearsEve.day, 31);
}

// The /0 suffixes put each change at local 00:00, so midnight does not exist on 2018-11-04.
// startOfDay returns the first real instant, 03:00 UTC, which reads as 01:00 at -2.
TEST_F(DateTest, StartOfADayWhoseMidnightIsSkipped) {
    // Daylight time once began at midnight here: 00:00 became 01:00.
    const Calendar cal(zone("<-03>3<-02>,M11.1.0/0,M2.3.0/0"));
    const double start = cal.startOfDay(cal.date(2018, 11, 4, 12));
    EXPECT_EQ(start, utc(2018, 11, 4, 3));
    EXPECT_EQ(cal.components(start).hour, 1);
    EXPECT_EQ(cal.components(start).day, 4);
}

// A zone-less Calendar resolves the default on each call, so the default set after construction
// takes effect. 00:00 UTC is 08:00 at +8 and 19:00 the evening before in New York.
TEST_F(DateTest, CalendarWithoutZoneFollowsTheDefault) {
    const Calendar cal;
    EXPECT_EQ(cal.components(utc(2026, 1, 1)).hour, 8);
    TimeZone::setDefault(zone("America/New_York"));
    EXPECT_EQ(cal.components(utc(2026, 1, 1)).hour, 19);
}

// --- DateFormat --------------------------------------------------------------------------

TEST_F(DateTest, FormatsTheAppUses) {
    const double afternoon = utc(2026, 1, 5, 6, 30, 45) + 0.25;  // Mon 2026-01-05 14:30:45.25 +8
    const double morning = utc(2026, 1, 5, 1, 5);                // 09:05
    using L = DateFormat::Locale;
    struct Case {
        const char* pattern;
        L locale;
        double date;
        const char* expected;
    };
    // The count of a letter picks its form: M gives 1, MM gives 01, MMM a short name and MMMM the
    // full name. ZhCN has its own short forms, 1月 and 周一. Quoted text is literal, and two quotes
    // give one quote. At midnight, h prints 12, never 0.
    const std::vector<Case> cases = {
        {"yyyy-MM-dd", L::ZhCN, afternoon, "2026-01-05"},
        {"aHH:mm", L::ZhCN, afternoon, "下午14:30"},
        {"aHH:mm", L::ZhCN, morning, "上午09:05"},
        {"ccc", L::ZhCN, afternoon, "周一"},
        {"MM-dd", L::ZhCN, afternoon, "01-05"},
        {"yy-MM-dd", L::ZhCN, afternoon, "26-01-05"},
        {"MMM dd, yyyy", L::EnUSPosix, afternoon, "Jan 05, 2026"},
        {"yyyy年M月d日 HH:mm:ss", L::ZhCN, afternoon, "2026年1月5日 14:30:45"},
        {"HH:mm:ss.SSS", L::ZhCN, afternoon, "14:30:45.250"},
        {"EEEE cccc", L::ZhCN, afternoon, "星期一 星期一"},
        {"EEE, MMMM d, h:mm a", L::EnUSPosix, afternoon, "Mon, January 5, 2:30 PM"},
        {"h a", L::EnUSPosix, utc(2026, 1, 4, 16), "12 AM"},
        {"'at' HH'h' ''yy", L::ZhCN, afternoon, "at 14h '26"},
        {"MMM", L::ZhCN, afternoon, "1月"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateFormat(c.pattern, c.locale).format(c.date), c.expected) << c.pattern;
    }
    // With no locale given, weekdays print in the ZhCN form. Seven days from a Monday must cycle
    // through to Sunday.
    const char* week[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    const Calendar cal;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(DateFormat("ccc").format(cal.addingDays(afternoon, i)), week[i]);
    }
}

// parse returns nullopt unless the whole text matches a real date. Unlike Calendar::date, it
// refuses impossible fields instead of carrying them over.
TEST_F(DateTest, ParsesWholeTextsOnly) {
    using L = DateFormat::Locale;
    const Calendar cal;
    struct Case {
        const char* pattern;
        L locale;
        const char* text;
        std::optional<double> expected;
    };
    // Numeric fields accept fewer digits than the pattern, and MMM accepts any case and the full
    // month name. Fields absent from the pattern default to 2000-01-01 00:00. Two-digit years read
    // 26 as 2026 and 99 as 1999. In the 12-hour form, 12 am is hour 0, and an hour of 13 is
    // refused.
    const std::vector<Case> cases = {
        {"yyyy-MM-dd", L::ZhCN, "2026-01-05", cal.date(2026, 1, 5)},
        {"yyyy-MM-dd", L::ZhCN, "2026-1-5", cal.date(2026, 1, 5)},
        {"yyyy-MM-dd", L::ZhCN, "2024-02-29", cal.date(2024, 2, 29)},
        {"yyyy-MM-dd", L::ZhCN, "2026-02-29", std::nullopt},
        {"yyyy-MM-dd", L::ZhCN, "2026-02-30", std::nullopt},
        {"yyyy-MM-dd", L::ZhCN, "2026-13-01", std::nullopt},
        {"yyyy-MM-dd", L::ZhCN, "2026-01-05x", std::nullopt},
        {"yyyy-MM-dd", L::ZhCN, "2026/01/05", std::nullopt},
        {"yyyy-MM-dd", L::ZhCN, "", std::nullopt},
        {"yyyy-MM-dd", L::ZhCN, "2026-00-10", std::nullopt},
        {"MMM dd, yyyy", L::EnUSPosix, "Jan 05, 2026", cal.date(2026, 1, 5)},
        {"MMM dd, yyyy", L::EnUSPosix, "jan 5, 2026", cal.date(2026, 1, 5)},
        {"MMM dd, yyyy", L::EnUSPosix, "September 30, 2025", cal.date(2025, 9, 30)},
        {"MMM dd, yyyy", L::EnUSPosix, "Sep 31, 2025", std::nullopt},
        {"MMM dd, yyyy", L::EnUSPosix, "Foo 05, 2026", std::nullopt},
        {"yy-MM-dd", L::ZhCN, "26-01-05", cal.date(2026, 1, 5)},
        {"yy-MM-dd", L::ZhCN, "99-12-31", cal.date(1999, 12, 31)},
        {"yyyyMMdd", L::ZhCN, "20260105", cal.date(2026, 1, 5)},
        {"yyyyMMdd", L::ZhCN, "202601", std::nullopt},
        {"yyyyMMdd", L::ZhCN, "2026015", cal.date(2026, 1, 5)},  // the last field is open
        {"MM-dd", L::ZhCN, "03-08", cal.date(2000, 3, 8)},
        {"aHH:mm", L::ZhCN, "下午14:30", cal.date(2000, 1, 1, 14, 30)},
        {"hh:mm a", L::EnUSPosix, "02:30 PM", cal.date(2000, 1, 1, 14, 30)},
        {"hh:mm a", L::EnUSPosix, "12:00 am", cal.date(2000, 1, 1, 0, 0)},
        {"hh:mm a", L::EnUSPosix, "13:00 PM", std::nullopt},
        {"HH:mm", L::ZhCN, "24:00", std::nullopt},
        {"yyyy-MM-dd ccc", L::ZhCN, "2026-01-05 周一", cal.date(2026, 1, 5)},
        // Long digit runs from outside: refused, never wrapped around.
        {"yyyyyyyyyyyyyyyyyyyyMMdd", L::ZhCN, "999999999999999999990105", std::nullopt},
        {"yyyy-MM-dd", L::ZhCN, "2026-01-0000000000000000000000005", std::nullopt},
        {"SSSSSSSSSSSSSSSSSSSSSSSSss", L::ZhCN, "12345678901234567890123456", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateFormat(c.pattern, c.locale).parse(c.text), c.expected)
            << c.pattern << " <- " << c.text;
    }
}

// Formatting a day and parsing it back gives local midnight, so the round trip must equal
// startOfDay. Each sample is one hour later in the day than the one before.
TEST_F(DateTest, RoundTripAndDaylightSavingInAnExplicitZone) {
    const auto ny = zone("America/New_York");
    const DateFormat day("yyyy-MM-dd", DateFormat::Locale::ZhCN, ny);
    const Calendar cal(ny);
    for (double t = utc(2026, 1, 1); t < utc(2027, 1, 1); t += 86400 * 3 + 3600) {
        const auto parsed = day.parse(day.format(t));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, cal.startOfDay(t));
    }
    const DateFormat minute("yyyy-MM-dd HH:mm", DateFormat::Locale::ZhCN, ny);
    // The skipped 02:30 and the repeated 01:30 parse to the same instants that
    // LocalTimesInGapsAndOverlaps expects from instantForLocal.
    EXPECT_EQ(minute.parse("2026-03-08 02:30"), utc(2026, 3, 8, 7, 30));
    EXPECT_EQ(minute.parse("2026-11-01 01:30"), utc(2026, 11, 1, 5, 30));
    EXPECT_EQ(minute.format(utc(2026, 3, 8, 7)), "2026-03-08 03:00");
    EXPECT_EQ(DateFormat("yyyy-MM-dd HH:mm").format(utc(2026, 3, 8, 7)), "2026-03-08 15:00")
        << "no zone: the default (Shanghai)";
}

// shared() caches one formatter per pattern and locale pair. A cached zone-less formatter reads
// the default zone on each call: 20:00 UTC on Dec 31 is Jan 1 at +8 but Dec 31 in New York.
TEST_F(DateTest, SharedFormattersAreMadeOnceAndFollowTheDefaultZone) {
    const DateFormat& a = DateFormat::shared("yyyy-MM-dd");
    EXPECT_EQ(&a, &DateFormat::shared("yyyy-MM-dd"));
    EXPECT_NE(&a, &DateFormat::shared("yyyy-MM-dd", DateFormat::Locale::EnUSPosix));
    EXPECT_EQ(a.format(utc(2025, 12, 31, 20)), "2026-01-01");
    TimeZone::setDefault(zone("America/New_York"));
    EXPECT_EQ(a.format(utc(2025, 12, 31, 20)), "2025-12-31");
}

}  // namespace
}  // namespace foundation
