#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Regex.h"

namespace foundation {
namespace {

TEST(RegexTest, FullMatchWorksOnCodePoints) {
    struct Case {
        const char* pattern;
        std::string text;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"^1[3-9]\\d{9}$", "13800138000", true},
        {"^1[3-9]\\d{9}$", "1380013800", false},
        {"^1[3-9]\\d{9}$", "138001380001", false},
        {"\\d+", "１２３", false},        // full-width digits are not \d
        {"\\d+", "\u0661\u0662", false},  // nor are Arabic-Indic digits
        {"[\\u4E00-\\u9FA5]{2,8}", "小明", true},
        {"[\\u4E00-\\u9FA5]{2,8}", "小", false},
        {"[\\u4E00-\\u9FA5]{2,8}", "小明😀", false},
        {"[\\u4E00-\\u9FA5a-zA-Z0-9_]{1,16}", "主播_Anna01", true},
        {"[a-zA-Z0-9]{8,16}+", "abcd1234", true},  // possessive read as greedy
        {"[a-zA-Z0-9]{8,16}+", "abc123", false},
        {"[a-zA-Z0-9]{8,16}+", "abcd1234abcd1234x", false},
        {"a*+b", "aaab", true},
        {"(?:ab)+", "ababab", true},
        {"[\\d.]+", "3.14", true},
        {"\\w+", "名字", false},
        {"...", "中文字", true},  // '.' is one code point
        {"\\u005B", "[", true},   // an escaped ASCII code point stays literal
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Regex::fullMatch(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
    }
}

TEST(RegexTest, SearchAndInvalidPatterns) {
    EXPECT_TRUE(Regex::search("\\d{4}", "code 1234 sent"));
    EXPECT_FALSE(Regex::fullMatch("\\d{4}", "code 1234 sent"));

    const Regex broken("([a-z");
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.fullMatch("a"));
    EXPECT_FALSE(Regex::search("*", "a"));
}

TEST(RegexTest, VeryLongTextIsRefusedInsteadOfOverflowingTheStack) {
    const std::string longText(Regex::kMaxTextLength + 1, 'a');
    EXPECT_FALSE(Regex::fullMatch("(a|b)*", longText));
    EXPECT_TRUE(Regex::fullMatch("(a|b)*", std::string(Regex::kMaxTextLength, 'a')));
}

TEST(RegexTest, TranslationOfDialectDifferences) {
    EXPECT_EQ(Regex::translatePattern("\\d{2,3}+x"), "[0-9]{2,3}x");
    EXPECT_EQ(Regex::translatePattern("[\\d-]"), "[0-9-]");
    EXPECT_EQ(Regex::translatePattern("a+?"), "a+?");
    EXPECT_EQ(Regex::translatePattern("[+]+"), "[+]+");
    EXPECT_EQ(Regex::translatePattern("\\u4E00"), "一");
}

}  // namespace
}  // namespace foundation
