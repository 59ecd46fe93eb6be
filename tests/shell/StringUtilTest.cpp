/*
 * Table-driven tests of the StringUtil validators and formatters. Each check case pairs an
 * optional text with its expected verdict. expectCases runs one validator over all the cases and
 * traces the text, so a failing row names itself. The rows pin edge rules: which checks strip only
 * the ASCII space first, length bounds on both sides, code-point ranges for ideographs, UTF-16
 * indexing for masking, downward truncation of amounts, and relative-time buckets read against the
 * main loop's virtual clock, which the last test advances through MainLoopTest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "shell/StringUtil.h"
#include "support/MainLoopFixture.h"

namespace {

using shell::StringUtil;

// One check run over texts; `text` nullopt stands for "no text".
struct CheckCase {
    std::optional<std::string> text;
    bool accepted;
};

using Check = bool (*)(StringUtil::TextArg);

void expectCases(Check check, const std::vector<CheckCase>& cases) {
    for (const auto& c : cases) {
        // Quotes show empty and space-only texts, and "(no text)" tells nullopt apart from "".
        SCOPED_TRACE(c.text ? "\"" + *c.text + "\"" : std::string("(no text)"));
        EXPECT_EQ(check(c.text), c.accepted);
    }
}

// Builds inputs of exact lengths for the bound checks. For example, repeat("aB3x", 4) is 16
// characters.
std::string repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// Only U+0020 is removed; a tab or line break stays and fails the check. "138 0013 8000" becomes
// "13800138000": eleven ASCII digits starting with 1.
TEST(StringUtilTest, MobileNumberIsOneAndTenDigitsAfterSpacesAreRemoved) {
    expectCases(StringUtil::validateMobilePhone,
                {
                    {"13800138000", true},
                    {"138 0013 8000", true},  // typed in groups
                    {"  13800138000 ", true},
                    {"138\n00138000", false},  // a line break is not a space
                    {"138\t00138000", false},
                    {"23800138000", false},   // eleven digits, not starting with 1
                    {"1380013800", false},    // ten digits
                    {"138001380001", false},  // twelve digits
                    {"1380013800a", false},
                    {"1380013800０", false},  // a full-width zero is not a digit
                    {"+8613800138000", false},
                    {"", false},
                    {std::nullopt, false},
                });
}

TEST(StringUtilTest, VerificationCodeIsSixDigits) {
    expectCases(StringUtil::validateValidateCode, {
                                                      {"123456", true},
                                                      {" 12 34 56 ", true},
                                                      {"12345", false},
                                                      {"1234567", false},
                                                      {"12345a", false},
                                                      {"123\n456", false},
                                                      {"", false},
                                                      {std::nullopt, false},
                                                  });
}

// The length is counted after spaces are removed, so "abcd 1234" counts as 8 characters and
// passes.
TEST(StringUtilTest, SignInPasswordIsEightToSixteenAsciiLettersAndDigits) {
    expectCases(StringUtil::validatePSW, {
                                             {"abc1234", false},                 // 7
                                             {"abcd1234", true},                 // 8
                                             {repeat("aB3x", 4), true},          // 16
                                             {repeat("aB3x", 4) + "z", false},   // 17
                                             {repeat("aB3x", 4) + "zz", false},  // 18
                                             {"abcd 1234", true},  // 8 once the space is gone
                                             {"abcd_1234", false},
                                             {"abcdé1234", false},  // a non-ASCII letter
                                             {"密码123456", false},
                                             {"", false},
                                             {std::nullopt, false},
                                         });
    // The transaction password has the same bounds; the sign-in one of the other forms 6 to 20.
    expectCases(StringUtil::valiTransPSW, {{"abc1234", false},
                                           {"abcd1234", true},
                                           {repeat("ab12", 4), true},
                                           {repeat("ab12", 4) + "c", false},
                                           {repeat("ab12", 4) + "cd", false}});
    // valiLoginPSW bounds are 6 and 20: repeat("ab12", 5) is 20 characters and passes, and 21
    // fails. A space is removed, but a hyphen is rejected.
    expectCases(StringUtil::valiLoginPSW, {{"ab123", false},
                                           {"ab1234", true},
                                           {repeat("ab12", 5), true},
                                           {repeat("ab12", 5) + "c", false},
                                           {"ab12 34", true},
                                           {"ab-1234", false}});
}

// 18 characters means 17 digits plus a digit or X or x. 15 characters means 14 digits plus a digit
// or X. "110105 19491231 0025" loses its spaces and becomes 18 digits. "   " becomes empty and
// fails.
TEST(StringUtilTest, IdentityNumberIsFifteenOrEighteenCharactersWithAnOptionalXAtTheEnd) {
    const std::string seventeen = "11010519491231002";
    expectCases(StringUtil::validateIdentity,
                {
                    {seventeen + "5", true},
                    {seventeen + "X", true},
                    {seventeen + "x", true},
                    {"110105491231002", true},  // 15 digits
                    {"11010549123100X", true},  // 14 digits and a final X
                    {seventeen + "Y", false},
                    {seventeen + "A", false},
                    {"X" + seventeen, false},   // the letter only at the end
                    {seventeen, false},         // 17
                    {seventeen + "55", false},  // 19
                    {"1101054912310", false},
                    {"110105 19491231 0025", true},  // spaces removed first
                    {"   ", false},
                    {"", false},
                    {std::nullopt, false},
                });
}

// Nothing is stripped here. The whole part is "0" or up to ten digits with no leading zero, and an
// optional fraction has one or two digits after a dot.
TEST(StringUtilTest, AmountHasNoLeadingZeroAtMostTenWholeDigitsAndTwoDecimals) {
    expectCases(StringUtil::checkTheAmount, {
                                                {"0", true},
                                                {"9", true},
                                                {"0.5", true},
                                                {"0.05", true},
                                                {"1234567890", true},
                                                {"1234567890.1", true},
                                                {"1234567890.12", true},
                                                {"12345678901", false},  // eleven whole digits
                                                {"01", false},
                                                {"00", false},
                                                {"00.5", false},
                                                {"1.", false},
                                                {".5", false},
                                                {"1.234", false},
                                                {"1,5", false},
                                                {"-1", false},
                                                {" 1", false},  // no spaces are removed here
                                                {"1 ", false},
                                                {"1 000", false},
                                                {"", false},
                                                {std::nullopt, false},
                                            });
}

// Only U+0020 counts as a space. Tab, line break and the ideographic space count as content in
// each of these checks.
TEST(StringUtilTest, EmptinessAndSpaceRemovalTouchOnlyTheSpaceCharacter) {
    expectCases(StringUtil::isNullOrEmpty, {{std::nullopt, true},
                                            {"", true},
                                            {"    ", true},
                                            {"\n", false},
                                            {"\t", false},
                                            {"\u3000", false},  // ideographic space
                                            {" a ", false}});

    EXPECT_EQ(StringUtil::trimSpacesOfString(" a b  c "), "abc");
    EXPECT_EQ(StringUtil::trimSpacesOfString("a\tb\nc d\u3000"), "a\tb\ncd\u3000");
    EXPECT_EQ(StringUtil::trimSpacesOfString(std::nullopt), "");
    // The line break survives removeSpaceAndNewline in these cases; only U+0020 is removed.
    EXPECT_EQ(StringUtil::removeSpaceAndNewline("hello world\n"), "helloworld\n");
    EXPECT_EQ(StringUtil::removeSpaceAndNewline(" 你 好 "), "你好");

    // Going by these rows, isBlank is true when the text contains at least one U+0020. An empty
    // text and a tab-only gap are false.
    expectCases(StringUtil::isBlank, {{"a b", true},
                                      {" ", true},
                                      {"ab", false},
                                      {"a\tb", false},
                                      {"", false},
                                      {std::nullopt, false}});
}

TEST(StringUtilTest, FurtherChecks) {
    // Spaces are removed first. A final label of one letter or of five letters is rejected, and so
    // is a host with no dot.
    expectCases(StringUtil::validateEmail, {{"a.b+c@mail.example.com", true},
                                            {"a b@x.cn", true},  // spaces removed
                                            {"user@host", false},
                                            {"user@host.c", false},
                                            {"user@host.abcde", false},
                                            {"@host.com", false}});
    // Exactly six ASCII letters or digits; an underscore fails.
    expectCases(StringUtil::validateInviteCode,
                {{"aB3dE6", true}, {"aB3dE", false}, {"aB3dE67", false}, {"aB3d_6", false}});
    // One letter followed by four digits, after spaces are removed: "Z 1234" passes, "11234" and
    // "ab234" fail.
    expectCases(
        StringUtil::valiInviteCode,
        {{"a1234", true}, {"Z 1234", true}, {"11234", false}, {"a123", false}, {"ab234", false}});
    // One single character outside the forbidden set, or any run of letters and digits.
    expectCases(StringUtil::validatePassword, {{"", true},
                                               {"abc123", true},
                                               {"#", true},
                                               {"中", true},
                                               {"%", false},
                                               {"$", false},
                                               {"\"", false},
                                               {"##", false},
                                               {"abc#", false},
                                               {std::nullopt, false}});
}

TEST(StringUtilTest, ChineseAndNicknameChecksUseCodePointRanges) {
    const std::string zhong = "中";         // U+4E2D
    const std::string first = "一";         // U+4E00
    const std::string last = "龥";          // U+9FA5
    const std::string pastLast = "\u9FA6";  // U+9FA6
    // U+4E00 to U+9FA5 inclusive, after spaces are removed. One character past the last, or any
    // ASCII letter, fails.
    expectCases(StringUtil::validateChinese, {{zhong + zhong, true},
                                              {first + last, true},
                                              {zhong + " " + zhong, true},
                                              {pastLast, false},
                                              {zhong + "a", false},
                                              {"", false}});

    // These rows fix the bounds: three ASCII characters fail and four pass; 13 ideographs pass and
    // 14 fail. A comma and an underscore are allowed, and a dot is not.
    expectCases(StringUtil::validateMutilNickName, {{"abc", false},
                                                    {"ab,_", true},
                                                    {zhong + zhong + "a1", true},
                                                    {repeat(zhong, 13), true},
                                                    {repeat(zhong, 14), false},
                                                    {"ab.c", false}});

    // Either alternative must cover the whole text: ideographs only or the ASCII set only.
    expectCases(StringUtil::validateNickName, {{zhong, false},
                                               {zhong + zhong, true},
                                               {repeat(zhong, 7), true},
                                               {repeat(zhong, 8), false},
                                               {"abc", false},
                                               {"ab-_", true},
                                               {repeat("a1", 7), true},
                                               {repeat("a1", 7) + "b", false},
                                               {zhong + zhong + "ab", false},
                                               {std::nullopt, false}});

    // Empty passes. Up to 7 ideographs or up to 10 ASCII letters and digits pass. A mix, or an
    // underscore, fails.
    expectCases(StringUtil::validateNickNameLimit, {{"", true},
                                                    {repeat(zhong, 7), true},
                                                    {repeat(zhong, 8), false},
                                                    {"abcde12345", true},
                                                    {"abcde123456", false},
                                                    {zhong + "a", false},
                                                    {"a_b", false}});

    // A mix of ideographs and ASCII passes, while text made only of spaces fails.
    expectCases(StringUtil::canBeNickName,
                {{zhong + "abc1", true}, {"a_b", false}, {"", false}, {"   ", false}});

    // An empty text passes. The range here ends at U+9FA6, so U+9FA6 passes and U+9FA7 fails.
    expectCases(StringUtil::isChineseCharacterAndLettersAndNumbersAndUnderScore,
                {{"", true},
                 {"a_1" + zhong, true},
                 {pastLast, true},   // this check's range ends one later
                 {"\u9FA7", false},  // U+9FA7
                 {"é", false},       // é is not a C-locale letter
                 {"a b", false},
                 {"a-b", false},
                 {std::nullopt, false}});
}

// The range is {start, length} in UTF-16 units, and each covered unit becomes one star. A range
// that ends past the text leaves it unchanged.
TEST(StringUtilTest, StarsReplaceARangeCountedInUtf16Units) {
    struct Case {
        std::optional<std::string> text;
        foundation::Utf16Range range;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"13800138000", {3, 4}, "138****8000"},
        {"13800138000", {7, 4}, "1380013****"},  // range ends at the end
        {"13800138000", {8, 4}, "13800138000"},  // past the end: unchanged
        {"13800138000", {0, 0}, "13800138000"},
        {"张三丰", {1, 1}, "张*丰"},
        {"😀abc", {0, 2}, "**abc"},  // an emoji is two units
        {"", {0, 0}, ""},
        {std::nullopt, {0, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(StringUtil::starsReplacedOfString(c.text, c.range), c.expected);
    }
}

// The value is cut toward negative infinity at `digits` places, and trailing zeros are dropped.
// Above 10000 it is written in 万 with the same cut. For example, 12345 gives 1.2345万 and then
// "1.23万". 元 follows the plain form always, and the 万 form only when showYuan is true.
TEST(StringUtilTest, NotRoundingCutsDownAndWritesTheShortestForm) {
    struct Case {
        float amount;
        int digits;
        bool showYuan;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {12.5f, 2, false, "12.5元"},
        {3.999f, 2, false, "3.99元"},
        {19.99f, 2, false, "19.99元"},  // not the 19.98 of its binary value
        {0.29f, 2, true, "0.29元"},
        {7.0f, 2, false, "7元"},
        {7.8f, 0, false, "7元"},
        {7.8f, -1, false, "7元"},  // a negative count counts as none
        {0.001f, 2, false, "0元"},
        {0.0f, 2, false, "0元"},
        {10000.0f, 2, true, "10000元"},  // not above 10000
        {12345.0f, 2, true, "1.23万元"},
        {12345.0f, 2, false, "1.23万"},
        {15000.0f, 0, true, "1万元"},
        {20000.0f, 2, false, "2万"},
        {12345678.0f, 2, true, "1234.56万元"},
        {-1.234f, 2, false, "-1.24元"},  // down, not toward zero
        {-0.001f, 2, false, "-0.01元"},
        {NAN, 2, false, "0元"},
        {INFINITY, 2, true, "0元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(StringUtil::notRounding(c.amount, c.digits, c.showYuan), c.expected);
    }
}

// Gives the tests the loop's virtual clock and advance().
class StringUtilTimeTest : public MainLoopTest {};

// Buckets count whole minutes: under 60 is 刚刚; then minutes, hours from 60, days from 1440, weeks
// from 10080, months from 40320, and years from 483840 (12 × 40320). Each count is rounded down,
// so 10079 minutes / 1440 is 6.99 and gives "6天前". A date in the future reads as 刚刚.
TEST_F(StringUtilTimeTest, RelativeTimeCountsWholeMinutesIntoUnits) {
    struct Case {
        double secondsAgo;
        std::string expected;
    };
    constexpr double kMinute = 60;
    const std::vector<Case> cases = {
        {0, "刚刚"},
        {59.9, "刚刚"},
        {-3600, "刚刚"},  // in the future
        {60, "1分钟前"},
        {59 * kMinute + 59, "59分钟前"},
        {60 * kMinute, "1小时前"},
        {1439 * kMinute + 59, "23小时前"},
        {1440 * kMinute, "1天前"},
        {10079 * kMinute, "6天前"},
        {10080 * kMinute, "1周前"},
        {40319 * kMinute, "3周前"},
        {40320 * kMinute, "1月前"},
        {483839 * kMinute, "11月前"},
        {483840 * kMinute, "1年前"},
        {3 * 483840 * kMinute + 1, "3年前"},
    };
    // Each case's date is built from the same clock reading that the function compares against.
    const double now = loop().wallNow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(StringUtil::compareCurrentTimeTreasure(now - c.secondsAgo), c.expected);
    }
    // "Now" is the loop's clock: the same date reads older as virtual time passes.
    const double posted = loop().wallNow();
    // After 59 seconds it still reads 刚刚. One more second reaches 60 seconds, which is 1 minute.
    advance(59);
    EXPECT_EQ(StringUtil::compareCurrentTimeTreasure(posted), "刚刚");
    advance(1);
    EXPECT_EQ(StringUtil::compareCurrentTimeTreasure(posted), "1分钟前");
    EXPECT_EQ(StringUtil::compareCurrentTimeTreasure(NAN), "刚刚");
    const std::string ancient = StringUtil::compareCurrentTimeTreasure(-1e300);  // no overflow
    // 年 and 前 are three bytes each in UTF-8, so the last six bytes must be "年前". A leading '-'
    // would mean the year count wrapped negative.
    EXPECT_EQ(ancient.substr(ancient.size() - 6), "年前");
    EXPECT_NE(ancient[0], '-');
}

}  // namespace
