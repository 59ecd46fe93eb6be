/*
 * Checks CommandParser::parse on single lines. The describe helper turns each parse into one
 * comparable string, so that a case table can state the verb, id, text, seconds, swipe direction,
 * tap point and file flag, or the exact error, in one expected value. The first test covers words,
 * quotes, escapes, silent lines, every verb and its usage errors. The second covers tap points,
 * clear, wait gone, wait images and receive or push with raw JSON. The third checks that no error
 * echoes the line's arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "automation/CommandParser.h"

using automation::Command;
using automation::CommandParser;

namespace {

// Maps each Verb to the word the tables expect; the return after the switch covers a value that no
// case names.
std::string verbName(Command::Verb verb) {
    switch (verb) {
        case Command::Verb::Dump:
            return "dump";
        case Command::Verb::Tap:
            return "tap";
        case Command::Verb::TapAt:
            return "tap-at";
        case Command::Verb::Type:
            return "type";
        case Command::Verb::Clear:
            return "clear";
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
        case Command::Verb::WaitGone:
            return "wait-gone";
        case Command::Verb::WaitImages:
            return "wait-images";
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

// Maps each swipe Direction to the word the tables expect, in the same way as verbName.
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
    // An error is checked first, so an unusable line is described only by its message.
    if (!parsed.error.empty()) return "error: " + parsed.error;
    // No command and no error means a silent line, such as a blank line or a comment.
    if (!parsed.command) return "-";
    const Command& c = *parsed.command;
    std::string out = verbName(c.verb);
    // An empty id or text is left out, so `type #code ""` reads "type id=code".
    if (!c.id.empty()) out += " id=" + c.id;
    if (!c.text.empty()) out += " text=[" + c.text + "]";
    // Seconds are shown for the four waits and for a receive repeated with --every; a plain
    // receive has 0 and shows none.
    if (c.verb == Command::Verb::Wait || c.verb == Command::Verb::WaitFor || c.verb == Command::Verb::WaitGone ||
        c.verb == Command::Verb::WaitImages || (c.verb == Command::Verb::Receive && c.seconds > 0)) {
        // to_string gives six decimals, and the first four characters keep enough: 2 gives "2.00",
        // 0.5 gives "0.50", 10 gives "10.0".
        out += " seconds=" + std::to_string(c.seconds).substr(0, 4);
    }
    if (c.verb == Command::Verb::Swipe) out += " dir=" + directionName(c.direction);
    // Five characters per coordinate: 187.5 gives "187.5", 600 gives "600.0" and 0 gives "0.000".
    if (c.verb == Command::Verb::TapAt) out += " at=" + std::to_string(c.x).substr(0, 5) + "," + std::to_string(c.y).substr(0, 5);
    // "file" marks a text taken as a file name to read; the tables show it for receive, push and
    // pick of a name, but not for inline JSON or for screenshot.
    if (c.readsFile()) out += " file";
    return out;
}

}  // namespace

// Each case is a line and the describe string it must give, including the exact usage message for
// each verb.
TEST(CommandParserTest, ReadsWordsQuotesEscapesAndEveryCommand) {
    // One message for every seconds value that is not plain decimal; strtod would accept these
    // forms, but the parser refuses them.
    const char* kDecimal = "error: seconds are written in decimal, like 2 or 0.5 (quote a text that looks like a number)";
    // In the table: `#x` is an id only when unquoted, an empty quoted text is refused by tap but
    // allowed by type, and a bare `wait WORD` waits for text with 10 s by default. `.5` passes as
    // seconds, while `5.`, `+2`, `1e3`, `0x10`, `inf` and `-1` are refused. `1.2.3`, which is not
    // a number, is taken as text.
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
        {"tap", "error: tap needs one TEXT, #ID or X,Y (quote a text with blanks)"},
        {"tap Sign in", "error: tap needs one TEXT, #ID or X,Y (quote a text with blanks)"},
        {"tap \"\"", "error: tap needs one TEXT, #ID or X,Y (quote a text with blanks)"},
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
    // Each failure prints the line, since the expected strings alone do not show which row broke.
    for (const auto& c : cases) {
        EXPECT_EQ(describe(CommandParser::parse(c.line)), c.expected) << "line: " << c.line;
    }
}

// Covers tap points, clear, wait gone, wait images and raw JSON tails.
TEST(CommandParserTest, ReadsPointsClearsAndTheWaitsForWhatGoesAndForPictures) {
    // The usage for wait gone, which needs something to wait for.
    const char* kGoneUsage = "error: wait gone needs a TEXT or #ID and optional SECONDS";
    // `wait gone 5` gets the usage plus a hint: a bare number there is refused rather than taken
    // as text, and quoting it makes it a text.
    const std::string gone = std::string(kGoneUsage) + " (quote a text that looks like a number)";
    // In the table: a tap point is two unsigned plain decimals, and anything else stays a text. A
    // y of 400 digits is no point in the window. JSON that starts after receive or push runs raw
    // to the end of the line, so a following `--every 2` is part of the text. `receive{}` is a
    // single unknown word.
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        // A point of the window: two plain decimals; anything else is a text, as before.
        {"tap 187.5,600", "tap-at at=187.5,600.0"},
        {"tap 0,0", "tap-at at=0.000,0.000"},
        {"tap \"187,600\"", "tap text=[187,600]"},
        {"tap 1,2,3", "tap text=[1,2,3]"},
        {"tap -1,2", "tap text=[-1,2]"},
        {"tap 1e3,2", "tap text=[1e3,2]"},
        {"tap 12,", "tap text=[12,]"},
        {"tap 1,2 3,4", "error: tap needs one TEXT, #ID or X,Y (quote a text with blanks)"},
        {"tap 1," + std::string(400, '9'), "error: tap X,Y needs a point in the window"},
        // Emptying a field.
        {"clear #PSDTextField", "clear id=PSDTextField"},
        {"clear", "error: clear needs one #ID"},
        {"clear name", "error: clear needs one #ID"},
        {"clear \"#name\"", "error: clear needs one #ID"},
        {"clear #a #b", "error: clear needs one #ID"},
        {"clear #", "error: '#' needs the view's id after it"},
        // Waiting for something to go.
        {"wait gone \"登录成功\"", "wait-gone text=[登录成功] seconds=10.0"},
        {"wait gone Toast 3", "wait-gone text=[Toast] seconds=3.00"},
        {"wait gone #hud 0.5", "wait-gone id=hud seconds=0.50"},
        {"wait gone \"5\"", "wait-gone text=[5] seconds=10.0"},
        {"wait gone 5", gone},
        {"wait gone Toast soon", "error: wait needs SECONDS, or a TEXT or #ID and optional SECONDS"},
        {"wait gone Toast 0x3", "error: seconds are written in decimal, like 2 or 0.5 (quote a text that looks like a number)"},
        {"wait gone Toast 3 4", "error: wait needs SECONDS, or a TEXT or #ID and optional SECONDS"},
        // The word alone, or quoted, is still a text to wait for.
        {"wait gone", "wait-for text=[gone] seconds=10.0"},
        {"wait gone 2", gone},
        {"wait \"gone\" 2", "wait-for text=[gone] seconds=2.00"},
        // Waiting for pictures.
        {"wait images", "wait-images seconds=10.0"},
        {"wait images 4.5", "wait-images seconds=4.50"},
        {"wait \"images\"", "wait-for text=[images] seconds=10.0"},
        {"wait images later", "error: wait needs SECONDS, or a TEXT or #ID and optional SECONDS"},
        {"wait images 2 3", "error: wait needs SECONDS, or a TEXT or #ID and optional SECONDS"},
        // JSON for receive and push as written, to the end of the line, blanks after it dropped.
        {"receive {\"from\": \"syslogic\", \"text\": \"a \\\"b\\\" \\u00e9\"}  ",
         "receive text=[{\"from\": \"syslogic\", \"text\": \"a \\\"b\\\" \\u00e9\"}]"},
        {"  receive\t[1, 2]", "receive text=[[1, 2]]"},
        {"push {\"pType\": \"1\"}", "push text=[{\"pType\": \"1\"}]"},
        {"receive {\"a\": 1} --every 2", "receive text=[{\"a\": 1} --every 2]"},
        {"receive {not json", "receive text=[{not json]"},
        {"receive{}", "error: unknown command \"receive{}\" (help lists the commands)"},
        {"receive notices.json --every 2", "receive text=[notices.json] seconds=2.00 file"},
    };
    // The same check as the first test, over std::string lines so they can be built with
    // concatenation.
    for (const auto& c : cases) {
        EXPECT_EQ(describe(CommandParser::parse(c.line)), c.expected) << "line: " << c.line;
    }
}

// The password is put in lines that fail in different ways: an unclosed quote, an extra word, a
// missing '#', an unknown escape and a misspelled verb. None of the errors may contain it.
TEST(CommandParserTest, ErrorsNeverRepeatTheLinesArguments) {
    // A typed password must not come back in an answer, whatever is wrong with its line.
    for (const char* line :
         {"type #password \"hunter2", "type #password hunter2 extra", "type password hunter2",
          "type #password \"hunter2\\x\"", "tyep #password hunter2"}) {
        const auto parsed = CommandParser::parse(line);
        // None of these lines may yield a command, so each reaches the error path being checked.
        EXPECT_FALSE(parsed.command) << line;
        EXPECT_EQ(parsed.error.find("hunter2"), std::string::npos) << parsed.error;
    }
}
