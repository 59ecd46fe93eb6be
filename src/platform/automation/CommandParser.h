#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/Command.h"

namespace automation {

// Reads console lines. A line is words separated by blanks; a word in double
// quotes keeps its blanks, and inside quotes \" \\ \n and \t stand for a
// quote, a backslash, a line break and a tab. An unquoted word "#ID" names a
// view; a quoted one is always text. Blank lines and lines starting with '#'
// say nothing.
//
//   dump                    tap TEXT | tap #ID | tap X,Y    type #ID TEXT     clear #ID
//   back                    swipe left|right|up|down [#ID]
//   scroll #ID TEXT         wait SECONDS | wait TEXT [SECONDS]
//   wait gone TEXT [SECONDS]                wait images [SECONDS]
//   screenshot FILE.png     quit                      help
//   receive FILE|JSON [--every SECONDS]     push FILE|JSON     pick [FILE]
//
// `receive` and `push` also take a JSON object or list as written, from its '{' or '[' to the
// end of the line. An unquoted "X,Y" of two decimals is a point, not a text; unquoted "gone"
// and "images" after `wait` are the kinds of wait (quote them to wait for those texts).
//
// Seconds are decimal ("2", "0.5"); a plain word that reads as another kind of
// number ("0x10", "1e3") is refused. An error text never repeats typed text
// (a line may carry a password typed into a field); where it names a word of
// the line it shows a bounded, escaped excerpt (AnswerText).
class CommandParser {
public:
    struct Parsed {
        std::optional<Command> command;  // none: a blank line, a comment or an error
        std::string error;               // set when the line is unusable
    };

    // How long `wait TEXT` waits when the line gives no time.
    static constexpr double kDefaultWaitSeconds = 10;

    static Parsed parse(std::string_view line);
    // The commands, one per line, for help texts.
    static std::string summary();
};

}  // namespace automation
