/*
 * Byte-level and code-point-level helpers over UTF-8 strings: white-space handling, ASCII case,
 * splitting, filtering by a code-point predicate, hex encoding and lenient number reading.
 * Code-point work goes through Utf16::decode, which reads one code point at a byte offset and
 * moves that offset past it. Results are then cut out of the input by byte ranges, so the bytes
 * kept are the input's own rather than re-encoded ones. The two number readers share the
 * white-space skip, and doubleValue reuses integerValue to read an exponent when it must tell an
 * overflow from an underflow.
 */
#include "foundation/Text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <limits>

#include "foundation/Utf16.h"

namespace foundation {

namespace {

// Byte length of the leading white space of `text`.
std::size_t leadingWhitespaceBytes(std::string_view text) {
    // pos moves to next only once the code point has proved white, so the loop stops on the first
    // byte of the first non-white code point; all-white text gives text.size().
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const char32_t cp = Utf16::decode(text, next);
        if (!Text::isWhitespaceOrNewline(cp)) break;
        pos = next;
    }
    return pos;
}

// Returns 0-15 for one hex digit of either case, or -1, which fromHexPairs takes as a bad pair.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Works byte by byte: a 0x20 byte never occurs inside a multi-byte UTF-8 sequence, so only real
// spaces are dropped.
std::string Text::removeSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ') out.push_back(c);
    }
    return out;
}

bool Text::isWhitespaceOrNewline(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

std::string Text::trim(std::string_view text) {
    const std::size_t begin = leadingWhitespaceBytes(text);
    // Walk forward remembering the end of the last non-white code point; decoding backwards
    // through UTF-8 is easy to get wrong around invalid bytes.
    std::size_t end = begin;
    std::size_t pos = begin;
    while (pos < text.size()) {
        const char32_t cp = Utf16::decode(text, pos);
        // After decode, pos is just past this code point, so end marks the end of the last
        // non-white one; white space between non-white code points stays, and all-white text
        // leaves end == begin and an empty result.
        if (!isWhitespaceOrNewline(cp)) end = pos;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string Text::asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string Text::asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::vector<std::string> Text::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would match at every offset without moving start, so it is handled before
    // the loop.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    // Each pass takes the piece before the next match and steps past the separator; a trailing
    // separator leaves start at the end, so "a,b," on "," gives "a", "b", "".
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string Text::keepOnly(std::string_view text, const CharPredicate& keep) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        // decode moves pos past the code point, and the bytes from begin to pos are copied as they
        // stand rather than an encoding of cp.
        const char32_t cp = Utf16::decode(text, pos);
        if (keep(cp)) out.append(text.substr(begin, pos - begin));
    }
    return out;
}

std::string Text::removeAll(std::string_view text, const CharPredicate& drop) {
    return keepOnly(text, [&drop](char32_t cp) { return !drop(cp); });
}

Text::CharPredicate Text::inSet(std::u32string_view chars) {
    std::u32string sorted(chars);
    // Sorted once here so that each call of the returned predicate is a binary search; duplicates
    // in chars do no harm.
    std::sort(sorted.begin(), sorted.end());
    return [set = std::move(sorted)](char32_t cp) {
        return std::binary_search(set.begin(), set.end(), cp);
    };
}

Text::CharPredicate Text::inSet(std::string_view utf8Chars) {
    return inSet(Utf16::toUtf32(utf8Chars));
}

std::string Text::hexPairs(std::string_view bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // High nibble first: the byte 0xa0 gives 'a' then '0'.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

std::optional<std::string> Text::fromHexPairs(std::string_view hex) {
    // An odd length would leave half a byte, so it fails before any output is built.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>((hi << 4) | lo));
    }
    return out;
}

std::int64_t Text::integerValue(std::string_view text) {
    // Skips leading white space, then reads what follows; text with no digits there gives 0.
    return leadingInteger(text.substr(leadingWhitespaceBytes(text))).value_or(0);
}

std::optional<std::int64_t> Text::leadingInteger(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t digitsStart = pos;
    // Accumulate as a negative number so INT64_MIN is reachable without overflow.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // value stays at or below zero; the sign is applied only after the loop.
    std::int64_t value = 0;
    bool saturated = false;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        const int digit = text[pos] - '0';
        if (saturated) continue;
        // Saturates when value * 10 - digit would fall below kMin; integer division rounds toward
        // zero, which makes the bound exact. With value -922337203685477580 and digit 8 the bound
        // equals value, so the step lands exactly on kMin. Later digits are still consumed so pos
        // ends after all of them.
        if (value < (kMin + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (pos == digitsStart) return std::nullopt;
    if (saturated) {
        return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    }
    if (negative) return value;
    // -kMin does not fit, so the positive text "9223372036854775808" saturates at INT64_MAX.
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

double Text::doubleValue(std::string_view text) {
    const std::size_t start = leadingWhitespaceBytes(text);
    std::size_t pos = start;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t numberStart = pos;
    std::size_t intDigits = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        std::size_t p = pos + 1;
        while (p < text.size() && isDigit(text[p])) {
            ++p;
            ++fracDigits;
        }
        // A '.' with no digit on either side is not consumed, so "." and "-." give 0 on the next
        // line.
        if (intDigits > 0 || fracDigits > 0) pos = p;
    }
    if (intDigits == 0 && fracDigits == 0) return 0.0;
    // The exponent counts only when at least one digit follows it.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t p = pos + 1;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
        // In "2e" or "2e+" the exponent is not taken and only "2" is read.
        if (p < text.size() && isDigit(text[p])) {
            while (p < text.size() && isDigit(text[p])) ++p;
            pos = p;
        }
    }
    // The sign is left out of number and applied to the result at the end.
    const std::string_view number = text.substr(numberStart, pos - numberStart);
    double value = 0.0;
    // from_chars reads only the decimal form here (no sign, no hex) and ignores the locale.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the magnitude of the leading significant digit.
        long long exponent = 0;
        // The exponent is read from the digits after 'e' and clamped so that magnitude + exponent
        // cannot overflow.
        const std::size_t e = number.find_first_of("eE");
        if (e != std::string_view::npos) {
            exponent = std::clamp<long long>(integerValue(number.substr(e + 1)), -100000, 100000);
        }
        const std::string_view mantissa = number.substr(0, e);
        const std::size_t dot = mantissa.find('.');
        const std::size_t firstNonZero = mantissa.find_first_of("123456789");
        long long magnitude = 0;
        if (firstNonZero != std::string_view::npos) {
            const std::size_t pointAt = dot == std::string_view::npos ? mantissa.size() : dot;
            // magnitude is the power of ten just above the leading digit: "1.5" gives 1, "0.001"
            // gives -2. So "1.5e400" gives 1 + 400 > 0 and DBL_MAX, while "0.001e-400" gives -402
            // and 0.
            magnitude = firstNonZero < pointAt
                            ? static_cast<long long>(pointAt - firstNonZero)
                            : -static_cast<long long>(firstNonZero - pointAt - 1);
        }
        value =
            (firstNonZero != std::string_view::npos && magnitude + exponent > 0) ? DBL_MAX : 0.0;
    } else if (result.ec != std::errc()) {
        // Any other failure gives 0, as for text with no number.
        value = 0.0;
    }
    return negative ? -value : value;
}

}  // namespace foundation
