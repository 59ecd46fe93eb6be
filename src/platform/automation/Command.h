#pragma once

#include <string>

namespace automation {

// One console command, as CommandParser reads it from a line.
struct Command {
    enum class Verb {
        Dump, Tap, TapAt, Type, Clear, Back, Swipe, Scroll, Wait, WaitFor, WaitGone, WaitImages,
        Screenshot, Quit, Help, Receive, Push, Pick
    };
    enum class Direction { Left, Right, Up, Down };

    Verb verb = Verb::Dump;
    // A view named "#ID" (tap, type, clear, swipe, scroll, the waits), without the '#'; empty
    // when the command names none.
    std::string id;
    // The text to tap, type, scroll to or wait for, the screenshot's path, the messages or the
    // push payload (a file's path, or JSON when it starts with '{' or '[') or the picture's path
    // (empty: the pick is cancelled).
    std::string text;
    // wait: how long; wait TEXT, wait gone, wait images: the time-out; receive: the time between
    // deliveries (0: once).
    double seconds = 0;
    // tap X,Y: the point in the window's coordinates.
    double x = 0;
    double y = 0;
    Direction direction = Direction::Left;

    // Whether `text` names a file the command reads: the picture of pick, the messages or the
    // payload of receive and push unless given inline as JSON.
    bool readsFile() const {
        if (verb == Verb::Pick) return !text.empty();
        if (verb != Verb::Receive && verb != Verb::Push) return false;
        const auto first = text.find_first_not_of(" \t\r\n");
        return first == std::string::npos || (text[first] != '{' && text[first] != '[');
    }
};

}  // namespace automation
