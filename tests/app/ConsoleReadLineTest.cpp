// The console's line reader: lines as they come, and a line past the cap answered as an error
// without holding more than the cap, reading on with the next line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"

namespace {

using LineReader = app::Console;

// Every read of `input` with a cap of `cap` bytes: "line:TEXT", "too long", the end as "end".
std::vector<std::string> reads(const std::string& input, std::size_t cap) {
    std::istringstream in(input);
    std::vector<std::string> out;
    std::string line;
    for (int i = 0; i < 20; ++i) {
        const auto read = LineReader::readLine(in, line, cap);
        if (read == LineReader::LineRead::End) {
            out.push_back("end");
            break;
        }
        out.push_back(read == LineReader::LineRead::Line ? "line:" + line : "too long");
        if (read == LineReader::LineRead::TooLong) {
            EXPECT_TRUE(line.empty());
        }
    }
    return out;
}

}  // namespace

TEST(ConsoleReadLineTest, ReadsLinesUpToTheCapAndAnswersLongerOnesAsTooLong) {
    const struct {
        std::string input;
        std::vector<std::string> expected;
    } cases[] = {
        {"dump\nback\n", {"line:dump", "line:back", "end"}},
        {"dump\nback", {"line:dump", "line:back", "end"}},  // the last line without its break
        {"", {"end"}},
        {"\n\n", {"line:", "line:", "end"}},
        {"12345678\n", {"line:12345678", "end"}},  // exactly the cap
        {"123456789\nback\n", {"too long", "line:back", "end"}},
        {"123456789", {"too long", "end"}},  // no line break ever comes
        {std::string(1000, 'x') + "\n\nquit\n", {"too long", "line:", "line:quit", "end"}},
        {"a\r\nb\n", {"line:a\r", "line:b", "end"}},  // a carriage return is the parser's blank
    };
    for (const auto& c : cases) EXPECT_EQ(reads(c.input, 8), c.expected) << c.input;
}
