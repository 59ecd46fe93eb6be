#include "shell/ColorHex.h"

#include <optional>
#include <string>

#include "foundation/Text.h"
#include "foundation/Utf16.h"

namespace shell {

namespace {

int hexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
    return -1;
}

// Leading white space skipped, then the leading hex digits; nullopt when no digit follows.
std::optional<int> readHexPair(std::u32string_view pair) {
    std::size_t i = 0;
    while (i < pair.size() && foundation::Text::isWhitespaceOrNewline(pair[i])) ++i;
    if (i == pair.size() || hexDigit(pair[i]) < 0) return std::nullopt;
    int value = 0;
    for (; i < pair.size() && hexDigit(pair[i]) >= 0; ++i) value = value * 16 + hexDigit(pair[i]);
    return value;
}

}  // namespace

ui::Color ColorHex::hexStringToColor(std::string_view text) {
    const ui::Color black = ui::Color::black();
    std::string s = foundation::Text::asciiUpper(foundation::Text::trim(text));
    if (foundation::Utf16::length(s) < 6) return black;
    if (s.starts_with("0X")) s.erase(0, 2);
    if (s.starts_with("#")) s.erase(0, 1);
    if (foundation::Utf16::length(s) != 6) return black;

    // Six UTF-16 units that are not all ASCII cannot hold three valid pairs; reading them as
    // code points keeps the pair reader simple and still answers black for them.
    const std::u32string chars = foundation::Utf16::toUtf32(s);
    if (chars.size() != 6) return black;
    const std::u32string_view view(chars);
    const auto r = readHexPair(view.substr(0, 2));
    const auto g = readHexPair(view.substr(2, 2));
    const auto b = readHexPair(view.substr(4, 2));
    if (!r || !g || !b) return black;
    return ui::Color::rgb(*r / 255.0, *g / 255.0, *b / 255.0, 1);
}

ui::Color ColorHex::colorWithHexNumber(std::uint32_t hex) {
    return ui::Color::rgb(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0,
                          (hex & 0xFF) / 255.0, 1);
}

}  // namespace shell
