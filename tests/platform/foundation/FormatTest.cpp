/*
 * Tests Format, a printf-style formatter in which each argument's C++ type drives the conversion
 * and %@ prints any value. formatRuntime handles format texts known only at run time, substituting
 * placeholders instead of failing on a mismatch. Format::Checked rejects mismatched formats at
 * compile time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "foundation/Format.h"

namespace foundation {
namespace {

// A scoped enum, which %d prints as its underlying number (Female gives 2).
enum class Gender { Unknown = 0, Male = 1, Female = 2 };

TEST(FormatTest, ConversionsTheAppUses) {
    const std::string name = "小明";
    const std::optional<std::string> none;
    const std::optional<std::string> some = "有";
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const char* nullText = nullptr;

    EXPECT_EQ(Format::format("%@", name), "小明");
    EXPECT_EQ(Format::format("%@送了%d个%@", name, 3, std::string_view("玫瑰")), "小明送了3个玫瑰");
    EXPECT_EQ(Format::format("%d", -42), "-42");
    EXPECT_EQ(Format::format("%ld", 7L), "7");
    EXPECT_EQ(Format::format("%lld", big), "9223372036854775807");
    EXPECT_EQ(Format::format("%d", std::int64_t{1} << 40), "1099511627776")
        << "the argument's type decides, nothing is truncated to int";
    EXPECT_EQ(Format::format("%zd", std::size_t{12}), "12");
    EXPECT_EQ(Format::format("%f", 1.5), "1.500000");
    EXPECT_EQ(Format::format("%.0f", 2.6), "3");
    // Rounding follows the double's binary value. 0.25 is exact and rounds to even, giving 0.2,
    // while 1.005 is stored slightly below and gives 1.00.
    EXPECT_EQ(Format::format("%.1f", 0.25), "0.2");
    EXPECT_EQ(Format::format("%.2f", 1.005), "1.00");
    EXPECT_EQ(Format::format("%.2f元", 1234.5), "1234.50元");
    EXPECT_EQ(Format::format("%.2lf", 3.14159), "3.14");
    EXPECT_EQ(Format::format("%.2f", 3), "3.00") << "integers convert for %f";
    EXPECT_EQ(Format::format("100%%"), "100%");
    // An empty optional or a null char pointer prints (null) instead of failing.
    EXPECT_EQ(Format::format("%@", none), "(null)");
    EXPECT_EQ(Format::format("%@", some), "有");
    EXPECT_EQ(Format::format("%@", nullText), "(null)");
    EXPECT_EQ(Format::format("%d", std::optional<int>()), "(null)");
    EXPECT_EQ(Format::format("%@ %@ %@", 5, 2.5, true), "5 2.5 1");
    EXPECT_EQ(Format::format("%d", Gender::Female), "2");
    // %c accepts a char or a char32_t code point. U'中' comes out as the same bytes as the literal
    // 中.
    EXPECT_EQ(Format::format("%c%c", 'o', U'中'), "o中");
}

TEST(FormatTest, FlagsWidthAndPrecision) {
    EXPECT_EQ(Format::format("%02d:%02d", 5, 7), "05:07");
    EXPECT_EQ(Format::format("%02d:%02d:%02d", 1, 23, 45), "01:23:45");
    EXPECT_EQ(Format::format("[%5d|%-5d|%+d|% d]", 42, 42, 5, 5), "[   42|42   |+5| 5]");
    EXPECT_EQ(Format::format("%.3d", 7), "007");
    EXPECT_EQ(Format::format("%05d", -42), "-0042");
    EXPECT_EQ(Format::format("%08.3f", -3.14159), "-003.142");
    EXPECT_EQ(Format::format("%x %X %#x %o", 255, 255, 255, 8), "ff FF 0xff 10");
    EXPECT_EQ(Format::format("%02x", static_cast<unsigned char>(7)), "07");
    // A negative value prints its two's-complement bits at the argument's own width: 32 bits for
    // int, 64 for int64_t.
    EXPECT_EQ(Format::format("%x", -1), "ffffffff");
    EXPECT_EQ(Format::format("%llx", std::int64_t{-1}), "ffffffffffffffff");
    EXPECT_EQ(Format::format("%u", std::uint64_t{18446744073709551615u}), "18446744073709551615");
    EXPECT_EQ(Format::format("%e", 12345.678), "1.234568e+04");
    EXPECT_EQ(Format::format("%g|%g", 0.0001, 1e-5), "0.0001|1e-05");
    EXPECT_EQ(Format::format("%4@|%-4@|", std::string("中"), std::string("ab")), "   中|ab  |")
        << "text width counts UTF-16 units";
}

// Text passed as an argument is copied verbatim, and its own % sequences are never read as
// conversions.
TEST(FormatTest, OutsideTextIsOnlyEverAnArgument) {
    const std::string fromServer = "%d%n%s%@%";
    EXPECT_EQ(Format::format("%@", fromServer), fromServer);
}

// A missing argument prints (missing), and surplus arguments are dropped. A value that does not
// fit its conversion prints as text. Unknown conversions such as %k, a lone % or %* are copied as
// they stand.
TEST(FormatTest, RuntimeFormatsNeverCrashOnMismatch) {
    EXPECT_EQ(Format::formatRuntime("%d %@", "x"), "x (missing)");
    EXPECT_EQ(Format::formatRuntime("%d", 1, 2), "1");
    EXPECT_EQ(Format::formatRuntime("%.2f", std::string("text")), "text");
    EXPECT_EQ(Format::formatRuntime("%k %", 1), "%k %");
    EXPECT_EQ(Format::formatRuntime("%*d", 1), "%*d");
    EXPECT_EQ(Format::formatRuntime("%d%%", 50), "50%");
    EXPECT_EQ(Format::formatRuntime(""), "");
}

TEST(FormatTest, CompileTimeCheckAcceptsMatchingArguments) {
    // Mismatched formats do not compile (a text for %d, a missing or surplus argument); these
    // constant checks show that the matching ones do.
    constexpr Format::Checked<int, double> check("%d %.2f");
    // text() returns the format unchanged, so "%@ %ld%%" keeps all 8 characters.
    static_assert(check.text() == "%d %.2f");
    constexpr Format::Checked<std::string, long> check2("%@ %ld%%");
    static_assert(check2.text().size() == 8);
}

}  // namespace
}  // namespace foundation
