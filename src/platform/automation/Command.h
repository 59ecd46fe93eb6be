#pragma once

#include <string>

namespace automation {

// One console command, as CommandParser reads it from a line.
struct Command {
    enum class Verb { Dump, Tap, Type, Back, Swipe, Scroll, Wait, WaitFor, Screenshot, Quit, Help };
    enum class Direction { Left, Right, Up, Down };

    Verb verb = Verb::Dump;
    // A view named "#ID" (tap, type, swipe, scroll), without the '#'; empty
    // when the command names none.
    std::string id;
    // The text to tap, type, scroll to or wait for, or the screenshot's path.
    std::string text;
    // wait: how long; wait TEXT: the time-out.
    double seconds = 0;
    Direction direction = Direction::Left;
};

}  // namespace automation
