/*
 * Makes any bytes printable in one bounded line. excerpt walks the input a character at a time,
 * copying valid UTF-8 and printable ASCII, escaping quotes, backslashes and the usual control
 * characters, and writing every other byte as \xNN through appendByte. sequenceAt judges each byte
 * from 0x80 up. quoted and id put the same excerpt in quotes or after '#' and add "..." when the
 * walk stopped early.
 */
#include "automation/AnswerText.h"

#include <cstdio>

namespace automation {

namespace {

// Four characters per byte, a backslash, x and two uppercase hex digits; the buffer of 5 leaves
// room for the terminator.
void appendByte(std::string& out, unsigned char byte) {
    char buffer[5];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
    out += buffer;
}

// The length of the valid UTF-8 sequence starting at `at`, or 0 when the bytes there are none
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t sequenceAt(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t n = 0;
    char32_t cp = 0;
    // 0xC0 and 0xC1 could only begin overlong two-byte forms and 0xF5 up would pass U+10FFFF, so
    // those leads are refused here.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (at + n > text.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Example: E0 80 80 decodes to 0 with n 3, under 0x800, so it counts as overlong and yields 0.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::string AnswerText::excerpt(std::string_view text, bool& cut) {
    std::string out;
    std::size_t characters = 0;
    std::size_t at = 0;
    // Each pass counts one character, a whole sequence or one escaped byte, so the bound is on
    // input characters, not output length.
    while (at < text.size() && characters < kMaxCharacters) {
        const auto b = static_cast<unsigned char>(text[at]);
        ++characters;
        if (b >= 0x80) {
            const std::size_t n = sequenceAt(text, at);
            if (n == 0) {
                appendByte(out, b);
                ++at;
                continue;
            }
            // C1 control characters (U+0080 to U+009F) print nothing a reader can see.
            if (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
                appendByte(out, b);
                appendByte(out, static_cast<unsigned char>(text[at + 1]));
            } else {
                out.append(text.substr(at, n));
            }
            at += n;
            continue;
        }
        ++at;
        switch (b) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (b < 0x20 || b == 0x7F) {
                    appendByte(out, b);
                } else {
                    out += static_cast<char>(b);
                }
        }
    }
    cut = at < text.size();
    return out;
}

std::string AnswerText::quoted(std::string_view text) {
    bool cut = false;
    std::string out = "\"" + excerpt(text, cut) + "\"";
    if (cut) out += "...";
    return out;
}

std::string AnswerText::id(std::string_view id) {
    bool cut = false;
    std::string out = "#" + excerpt(id, cut);
    if (cut) out += "...";
    return out;
}

}  // namespace automation
