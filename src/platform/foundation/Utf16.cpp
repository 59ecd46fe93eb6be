/*
 * Maps offsets between UTF-8 bytes and UTF-16 units, slices and searches text by UTF-16 units,
 * groups code points into user-visible characters, and converts between UTF-8, UTF-16 and UTF-32.
 * Everything rests on decodeAt, a strict decoder that turns each invalid byte into one U+FFFD, and
 * unitsOf, which counts only a valid four-byte sequence as a surrogate pair. byteOffset and
 * utf16Offset walk from the start of the text on every call, so each is linear in the text, and
 * the slicing functions are built on them. The three character functions share forEachCharacter
 * and differ only in the visitor they give it.
 */
#include "foundation/Utf16.h"

#include <algorithm>

namespace foundation {

namespace {

// Decoded in place of every byte that does not start a valid sequence; it always counts as one
// UTF-16 unit.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`. Returns the number of bytes it takes (1 for an invalid
// byte, which then decodes to U+FFFD). Rejects overlong forms, surrogates and values past
// U+10FFFF, as a strict decoder must.
std::size_t decodeAt(std::string_view s, std::size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t need = 0;
    char32_t value = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 are left out here because they could only start overlong two-byte forms; 0xF5
    // and above could only give values past U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        value = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        value = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        value = b0 & 0x07;
        min = 0x10000;
    } else {
        cp = kReplacement;
        return 1;
    }
    // The lead byte needs `need` bytes after it. Example: E2 as the next-to-last byte leaves size
    // - pos = 2 with need = 2, so only the lead is consumed and it becomes U+FFFD.
    if (s.size() - pos <= need) {
        cp = kReplacement;
        return 1;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // On a bad continuation byte only the lead is consumed; the next byte is then decoded on
        // its own, as ASCII or as one more U+FFFD.
        if ((b & 0xC0) != 0x80) {
            cp = kReplacement;
            return 1;
        }
        value = (value << 6) | (b & 0x3F);
    }
    // Overlong example: E0 80 80 builds value 0, below min 0x800, so it is rejected even though
    // every byte has the right shape.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        cp = kReplacement;
        return 1;
    }
    cp = value;
    return need + 1;
}

// `bytes` is checked as well as `cp` so that an invalid byte, which also decodes to a value, is
// counted as exactly one unit.
std::size_t unitsOf(char32_t cp, std::size_t bytes) {
    // An invalid byte decodes to U+FFFD (one unit); a valid 4-byte sequence is a pair.
    return (bytes == 4 && cp > 0xFFFF) ? 2 : 1;
}

bool inRange(char32_t cp, char32_t lo, char32_t hi) {
    return cp >= lo && cp <= hi;
}

// Code points that attach to the character before them.
bool isExtend(char32_t cp) {
    // Early exit: nothing below U+0300 joins the character before it, so ASCII and Latin-1 skip
    // the long range test.
    if (cp < 0x0300) return false;
    return inRange(cp, 0x0300, 0x036F) || inRange(cp, 0x0483, 0x0489) ||
           inRange(cp, 0x0591, 0x05BD) || cp == 0x05BF || inRange(cp, 0x05C1, 0x05C2) ||
           inRange(cp, 0x05C4, 0x05C5) || cp == 0x05C7 || inRange(cp, 0x0610, 0x061A) ||
           inRange(cp, 0x064B, 0x065F) || cp == 0x0670 || inRange(cp, 0x06D6, 0x06DC) ||
           inRange(cp, 0x06DF, 0x06E4) || inRange(cp, 0x06E7, 0x06E8) ||
           inRange(cp, 0x06EA, 0x06ED) || inRange(cp, 0x0900, 0x0903) ||
           inRange(cp, 0x093A, 0x093C) || inRange(cp, 0x093E, 0x094F) ||
           inRange(cp, 0x0951, 0x0957) || inRange(cp, 0x0962, 0x0963) ||
           inRange(cp, 0x0981, 0x0983) || cp == 0x09BC || inRange(cp, 0x09BE, 0x09CD) ||
           inRange(cp, 0x0E31, 0x0E31) || inRange(cp, 0x0E33, 0x0E3A) ||
           inRange(cp, 0x0E47, 0x0E4E) || inRange(cp, 0x1AB0, 0x1AFF) ||
           inRange(cp, 0x1DC0, 0x1DFF) || inRange(cp, 0x200C, 0x200D) ||
           inRange(cp, 0x20D0, 0x20FF) || inRange(cp, 0x302A, 0x302F) ||
           inRange(cp, 0x3099, 0x309A) || inRange(cp, 0xFE00, 0xFE0F) ||
           inRange(cp, 0xFE20, 0xFE2F) || inRange(cp, 0x1F3FB, 0x1F3FF) ||
           inRange(cp, 0xE0020, 0xE007F) || inRange(cp, 0xE0100, 0xE01EF);
}

// The 26 regional indicators; two in a row form one flag.
bool isRegionalIndicator(char32_t cp) {
    return inRange(cp, 0x1F1E6, 0x1F1FF);
}

constexpr char32_t kZwj = 0x200D;

// Walks the text one user-visible character at a time. `visit(byteEnd, unitEnd)` is called at
// the end of each character; returning false stops the walk.
template <class Visit>
void forEachCharacter(std::string_view s, Visit visit) {
    std::size_t pos = 0;
    std::size_t units = 0;
    bool started = false;
    char32_t prev = 0;
    std::size_t riRun = 0;  // regional indicators in the current character
    while (pos < s.size()) {
        char32_t cp = 0;
        const std::size_t n = decodeAt(s, pos, cp);
        bool joins = false;
        if (started) {
            // Nothing joins a CR or LF except an LF right after a CR, so a combining mark after a
            // line break starts a character of its own.
            if (prev == '\r' && cp == '\n') {
                joins = true;
            } else if (prev == '\r' || prev == '\n') {
                joins = false;
            } else if (isExtend(cp)) {
                joins = true;
            } else if (prev == kZwj) {
                joins = true;
            } else if (isRegionalIndicator(cp) && isRegionalIndicator(prev) && riRun % 2 == 1) {
                joins = true;
            }
        }
        if (started && !joins) {
            if (!visit(pos, units)) return;
            riRun = 0;
        }
        started = true;
        if (isRegionalIndicator(cp)) ++riRun;
        units += unitsOf(cp, n);
        pos += n;
        prev = cp;
    }
    // The last character has no successor to close it, so it is reported here; an empty text
    // reports nothing.
    if (started) visit(pos, units);
}

}  // namespace

// Same count as summing unitsOf over every code point, with a shortcut that skips the decoder for
// ASCII bytes.
std::size_t Utf16::length(std::string_view text) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            ++units;
            ++pos;
            continue;
        }
        char32_t cp = 0;
        const std::size_t n = decodeAt(text, pos, cp);
        units += unitsOf(cp, n);
        pos += n;
    }
    return units;
}

// Walks code points until the unit count is reached. Example: "a😀" with offset 2: "a" brings units
// to 1, the emoji would make 3 > 2, so the walk stops and returns byte 1, before the pair.
std::size_t Utf16::byteOffset(std::string_view text, std::size_t utf16Offset) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size() && units < utf16Offset) {
        char32_t cp = 0;
        const std::size_t n = decodeAt(text, pos, cp);
        const std::size_t u = unitsOf(cp, n);
        if (units + u > utf16Offset) break;  // the offset falls inside this pair
        units += u;
        pos += n;
    }
    return pos;
}

// Counts only sequences that end at or before the byte limit. Example: "é" is C3 A9; byte offset 1
// lands inside it, so the result is 0.
std::size_t Utf16::utf16Offset(std::string_view text, std::size_t byteOffset) {
    std::size_t units = 0;
    std::size_t pos = 0;
    const std::size_t limit = std::min(byteOffset, text.size());
    while (pos < limit) {
        char32_t cp = 0;
        const std::size_t n = decodeAt(text, pos, cp);
        if (pos + n > limit) break;
        units += unitsOf(cp, n);
        pos += n;
    }
    return units;
}

std::string Utf16::prefix(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, byteOffset(text, count)));
}

std::string Utf16::suffixFrom(std::string_view text, std::size_t from) {
    return std::string(text.substr(byteOffset(text, from)));
}

std::string Utf16::substring(std::string_view text, Utf16Range range) {
    const std::size_t begin = byteOffset(text, range.location);
    // Guards the unsigned sum: a length near npos would wrap past zero, so the end is taken as
    // npos, which byteOffset clamps to the end of the text.
    const std::size_t endUnits =
        range.length > npos - range.location ? npos : range.location + range.length;
    const std::size_t end = byteOffset(text, endUnits);
    // byteOffset grows with its argument and endUnits is at least range.location, so end is never
    // below begin.
    return std::string(text.substr(begin, end - begin));
}

std::string Utf16::dropLast(std::string_view text, std::size_t count) {
    // prefix rounds a cut inside a pair down, so a pair the count reaches into is dropped
    // entirely.
    const std::size_t len = length(text);
    if (count >= len) return {};
    return prefix(text, len - count);
}

std::string Utf16::replace(std::string_view text, Utf16Range range, std::string_view replacement) {
    const std::size_t begin = byteOffset(text, range.location);
    // Same overflow guard as substring; clamping at both ends keeps begin <= end <= text.size(),
    // which the reserve arithmetic relies on.
    const std::size_t endUnits =
        range.length > npos - range.location ? npos : range.location + range.length;
    const std::size_t end = byteOffset(text, endUnits);
    std::string out;
    out.reserve(text.size() - (end - begin) + replacement.size());
    out.append(text.substr(0, begin));
    out.append(replacement);
    out.append(text.substr(end));
    return out;
}

std::size_t Utf16::find(std::string_view text, std::string_view needle, std::size_t from) {
    // An empty needle would otherwise match at every position, so it is reported as absent.
    if (needle.empty()) return npos;
    const std::size_t start = byteOffset(text, from);
    std::size_t at = text.find(needle, start);
    // A byte match must start on a code point boundary (matters only around invalid bytes:
    // valid UTF-8 cannot match in the middle of a sequence).
    while (at != std::string_view::npos) {
        const auto b = static_cast<unsigned char>(text[at]);
        if ((b & 0xC0) != 0x80) break;
        at = text.find(needle, at + 1);
    }
    if (at == std::string_view::npos) return npos;
    // The match starts on a code point boundary, so its byte offset converts back to a whole
    // number of units.
    return utf16Offset(text, at);
}

Utf16Range Utf16::rangeOf(std::string_view text, std::string_view needle) {
    const std::size_t at = find(text, needle);
    if (at == npos) return {npos, 0};
    // The range length is measured on the needle alone, which holds because the match begins on a
    // boundary and covers exactly the needle's bytes.
    return {at, length(needle)};
}

// Keeps extending the cut while each whole character still fits and stops at the first that would
// pass maxUnits; if the first character alone is longer, the result is empty.
std::string Utf16::prefixKeepingCharacters(std::string_view text, std::size_t maxUnits) {
    std::size_t cut = 0;
    forEachCharacter(text, [&](std::size_t byteEnd, std::size_t unitEnd) {
        if (unitEnd > maxUnits) return false;
        cut = byteEnd;
        return true;
    });
    return std::string(text.substr(0, cut));
}

std::size_t Utf16::characterCount(std::string_view text) {
    std::size_t count = 0;
    forEachCharacter(text, [&](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

// Returning false after the first report stops the walk, which by then has decoded only one code
// point past that character.
std::size_t Utf16::firstCharacterBytes(std::string_view text) {
    std::size_t bytes = 0;
    forEachCharacter(text, [&](std::size_t byteEnd, std::size_t) {
        bytes = byteEnd;
        return false;
    });
    return bytes;
}

// decodeAt reads text[pos] before any check, hence the requirement that pos be inside the text.
char32_t Utf16::decode(std::string_view text, std::size_t& pos) {
    char32_t cp = 0;
    pos += decodeAt(text, pos, cp);
    return cp;
}

void Utf16::appendUtf8(std::string& out, char32_t cp) {
    // Values that UTF-8 cannot hold are swapped for U+FFFD before encoding, so every branch below
    // writes a well-formed sequence. Example: U+00E9 falls in the second branch and writes C3 A9.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u32string Utf16::toUtf32(std::string_view text) {
    std::u32string out;
    // The byte count is an upper bound on the number of code points, so one reserve is enough.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back(decode(text, pos));
    return out;
}

std::string Utf16::fromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) appendUtf8(out, cp);
    return out;
}

std::u16string Utf16::toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = decode(text, pos);
        // Example: U+1F600 gives v = 0xF600, high unit 0xD800 + 0x3D = 0xD83D, low unit 0xDC00 +
        // 0x200 = 0xDE00.
        if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16::fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // A pair is combined only when a high surrogate is directly followed by a low one;
        // anything else goes to appendUtf8 on its own, which writes U+FFFD for a surrogate.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else {
            appendUtf8(out, u);  // lone surrogates become U+FFFD
        }
    }
    return out;
}

bool Utf16::isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t n = decodeAt(text, pos, cp);
        // A one-byte result is valid only for ASCII; any byte of 0x80 or above consumed alone is a
        // byte the decoder rejected.
        if (n == 1 && static_cast<unsigned char>(text[pos]) >= 0x80) return false;
        pos += n;
    }
    return true;
}

}  // namespace foundation
