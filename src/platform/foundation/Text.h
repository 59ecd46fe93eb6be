#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Everyday text helpers over UTF-8 std::string. Nothing throws; invalid UTF-8 bytes are kept
// as they are unless a function says otherwise.
class Text {
public:
    using CharPredicate = std::function<bool(char32_t)>;

    // Removes every U+0020 SPACE and nothing else (tabs, newlines and other spaces stay).
    static std::string removeSpaces(std::string_view text);

    // Strips white space and line breaks at both ends: U+0009..U+000D, U+0020, U+0085,
    // U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
    static std::string trim(std::string_view text);
    static bool isWhitespaceOrNewline(char32_t cp);

    // Changes only a-z / A-Z; every other byte is left alone.
    static std::string asciiUpper(std::string_view text);
    static std::string asciiLower(std::string_view text);

    // Splits at every occurrence of `separator`, keeping empty pieces ("a..b" -> "a", "", "b";
    // "" -> one empty piece). An empty separator gives the whole text as the only piece.
    static std::vector<std::string> split(std::string_view text, std::string_view separator);

    // Keeps only the code points for which `keep` is true / drops those for which it is true.
    static std::string keepOnly(std::string_view text, const CharPredicate& keep);
    static std::string removeAll(std::string_view text, const CharPredicate& drop);
    // A predicate true for the code points of `chars` ("0123456789", U"…").
    static CharPredicate inSet(std::u32string_view chars);
    static CharPredicate inSet(std::string_view utf8Chars);
    static bool isAsciiDigit(char32_t cp) { return cp >= '0' && cp <= '9'; }
    static bool isAsciiLetter(char32_t cp) {
        return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    }

    // Two hex digits per byte ("\x0f\xa0" -> "0fa0").
    static std::string hexPairs(std::string_view bytes, bool upperCase = false);
    // Inverse of hexPairs; either case; nullopt on an odd length or a non-hex character.
    static std::optional<std::string> fromHexPairs(std::string_view hex);

    // Leading white space (as trim), an optional sign, then decimal digits; whatever follows is
    // ignored. 0 when there are no digits. Saturates at the int64 limits.
    static std::int64_t integerValue(std::string_view text);
    // The integer right at the start of the text: an optional sign and decimal digits, saturating
    // at the 64-bit limits; none when no digit follows the sign. No white space is skipped.
    static std::optional<std::int64_t> leadingInteger(std::string_view text);

    // Leading white space, an optional sign, decimal digits with an optional fraction and an
    // optional exponent ("e-3"); whatever follows is ignored. 0 when there is no number.
    // Never reads hex ("0x10" -> 0), "inf", "infinity" or "nan" (-> 0). A value too large for
    // a double saturates at +/-DBL_MAX, so the result is always finite.
    static double doubleValue(std::string_view text);
};

}  // namespace foundation
