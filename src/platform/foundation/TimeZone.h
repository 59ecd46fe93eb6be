#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

// A time zone: the offset from UTC in force at any instant, daylight saving included.
//
// Zones are read from the system's zone database (TZif files under $TZDIR or
// /usr/share/zoneinfo) by our own reader, so no global state (TZ, tzset) is ever touched and
// every zone can be used from any thread at once. A zone's rule for the years after its last
// listed change comes from the POSIX rule stored in the file. When the database is missing, a
// few common zones (UTC, Asia/Shanghai and its aliases, Asia/Hong_Kong, Asia/Taipei,
// Asia/Tokyo, America/New_York, America/Chicago, America/Los_Angeles, Europe/London,
// Europe/Paris, Europe/Berlin) fall back to their current POSIX rule, which is right for dates
// from 2007 on. A POSIX rule string ("CST-8", "EST5EDT,M3.2.0,M11.1.0") is accepted as a name.
//
// The default zone, used wherever no zone is given, is the first of:
//   1. the zone set with setDefault (tests),
//   2. the setting "timezone" (compiled default "Asia/Shanghai", environment QV_TIMEZONE or the
//      settings file); an empty or unknown name skips to
//   3. the system's zone: the TZ environment variable, then /etc/localtime, then UTC.
//
// Instants are `double` seconds since the Unix epoch; offsets are seconds east of UTC.
class TimeZone {
public:
    // nullptr when the name is unknown. Names are IANA names ("Asia/Shanghai"), "UTC", "GMT"
    // or POSIX rule strings; a name that could leave the zone database folder is refused.
    static std::shared_ptr<const TimeZone> named(std::string_view name);
    static std::shared_ptr<const TimeZone> utc();
    static std::shared_ptr<const TimeZone> fixed(int offsetSeconds);
    static std::shared_ptr<const TimeZone> system();

    static std::shared_ptr<const TimeZone> defaultZone();
    // nullptr returns to the system zone.
    static void setDefault(std::shared_ptr<const TimeZone> zone);

    ~TimeZone();
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

    const std::string& name() const { return name_; }
    int offsetAt(double instant) const;
    bool isDaylightSavingAt(double instant) const;

    // The instant at which the wall clock shows `localSeconds` (the local date and time written
    // as seconds since 1970-01-01 00:00). A wall time skipped by a forward change (02:30 on a
    // spring-forward day) is moved forward by the length of the gap (03:30); a wall time that
    // occurs twice (a fall-back hour) gives the earlier instant.
    double instantForLocal(double localSeconds) const;

    struct Data;  // the parsed rules (implementation detail)

private:
    TimeZone(std::string name, std::unique_ptr<Data> data);

    std::string name_;
    std::unique_ptr<Data> data_;
};

}  // namespace foundation
