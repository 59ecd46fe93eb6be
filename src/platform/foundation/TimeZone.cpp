/*
 * Time zones as offsets and daylight flags at instants, and the reverse mapping from wall time to
 * instant. A zone is made from a TZif file in the zone folder, from a built-in rule string for a
 * few names, or from the name itself read as a POSIX TZ rule. Data answers each lookup by binary
 * search over the file's transitions and, past the last one, from the POSIX rule in the file's
 * footer. A process-wide registry behind one mutex caches zones by name, the system zone keyed by
 * the TZ value it was made from, and an explicit default that outranks the settings and system
 * zone.
 */
#include "foundation/TimeZone.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/Calendar.h"
#include "foundation/Settings.h"

namespace foundation {

namespace {

constexpr std::int64_t kDay = 86400;

// --- POSIX TZ rules ("EST5EDT,M3.2.0,M11.1.0") -------------------------------------------

struct RuleDate {
    enum class Kind { Julian1, Julian0, MonthWeekDay } kind = Kind::MonthWeekDay;
    int day = 0;      // Julian1: 1-365, Julian0: 0-365, MonthWeekDay: weekday 0-6 (Sunday 0)
    int month = 0;    // MonthWeekDay only
    int week = 0;     // MonthWeekDay only, 1-5 (5 = last)
    int time = 7200;  // seconds after local midnight; may be negative or past 24h
};

struct PosixRule {
    int stdOffset = 0;  // seconds east of UTC
    int dstOffset = 0;
    bool hasDst = false;
    RuleDate start;
    RuleDate end;
};

class PosixParser {
public:
    explicit PosixParser(std::string_view s) : s_(s) {}

    // Reads name, standard offset, then an optional daylight name, daylight offset and two change
    // dates: "EST5EDT,M3.2.0,M11.1.0" gives stdOffset -18000, dstOffset -14400, and changes on the
    // second Sunday of March and the first Sunday of November.
    std::optional<PosixRule> parse() {
        PosixRule rule;
        if (!name()) return std::nullopt;
        int west = 0;
        if (!offset(west)) return std::nullopt;
        // POSIX offsets count hours west of UTC, so the sign is flipped: "EST5" gives -18000
        // seconds east.
        rule.stdOffset = -west;
        if (done()) return rule;
        if (!name()) return std::nullopt;
        rule.hasDst = true;
        // Without its own offset, daylight time is one hour ahead of standard time.
        rule.dstOffset = rule.stdOffset + 3600;
        if (!done() && s_[pos_] != ',') {
            if (!offset(west)) return std::nullopt;
            rule.dstOffset = -west;
        }
        if (done()) {
            // No change dates given: the customary US rule.
            rule.start = {RuleDate::Kind::MonthWeekDay, 0, 3, 2, 7200};
            rule.end = {RuleDate::Kind::MonthWeekDay, 0, 11, 1, 7200};
            return rule;
        }
        if (s_[pos_] != ',') return std::nullopt;
        ++pos_;
        if (!date(rule.start)) return std::nullopt;
        if (done() || s_[pos_] != ',') return std::nullopt;
        ++pos_;
        if (!date(rule.end)) return std::nullopt;
        // Any text after the end date makes the whole rule invalid.
        if (!done()) return std::nullopt;
        return rule;
    }

private:
    bool done() const { return pos_ >= s_.size(); }

    bool name() {
        if (done()) return false;
        // The quoted form "<...>" needs at least one character between the brackets, so "<>" is
        // rejected.
        if (s_[pos_] == '<') {
            const std::size_t close = s_.find('>', pos_);
            if (close == std::string_view::npos || close - pos_ < 2) return false;
            pos_ = close + 1;
            return true;
        }
        const std::size_t start = pos_;
        while (!done() &&
               ((s_[pos_] >= 'A' && s_[pos_] <= 'Z') || (s_[pos_] >= 'a' && s_[pos_] <= 'z'))) {
            ++pos_;
        }
        // An unquoted name needs at least three letters; the name's text itself is not kept.
        return pos_ - start >= 3;
    }

    // Reads at most maxDigits digits and fails when there is none.
    bool number(int& value, int maxDigits) {
        const std::size_t start = pos_;
        value = 0;
        while (!done() && s_[pos_] >= '0' && s_[pos_] <= '9' &&
               pos_ - start < static_cast<std::size_t>(maxDigits)) {
            value = value * 10 + (s_[pos_] - '0');
            ++pos_;
        }
        return pos_ > start;
    }

    // [+-]hh[:mm[:ss]] in seconds (sign as written).
    bool offset(int& seconds) {
        int sign = 1;
        if (!done() && (s_[pos_] == '+' || s_[pos_] == '-')) {
            sign = s_[pos_] == '-' ? -1 : 1;
            ++pos_;
        }
        int h = 0, m = 0, sec = 0;
        // Hours may run from 0 to 167; minutes and seconds from 0 to 59.
        if (!number(h, 3) || h > 167) return false;
        if (!done() && s_[pos_] == ':') {
            ++pos_;
            if (!number(m, 2) || m > 59) return false;
            if (!done() && s_[pos_] == ':') {
                ++pos_;
                if (!number(sec, 2) || sec > 59) return false;
            }
        }
        seconds = sign * (h * 3600 + m * 60 + sec);
        return true;
    }

    bool date(RuleDate& d) {
        if (done()) return false;
        if (s_[pos_] == 'J') {
            ++pos_;
            d.kind = RuleDate::Kind::Julian1;
            // "Jn" counts 1-365 and never counts February 29; a bare "n" counts 0-365 and does
            // count it.
            if (!number(d.day, 3) || d.day < 1 || d.day > 365) return false;
        } else if (s_[pos_] == 'M') {
            ++pos_;
            d.kind = RuleDate::Kind::MonthWeekDay;
            if (!number(d.month, 2) || d.month < 1 || d.month > 12) return false;
            if (done() || s_[pos_] != '.') return false;
            ++pos_;
            if (!number(d.week, 1) || d.week < 1 || d.week > 5) return false;
            if (done() || s_[pos_] != '.') return false;
            ++pos_;
            // The weekday runs from 0 (Sunday) to 6.
            if (!number(d.day, 1) || d.day > 6) return false;
        } else {
            d.kind = RuleDate::Kind::Julian0;
            if (!number(d.day, 3) || d.day > 365) return false;
        }
        // The change time defaults to 02:00 local; a "/time" part may be signed and reach 167
        // hours.
        d.time = 7200;
        if (!done() && s_[pos_] == '/') {
            ++pos_;
            if (!offset(d.time)) return false;
        }
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// Local seconds (since 1970-01-01 00:00 local) at which the rule date falls in `year`.
std::int64_t ruleLocalTime(const RuleDate& d, int year) {
    std::int64_t days = 0;
    const std::int64_t jan1 = Calendar::daysFromCivil(year, 1, 1);
    switch (d.kind) {
        case RuleDate::Kind::Julian1:
            // In a leap year, days from 60 on are moved one later to skip February 29: J60 is
            // March 1 in every year.
            days = jan1 + d.day - 1 + ((Calendar::isLeapYear(year) && d.day >= 60) ? 1 : 0);
            break;
        case RuleDate::Kind::Julian0:
            days = jan1 + d.day;
            break;
        case RuleDate::Kind::MonthWeekDay: {
            const std::int64_t first = Calendar::daysFromCivil(year, d.month, 1);
            const int firstWeekday = Calendar::weekdayFromDays(first) - 1;  // 0 = Sunday
            // First day of the month on the wanted weekday, plus whole weeks: for M3.2.0 with
            // March 1 a Friday (5), 1 + (0 - 5 + 7) % 7 = 3, plus 7 gives March 10.
            int dayOfMonth = 1 + (d.day - firstWeekday + 7) % 7 + (d.week - 1) * 7;
            const int length = Calendar::daysInMonth(year, d.month);
            while (dayOfMonth > length) dayOfMonth -= 7;
            days = first + dayOfMonth - 1;
            break;
        }
    }
    return days * kDay + d.time;
}

int yearOf(std::int64_t localSeconds) {
    int y = 0, m = 0, d = 0;
    // Floor division, so one second before 1970 falls on day -1 and in 1969.
    const std::int64_t days =
        localSeconds >= 0 ? localSeconds / kDay : -((-localSeconds + kDay - 1) / kDay);
    Calendar::civilFromDays(days, y, m, d);
    return y;
}

bool posixIsDst(const PosixRule& rule, std::int64_t t) {
    if (!rule.hasDst) return false;
    // The year comes from t read as standard local time, and both changes are placed in that year.
    const int year = yearOf(t + rule.stdOffset);
    const std::int64_t start = ruleLocalTime(rule.start, year) - rule.stdOffset;
    // The end date is written in daylight time, so it converts with dstOffset, while the start
    // converts with stdOffset.
    const std::int64_t end = ruleLocalTime(rule.end, year) - rule.dstOffset;
    if (start < end) return t >= start && t < end;
    return !(t >= end && t < start);  // southern hemisphere: daylight time spans new year
}

int posixOffset(const PosixRule& rule, std::int64_t t) {
    return posixIsDst(rule, t) ? rule.dstOffset : rule.stdOffset;
}

// --- TZif files ----------------------------------------------------------------------------

struct LocalType {
    int offset = 0;
    bool isDst = false;
};

std::int64_t readBigEndian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    // A 4-byte value is sign-extended: FF FF FF FF reads as -1.
    if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return static_cast<std::int64_t>(v);
}

}  // namespace

struct TimeZone::Data {
    std::vector<std::int64_t> transitions;
    std::vector<std::uint8_t> transitionTypes;
    std::vector<LocalType> types;
    std::optional<PosixRule> rule;  // after the last transition (or always, without a file)

    // Offset and daylight flag at an instant.
    LocalType at(std::int64_t t) const {
        // From the last transition on, the POSIX rule decides; without one, the last transition's
        // type holds, and with no transitions the first type, or UTC if there are no types.
        if (transitions.empty() || t >= transitions.back()) {
            if (rule) return {posixOffset(*rule, t), posixIsDst(*rule, t)};
            if (!transitions.empty()) return types[transitionTypes.back()];
            return types.empty() ? LocalType{} : types.front();
        }
        // Before the first transition, the first local type is used.
        if (t < transitions.front()) return types.front();
        // upper_bound finds the first transition after t, and the one before it is the last at or
        // before t: with transitions {100, 200}, t = 150 gives index 0.
        const auto it = std::upper_bound(transitions.begin(), transitions.end(), t);
        const std::size_t index = static_cast<std::size_t>(it - transitions.begin()) - 1;
        return types[transitionTypes[index]];
    }

    static std::unique_ptr<Data> fromRule(const PosixRule& rule) {
        auto data = std::make_unique<Data>();
        data->rule = rule;
        return data;
    }

    // Parses a TZif file (RFC 8536), using the 64-bit block of version 2 and later files.
    static std::unique_ptr<Data> fromTzif(const std::string& bytes) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::size_t size = bytes.size();
        constexpr std::size_t kHeader = 44;
        struct Counts {
            std::size_t isut, isstd, leap, time, type, chars;
        };
        // Checks the "TZif" magic and reads the six 4-byte counts stored from byte 20 of the
        // 44-byte header.
        auto readHeader = [&](std::size_t at, Counts& c, char& version) {
            if (size < at + kHeader || bytes.compare(at, 4, "TZif") != 0) return false;
            version = bytes[at + 4];
            const unsigned char* h = p + at + 20;
            c.isut = static_cast<std::size_t>(readBigEndian(h, 4));
            c.isstd = static_cast<std::size_t>(readBigEndian(h + 4, 4));
            c.leap = static_cast<std::size_t>(readBigEndian(h + 8, 4));
            c.time = static_cast<std::size_t>(readBigEndian(h + 12, 4));
            c.type = static_cast<std::size_t>(readBigEndian(h + 16, 4));
            c.chars = static_cast<std::size_t>(readBigEndian(h + 20, 4));
            // The caps keep blockSize far from overflow, and at least one type must exist because
            // at() indexes types.
            return c.type > 0 && c.type <= 256 && c.time < 100000 && c.leap < 10000 &&
                   c.chars < 10000 && c.isut <= c.type && c.isstd <= c.type;
        };
        // Block layout: transition times, one type index per transition, 6-byte type records,
        // abbreviation characters, leap records of a time plus 4 bytes, then the isstd and isut
        // flags.
        auto blockSize = [](const Counts& c, std::size_t timeBytes) {
            return c.time * timeBytes + c.time + c.type * 6 + c.chars + c.leap * (timeBytes + 4) +
                   c.isstd + c.isut;
        };
        Counts c{};
        char version = 0;
        if (!readHeader(0, c, version)) return nullptr;
        std::size_t at = kHeader;
        std::size_t timeBytes = 4;
        // Version 2 and later files repeat the data with 8-byte times after a first block of
        // 4-byte times; that first block is skipped and the second header read.
        if (version >= '2') {
            at += blockSize(c, 4);
            if (!readHeader(at, c, version)) return nullptr;
            at += kHeader;
            timeBytes = 8;
        }
        // The whole block is bounds-checked here, so the reads below need no checks of their own.
        if (size < at + blockSize(c, timeBytes)) return nullptr;
        auto data = std::make_unique<Data>();
        const unsigned char* q = p + at;
        for (std::size_t i = 0; i < c.time; ++i) {
            data->transitions.push_back(readBigEndian(q, static_cast<int>(timeBytes)));
            q += timeBytes;
        }
        for (std::size_t i = 0; i < c.time; ++i) {
            // A type index must name an existing type, so at() can index types without checks.
            if (*q >= c.type) return nullptr;
            data->transitionTypes.push_back(*q++);
        }
        for (std::size_t i = 0; i < c.type; ++i) {
            LocalType t;
            // Each 6-byte record holds a 4-byte offset and a daylight byte; the sixth byte is
            // skipped.
            t.offset = static_cast<int>(readBigEndian(q, 4));
            t.isDst = q[4] != 0;
            data->types.push_back(t);
            q += 6;
        }
        // at() relies on sorted transitions for its binary search.
        if (!std::is_sorted(data->transitions.begin(), data->transitions.end())) return nullptr;
        at += blockSize(c, timeBytes);
        // The footer is a POSIX rule between two newlines after the 64-bit block.
        if (timeBytes == 8 && at < size && bytes[at] == '\n') {
            const std::size_t close = bytes.find('\n', at + 1);
            // An empty footer leaves no rule, and so does one that fails to parse; at() then keeps
            // the last transition's type.
            if (close != std::string::npos && close > at + 1) {
                data->rule =
                    PosixParser(std::string_view(bytes).substr(at + 1, close - at - 1)).parse();
            }
        }
        return data;
    }
};

namespace {

std::optional<std::string> readSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char buf[4096];
    // A final short chunk fails read but still reports its bytes through gcount, so it is appended
    // before the loop ends.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > (1u << 20)) return std::nullopt;  // no zone file is this large
    }
    return bytes;
}

std::string zoneInfoDirectory() {
    const char* dir = std::getenv("TZDIR");
    // A set, non-empty TZDIR replaces the default zone folder.
    if (dir != nullptr && *dir != '\0') return dir;
    return "/usr/share/zoneinfo";
}

// IANA names only: letters, digits, '_', '-', '+' and '/' between components; no "..", no
// leading '/', so a name can never reach outside the zone folder.
bool isSafeZoneName(std::string_view name) {
    // Rejects empty or overlong names and names that start or end with '/'.
    if (name.empty() || name.size() > 128 || name.front() == '/' || name.back() == '/') {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' || c == '/';
        if (!ok) return false;
    }
    return name.find("//") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// Consulted only when no zone file could be read; an unknown name gives an empty view, and the
// caller then parses the name itself as a rule.
std::string_view fallbackRule(std::string_view name) {
    static const std::map<std::string_view, std::string_view> kRules = {
        {"UTC", "UTC0"},
        {"Etc/UTC", "UTC0"},
        {"GMT", "GMT0"},
        {"Etc/GMT", "GMT0"},
        {"Asia/Shanghai", "CST-8"},
        {"Asia/Chongqing", "CST-8"},
        {"Asia/Harbin", "CST-8"},
        {"PRC", "CST-8"},
        {"Asia/Hong_Kong", "HKT-8"},
        {"Asia/Taipei", "CST-8"},
        {"Asia/Tokyo", "JST-9"},
        {"America/New_York", "EST5EDT,M3.2.0,M11.1.0"},
        {"America/Chicago", "CST6CDT,M3.2.0,M11.1.0"},
        {"America/Los_Angeles", "PST8PDT,M3.2.0,M11.1.0"},
        {"Europe/London", "GMT0BST,M3.5.0/1,M10.5.0"},
        {"Europe/Paris", "CET-1CEST,M3.5.0,M10.5.0/3"},
        {"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"},
    };
    const auto it = kRules.find(name);
    return it == kRules.end() ? std::string_view() : it->second;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const TimeZone>, std::less<>> named;
    std::shared_ptr<const TimeZone> defaultOverride;
    std::string systemKey;  // the TZ value the cached system zone was made for
    std::shared_ptr<const TimeZone> system;
};

Registry& registry() {
    // Made once and never destroyed, so it stays usable from code that runs while other statics
    // are being destroyed.
    static Registry* r = new Registry();
    return *r;
}

}  // namespace

TimeZone::TimeZone(std::string name, std::unique_ptr<Data> data)
    : name_(std::move(name)), data_(std::move(data)) {}

TimeZone::~TimeZone() = default;

std::shared_ptr<const TimeZone> TimeZone::named(std::string_view name) {
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        // std::less<> lets the string_view look up std::string keys without a copy.
        const auto it = r.named.find(name);
        if (it != r.named.end()) return it->second;
    }
    std::unique_ptr<Data> data;
    // These names need no file and get the default PosixRule, which has a zero offset and no
    // daylight time.
    if (name == "UTC" || name == "GMT" || name == "Etc/UTC" || name == "Etc/GMT" || name == "Z") {
        data = Data::fromRule(PosixRule{});
    }
    if (!data && isSafeZoneName(name)) {
        if (auto bytes = readSmallFile(zoneInfoDirectory() + "/" + std::string(name))) {
            data = Data::fromTzif(*bytes);
        }
    }
    if (!data) {
        const std::string_view fallback = fallbackRule(name);
        // An unknown name can itself be a rule, such as "EST5EDT,M3.2.0,M11.1.0".
        auto rule = PosixParser(fallback.empty() ? name : fallback).parse();
        if (rule) data = Data::fromRule(*rule);
    }
    if (!data) return nullptr;
    auto zone = std::shared_ptr<const TimeZone>(new TimeZone(std::string(name), std::move(data)));
    std::lock_guard<std::mutex> lock(r.mutex);
    // Rule strings can be made up without end; the cache stays bounded whatever callers pass.
    if (r.named.size() >= 1024) return zone;
    // emplace keeps an entry another thread inserted first and returns it, so callers racing on
    // one name share one object.
    return r.named.emplace(std::string(name), zone).first->second;
}

std::shared_ptr<const TimeZone> TimeZone::utc() {
    // Built once on first use; later calls return the same object.
    static const std::shared_ptr<const TimeZone> zone = named("UTC");
    return zone;
}

std::shared_ptr<const TimeZone> TimeZone::fixed(int offsetSeconds) {
    PosixRule rule;
    rule.stdOffset = offsetSeconds;
    const int total = std::abs(offsetSeconds);
    char name[32];
    // Formats the name from whole hours and minutes: -19800 gives "GMT-0530". Fixed zones are not
    // cached.
    std::snprintf(name, sizeof name, "GMT%c%02d%02d", offsetSeconds < 0 ? '-' : '+', total / 3600,
                  (total / 60) % 60);
    return std::shared_ptr<const TimeZone>(new TimeZone(name, Data::fromRule(rule)));
}

std::shared_ptr<const TimeZone> TimeZone::system() {
    const char* tzValue = std::getenv("TZ");
    // The cached system zone is reused only while TZ holds the same value, so a changed TZ is
    // picked up on the next call.
    const std::string key = tzValue == nullptr ? std::string("\x01unset") : std::string(tzValue);
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.system && r.systemKey == key) return r.system;
    }
    std::shared_ptr<const TimeZone> zone;
    if (tzValue != nullptr) {
        std::string_view spec(tzValue);
        // A leading ':' is dropped, so ":Europe/Paris" and "Europe/Paris" name the same zone.
        if (!spec.empty() && spec.front() == ':') spec.remove_prefix(1);
        if (spec.empty()) {
            zone = utc();
        } else if (spec.front() == '/') {
            // An absolute path chosen by whoever started us (trusted, unlike a zone name).
            if (auto bytes = readSmallFile(std::string(spec))) {
                if (auto data = Data::fromTzif(*bytes)) {
                    zone = std::shared_ptr<const TimeZone>(
                        new TimeZone(std::string(spec), std::move(data)));
                }
            }
        } else {
            // A relative value goes through named, which checks the zone name and falls back to
            // reading it as a rule.
            zone = named(spec);
        }
    }
    // /etc/localtime is consulted only when TZ is unset; a set TZ that gives no zone ends at UTC
    // below.
    if (!zone && tzValue == nullptr) {
        char target[512];
        // readlink does not terminate the buffer, so n is used as the length; a plain file rather
        // than a link gives n <= 0.
        const ssize_t n = ::readlink("/etc/localtime", target, sizeof target - 1);
        if (n > 0) {
            const std::string_view link(target, static_cast<std::size_t>(n));
            const std::size_t at = link.find("zoneinfo/");
            // Takes the part after "zoneinfo/" (9 characters) as the zone name, to get a proper
            // name and the cache.
            if (at != std::string_view::npos) zone = named(link.substr(at + 9));
        }
        if (!zone) {
            if (auto bytes = readSmallFile("/etc/localtime")) {
                if (auto data = Data::fromTzif(*bytes)) {
                    zone =
                        std::shared_ptr<const TimeZone>(new TimeZone("localtime", std::move(data)));
                }
            }
        }
    }
    if (!zone) zone = utc();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Even the UTC fallback is cached under this key.
    r.systemKey = key;
    r.system = zone;
    return zone;
}

std::shared_ptr<const TimeZone> TimeZone::defaultZone() {
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.defaultOverride) return r.defaultOverride;
    }
    // Order: setDefault's zone, then the "timezone" setting if it names a zone, then the system
    // zone.
    const std::string configured = Settings::shared().get("timezone");
    if (!configured.empty()) {
        if (auto zone = named(configured)) return zone;
    }
    return system();
}

void TimeZone::setDefault(std::shared_ptr<const TimeZone> zone) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Passing null clears the override.
    r.defaultOverride = std::move(zone);
}

int TimeZone::offsetAt(double instant) const {
    // A non-finite instant takes the offset at instant 0.
    if (!std::isfinite(instant)) return data_->at(0).offset;
    // Clamping keeps the floor within int64 range before the conversion.
    const double clamped = std::clamp(instant, -9.0e15, 9.0e15);
    return data_->at(static_cast<std::int64_t>(std::floor(clamped))).offset;
}

bool TimeZone::isDaylightSavingAt(double instant) const {
    if (!std::isfinite(instant)) return false;
    const double clamped = std::clamp(instant, -9.0e15, 9.0e15);
    return data_->at(static_cast<std::int64_t>(std::floor(clamped))).isDst;
}

double TimeZone::instantForLocal(double localSeconds) const {
    // Every offset in use lies within a day of UTC, so the offsets a day before and a day
    // after bracket any change near this wall time.
    const int before = offsetAt(localSeconds - kDay);
    const int after = offsetAt(localSeconds + kDay);
    const int candidates[] = {before, after};
    std::optional<double> best;
    for (int offset : candidates) {
        const double t = localSeconds - offset;
        // Both offsets can fit when a wall time occurs twice; the earlier instant wins. In a zone
        // going from -4h to -5h at 02:00 local, 01:30 fits both, and the reading at -4h, an hour
        // earlier, is returned.
        if (offsetAt(t) == offset && (!best || t < *best)) best = t;
    }
    if (!best) {
        // Also try the offset right at the wall time read as UTC (more than one change within
        // two days is possible in principle).
        const int here = offsetAt(localSeconds);
        const double t = localSeconds - here;
        if (offsetAt(t) == here) best = t;
    }
    // In a gap, such as 02:30 when a zone jumps from -5h to -4h at 02:00, no offset fits; the wall
    // time is read with the -5h from before, which gives 03:30 in the new time.
    if (best) return *best;
    // In a gap: read the wall time with the offset from before the change, which lands the
    // same distance past the change as the wall time was past its start.
    return localSeconds - before;
}

}  // namespace foundation
