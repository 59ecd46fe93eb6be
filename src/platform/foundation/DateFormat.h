#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TimeZone.h"

namespace foundation {

// Formats and parses dates (`double` seconds since the Unix epoch) with the Unicode date
// pattern letters the app uses:
//
//   y yy yyyy   year (yy: last two digits)      M MM    month number
//   MMM MMMM    month name ("Jan" / "1月")       d dd    day of month
//   H HH        hour 0-23                        h hh    hour 1-12
//   m mm        minute                           s ss    second
//   S...        fraction of the second           a       "AM"/"PM", "上午"/"下午"
//   E EE EEE c cc ccc   short weekday ("Mon", "周一")    EEEE cccc   full weekday
//   'text'      literal text ('' is a quote)      anything else that is not a letter is literal
// Other letters are kept as literal text.
//
// Two locales: ZhCN (the app's, default) and EnUSPosix (fixed English names, used for
// "MMM dd, yyyy"). Examples in ZhCN: "aHH:mm" -> "下午14:05", "ccc" -> "周三".
//
// parse() reads the whole text or fails (nullopt): numeric fields take one to nine digits
// (exactly the pattern's count when another number follows without a separator), "yy" takes
// two digits and means 2000-2049 for 00-49 and 1950-1999 for 50-99, month and weekday names
// match either length without regard to case, and an impossible date (February 30, month 13,
// 24:00) is refused. Fields missing from the pattern default to 2000-01-01 00:00:00, and
// weekdays are read but not checked. A wall time skipped by daylight saving resolves as
// TimeZone::instantForLocal does.
//
// A DateFormat is immutable and safe to share between threads. Without a zone it uses
// TimeZone::defaultZone() at each call.
class DateFormat {
public:
    enum class Locale { ZhCN, EnUSPosix };

    explicit DateFormat(std::string_view pattern, Locale locale = Locale::ZhCN,
                        std::shared_ptr<const TimeZone> zone = nullptr);
    ~DateFormat();
    DateFormat(const DateFormat&);
    DateFormat& operator=(const DateFormat&);

    std::string format(double date) const;
    std::optional<double> parse(std::string_view text) const;

    const std::string& pattern() const { return pattern_; }
    Locale locale() const { return locale_; }

    // A formatter per (pattern, locale), made once and kept for the life of the process; it
    // follows the default zone.
    static const DateFormat& shared(std::string_view pattern, Locale locale = Locale::ZhCN);

    struct Token {
        char field = 0;  // 0 for literal text
        int count = 0;
        std::string literal;
    };

private:
    std::shared_ptr<const TimeZone> activeZone() const;

    std::string pattern_;
    Locale locale_;
    std::shared_ptr<const TimeZone> zone_;
    std::vector<Token> tokens_;
};

}  // namespace foundation
