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
        {"[a-zA-Z0-9]{8,16}+", "abcd1234", true},  // a possessive quantifier
        {"[a-zA-Z0-9]{8,16}+", "abc123", false},
        {"[a-zA-Z0-9]{8,16}+", "abcd1234abcd1234x", false},
        {"a*+b", "aaab", true},
        {"(?:ab)+", "ababab", true},
        {"[\\d.]+", "3.14", true},
        {"\\w+", "名字", false},
        {"...", "中文字", true},  // '.' is one code point
        {"\\u005B", "[", true},   // an escaped ASCII code point stays literal
        {"\\d{2,3}+x", "123x", true},
        {"\\d{2,4}+\\d", "1234", false},  // possessive: the last digit is not given back
        {"[\\d-]+", "12-3", true},
        {"a+?b", "aaab", true},
        {"[+]+", "++", true},
        {"\\u4E00", "一", true},
        {"^\\d+$", "123\n", false},  // '$' is the very end, not before a final newline
        {"\\s", "\u3000", false},    // ideographic space is not ASCII white space
        {"a.b",
         "a\xff"
         "b",
         false},  // an invalid byte matches no character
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

TEST(RegexTest, TextsOfAnyLengthAreMatched) {
    // Far past the length at which a recursive matcher exhausts the stack.
    std::string longText;
    for (int i = 0; i < 100'000; ++i) longText += (i % 3 == 0) ? "b" : "中";
    EXPECT_TRUE(Regex::fullMatch("(中|b)*", longText));
    EXPECT_TRUE(Regex::fullMatch("[\\u4E00-\\u9FA5b]+", longText));
    EXPECT_FALSE(Regex::fullMatch("(中|b)*", longText + "x"));
    EXPECT_TRUE(Regex::search("x$", longText + "x"));
}

}  // namespace
}  // namespace foundation
