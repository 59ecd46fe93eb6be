/*
 * Checks Text's string helpers with literal inputs and expected outputs: space removal and
 * trimming, ASCII-only case mapping, splitting, character filters, hex pairs and lenient number
 * reading. Inputs include multibyte UTF-8, invalid bytes, empty strings and numbers beyond the
 * int64 and double ranges. The number readers are expected to read the longest leading decimal and
 * never fail, so input with no number gives 0 and overflow gives the type's limit.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Text.h"

namespace foundation {
namespace {

TEST(TextTest, SpacesTrimmingAndCase) {
    EXPECT_EQ(Text::removeSpaces("  a b\tc\u3000d \n"), "ab\tc\u3000d\n") << "only U+0020 goes";
    // Unlike removeSpaces, trim strips Unicode whitespace at both ends: U+3000, U+00A0 and CR/LF
    // here, and U+2028 on the next line, while inner spaces such as the one in "中 文" stay.
    EXPECT_EQ(Text::trim(" \t\n abc \u3000\u00A0\r\n"), "abc");
    EXPECT_EQ(Text::trim("\u3000中 文\u2028"), "中 文");
    EXPECT_EQ(Text::trim(" \n\t "), "");
    EXPECT_EQ(Text::trim(""), "");
    EXPECT_EQ(Text::trim("x"), "x");
    EXPECT_EQ(Text::trim(" \xFF "), "\xFF") << "invalid bytes are kept, not trimmed";
    // Only a-z and A-Z change, so multibyte characters pass through byte for byte and É stays
    // upper case in asciiLower.
    EXPECT_EQ(Text::asciiUpper("abc中é1z"), "ABC中é1Z");
    EXPECT_EQ(Text::asciiLower("ABC中É1Z"), "abc中É1z");
}

TEST(TextTest, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Text::split("1.2.30", "."), (V{"1", "2", "30"}));
    // Every separator splits, so the two adjacent dots give an empty middle piece and the trailing
    // dot an empty last piece: four pieces in all.
    EXPECT_EQ(Text::split("a..b.", "."), (V{"a", "", "b", ""}));
    // Empty input gives one empty piece, not an empty vector.
    EXPECT_EQ(Text::split("", "."), (V{""}));
    EXPECT_EQ(Text::split("abc", "."), (V{"abc"}));
    // A multi-character separator is matched whole, so ", " leaves no stray spaces in the pieces.
    EXPECT_EQ(Text::split("a, b, c", ", "), (V{"a", "b", "c"}));
    EXPECT_EQ(Text::split("abc", ""), (V{"abc"}));
}

TEST(TextTest, CharacterSetFilters) {
    // isAsciiDigit keeps only 0-9, so the full-width ４ and the space are dropped.
    EXPECT_EQ(Text::keepOnly("a1b2中3 ４", Text::isAsciiDigit), "123");
    EXPECT_EQ(Text::removeAll("138-0013 8000", Text::inSet("- ")), "13800138000");
    EXPECT_EQ(Text::keepOnly("你好, world!", Text::inSet("你好world")), "你好world");
    // inSet also takes a UTF-32 literal and matches whole code points, so the four-byte emoji is
    // kept intact.
    EXPECT_EQ(Text::keepOnly("x😀y", Text::inSet(U"😀")), "😀");
}

TEST(TextTest, HexPairs) {
    const std::string bytes("\x00\x0f\xa0\xff", 4);
    EXPECT_EQ(Text::hexPairs(bytes), "000fa0ff");
    EXPECT_EQ(Text::hexPairs(bytes, true), "000FA0FF");
    EXPECT_EQ(Text::fromHexPairs("000fA0FF"), bytes);
    EXPECT_EQ(Text::fromHexPairs(""), "");
    // An odd length and non-hex digits both give nullopt, never a partial result.
    EXPECT_EQ(Text::fromHexPairs("abc"), std::nullopt);
    EXPECT_EQ(Text::fromHexPairs("zz"), std::nullopt);
}

TEST(TextTest, IntegerValue) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Leading whitespace, including U+3000, is skipped, then one optional sign and the digits up
    // to the first non-digit. "0x1F" stops at the x and reads 0, "3.9" reads 3, and one past the
    // int64 limit on either side clamps to kMax or kMin.
    const std::vector<Case> cases = {
        {"", 0},
        {"42", 42},
        {"  -17abc", -17},
        {"+8", 8},
        {"\n\t 7", 7},
        {"\u3000 12", 12},
        {"abc", 0},
        {"- 5", 0},
        {"--5", 0},
        {"3.9", 3},
        {"0x1F", 0},
        {"007", 7},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"-9223372036854775808", kMin},
        {"-9223372036854775809", kMin},
        {"99999999999999999999999999", kMax},
        {"-99999999999999999999999999", kMin},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::integerValue(c.text), c.value) << c.text;
}

TEST(TextTest, DoubleValueReadsOnlyFiniteDecimals) {
    struct Case {
        const char* text;
        double value;
    };
    // An exponent with no digits ("1e", "1e+") is dropped, leaving 1.0; the comma is not a decimal
    // point, so "12,5" reads 12; inf and nan words read 0; overflow clamps to ±DBL_MAX and
    // underflow gives 0.
    const std::vector<Case> cases = {
        {"", 0.0},
        {"3.14", 3.14},
        {" -2.5kg", -2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"2E-2", 0.02},
        {"12,5", 12.0},
        {"0x1A", 0.0},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"nan", 0.0},
        {"NaN", 0.0},
        {"abc", 0.0},
        {".", 0.0},
        {"+.e5", 0.0},
        {"\u3000 8.25", 8.25},
        {"1e400", DBL_MAX},
        {"-1e400", -DBL_MAX},
        {"1e-400", 0.0},
        {"0.000000000000000000000000000000000000001e-300", 0.0},
        {"100000000000000000000000000000000000000e300", DBL_MAX},
    };
    for (const Case& c : cases) {
        const double v = Text::doubleValue(c.text);
        // Checked apart from the value so that an infinity or NaN result is reported even where a
        // clamped value was expected.
        EXPECT_TRUE(std::isfinite(v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

}  // namespace
}  // namespace foundation
