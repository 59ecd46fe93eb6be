/*
 * Checks AnswerText, which quotes texts for console answers, and the length of CommandParser's
 * error for a huge unknown verb. Printable UTF-8, including emoji and U+2028, is kept as it is.
 * Quotes, backslashes and \n \r \t get backslash escapes, and control bytes and every byte of
 * ill-formed UTF-8 become \xHH in upper-case hex. Texts longer than kMaxCharacters characters are
 * cut at a whole character, with "..." after the closing quote. Every quoted result, and the
 * parser's error, must itself be valid UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "automation/AnswerText.h"
#include "automation/CommandParser.h"
#include "foundation/Utf16.h"

using automation::AnswerText;
using automation::CommandParser;

TEST(AnswerTextTest, EscapesWhatCannotBePrintedAndKeepsWhatCan) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"晚风小夜曲的直播间", "\"晚风小夜曲的直播间\""},
        {"say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {std::string("nul\0bell\x07 del\x7f", 14), "\"nul\\x00bell\\x07 del\\x7F\""},
        {"\xF0\x9F\x98\x80 \xE2\x80\xA8", "\"\xF0\x9F\x98\x80 \xE2\x80\xA8\""},  // emoji and U+2028 are valid text
        {"\xC2\x85next", "\"\\xC2\\x85next\""},                                 // a C1 control
        {"\xFF\xFE", "\"\\xFF\\xFE\""},                                           // no UTF-8 at all
        {"\xC0\xAF", "\"\\xC0\\xAF\""},                                           // overlong '/'
        {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},                                 // a lone surrogate
        {"\xF4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\""},                       // past U+10FFFF
        {"cut \xE5\xA5", "\"cut \\xE5\\xA5\""},                                   // a sequence broken off
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerText::quoted(c.in), c.out) << c.in;
        // The answer is valid UTF-8 even when the input was not, because each bad byte is written
        // out as four ASCII characters.
        EXPECT_TRUE(foundation::Utf16::isValidUtf8(AnswerText::quoted(c.in))) << c.in;
    }
    // id prefixes '#' and escapes the same way as quoted, without the quotes.
    EXPECT_EQ(AnswerText::id("list\n2"), "#list\\n2");
}

TEST(AnswerTextTest, StopsAfterItsCharactersWholeAndSaysSo) {
    const std::string chinese(300, 'x');
    // Of 300 characters, kMaxCharacters are kept, then the closing quote, then "...".
    EXPECT_EQ(AnswerText::quoted(chinese), "\"" + std::string(AnswerText::kMaxCharacters, 'x') + "\"...");
    std::string wide;
    // Each character here is three bytes, so the limit counts characters, not bytes, and the cut
    // never splits one.
    for (int i = 0; i < 100; ++i) wide += "好";
    const std::string shown = AnswerText::quoted(wide);
    // The 5 extra characters are the two quotes and the three dots.
    EXPECT_EQ(foundation::Utf16::characterCount(shown), AnswerText::kMaxCharacters + 5);  // quotes and "..."
    EXPECT_TRUE(foundation::Utf16::isValidUtf8(shown));
    // A text of exactly kMaxCharacters characters is the boundary: it is kept whole and gets no
    // "...".
    const std::string exact(AnswerText::kMaxCharacters, 'y');
    EXPECT_EQ(AnswerText::quoted(exact), "\"" + exact + "\"");
}

// An unknown verb of 1 MiB, of ASCII or of bytes that are not UTF-8, still gives an error under
// 500 bytes. The error starts with the unknown-command wording and is valid UTF-8, so the verb is
// shortened and escaped before it is shown.
TEST(AnswerTextTest, AMegabyteLineGetsAShortAnswer) {
    for (const std::string& verb : {std::string(1 << 20, 'z'), std::string(1 << 20, '\xFF')}) {
        const auto parsed = CommandParser::parse(verb + " now");
        ASSERT_FALSE(parsed.command);
        EXPECT_LT(parsed.error.size(), 500u);
        EXPECT_EQ(parsed.error.rfind("unknown command \"", 0), 0u) << parsed.error.substr(0, 100);
        EXPECT_TRUE(foundation::Utf16::isValidUtf8(parsed.error));
    }
}
