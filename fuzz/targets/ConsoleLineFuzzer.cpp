// Console command lines: a line read into a command. Whatever it holds, the reading answers a
// command, an error or nothing (blank, comment), never both; a command keeps the rules of its
// verb; and the command written back as a line reads as the same command (JSON for receive and
// push also as written, unquoted, where a line can hold it).
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "automation/Command.h"
#include "automation/CommandParser.h"

namespace {

using automation::Command;

// Escapes quote, backslash, newline and tab so the text reads back exactly; every other byte,
// carriage return and NUL included, passes through unchanged. For example, the text a"b is written
// as "a\"b".
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// Plain decimal digits, as short as reads back to the same value.
std::string secondsWord(double seconds) {
    // Negative zero also compares equal to zero, so it is written as 0 too.
    if (seconds == 0) return "0";
    // The longest fixed output, for the smallest subnormal, is about 330 characters, so 512 is
    // enough; if to_chars ever ran out, the check aborts.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QV_FUZZ_CHECK(result.ec == std::errc());
    return std::string(buffer, result.ptr);
}

// A view is aimed at either by id, written #id, or by its text, written quoted; an empty id means
// the text is the target.
std::string target(const Command& command) {
    return command.id.empty() ? quoted(command.text) : "#" + command.id;
}

std::string lineOf(const Command& command) {
    // The direction is cast to an index here, so this order must follow the enum's values.
    static constexpr const char* kDirections[] = {"left", "right", "up", "down"};
    // Each verb is written with only the fields it uses, so a field the parser sets but the line
    // omits shows up as a mismatch in same().
    switch (command.verb) {
        case Command::Verb::Dump:
            return "dump";
        case Command::Verb::Back:
            return "back";
        case Command::Verb::Quit:
            return "quit";
        case Command::Verb::Help:
            return "help";
        case Command::Verb::Tap:
            return "tap " + target(command);
        case Command::Verb::TapAt:
            // The coordinates are joined by a comma with no blank: x 12.5 and y 0 give tap 12.5,0.
            return "tap " + secondsWord(command.x) + "," + secondsWord(command.y);
        case Command::Verb::Type:
            return "type #" + command.id + " " + quoted(command.text);
        case Command::Verb::Clear:
            return "clear #" + command.id;
        case Command::Verb::Swipe:
            // The view is optional for swipe; without an id only the direction is written, as in
            // swipe up.
            return std::string("swipe ") + kDirections[static_cast<int>(command.direction)] +
                   (command.id.empty() ? "" : " #" + command.id);
        case Command::Verb::Scroll:
            return "scroll #" + command.id + " " + quoted(command.text);
        case Command::Verb::Wait:
            return "wait " + secondsWord(command.seconds);
        case Command::Verb::WaitFor:
            // A bare wait with seconds is Wait; a target before the seconds makes it WaitFor,
            // while gone and images are keywords written first.
            return "wait " + target(command) + " " + secondsWord(command.seconds);
        case Command::Verb::WaitGone:
            return "wait gone " + target(command) + " " + secondsWord(command.seconds);
        case Command::Verb::WaitImages:
            return "wait images " + secondsWord(command.seconds);
        case Command::Verb::Screenshot:
            return "screenshot " + quoted(command.text);
        case Command::Verb::Receive:
            // The interval is written only when it is positive, so a receive with zero seconds
            // reads back with zero.
            return "receive " + quoted(command.text) +
                   (command.seconds > 0 ? " --every " + secondsWord(command.seconds) : "");
        case Command::Verb::Push:
            return "push " + quoted(command.text);
        case Command::Verb::Pick:
            // With an empty text, this gives a bare pick rather than pick followed by an empty
            // quoted string.
            return command.text.empty() ? "pick" : "pick " + quoted(command.text);
    }
    return {};
}

// At least one character must come before the extension, so .png alone is refused; only ASCII
// letters are lowered, so a.PNG passes.
bool endsWithPng(const std::string& path) {
    if (path.size() <= 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".png";
}

// These are per-verb rules a parsed command must keep. For example, tap needs exactly one of id
// and text, never both and never neither.
void checkRules(const Command& c) {
    switch (c.verb) {
        case Command::Verb::Tap:
        case Command::Verb::WaitFor:
        case Command::Verb::WaitGone:
            QV_FUZZ_CHECK(c.id.empty() != c.text.empty());
            break;
        case Command::Verb::TapAt:
            // Negative zero passes, since it compares equal to zero.
            QV_FUZZ_CHECK(std::isfinite(c.x) && c.x >= 0 && std::isfinite(c.y) && c.y >= 0);
            break;
        case Command::Verb::Type:
        case Command::Verb::Clear:
            QV_FUZZ_CHECK(!c.id.empty());
            break;
        case Command::Verb::Scroll:
            QV_FUZZ_CHECK(!c.id.empty() && !c.text.empty());
            break;
        case Command::Verb::Screenshot:
            QV_FUZZ_CHECK(endsWithPng(c.text));
            break;
        case Command::Verb::Receive:
            // For receive, seconds is the --every interval, and zero means none.
            QV_FUZZ_CHECK(!c.text.empty() && std::isfinite(c.seconds) && c.seconds >= 0);
            break;
        case Command::Verb::Push:
            QV_FUZZ_CHECK(!c.text.empty());
            break;
        default:
            break;
    }
    // A view's id is one unquoted word.
    QV_FUZZ_CHECK(c.id.find_first_of(" \t\r\"") == std::string::npos);
    // Every wait form carries a timeout, and it must lie in the range secondsWord writes back.
    if (c.verb == Command::Verb::Wait || c.verb == Command::Verb::WaitFor || c.verb == Command::Verb::WaitGone ||
        c.verb == Command::Verb::WaitImages) {
        QV_FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0);
    }
}

// Direction counts only for swipe, since other verbs may leave it at any value. The doubles
// compare with ==, so 0 and -0 match.
bool same(const Command& a, const Command& b) {
    return a.verb == b.verb && a.id == b.id && a.text == b.text && a.seconds == b.seconds && a.x == b.x &&
           a.y == b.y && (a.verb != Command::Verb::Swipe || a.direction == b.direction);
}

// The JSON of receive and push written as it is, to the end of the line: possible for a text
// that starts as JSON does, holds no line break and does not end in a blank.
bool writableRaw(const Command& c) {
    // A receive with an interval is left out, because --every would follow the JSON on the same
    // line.
    if ((c.verb != Command::Verb::Receive && c.verb != Command::Verb::Push) || c.seconds > 0) return false;
    const std::string& t = c.text;
    if (t.empty() || (t.front() != '{' && t.front() != '[') || t.find('\n') != std::string::npos) return false;
    const char last = t.back();
    // For example, {"a":1} qualifies, but the same text followed by a space does not.
    return last != ' ' && last != '\t' && last != '\r';
}

}  // namespace

// Parses one line, then checks that the result is a command or an error but not both, and that the
// verb's rules hold. It then writes the command back and parses it again, requiring the same
// command. Receive and push JSON is also tried unquoted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto parsed = automation::CommandParser::parse(line);
    // Blank lines and comments give neither, so only holding both counts as broken.
    QV_FUZZ_CHECK(!(parsed.command && !parsed.error.empty()));
    if (!parsed.command) return 0;
    checkRules(*parsed.command);

    const std::string written = lineOf(*parsed.command);
    const auto again = automation::CommandParser::parse(written);
    // Prints the written line and the parser's reason before the check below aborts, so the report
    // shows what failed to read back.
    if (!again.command) std::fprintf(stderr, "written back as [%s]: %s\n", written.c_str(), again.error.c_str());
    QV_FUZZ_CHECK(again.command && same(*again.command, *parsed.command));
    if (writableRaw(*parsed.command)) {
        // The raw form is the verb, one blank and the text as it is, as in push {"k":1}.
        const std::string raw = (parsed.command->verb == Command::Verb::Receive ? "receive " : "push ") + parsed.command->text;
        const auto rawAgain = automation::CommandParser::parse(raw);
        QV_FUZZ_CHECK(rawAgain.command && same(*rawAgain.command, *parsed.command));
    }
    return 0;
}
