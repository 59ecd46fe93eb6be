/*
 * Checks the Utf16 helpers, which measure, cut, search and convert UTF-8 strings by UTF-16 code
 * units. Every cut must land on a code point boundary, and the character-aware calls must also
 * land on a grapheme cluster boundary. The conversion cases check that valid text round-trips and
 * that broken input is repaired with U+FFFD or rejected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Utf16.h"

namespace foundation {
namespace {

// Texts used below, spelled out so the code points are unambiguous.
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, 2 units
// Each of the three emoji takes 2 units and each joiner takes 1, so the total is 2+1+2+1+2 = 8
// units, all in one character.
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D"                                  // man ZWJ
    "\xF0\x9F\x91\xA9\xE2\x80\x8D"                                  // woman ZWJ
    "\xF0\x9F\x91\xA7";                                             // girl: 8 units
// Two regional indicators of 2 units each make 4 units, and they count as one character.
const std::string kChinaFlag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";  // C N regional pair
const std::string kUsFlag = "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8";
// Two supplementary code points make 4 units, and they count as one character.
const std::string kThumbTone = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up + skin tone
const std::string kEAcute = "e\xCC\x81";                            // e + combining acute
// Three BMP code points make 3 units, and they form a single character.
const std::string kKeycap = "1\xEF\xB8\x8F\xE2\x83\xA3";            // 1 VS16 keycap

// Each BMP code point counts 1 unit, whatever its UTF-8 byte length, so "中文" is 2. The inputs also
// listed as bad in the conversions test count one unit per byte.
TEST(Utf16Test, LengthCountsUtf16Units) {
    struct Case {
        std::string text;
        std::size_t units;
    };
    const std::vector<Case> cases = {
        {"", 0},         {"abc", 3},          {"中文", 2},  {kGrin, 2},  {"a" + kGrin + "b", 4},
        {kFamily, 8},    {kChinaFlag, 4},     {kEAcute, 2}, {"\xFF", 1}, {"a\xE4\xB8", 3},
        {"\xC0\xAF", 2}, {"\xED\xA0\x80", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16::length(c.text), c.units) << c.text;
}

TEST(Utf16Test, RangeOperationsNeverSplitACodePoint) {
    const std::string text = "中文" + kGrin + "abc";  // units: 中0 文1 😀2-3 a4 b5 c6
    EXPECT_EQ(Utf16::prefix(text, 2), "中文");
    // Unit 3 falls between the two halves of the emoji, so the cut rounds down to 2.
    EXPECT_EQ(Utf16::prefix(text, 3), "中文") << "a cut inside the pair leaves it out";
    EXPECT_EQ(Utf16::prefix(text, 4), "中文" + kGrin);
    EXPECT_EQ(Utf16::prefix(text, 100), text);

    EXPECT_EQ(Utf16::substring(text, {1, 3}), "文" + kGrin);
    // The start rounds down from 3 to 2, but the end stays at 3+2 = 5, so the result covers units
    // 2 to 5.
    EXPECT_EQ(Utf16::substring(text, {3, 2}), kGrin + "a") << "start inside a pair moves down";
    // The range is clipped to the text's 7 units. A start past the end, as in the next line, gives
    // an empty string.
    EXPECT_EQ(Utf16::substring(text, {6, 10}), "c");
    EXPECT_EQ(Utf16::substring(text, {9, 1}), "");
    EXPECT_EQ(Utf16::suffixFrom(text, 4), "abc");

    EXPECT_EQ(Utf16::dropLast(text, 3), "中文" + kGrin);
    // The text is 4 units long, so dropping 1 leaves 3, which is inside the pair; the result
    // rounds down to 2.
    EXPECT_EQ(Utf16::dropLast("ab" + kGrin, 1), "ab") << "half a pair goes with its pair";
    EXPECT_EQ(Utf16::dropLast("中文", 1), "中");
    EXPECT_EQ(Utf16::dropLast("ab", 5), "");

    EXPECT_EQ(Utf16::replace("你好world", {2, 5}, "世界"), "你好世界");
    EXPECT_EQ(Utf16::replace(text, {2, 2}, "!"), "中文!abc");
    // A location past the end appends the replacement at the end.
    EXPECT_EQ(Utf16::replace("abc", {5, 2}, "d"), "abcd");
    // npos as the length removes everything from the location to the end.
    EXPECT_EQ(Utf16::replace("abc", {1, Utf16::npos}, ""), "a");
}

TEST(Utf16Test, FindReportsUtf16Locations) {
    const std::string text = "中文" + kGrin + "x中文";
    EXPECT_EQ(Utf16::find(text, "中文"), 0u);
    // Searching from unit 1 skips the match at 0. The next "中文" starts after 中 文 😀(2 units) x, at
    // unit 5.
    EXPECT_EQ(Utf16::find(text, "中文", 1), 5u);
    EXPECT_EQ(Utf16::find(text, "x"), 4u);
    EXPECT_EQ(Utf16::find(text, "y"), Utf16::npos);
    // An empty needle reports npos, not 0.
    EXPECT_EQ(Utf16::find(text, ""), Utf16::npos);
    EXPECT_EQ(Utf16::rangeOf(text, "x中"), (Utf16Range{4, 2}));
    EXPECT_EQ(Utf16::rangeOf(text, "nope").location, Utf16::npos);

    // Going from units to bytes and back may round down inside a pair, but it must never come back
    // past the units asked for.
    for (std::size_t units = 0; units <= Utf16::length(text); ++units) {
        const std::size_t byte = Utf16::byteOffset(text, units);
        EXPECT_LE(Utf16::utf16Offset(text, byte), units);
    }
}

TEST(Utf16Test, CharacterAwareCutKeepsClustersWhole) {
    struct Case {
        std::string text;
        std::size_t maxUnits;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {kFamily + "abc", 7, ""},
        {kFamily + "abc", 8, kFamily},
        {kFamily + "abc", 9, kFamily + "a"},
        {kChinaFlag + kUsFlag, 6, kChinaFlag},
        {kChinaFlag + kUsFlag, 8, kChinaFlag + kUsFlag},
        {"ab" + kEAcute, 3, "ab"},
        {kThumbTone + "!", 3, ""},
        {kThumbTone + "!", 4, kThumbTone},
        {kKeycap + "2", 2, ""},
        {"a\r\nb", 2, "a"},
        {"中文中文", 3, "中文中"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16::prefixKeepingCharacters(c.text, c.maxUnits), c.expected)
            << c.text << " / " << c.maxUnits;
    }
    // The six characters are: the family, two flags, e with accent, 中, and the keycap.
    EXPECT_EQ(Utf16::characterCount(kFamily + kChinaFlag + kUsFlag + kEAcute + "中" + kKeycap), 6u);
    // Three regional indicators: a flag and a lone one.
    EXPECT_EQ(Utf16::characterCount(kChinaFlag + "\xF0\x9F\x87\xBA"), 2u);
}

TEST(Utf16Test, ConversionsRoundTripAndRepairBrokenInput) {
    const std::string text = "a中" + kGrin + kEAcute;
    EXPECT_EQ(Utf16::fromUtf16(Utf16::toUtf16(text)), text);
    EXPECT_EQ(Utf16::toUtf16(text).size(), Utf16::length(text));
    EXPECT_EQ(Utf16::fromUtf32(Utf16::toUtf32(text)), text);
    // The unpaired high surrogate becomes U+FFFD, written here as its UTF-8 bytes, and the 'b'
    // after it survives.
    EXPECT_EQ(Utf16::fromUtf16(u"a\xD83D"
                               u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf16::toUtf32("\xFF"
                             "a"),
              std::u32string(U"\uFFFDa"));

    EXPECT_TRUE(Utf16::isValidUtf8(text));
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80"}) {
        EXPECT_FALSE(Utf16::isValidUtf8(bad)) << bad;
    }
}

}  // namespace
}  // namespace foundation
