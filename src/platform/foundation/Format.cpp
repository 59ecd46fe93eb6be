/*
 * Formats printf-style text from typed arguments. formatArgs scans for '%', lets parseSpec read
 * each placeholder and takes the next argument. It then sends the argument, by conversion, to the
 * text, integer or floating appender, and all three pad through appendPadded. A conversion that
 * does not suit the argument's kind falls back to the argument's description, as '%@' shows it.
 * Missing arguments print "(missing)" and null ones "(null)", while '%%' prints a percent sign and
 * uses no argument.
 */
#include "foundation/Format.h"

#include <charconv>
#include <cmath>

#include "foundation/Utf16.h"

namespace foundation {

namespace {

// Pads to spec.width using visibleLength. Width 6 with prefix "-" and body "42" gives "   -42".
// Left alignment puts the spaces after, and zero padding goes between sign and digits, giving
// "-00042".
void appendPadded(std::string& out, const Format::Spec& spec, std::string_view prefix,
                  std::string_view body, std::size_t visibleLength, bool allowZeroPad) {
    const std::size_t width = spec.width < 0 ? 0 : static_cast<std::size_t>(spec.width);
    const std::size_t fill = width > visibleLength ? width - visibleLength : 0;
    if (spec.leftAlign) {
        out.append(prefix);
        out.append(body);
        out.append(fill, ' ');
    } else if (spec.zeroPad && allowZeroPad) {
        out.append(prefix);
        out.append(fill, '0');
        out.append(body);
    } else {
        out.append(fill, ' ');
        out.append(prefix);
        out.append(body);
    }
}

std::string shortestDouble(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    // to_chars without a format gives the shortest text that reads back to the same double, such
    // as "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// The text that a '%@' placeholder, or a conversion that does not suit its argument, shows for an
// argument.
std::string description(const Format::Arg& a) {
    if (a.isNull) return "(null)";
    switch (a.kind) {
        case Format::ArgKind::Integer:
            return a.isUnsigned ? std::to_string(a.u) : std::to_string(a.i);
        case Format::ArgKind::Bool:
            return a.i ? "1" : "0";
        case Format::ArgKind::Char: {
            std::string s;
            Utf16::appendUtf8(s, a.ch);
            return s;
        }
        case Format::ArgKind::Floating:
            return shortestDouble(a.d);
        case Format::ArgKind::Text:
            return std::string(a.text);
    }
    return {};
}

void appendText(std::string& out, const Format::Spec& spec, std::string_view text) {
    // Width is measured with Utf16::length rather than in bytes, and zeros never pad text.
    appendPadded(out, spec, {}, text, Utf16::length(text), false);
}

void appendInteger(std::string& out, const Format::Spec& spec, const Format::Arg& a) {
    const char conv = spec.conversion;
    bool negative = false;
    std::uint64_t magnitude = 0;
    const bool isSignedValue = !a.isUnsigned;
    if (conv == 'd' || conv == 'i') {
        if (isSignedValue && a.i < 0) {
            negative = true;
            // Negating i + 1 first avoids overflow on the most negative value: -5 gives 4, then 5.
            magnitude = static_cast<std::uint64_t>(-(a.i + 1)) + 1;
        } else {
            magnitude = isSignedValue ? static_cast<std::uint64_t>(a.i) : a.u;
        }
    } else {
        // Unsigned conversions of a negative value show its two's complement in the width of
        // the argument's own type, as a correctly typed printf call would.
        if (isSignedValue) {
            magnitude = static_cast<std::uint64_t>(a.i);
            // A 32-bit argument of -1, masked to its 32 bits, prints as ffffffff with %x rather
            // than as sixteen f's.
            if (a.bits < 64) magnitude &= (std::uint64_t{1} << a.bits) - 1;
        } else {
            magnitude = a.u;
        }
    }
    const int base = (conv == 'x' || conv == 'X') ? 16 : (conv == 'o' ? 8 : 10);
    char buf[80];
    std::string digits;
    // Precision 0 with value 0 prints no digits, as printf does.
    if (!(spec.precision == 0 && magnitude == 0)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
        digits.assign(buf, r.ptr);
        if (conv == 'X') {
            for (char& c : digits) {
                if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    // Precision is a minimum digit count: %.3d of 7 gives "007".
    if (spec.precision > 0 && digits.size() < static_cast<std::size_t>(spec.precision)) {
        digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
    }
    std::string prefix;
    if (conv == 'd' || conv == 'i') {
        if (negative) {
            prefix = "-";
        } else if (spec.plus) {
            prefix = "+";
        } else if (spec.space) {
            prefix = " ";
        }
    } else if (spec.alternate && magnitude != 0) {
        if (conv == 'x') prefix = "0x";
        if (conv == 'X') prefix = "0X";
        // '#' on octal adds a leading 0 only when the digits lack one, so zeros added by precision
        // are not doubled.
        if (conv == 'o' && (digits.empty() || digits[0] != '0')) prefix = "0";
    }
    // Any given precision turns the 0 flag off, as in printf.
    appendPadded(out, spec, prefix, digits, prefix.size() + digits.size(), spec.precision < 0);
}

void appendFloating(std::string& out, const Format::Spec& spec, double value) {
    const char conv = spec.conversion;
    const bool upper = conv == 'F' || conv == 'E' || conv == 'G';
    std::string prefix;
    if (std::signbit(value)) {
        prefix = "-";
    } else if (spec.plus) {
        prefix = "+";
    } else if (spec.space) {
        prefix = " ";
    }
    std::string body;
    bool finite = true;
    if (std::isnan(value)) {
        body = upper ? "NAN" : "nan";
        finite = false;
    } else if (std::isinf(value)) {
        body = upper ? "INF" : "inf";
        finite = false;
    } else {
        const double magnitude = std::fabs(value);
        // No precision means 6 digits.
        const int precision = spec.precision < 0 ? 6 : spec.precision;
        std::chars_format style = std::chars_format::fixed;
        if (conv == 'e' || conv == 'E') style = std::chars_format::scientific;
        if (conv == 'g' || conv == 'G') style = std::chars_format::general;
        // Fixed notation of a huge double with a large precision needs a few hundred bytes.
        std::string buf(static_cast<std::size_t>(precision) + 400, '\0');
        const auto r =
            std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, style,
                          (style == std::chars_format::general && precision == 0) ? 1 : precision);
        body.assign(buf.data(), r.ec == std::errc() ? r.ptr : buf.data());
        // '#' keeps the decimal point when there are no decimals: %#.0f of 3 gives "3.".
        if (spec.alternate && precision == 0 && style == std::chars_format::fixed) {
            body.push_back('.');
        }
        if (upper) {
            for (char& c : body) {
                if (c == 'e') c = 'E';
            }
        }
    }
    // NaN and infinity are padded with spaces, never with zeros.
    appendPadded(out, spec, prefix, body, prefix.size() + body.size(), finite);
}

}  // namespace

std::string Format::formatArgs(std::string_view fmt, const Arg* args, std::size_t count) {
    std::string out;
    out.reserve(fmt.size() + 16 * count);
    // next is the index of the next unused argument; each placeholder except %% takes one.
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < fmt.size()) {
        const std::size_t percent = fmt.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(fmt.substr(i));
            break;
        }
        out.append(fmt.substr(i, percent - i));
        Spec spec;
        // An unknown placeholder keeps its '%', and scanning resumes just after it, so the rest is
        // copied as text.
        if (!parseSpec(fmt, percent, spec)) {
            // Not a placeholder we know: keep it as it was written.
            out.push_back('%');
            i = percent + 1;
            continue;
        }
        i = spec.end;
        if (spec.conversion == '%') {
            out.push_back('%');
            continue;
        }
        // Placeholders beyond the given arguments show "(missing)", padded like text.
        if (next >= count) {
            appendText(out, spec, "(missing)");
            continue;
        }
        const Arg& a = args[next++];
        if (a.isNull) {
            appendText(out, spec, "(null)");
            continue;
        }
        char conv = spec.conversion;
        // A conversion that does not suit the argument's kind, as suits() decides, shows the
        // argument's description instead.
        if (!suits(conv, a.kind)) conv = '@';
        switch (conv) {
            case '@':
            case 's':
                appendText(out, spec, description(a));
                break;
            case 'c': {
                std::string ch;
                // %c of an integer argument prints that number as a code point in UTF-8.
                Utf16::appendUtf8(ch, a.kind == ArgKind::Char
                                          ? a.ch
                                          : static_cast<char32_t>(a.isUnsigned ? a.u : a.i));
                appendText(out, spec, ch);
                break;
            }
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o':
                appendInteger(out, spec, a);
                break;
            // Every other conversion is formatted as floating, with an integer argument converted
            // to double first.
            default: {
                const double value =
                    a.kind == ArgKind::Floating
                        ? a.d
                        : (a.isUnsigned ? static_cast<double>(a.u) : static_cast<double>(a.i));
                appendFloating(out, spec, value);
                break;
            }
        }
    }
    return out;
}

}  // namespace foundation
