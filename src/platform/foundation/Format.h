#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace foundation {

// printf-style formatting without printf's hazards.
//
//   Format::format("%@ 送了 %d 个%@", name, count, giftName)
//   Format::format("%.2f元", price)            Format::format("%02d:%02d", minutes, seconds)
//
// Conversions: %@ and %s (any argument, as text), %d %i %u %x %X %o (integers, bool, char),
// %f %F %e %E %g %G (floating point; integers are converted), %c (a character), %% (a percent
// sign). Flags "-+ 0#", a width and a ".precision" are honoured; length modifiers (hh h l ll q
// z j t L) are accepted and ignored, because the argument's own type decides the value: %d of
// an int64 prints the whole int64, never a truncated int.
//
// Arguments: integers, enums (as their number), bool (1 / 0), floating point, char, char32_t,
// std::string, std::string_view, C strings, and std::optional of any of these. An absent
// optional and a null C string print "(null)" whatever the conversion: a missing value stays
// visible in the text instead of vanishing or crashing.
//
// format() takes a string literal and checks it at compile time: the number of placeholders
// must equal the number of arguments and each placeholder must suit its argument (text for %d
// fails to compile). Text that came from outside (a server reply, user input) can therefore
// never be used as a format; pass it as an argument to "%@".
// formatRuntime() accepts a format chosen at run time (for example from a table of our own
// strings); mismatches there never crash: a missing argument prints "(missing)", a surplus one
// is ignored and an argument that does not suit its placeholder prints as %@ would. Floating
// point output always uses '.' whatever the C locale.
class Format {
public:
    enum class ArgKind : unsigned char { Integer, Floating, Text, Char, Bool };

    struct Arg {
        ArgKind kind = ArgKind::Integer;
        bool isNull = false;
        bool isUnsigned = false;
        unsigned char bits = 64;  // width of the original integer type
        std::int64_t i = 0;
        std::uint64_t u = 0;
        double d = 0.0;
        char32_t ch = 0;
        std::string_view text;
    };

    // One parsed placeholder. `end` is the offset just past the conversion character.
    struct Spec {
        bool leftAlign = false;
        bool plus = false;
        bool space = false;
        bool zeroPad = false;
        bool alternate = false;
        int width = -1;
        int precision = -1;
        char conversion = 0;
        std::size_t end = 0;
    };

    // Parses the placeholder whose '%' is at `percent`. False when it is malformed or uses an
    // unsupported conversion or a '*' width.
    static constexpr bool parseSpec(std::string_view fmt, std::size_t percent, Spec& spec) {
        std::size_t p = percent + 1;
        for (; p < fmt.size(); ++p) {
            const char c = fmt[p];
            if (c == '-') {
                spec.leftAlign = true;
            } else if (c == '+') {
                spec.plus = true;
            } else if (c == ' ') {
                spec.space = true;
            } else if (c == '0') {
                spec.zeroPad = true;
            } else if (c == '#') {
                spec.alternate = true;
            } else {
                break;
            }
        }
        int width = -1;
        while (p < fmt.size() && fmt[p] >= '0' && fmt[p] <= '9') {
            width = (width < 0 ? 0 : width) * 10 + (fmt[p] - '0');
            if (width > 4096) return false;
            ++p;
        }
        spec.width = width;
        if (p < fmt.size() && fmt[p] == '.') {
            ++p;
            int precision = 0;
            while (p < fmt.size() && fmt[p] >= '0' && fmt[p] <= '9') {
                precision = precision * 10 + (fmt[p] - '0');
                if (precision > 4096) return false;
                ++p;
            }
            spec.precision = precision;
        }
        while (p < fmt.size() &&
               (fmt[p] == 'h' || fmt[p] == 'l' || fmt[p] == 'q' || fmt[p] == 'z' || fmt[p] == 'j' ||
                fmt[p] == 't' || fmt[p] == 'L')) {
            ++p;
        }
        if (p >= fmt.size()) return false;
        const char c = fmt[p];
        switch (c) {
            case '@':
            case 's':
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o':
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'c':
            case '%':
                spec.conversion = c;
                spec.end = p + 1;
                return true;
            default:
                return false;
        }
    }

    // Whether an argument of `kind` suits the conversion (the compile-time rule).
    static constexpr bool suits(char conversion, ArgKind kind) {
        switch (conversion) {
            case '@':
            case 's':
                return true;
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o':
                return kind == ArgKind::Integer || kind == ArgKind::Bool || kind == ArgKind::Char;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
                return kind == ArgKind::Floating || kind == ArgKind::Integer;
            case 'c':
                return kind == ArgKind::Char || kind == ArgKind::Integer;
            default:
                return false;
        }
    }

    template <class T>
    static constexpr ArgKind kindOf() {
        using U = std::remove_cvref_t<T>;
        if constexpr (IsOptional<U>::value) {
            return kindOf<typename U::value_type>();
        } else if constexpr (std::is_same_v<U, bool>) {
            return ArgKind::Bool;
        } else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, char32_t>) {
            return ArgKind::Char;
        } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
            return ArgKind::Integer;
        } else if constexpr (std::is_floating_point_v<U>) {
            return ArgKind::Floating;
        } else if constexpr (std::is_convertible_v<const U&, std::string_view> ||
                             std::is_same_v<std::decay_t<U>, const char*> ||
                             std::is_same_v<std::decay_t<U>, char*>) {
            return ArgKind::Text;
        } else {
            static_assert(sizeof(U) == 0, "Format: unsupported argument type");
            return ArgKind::Text;
        }
    }

    // A format checked against its argument types at compile time.
    template <class... Args>
    class Checked {
    public:
        template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
        consteval Checked(const S& literal) : text_(literal) {
            constexpr ArgKind kinds[] = {kindOf<Args>()..., ArgKind::Text};
            std::size_t used = 0;
            for (std::size_t i = 0; i < text_.size(); ++i) {
                if (text_[i] != '%') continue;
                Spec spec;
                if (!parseSpec(text_, i, spec)) formatPlaceholderIsMalformed();
                i = spec.end - 1;
                if (spec.conversion == '%') continue;
                if (used >= sizeof...(Args)) formatHasMorePlaceholdersThanArguments();
                if (!suits(spec.conversion, kinds[used])) formatArgumentDoesNotSuitPlaceholder();
                ++used;
            }
            if (used != sizeof...(Args)) formatHasFewerPlaceholdersThanArguments();
        }
        constexpr std::string_view text() const { return text_; }

    private:
        // Never defined as constexpr: reaching one of these inside the consteval constructor
        // makes the call ill-formed, and the compiler names the function in its error.
        static void formatPlaceholderIsMalformed() {}
        static void formatHasMorePlaceholdersThanArguments() {}
        static void formatHasFewerPlaceholdersThanArguments() {}
        static void formatArgumentDoesNotSuitPlaceholder() {}

        std::string_view text_;
    };

    template <class... Args>
    static std::string format(Checked<std::type_identity_t<Args>...> fmt, const Args&... args) {
        const Arg list[] = {makeArg(args)..., Arg{}};
        return formatArgs(fmt.text(), list, sizeof...(Args));
    }

    template <class... Args>
    static std::string formatRuntime(std::string_view fmt, const Args&... args) {
        const Arg list[] = {makeArg(args)..., Arg{}};
        return formatArgs(fmt, list, sizeof...(Args));
    }

    static std::string formatArgs(std::string_view fmt, const Arg* args, std::size_t count);

    template <class T>
    static Arg makeArg(const T& value) {
        using U = std::remove_cvref_t<T>;
        Arg a;
        a.kind = kindOf<U>();
        if constexpr (IsOptional<U>::value) {
            if (!value.has_value()) {
                a.isNull = true;
                return a;
            }
            return makeArg(*value);
        } else if constexpr (std::is_same_v<U, bool>) {
            a.i = value ? 1 : 0;
        } else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, char32_t>) {
            a.ch = static_cast<char32_t>(static_cast<std::make_unsigned_t<U>>(value));
            a.i = static_cast<std::int64_t>(a.ch);
        } else if constexpr (std::is_enum_v<U>) {
            return makeArg(static_cast<std::underlying_type_t<U>>(value));
        } else if constexpr (std::is_integral_v<U>) {
            a.bits = static_cast<unsigned char>(sizeof(U) * 8);
            if constexpr (std::is_unsigned_v<U>) {
                a.isUnsigned = true;
                a.u = value;
            } else {
                a.i = value;
            }
        } else if constexpr (std::is_floating_point_v<U>) {
            a.d = static_cast<double>(value);
        } else if constexpr (std::is_array_v<U>) {
            a.text = std::string_view(value);
        } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
            if (value == nullptr) {
                a.isNull = true;
            } else {
                a.text = std::string_view(value);
            }
        } else {
            a.text = std::string_view(value);
        }
        return a;
    }

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
};

}  // namespace foundation
