/*
 * Turns a date pattern into a token list once, at construction, and drives both formatting and
 * parsing from that list. format() converts the instant to local components through a Calendar and
 * appends each token's text. parse() consumes the input token by token, collects field values,
 * then validates them and maps the local seconds back to an instant through the zone. Names come
 * from fixed English and Chinese tables, and shared() hands out one cached formatter per pattern
 * and locale under a mutex.
 */
#include "foundation/DateFormat.h"

#include <array>
#include <cmath>
#include <map>
#include <mutex>

#include "foundation/Calendar.h"

namespace foundation {

namespace {

using Names = std::array<std::string_view, 12>;

// The most digits one numeric field reads.
constexpr int kMaxFieldDigits = 9;
using DayNames = std::array<std::string_view, 7>;

constexpr Names kEnMonthsShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr Names kEnMonthsLong = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
constexpr Names kZhMonthsShort = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                  "7月", "8月", "9月", "10月", "11月", "12月"};
constexpr Names kZhMonthsLong = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                 "七月", "八月", "九月", "十月", "十一月", "十二月"};
constexpr DayNames kEnDaysShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr DayNames kEnDaysLong = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
constexpr DayNames kZhDaysShort = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
constexpr DayNames kZhDaysLong = {"星期日", "星期一", "星期二", "星期三",
                                  "星期四", "星期五", "星期六"};

// Letters not listed here become literal text in tokenize().
bool isSupportedField(char c) {
    switch (c) {
        case 'y':
        case 'M':
        case 'L':
        case 'd':
        case 'H':
        case 'h':
        case 'm':
        case 's':
        case 'S':
        case 'a':
        case 'E':
        case 'c':
            return true;
        default:
            return false;
    }
}

// Month and stand-alone weekday letters are numbers only at counts 1 and 2; at 3 or more they are
// names. This decides both digit reading in parse() and which neighbours count as adjacent
// numbers.
bool isNumericToken(const DateFormat::Token& t) {
    switch (t.field) {
        case 'y':
        case 'd':
        case 'H':
        case 'h':
        case 'm':
        case 's':
        case 'S':
            return true;
        case 'M':
        case 'L':
        case 'c':
            return t.count <= 2;
        default:
            return false;
    }
}

std::vector<DateFormat::Token> tokenize(std::string_view pattern) {
    std::vector<DateFormat::Token> tokens;
    // Consecutive literal pieces merge into one field-0 token, so parse() compares them as a
    // single run.
    auto appendLiteral = [&tokens](std::string_view text) {
        if (text.empty()) return;
        if (tokens.empty() || tokens.back().field != 0) tokens.push_back({});
        tokens.back().literal.append(text);
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // A doubled quote outside a quoted run is one quote, and inside a run '' also yields a
        // quote, so "'o''clock'" becomes the literal o'clock. An unterminated run takes the rest
        // of the pattern, and i then passes the end.
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                appendLiteral("'");
                i += 2;
                continue;
            }
            std::string text;
            std::size_t j = i + 1;
            while (j < pattern.size()) {
                if (pattern[j] == '\'') {
                    if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                        text.push_back('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                text.push_back(pattern[j++]);
            }
            appendLiteral(text);
            i = j + 1;
            continue;
        }
        // A run of one repeated letter is one token: "yyyy" is {'y', 4}. A run of an unsupported
        // letter such as "QQ" is kept whole as literal text.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            if (isSupportedField(c)) {
                tokens.push_back({c, static_cast<int>(j - i), {}});
            } else {
                appendLiteral(pattern.substr(i, j - i));
            }
            i = j;
            continue;
        }
        appendLiteral(pattern.substr(i, 1));
        ++i;
    }
    return tokens;
}

// Zero padding goes after the sign: -5 with two digits is "-05", and year 5 under "yyyy" is
// "0005".
void appendNumber(std::string& out, std::int64_t value, int minDigits) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    if (value < 0) out.push_back('-');
    out.append(digits);
}

// Only ASCII letters are folded, so UTF-8 names such as "周一" must match byte for byte.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Index of the longest name that starts the text at `pos`; advances `pos`. -1 when none.
template <std::size_t N>
int matchName(std::string_view text, std::size_t& pos, const std::array<std::string_view, N>& a,
              const std::array<std::string_view, N>& b) {
    // Both tables are searched and the longest match wins, so "September" beats "Sep"; on equal
    // lengths the earlier table and index are kept. For "Sept" only "Sep" fits, leaving "t" for
    // the next token.
    int best = -1;
    std::size_t bestLength = 0;
    for (const auto* names : {&a, &b}) {
        for (std::size_t i = 0; i < N; ++i) {
            const std::string_view name = (*names)[i];
            if (name.size() > bestLength && text.size() - pos >= name.size() &&
                equalsIgnoringAsciiCase(text.substr(pos, name.size()), name)) {
                best = static_cast<int>(i);
                bestLength = name.size();
            }
        }
    }
    if (best >= 0) pos += bestLength;
    return best;
}

}  // namespace

DateFormat::DateFormat(std::string_view pattern, Locale locale,
                       std::shared_ptr<const TimeZone> zone)
    : pattern_(pattern), locale_(locale), zone_(std::move(zone)), tokens_(tokenize(pattern)) {}

DateFormat::~DateFormat() = default;
DateFormat::DateFormat(const DateFormat&) = default;
DateFormat& DateFormat::operator=(const DateFormat&) = default;

std::shared_ptr<const TimeZone> DateFormat::activeZone() const {
    return zone_ ? zone_ : TimeZone::defaultZone();
}

std::string DateFormat::format(double date) const {
    const Calendar calendar(activeZone());
    const DateComponents c = calendar.components(date);
    const bool zh = locale_ == Locale::ZhCN;
    std::string out;
    for (const Token& t : tokens_) {
        switch (t.field) {
            case 0:
                out.append(t.literal);
                break;
            case 'y':
                if (t.count == 2) {
                    // Adding 100 before the second modulo keeps negative years in range: -5 gives
                    // 95.
                    appendNumber(out, ((c.year % 100) + 100) % 100, 2);
                } else {
                    appendNumber(out, c.year, t.count);
                }
                break;
            case 'M':
            case 'L':
                if (t.count <= 2) {
                    appendNumber(out, c.month, t.count);
                } else {
                    const Names& names = t.count == 3 ? (zh ? kZhMonthsShort : kEnMonthsShort)
                                                      : (zh ? kZhMonthsLong : kEnMonthsLong);
                    out.append(names[static_cast<std::size_t>(c.month - 1)]);
                }
                break;
            case 'd':
                appendNumber(out, c.day, t.count);
                break;
            case 'H':
                appendNumber(out, c.hour, t.count);
                break;
            case 'h':
                // Hours 0 and 12 both print 12; 13 prints 1.
                appendNumber(out, c.hour % 12 == 0 ? 12 : c.hour % 12, t.count);
                break;
            case 'm':
                appendNumber(out, c.minute, t.count);
                break;
            case 's':
                appendNumber(out, c.second, t.count);
                break;
            case 'S': {
                // Truncates rather than rounds: fraction 0.1239 under "SSS" gives 123, and more
                // than nine S letters print nine digits.
                const int digits = std::min(t.count, 9);
                const double scaled = std::floor(c.fraction * std::pow(10.0, digits));
                appendNumber(out, static_cast<std::int64_t>(scaled), digits);
                break;
            }
            case 'a':
                out.append(c.hour < 12 ? (zh ? "上午" : "AM") : (zh ? "下午" : "PM"));
                break;
            // Counts 1-2 print the weekday number 1-7. Longer counts fall through to the name
            // tables, where four or more letters pick the long form.
            case 'c':
                if (t.count <= 2) {
                    appendNumber(out, c.weekday, 1);
                    break;
                }
                [[fallthrough]];
            case 'E': {
                const DayNames& names = t.count >= 4 ? (zh ? kZhDaysLong : kEnDaysLong)
                                                     : (zh ? kZhDaysShort : kEnDaysShort);
                out.append(names[static_cast<std::size_t>(c.weekday - 1)]);
                break;
            }
            default:
                break;
        }
    }
    return out;
}

std::optional<double> DateFormat::parse(std::string_view text) const {
    // Defaults for fields the pattern lacks; hour12 and pm stay -1 until an 'h' or 'a' field is
    // read.
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0.0;
    int hour12 = -1;
    int pm = -1;  // -1 not given, 0 AM, 1 PM
    bool hour24Given = false;
    std::size_t pos = 0;

    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        const Token& t = tokens_[i];
        if (t.field == 0) {
            if (text.substr(pos, t.literal.size()) != t.literal) return std::nullopt;
            pos += t.literal.size();
            continue;
        }
        if (isNumericToken(t)) {
            // A number followed directly by another number must use exactly its count of digits,
            // since nothing else marks where it ends: "yyyyMMdd" reads "20240131" as 2024, 01, 31.
            // A number followed by a literal or the end reads up to nine digits.
            const bool adjacent = i + 1 < tokens_.size() && isNumericToken(tokens_[i + 1]);
            // Digit runs are capped so a value always fits: a field that would need more
            // digits than that never matches.
            if (adjacent && t.count > kMaxFieldDigits) return std::nullopt;
            const std::size_t maxDigits =
                adjacent ? static_cast<std::size_t>(t.count) : kMaxFieldDigits;
            const std::size_t start = pos;
            std::int64_t value = 0;
            while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' &&
                   text[pos] <= '9') {
                value = value * 10 + (text[pos] - '0');
                ++pos;
            }
            const std::size_t digits = pos - start;
            if (digits == 0 || (adjacent && digits != static_cast<std::size_t>(t.count))) {
                return std::nullopt;
            }
            switch (t.field) {
                case 'y':
                    year = static_cast<int>(value);
                    // The century pivot applies only when exactly two digits were read under "yy";
                    // "y" reading "24" gives year 24.
                    if (t.count == 2 && digits == 2) year += value < 50 ? 2000 : 1900;
                    break;
                case 'M':
                case 'L':
                    month = static_cast<int>(value);
                    break;
                case 'd':
                    day = static_cast<int>(value);
                    break;
                case 'H':
                    hour = static_cast<int>(value);
                    hour24Given = true;
                    break;
                case 'h':
                    hour12 = static_cast<int>(value);
                    break;
                case 'm':
                    minute = static_cast<int>(value);
                    break;
                case 's':
                    second = static_cast<int>(value);
                    break;
                case 'S':
                    // Scales by the digits actually read: "5" is 0.5 and "050" is 0.05.
                    fraction = static_cast<double>(value) / std::pow(10.0, digits);
                    break;
                default:  // numeric weekday: read, not checked
                    break;
            }
            continue;
        }
        switch (t.field) {
            case 'M':
            case 'L': {
                // English names are tried before Chinese whatever the locale. A failed matchName
                // leaves pos unchanged, so the second attempt starts at the same place.
                const int m = matchName(text, pos, kEnMonthsLong, kEnMonthsShort);
                const int z = m >= 0 ? m : matchName(text, pos, kZhMonthsLong, kZhMonthsShort);
                if (z < 0) return std::nullopt;
                month = z + 1;
                break;
            }
            case 'E':
            case 'c': {
                const int d = matchName(text, pos, kEnDaysLong, kEnDaysShort);
                // The matched weekday index is dropped; only the text is consumed.
                if (d < 0 && matchName(text, pos, kZhDaysLong, kZhDaysShort) < 0) {
                    return std::nullopt;
                }
                break;
            }
            case 'a': {
                static constexpr std::array<std::string_view, 2> kEn = {"AM", "PM"};
                static constexpr std::array<std::string_view, 2> kZh = {"上午", "下午"};
                const int m = matchName(text, pos, kEn, kZh);
                if (m < 0) return std::nullopt;
                pm = m;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    // Text left over after the last token makes the whole parse fail.
    if (pos != text.size()) return std::nullopt;

    // An 'H' field wins over 'h'. Without an 'a' field pm stays -1 and the hour reads as AM: "12"
    // becomes 0 and "3" stays 3.
    if (hour12 >= 0 && !hour24Given) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        hour = hour12 % 12 + (pm == 1 ? 12 : 0);
    }
    // Values are never negative because only digits are read, so only the upper bounds and day 1
    // need checks; February 29 is refused in non-leap years through daysInMonth.
    if (month < 1 || month > 12 || day < 1 || day > Calendar::daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // Local seconds are built directly rather than through Calendar::date, so no checked value can
    // carry into another field.
    const double local = static_cast<double>(Calendar::daysFromCivil(year, month, day) * 86400) +
                         hour * 3600.0 + minute * 60.0 + second + fraction;
    return activeZone()->instantForLocal(local);
}

const DateFormat& DateFormat::shared(std::string_view pattern, Locale locale) {
    static std::mutex mutex;
    // Never destroyed, so references handed out stay valid during static destruction.
    static auto* cache = new std::map<std::pair<std::string, int>, std::unique_ptr<DateFormat>>();
    std::lock_guard<std::mutex> lock(mutex);
    // The key holds its own copy of the pattern, so callers may pass temporary text.
    auto key = std::make_pair(std::string(pattern), static_cast<int>(locale));
    auto it = cache->find(key);
    // Lookup and insertion share one lock, so each key gets one formatter. This code only ever
    // adds to the map, and std::map nodes do not move, so earlier references stay valid.
    if (it == cache->end()) {
        it = cache->emplace(std::move(key), std::make_unique<DateFormat>(pattern, locale)).first;
    }
    return *it->second;
}

}  // namespace foundation
