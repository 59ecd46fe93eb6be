#include <gtest/gtest.h>

#include <string>

#include "automation/CommandParser.h"

using automation::Command;
using automation::CommandParser;

namespace {

std::string verbName(Command::Verb verb) {
    switch (verb) {
        case Command::Verb::Dump:
            return "dump";
        case Command::Verb::Tap:
            return "tap";
        case Command::Verb::Type:
            return "type";
        case Command::Verb::Back:
            return "back";
        case Command::Verb::Swipe:
            return "swipe";
        case Command::Verb::Scroll:
            return "scroll";
        case Command::Verb::Wait:
            return "wait";
        case Command::Verb::WaitFor:
            return "wait-for";
        case Command::Verb::Screenshot:
            return "screenshot";
        case Command::Verb::Quit:
            return "quit";
        case Command::Verb::Help:
            return "help";
        case Command::Verb::Receive:
            return "receive";
        case Command::Verb::Push:
            return "push";
        case Command::Verb::Pick:
            return "pick";
    }
    return "?";
}

std::string directionName(Command::Direction d) {
    switch (d) {
        case Command::Direction::Left:
            return "left";
        case Command::Direction::Right:
            return "right";
        case Command::Direction::Up:
            return "up";
        case Command::Direction::Down:
            return "down";
    }
    return "?";
}

// A parsed line in one comparable text: "verb id=.. text=.. seconds=.. dir=..",
// "-" for a line that says nothing, "error: ..." for an unusable one.
std::string describe(const CommandParser::Parsed& parsed) {
    if (!parsed.error.empty()) return "error: " + parsed.error;
    if (!parsed.command) return "-";
    const Command& c = *parsed.command;
    std::string out = verbName(c.verb);
    if (!c.id.empty()) out += " id=" + c.id;
    if (!c.text.empty()) out += " text=[" + c.text + "]";
    if (c.verb == Command::Verb::Wait || c.verb == Command::Verb::WaitFor ||
        (c.verb == Command::Verb::Receive && c.seconds > 0)) {
        out += " seconds=" + std::to_string(c.seconds).substr(0, 4);
    }
    if (c.verb == Command::Verb::Swipe) out += " dir=" + directionName(c.direction);
    if (c.readsFile()) out += " file";
    return out;
}

}  // namespace

TEST(CommandParserTest, ReadsWordsQuotesEscapesAndEveryCommand) {
    const char* kDecimal = "error: seconds are written in decimal, like 2 or 0.5 (quote a text that looks like a number)";
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        // Words, quotes and escapes.
        {"tap OK", "tap text=[OK]"},
        {"  tap\t OK \r", "tap text=[OK]"},
        {"tap \"Sign in\"", "tap text=[Sign in]"},
        {"tap \"say \\\"hi\\\" \\\\ now\"", "tap text=[say \"hi\" \\ now]"},
        {"type #bio \"one\\ntwo\\tend\"", "type id=bio text=[one\ntwo\tend]"},
        {"tap Sign\" in\"", "tap text=[Sign in]"},
        {"tap back\\slash", "tap text=[back\\slash]"},
        {"tap \"#1 pick\"", "tap text=[#1 pick]"},
        {"tap \"#login\"", "tap text=[#login]"},
        {"tap #login", "tap id=login"},
        {"type #code \"\"", "type id=code"},
        // Silent lines.
        {"", "-"},
        {"   ", "-"},
        {"# a comment with \"an open quote", "-"},
        {"   # indented comment", "-"},
        // Every command.
        {"dump", "dump"},
        {"back", "back"},
        {"quit", "quit"},
        {"help", "help"},
        {"swipe left", "swipe dir=left"},
        {"swipe up #banner", "swipe id=banner dir=up"},
        {"swipe down", "swipe dir=down"},
        {"swipe right", "swipe dir=right"},
        {"scroll #list \"Row 40\"", "scroll id=list text=[Row 40]"},
        {"wait 2", "wait seconds=2.00"},
        {"wait 0.5", "wait seconds=0.50"},
        {"wait Ready", "wait-for text=[Ready] seconds=10.0"},
        {"wait \"2\"", "wait-for text=[2] seconds=10.0"},
        {"wait \"Signed in\" 3", "wait-for text=[Signed in] seconds=3.00"},
        {"wait #avatar 1.5", "wait-for id=avatar seconds=1.50"},
        {"screenshot shot.png", "screenshot text=[shot.png]"},
        {"screenshot \"my shots/Home.PNG\"", "screenshot text=[my shots/Home.PNG]"},
        {"receive notices.json", "receive text=[notices.json] file"},
        {"receive \"{\\\"from\\\": \\\"syslogic\\\"}\"", "receive text=[{\"from\": \"syslogic\"}]"},
        {"receive \" [1]\"", "receive text=[ [1]]"},
        {"receive gifts.json --every 2.5", "receive text=[gifts.json] seconds=2.50 file"},
        {"push room.json", "push text=[room.json] file"},
        {"push \"{}\"", "push text=[{}]"},
        {"pick \"my pictures/cat.jpg\"", "pick text=[my pictures/cat.jpg] file"},
        {"pick", "pick"},
        // Unusable lines.
        {"tap \"Sign in", "error: a quoted text is not closed"},
        {"tap \"end\\", "error: a quoted text is not closed"},
        {"tap \"a\\qb\"",
         "error: unknown escape in a quoted text (\\\" \\\\ \\n and \\t are known)"},
        {"frobnicate now", "error: unknown command \"frobnicate\" (help lists the commands)"},
        {"Tap OK", "error: unknown command \"Tap\" (help lists the commands)"},
        {"\"tap\" OK", "error: a line starts with a command (help lists them)"},
        {"dump now", "error: dump takes no arguments"},
        {"tap", "error: tap needs one TEXT or #ID (quote a text with blanks)"},
        {"tap Sign in", "error: tap needs one TEXT or #ID (quote a text with blanks)"},
        {"tap \"\"", "error: tap needs one TEXT or #ID (quote a text with blanks)"},
        {"tap #", "error: '#' needs the view's id after it"},
        {"type #name", "error: type needs #ID and one TEXT (quote a text with blanks)"},
        {"type name Ann", "error: type needs #ID and one TEXT (quote a text with blanks)"},
        {"type #name Ann Lee", "error: type needs #ID and one TEXT (quote a text with blanks)"},
        {"swipe", "error: swipe needs left, right, up or down, then an optional #ID"},
        {"swipe sideways", "error: swipe needs left, right, up or down, then an optional #ID"},
        {"swipe left banner", "error: swipe needs left, right, up or down, then an optional #ID"},
        {"scroll #list",
         "error: scroll needs #ID and the TEXT of a row (quote a text with blanks)"},
        {"scroll list Row",
         "error: scroll needs #ID and the TEXT of a row (quote a text with blanks)"},
        {"wait", "error: wait needs SECONDS, or a TEXT or #ID and optional SECONDS"},
        // Seconds are decimal: what strtod would read otherwise is refused, not guessed at.
        {"wait -1", kDecimal},
        {"wait inf", kDecimal},
        {"wait 0x10", kDecimal},
        {"wait 1e3", kDecimal},
        {"wait 5.", kDecimal},
        {"wait +2", kDecimal},
        {"wait Ready 0x10", kDecimal},
        {"wait \"0x10\"", "wait-for text=[0x10] seconds=10.0"},
        {"wait .5", "wait seconds=0.50"},
        {"wait 1.2.3", "wait-for text=[1.2.3] seconds=10.0"},
        {"receive", "error: receive needs a FILE or JSON of messages, then optionally --every SECONDS"},
        {"receive a.json --every", "error: receive needs a FILE or JSON of messages, then optionally --every SECONDS"},
        {"receive a.json every 2", "error: receive needs a FILE or JSON of messages, then optionally --every SECONDS"},
        {"receive a.json --every 0", "error: --every needs a number of seconds above 0"},
        {"receive a.json --every 0x2", kDecimal},
        {"push", "error: push needs one FILE or JSON payload"},
        {"push a.json b.json", "error: push needs one FILE or JSON payload"},
        {"pick a.png b.png", "error: pick needs one picture FILE, or nothing to cancel the pick"},
        {"pick \"\"", "error: pick needs one picture FILE, or nothing to cancel the pick"},
        {"wait Ready soon", "error: wait needs SECONDS, or a TEXT or #ID and optional SECONDS"},
        {"wait Ready \"3\"", "error: wait needs SECONDS, or a TEXT or #ID and optional SECONDS"},
        {"screenshot", "error: screenshot needs one FILE.png"},
        {"screenshot shot.jpg", "error: screenshot needs one FILE.png"},
        {"screenshot .png", "error: screenshot needs one FILE.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(CommandParser::parse(c.line)), c.expected) << "line: " << c.line;
    }
}

TEST(CommandParserTest, ErrorsNeverRepeatTheLinesArguments) {
    // A typed password must not come back in an answer, whatever is wrong with its line.
    for (const char* line :
         {"type #password \"hunter2", "type #password hunter2 extra", "type password hunter2",
          "type #password \"hunter2\\x\"", "tyep #password hunter2"}) {
        const auto parsed = CommandParser::parse(line);
        EXPECT_FALSE(parsed.command) << line;
        EXPECT_EQ(parsed.error.find("hunter2"), std::string::npos) << parsed.error;
    }
}
