/*
 * Turns one console line into a Command or an error message. parse first drops comment lines, then
 * lets rawJson take receive and push lines whose argument is bare JSON, then split breaks the rest
 * into words, honouring double quotes and four escapes. The first word picks the verb, and each
 * verb's branch checks the argument count and reads ids, targets, points and seconds through the
 * helpers above it. A failure returns a Parsed holding only the message; blank and comment lines
 * return an empty Parsed. summary is the help text for these rules.
 */
#include "automation/CommandParser.h"

#include "automation/AnswerText.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace automation {

namespace {

// A word and whether any part of it was quoted; a quoted word is never read as a verb, an id, a
// point, seconds or --every.
struct Word {
    std::string text;
    bool quoted = false;
};

// A line feed is no blank, so one left in the line stays inside the word it touches.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words; false (and `error`) for an unclosed quote or an
// unknown escape.
bool split(std::string_view line, std::vector<Word>& words, std::string& error) {
    size_t i = 0;
    for (;;) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) return true;
        Word word;
        // Quotes may open mid-word and the word carries on after them: ab"c d"e is one word, abc
        // de, marked quoted. An empty pair "" gives a quoted empty word, which is why callers
        // check for empty text.
        while (i < line.size() && !isBlank(line[i])) {
            // Outside quotes a backslash is an ordinary character.
            if (line[i] != '"') {
                word.text += line[i++];
                continue;
            }
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size() && !closed) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                } else if (c != '\\') {
                    word.text += c;
                } else if (i < line.size()) {
                    switch (line[i++]) {
                        case '"':
                            word.text += '"';
                            break;
                        case '\\':
                            word.text += '\\';
                            break;
                        case 'n':
                            word.text += '\n';
                            break;
                        case 't':
                            word.text += '\t';
                            break;
                        default:
                            error =
                                "unknown escape in a quoted text (\\\" \\\\ \\n and \\t are known)";
                            return false;
                    }
                }
            }
            // Also reached when a backslash is the last character of the line: it adds nothing,
            // and the quote counts as unclosed.
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        }
        words.push_back(std::move(word));
    }
}

// A quoted "#x" is a text to find, not an id; a bare "#" passes here and takeId refuses it.
bool isId(const Word& word) {
    return !word.quoted && !word.text.empty() && word.text[0] == '#';
}

// Decimal digits with at most one point between them ("2", "0.5", ".5"): no sign, exponent,
// hexadecimal or "inf", which strtod would read too.
bool isDecimal(const std::string& text) {
    bool digits = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Examples: "2", "0.5" and ".5" pass; "5.", "." and "" fail, the empty one on digits before
    // back() is reached.
    return digits && text.back() != '.';
}

// Whatever strtod reads whole as a number (decimal or not).
bool looksNumeric(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // end must reach the terminator: "1e3", "0x10", "-1" and "inf" pass, "2s" does not.
    return *end == '\0';
}

// A number of seconds written as a plain decimal word ("2", "0.5").
std::optional<double> secondsIn(const Word& word) {
    if (word.quoted || !isDecimal(word.text)) return std::nullopt;
    // Never signed, since isDecimal allows no sign; a string of hundreds of digits can still give
    // infinity.
    return std::strtod(word.text.c_str(), nullptr);
}

bool endsWithPng(const std::string& path) {
    // A path of four characters or fewer, ".png" included, is refused; the suffix is compared
    // case-insensitively, so SHOT.PNG passes.
    if (path.size() <= 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

constexpr const char* kDecimalSeconds = "seconds are written in decimal, like 2 or 0.5 (quote a text that looks like a number)";

// Parsed is built as command then error: fail holds only the message, done only the command.
CommandParser::Parsed fail(std::string error) {
    return {std::nullopt, std::move(error)};
}
CommandParser::Parsed done(Command command) {
    return {std::move(command), {}};
}

// "receive {...}" or "push [...]": the verb, blanks, then a JSON object or list that runs to the
// end of the line (blanks after it dropped), taken as written: no quotes, no escapes. None when
// the line is not one.
std::optional<CommandParser::Parsed> rawJson(std::string_view line) {
    // The verb must be followed by at least one blank and then '{' or '['; receive{...} is a
    // single unknown word. Everything from the bracket on is taken, so receive {...} --every 2
    // puts --every 2 inside the text; --every is read only after a FILE or quoted JSON.
    size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    const std::string_view verb = line.substr(0, end);
    if (verb != "receive" && verb != "push") return std::nullopt;
    size_t from = end;
    while (from < line.size() && isBlank(line[from])) ++from;
    if (from == end || from >= line.size() || (line[from] != '{' && line[from] != '[')) return std::nullopt;
    size_t to = line.size();
    while (to > from && isBlank(line[to - 1])) --to;
    Command command;
    command.verb = verb == "receive" ? Command::Verb::Receive : Command::Verb::Push;
    command.text = std::string(line.substr(from, to - from));
    return done(command);
}

// "X,Y": two plain decimals and a comma between them, a point in the window.
std::optional<std::pair<double, double>> pointIn(const Word& word) {
    // Only the first comma splits: "10,20" gives (10, 20), while "10,20,30" leaves "20,30" as y,
    // fails isDecimal, and tap then takes the whole word as a text.
    if (word.quoted) return std::nullopt;
    const auto comma = word.text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::string x = word.text.substr(0, comma);
    const std::string y = word.text.substr(comma + 1);
    if (!isDecimal(x) || !isDecimal(y)) return std::nullopt;
    return std::make_pair(std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr));
}

}  // namespace

CommandParser::Parsed CommandParser::parse(std::string_view line) {
    size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    // Checked before splitting, so a line whose first non-blank is '#' is never parsed, even if a
    // quote later in it is unclosed.
    if (start < line.size() && line[start] == '#') return {};  // a comment

    // `receive` and `push` take JSON as it is written, to the end of the line.
    if (auto raw = rawJson(line.substr(start))) return *raw;

    std::vector<Word> words;
    std::string error;
    if (!split(line, words, error)) return fail(error);
    // A blank line: no command and no error, like a comment.
    if (words.empty()) return {};
    if (words[0].quoted) return fail("a line starts with a command (help lists them)");

    const std::string& verb = words[0].text;
    // args drops the verb, so args[0] is the first argument in every branch below.
    const std::vector<Word> args(words.begin() + 1, words.end());
    Command command;

    // Reads args[i] as "#ID" into command.id; false (and `error`) otherwise.
    auto takeId = [&](size_t i, const std::string& usage) {
        // On failure error holds either usage or, for a bare "#", its own message; the branches
        // that answer with error pass this choice on.
        if (i >= args.size() || !isId(args[i])) {
            error = usage;
            return false;
        }
        command.id = args[i].text.substr(1);
        if (command.id.empty()) {
            error = "'#' needs the view's id after it";
            return false;
        }
        return true;
    };
    // Reads args[i] as "#ID" or as a text that is not empty.
    auto takeTarget = [&](size_t i, const std::string& usage) {
        // Reads args[i] without a bounds check, so each caller confirms the size first; an empty
        // quoted text "" fails with usage.
        if (isId(args[i])) return takeId(i, usage);
        command.text = args[i].text;
        if (command.text.empty()) error = usage;
        return !command.text.empty();
    };

    if (verb == "dump" || verb == "back" || verb == "quit" || verb == "help") {
        if (!args.empty()) return fail(verb + " takes no arguments");
        command.verb = verb == "dump"   ? Command::Verb::Dump
                       : verb == "back" ? Command::Verb::Back
                       : verb == "quit" ? Command::Verb::Quit
                                        : Command::Verb::Help;
        return done(command);
    }
    if (verb == "tap") {
        const std::string usage = "tap needs one TEXT, #ID or X,Y (quote a text with blanks)";
        if (args.size() != 1) return fail(usage);
        // A point is tried first, so an unquoted 10,20 is never a text; quote it to tap a view
        // showing those characters.
        if (const auto point = pointIn(args[0])) {
            // isDecimal admits no inf, but a run of hundreds of digits overflows strtod to
            // infinity and is refused here.
            if (!std::isfinite(point->first) || !std::isfinite(point->second)) return fail("tap X,Y needs a point in the window");
            command.verb = Command::Verb::TapAt;
            command.x = point->first;
            command.y = point->second;
            return done(command);
        }
        command.verb = Command::Verb::Tap;
        return takeTarget(0, usage) ? done(command) : fail(error);
    }
    if (verb == "clear") {
        const std::string usage = "clear needs one #ID";
        // With exactly one argument the message comes from takeId (usage or the bare '#' case);
        // with none or several it is usage.
        if (args.size() != 1 || !takeId(0, usage)) return fail(args.size() == 1 ? error : usage);
        command.verb = Command::Verb::Clear;
        return done(command);
    }
    if (verb == "type") {
        const std::string usage = "type needs #ID and one TEXT (quote a text with blanks)";
        if (args.size() != 2 || !takeId(0, usage)) return fail(args.size() == 2 ? error : usage);
        command.verb = Command::Verb::Type;
        // No empty check, unlike scroll: type #f "" is accepted with an empty text.
        command.text = args[1].text;
        return done(command);
    }
    if (verb == "swipe") {
        const std::string usage = "swipe needs left, right, up or down, then an optional #ID";
        // The direction must be an unquoted word; a second argument, if any, must be an id.
        if (args.empty() || args.size() > 2 || args[0].quoted) return fail(usage);
        const std::string& d = args[0].text;
        if (d == "left") {
            command.direction = Command::Direction::Left;
        } else if (d == "right") {
            command.direction = Command::Direction::Right;
        } else if (d == "up") {
            command.direction = Command::Direction::Up;
        } else if (d == "down") {
            command.direction = Command::Direction::Down;
        } else {
            return fail(usage);
        }
        if (args.size() == 2 && !takeId(1, usage)) return fail(error);
        command.verb = Command::Verb::Swipe;
        return done(command);
    }
    if (verb == "scroll") {
        const std::string usage =
            "scroll needs #ID and the TEXT of a row (quote a text with blanks)";
        if (args.size() != 2 || !takeId(0, usage)) return fail(args.size() == 2 ? error : usage);
        // An empty quoted row text is refused here, since takeId only checked the id.
        if (args[1].text.empty()) return fail(usage);
        command.verb = Command::Verb::Scroll;
        command.text = args[1].text;
        return done(command);
    }
    if (verb == "wait") {
        const std::string usage = "wait needs SECONDS, or a TEXT or #ID and optional SECONDS";
        if (args.empty() || args.size() > 3) return fail(usage);
        // A sign cannot reach here, as isDecimal has none, so only infinity from an overlong digit
        // run is caught.
        auto checked = [&](std::optional<double> s) {
            if (!s) return fail(usage);
            if (!std::isfinite(*s)) return fail("wait needs a number of seconds, 0 or more");
            command.seconds = *s;
            return done(command);
        };
        // Optional seconds after `at`: the time-out, 10 s without them.
        auto timeOut = [&](size_t at) {
            // Example: wait #list 2.5 has two arguments, so timeOut(1) reads 2.5; with one
            // argument it gets kDefaultWaitSeconds.
            if (args.size() == at) {
                command.seconds = kDefaultWaitSeconds;
                return done(command);
            }
            // Unquoted words like 1e3 or -1 get the decimal message; anything else non-decimal,
            // such as abc, falls to usage in checked.
            if (!args[at].quoted && !isDecimal(args[at].text) && looksNumeric(args[at].text)) return fail(kDecimalSeconds);
            return checked(secondsIn(args[at]));
        };
        // A quoted first word becomes empty here, so "images" or "gone" in quotes are plain texts
        // to wait for.
        const std::string& first = args[0].quoted ? std::string() : args[0].text;
        // With three arguments wait images falls through and fails as usage.
        if (first == "images" && args.size() <= 2) {
            command.verb = Command::Verb::WaitImages;
            return timeOut(1);
        }
        // wait gone alone has one argument, skips this branch and waits for the text gone; wait
        // gone 5 is refused, so 5 must be quoted as a text.
        if (first == "gone" && args.size() >= 2) {
            const std::string goneUsage = "wait gone needs a TEXT or #ID and optional SECONDS";
            command.verb = Command::Verb::WaitGone;
            if (!args[1].quoted && looksNumeric(args[1].text)) return fail(goneUsage + " (quote a text that looks like a number)");
            if (!takeTarget(1, goneUsage)) return fail(error);
            return timeOut(2);
        }
        if (args.size() > 2) return fail(usage);
        // Only a single argument can be plain seconds: wait 5 3 waits up to 3 s for the text 5.
        if (args.size() == 1) {
            if (auto seconds = secondsIn(args[0])) {
                command.verb = Command::Verb::Wait;
                return checked(seconds);
            }
            // "0x10", "1e3" or "-1" as seconds: refused rather than read in a way nobody meant.
            if (!args[0].quoted && looksNumeric(args[0].text)) return fail(kDecimalSeconds);
        }
        command.verb = Command::Verb::WaitFor;
        if (!takeTarget(0, usage)) return fail(error);
        return timeOut(1);
    }
    if (verb == "receive") {
        const std::string usage = "receive needs a FILE or JSON of messages, then optionally --every SECONDS";
        // Reached only when rawJson did not take the line, so JSON here arrived quoted, as in
        // receive "[...]" --every 2, or the argument names a file.
        if (args.size() != 1 && args.size() != 3) return fail(usage);
        if (args[0].text.empty()) return fail(usage);
        command.verb = Command::Verb::Receive;
        command.text = args[0].text;
        if (args.size() == 3) {
            if (args[1].quoted || args[1].text != "--every") return fail(usage);
            const auto seconds = secondsIn(args[2]);
            if (!seconds) return fail(kDecimalSeconds);
            // 0 is refused here, whereas a Command's seconds of 0 means a single delivery, the
            // value kept when --every is absent.
            if (!std::isfinite(*seconds) || *seconds <= 0) return fail("--every needs a number of seconds above 0");
            command.seconds = *seconds;
        }
        return done(command);
    }
    if (verb == "push") {
        // Quoted JSON reaches here as one word; bare JSON was taken by rawJson.
        if (args.size() != 1 || args[0].text.empty()) return fail("push needs one FILE or JSON payload");
        command.verb = Command::Verb::Push;
        command.text = args[0].text;
        return done(command);
    }
    if (verb == "pick") {
        // No argument means cancel and leaves text empty, which readsFile treats as no file; an
        // explicit "" is refused so it cannot be mistaken for that.
        if (args.size() > 1 || (args.size() == 1 && args[0].text.empty()))
            return fail("pick needs one picture FILE, or nothing to cancel the pick");
        command.verb = Command::Verb::Pick;
        if (!args.empty()) command.text = args[0].text;
        return done(command);
    }
    if (verb == "screenshot") {
        // A quoted path is allowed; only the .png ending is checked here.
        if (args.size() != 1 || !endsWithPng(args[0].text))
            return fail("screenshot needs one FILE.png");
        command.verb = Command::Verb::Screenshot;
        command.text = args[0].text;
        return done(command);
    }
    // The verb is passed through AnswerText::quoted, so a huge or binary first word comes back
    // escaped and cut at 80 characters.
    return fail("unknown command " + AnswerText::quoted(verb) + " (help lists the commands)");
}

// Fixed help text restating the rules parse enforces, such as decimal seconds, the four quote
// escapes and comment lines; a change to one calls for the same change in the other.
std::string CommandParser::summary() {
    return "  dump                        the key window's views (alerts, toasts and overlays "
           "too;\n"
           "                              secure fields show no text)\n"
           "  tap TEXT | tap #ID          a finger's tap on the view showing TEXT, or with that\n"
           "                              accessibility id or outlet name; a covered view is\n"
           "                              tapped once its cover goes (tap, type, clear, swipe\n"
           "                              and scroll wait up to 10 s for it, then fail)\n"
           "  tap X,Y                     a finger's tap at that point of the window (points)\n"
           "  type #ID TEXT               types TEXT into that field, key by key (\\n: return)\n"
           "  clear #ID                   empties that field, as deleting its text would\n"
           "  back                        the navigation bar's back button (else its first\n"
           "                              left item; with the bar hidden, the edge swipe)\n"
           "  swipe left|right|up|down [#ID]\n"
           "                              a swipe across the view (default: the screen)\n"
           "  scroll #ID TEXT             drags the list until a row showing TEXT is in view\n"
           "  wait SECONDS                lets the app run\n"
           "  wait TEXT|#ID [SECONDS]     until it shows (default 10 s); fails at the time-out\n"
           "  wait gone TEXT|#ID [SECONDS]\n"
           "                              until it no longer shows (default 10 s)\n"
           "  wait images [SECONDS]       until the pictures in view have loaded (default 10 s)\n"
           "  screenshot FILE.png         the key window as a PNG, one pixel per point (a regular\n"
           "                              file only)\n"
           "  receive FILE|JSON [--every SECONDS]\n"
           "                              (JSON as written to the end of the line, or quoted)\n"
           "                              delivers IM messages as the service would: a JSON\n"
           "                              object or list of {\"from\", \"group\"?, \"text\" or\n"
           "                              \"elems\"}; with --every one of them in turn, each time\n"
           "  push FILE|JSON              delivers a push payload to the running app\n"
           "  pick [FILE]                 the photo picker on screen picks the picture (PNG or\n"
           "                              JPEG); without FILE the pick is cancelled\n"
           "  quit                        ends the app\n"
           "  help                        this list\n"
           "Texts with blanks go in double quotes; inside them \\\" \\\\ \\n and \\t are a quote,\n"
           "a backslash, a line break and a tab. Lines starting with # are comments. Seconds are\n"
           "decimal. A relative FILE read by a script's line is found beside the script.\n";
}

}  // namespace automation
