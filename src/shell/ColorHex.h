#pragma once

#include <cstdint>
#include <string_view>

#include "ui/Color.h"

namespace shell {

// Colours written as hex texts ("#2b2b2b") or numbers (0x2b2b2b), as the app's views write
// them.
class ColorHex {
public:
    ColorHex() = delete;

    // Blanks and line breaks at both ends are dropped and case is ignored. A leading "0X"
    // goes, then a leading "#" (in that order: "0X#2B2B2B" parses, "#0X2B2B2B" does not).
    // Exactly six characters must remain: three pairs, each read as a hex number (white
    // space at the start of a pair skipped, then the pair's leading hex digits), give red,
    // green and blue; alpha 1. Anything else (too short, too long, a pair that does not start
    // with a hex digit) is opaque black.
    static ui::Color hexStringToColor(std::string_view text);

    // Red, green and blue from the three low bytes of 0xRRGGBB; alpha 1.
    static ui::Color colorWithHexNumber(std::uint32_t hex);
};

}  // namespace shell
