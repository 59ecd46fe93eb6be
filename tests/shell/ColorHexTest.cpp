#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/ColorHex.h"
#include "support/UiTest.h"

namespace {

using shell::ColorHex;
using ui::Color;

Color rgb255(int r, int g, int b) {
    return Color::rgb(r / 255.0, g / 255.0, b / 255.0, 1);
}

TEST(ColorHexTest, HexTextsTable) {
    const Color theme = rgb255(234, 67, 53);
    const Color dark = rgb255(0x2b, 0x2b, 0x2b);
    const Color black = Color::black();
    struct Case {
        std::string text;
        Color expected;
    };
    const std::vector<Case> cases = {
        {"#2b2b2b", dark},
        {"2b2b2b", dark},
        {"0X2B2B2B", dark},
        {"#EA4335", theme},
        {"ea4335", theme},
        {"  0xea4335 \n", theme},    // lower-case prefix, blanks and a line break around it
        {"\t#Ea4335\u3000", theme},  // an ideographic space is white space too
        {"0X#EA4335", theme},        // "0X" goes first, then "#"
        {"#0XEA4335", black},        // "#" first keeps the "0X": eight characters
        {"0x0xea4335", black},       // only one "0X" goes
        {"##ea4335", black},
        {"", black},
        {"   ", black},
        {"red", black},
        {"orange", black},     // six letters, but no hex pairs
        {"#fff", black},       // three digits
        {"#ea4335ff", black},  // eight digits
        {"#ea433", black},     // five digits after "#"
        {"000000", black},
        {"FFFFFF", Color::white()},
        // Pairs are read as far as their leading hex digits go, after white space.
        {"e 4335", rgb255(0xe, 0x43, 0x35)},
        {"ea 335", rgb255(0xea, 0x3, 0x35)},
        {"ea43 5", rgb255(0xea, 0x43, 0x5)},
        {"ea4g35", rgb255(0xea, 0x4, 0x35)},
        // A pair with no leading hex digit is no colour at all.
        {"eag335", black},
        {"红色红色红色", black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(ColorHex::hexStringToColor(c.text), c.expected);
    }
}

TEST(ColorHexTest, HexNumbersUseTheThreeLowBytes) {
    EXPECT_EQ(ColorHex::colorWithHexNumber(0xEA4335), rgb255(234, 67, 53));
    EXPECT_EQ(ColorHex::colorWithHexNumber(0xFF2B2B2B), rgb255(0x2b, 0x2b, 0x2b));
    EXPECT_EQ(ColorHex::colorWithHexNumber(0), Color::black());
}

}  // namespace
