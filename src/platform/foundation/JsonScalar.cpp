/*
 * Implements the lenient coercions of JsonScalar. Each accessor switches on kind, reads only the
 * field that kind fills, and answers nullopt for Other. Strings are read by prefix: leading ASCII
 * blanks are skipped, a number at the start is taken, and any trailing text is ignored. int32 is
 * derived from int64 and then clamped, so the two widths read a value the same way.
 */
#include "foundation/JsonScalar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/Text.h"

namespace foundation {

namespace {

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only the leading blanks are skipped here; what follows is handed to Text::leadingInteger as it
// stands.
std::optional<std::int64_t> integerPrefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isAsciiSpace(s[i])) ++i;
    return Text::leadingInteger(s.substr(i));
}

std::optional<double> decimalPrefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isAsciiSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // std::from_chars accepts no leading '+', so the sign is consumed above and applied at the
    // end; numberStart is the first digit or dot.
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
    }
    // At least one digit is needed on one side of the dot. "." or "-" alone gives nullopt, while
    // "5." and ".5" pass.
    if (digits == 0) return std::nullopt;
    // An exponent counts only when a digit follows its optional sign. For "2e" or "2e+", i stays
    // at the 'e' and the text reads as 2.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    double value = 0;
    const auto result = std::from_chars(s.data() + numberStart, s.data() + i, value);
    // Text out of double range, such as "1e999", makes from_chars report an error and yields
    // nullopt.
    if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

// Only `a` is lowered, so `b` must already be lower case, as the literals passed by flag() are.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

// 2^63 is exactly representable, so anything at or beyond ±2^63 saturates: 1e19 gives INT64_MAX
// and -1e19 gives INT64_MIN. 3.9 gives 3 and -3.9 gives -3. NaN fails both tests, so callers
// exclude it first.
std::int64_t clampToInt64(double d) {
    constexpr double twoTo63 = 9223372036854775808.0;
    if (d >= twoTo63) return std::numeric_limits<std::int64_t>::max();
    if (d <= -twoTo63) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(d);  // truncates toward zero
}

// to_chars with no format writes the shortest text that reads back to the same double, for example
// 0.1 as "0.1"; 64 bytes hold any such text.
std::string shortestText(double d) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<std::string> JsonScalar::text() const {
    switch (kind) {
        case Kind::String:
            return std::string(string);
        case Kind::Signed:
            return std::to_string(signedValue);
        case Kind::Unsigned:
            return std::to_string(unsignedValue);
        case Kind::Float:
            return shortestText(floatValue);
        case Kind::Boolean:
            // A boolean reads as "1" or "0" here, not "true" or "false".
            return std::string(boolean ? "1" : "0");
        case Kind::Other:
            break;
    }
    return std::nullopt;
}

std::optional<std::int64_t> JsonScalar::int64() const {
    switch (kind) {
        case Kind::String:
            return integerPrefix(string);
        case Kind::Signed:
            return signedValue;
        case Kind::Unsigned: {
            constexpr auto max = std::numeric_limits<std::int64_t>::max();
            // An unsigned value above INT64_MAX saturates: 18446744073709551615 gives
            // 9223372036854775807.
            return unsignedValue > std::uint64_t(max) ? max : std::int64_t(unsignedValue);
        }
        case Kind::Float:
            // NaN has no integer reading, while infinities saturate in clampToInt64.
            if (std::isnan(floatValue)) return std::nullopt;
            return clampToInt64(floatValue);
        case Kind::Boolean:
            return boolean ? 1 : 0;
        case Kind::Other:
            break;
    }
    return std::nullopt;
}

std::optional<std::int32_t> JsonScalar::int32() const {
    const auto wide = int64();
    if (!wide) return std::nullopt;
    // An out-of-range value saturates rather than wraps: 3000000000 gives 2147483647.
    return std::int32_t(std::clamp<std::int64_t>(*wide, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::optional<double> JsonScalar::number() const {
    switch (kind) {
        case Kind::String:
            return decimalPrefix(string);
        case Kind::Signed:
            return double(signedValue);
        case Kind::Unsigned:
            return double(unsignedValue);
        case Kind::Float:
            return floatValue;
        case Kind::Boolean:
            return boolean ? 1.0 : 0.0;
        case Kind::Other:
            break;
    }
    return std::nullopt;
}

std::optional<bool> JsonScalar::flag() const {
    switch (kind) {
        case Kind::String: {
            // The text is trimmed on both ends and then matched case-insensitively, so " TRUE " is
            // true. Failing that, a leading integer decides, with nonzero meaning true. Text with
            // neither gives nullopt.
            const std::string_view s = trimmed(string);
            if (equalsIgnoringCase(s, "true")) return true;
            if (equalsIgnoringCase(s, "false")) return false;
            const auto number = integerPrefix(s);
            if (!number) return std::nullopt;
            return *number != 0;
        }
        case Kind::Signed:
            return signedValue != 0;
        case Kind::Unsigned:
            return unsignedValue != 0;
        case Kind::Float:
            // NaN compares unequal to zero, so it reads as true, while -0.0 reads as false.
            return floatValue != 0.0;
        case Kind::Boolean:
            return boolean;
        case Kind::Other:
            break;
    }
    return std::nullopt;
}

}  // namespace foundation
